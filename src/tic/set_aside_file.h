// Why tickets were set aside, kept in ferrow.bad in the start directory on
// channel 11, so that a look at what waits for the sysop needs no reading of
// the activity log. One line per ticket set aside, CR LF at its end: the
// name it was set aside under, the ticket's name, the date and time
// (MM-DD-YYYY HH:MM:SS) and the reason, joined by tabs; control bytes of the
// reason are written as blanks. A line is appended, and written through,
// each time a ticket is set aside.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "channels/channels.h"
#include "os/clock.h"

namespace ferrow {

inline constexpr char kSetAsideFileName[] = "ferrow.bad";

struct SetAsideRecord {
  std::string setAsideName;
  std::string ticket;
  std::string when;
  std::string reason;
};

// The records of the file's bytes by their set-aside name in upper case,
// the last line of a name winning (a name is taken again once its ticket is
// put back); a line without its three tabs, and one a kill cut short, is
// passed over.
std::unordered_map<std::string, SetAsideRecord> ReadSetAsideRecords(
    std::string_view bytes);

class SetAsideFile {
 public:
  explicit SetAsideFile(Channels& channels) : channels_(channels) {}
  SetAsideFile(const SetAsideFile&) = delete;
  SetAsideFile& operator=(const SetAsideFile&) = delete;

  // Names ferrow.bad in the current directory, so that it names the same
  // file from the inbound directory. Reads nothing.
  void Start();
  // Appends the ticket's line, opening the file (and creating it) the first
  // time. What the file does not take whole is taken back, and the error
  // raised (61 for a full disk).
  void Add(const SetAsideRecord& record);
  // The date and time a line carries, read from the clock.
  static std::string When(const Clock& clock);

 private:
  Channels& channels_;
  std::string name_;
};

}  // namespace ferrow
