// --status: what waits for the sysop, read from the start directory's files
// and the inbound directory without changing any of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run/run.h"

namespace ferrow {

// The status of the run's directories, and whether any of it needs the
// sysop: a set-aside ticket, a stopped run's journal, a kept reply packet,
// or a stop no run has started after. Tickets that wait for their files do
// not: the runs take them when the files come.
struct StatusReport {
  std::string text;
  bool needsSysop = false;
};

// Reads ferrow.cfg in the current directory, then the journal, ferrow.bad,
// ferrow.err, the activity log's last start line and the kept reply packets
// (<BBSID>.r01 to .r99 beside the message), then enters the inbound
// directory and reads each ticket: those whose received file is not there
// wait (ticket, file, area and the ticket's date), and the set-aside
// tickets are listed with the reasons ferrow.bad keeps. Raises the errors of
// reading the settings and of the directories; a journal that cannot be
// used is reported, not raised.
StatusReport ReadStatus(Run& run);

// --status on the real file system, through a layer that keeps whatever
// might be written: writes the report on the standard output and gives 0
// when nothing needs the sysop, 1 when something does or the status cannot
// be read (said on the standard error).
int RunStatusReport();

// The last entry of an error log's bytes, its lines without their line ends
// and without the empty lines around them; nothing when the log holds no
// entry (only its header, or nothing).
std::vector<std::string> LastErrorEntry(std::string_view bytes);
// The date and time "MM-DD-YY  HH:MM:SS" that begins an error-log entry's
// first line or stands alone as an activity log's start line, as a number
// that orders them (YYMMDDHHMMSS); nothing for other text.
std::optional<long long> StampOf(std::string_view line);
// The stamp of the last start line among an activity log's last bytes.
std::optional<long long> LastStartStamp(std::string_view tail);

}  // namespace ferrow
