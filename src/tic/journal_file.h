// The run journal ferrow.jnl in the start directory, on channel 9: read when
// a run starts, written through one record per placed file before anything
// else of the file changes, and removed once a finish stage has announced
// every file it names.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "channels/channels.h"
#include "tic/run_journal.h"

namespace ferrow {

inline constexpr char kJournalName[] = "ferrow.jnl";

// Reads the journal named journalName; nothing when there is none. Raises 248
// with a message that names the journal and what to do when it cannot be
// read, names another layout or holds a damaged record; and 64, 68 for the
// name. Changes nothing.
std::optional<JournalReading> ReadJournalFile(Files& files,
                                              const std::string& journalName);

class JournalFile {
 public:
  explicit JournalFile(Channels& channels) : channels_(channels) {}
  JournalFile(const JournalFile&) = delete;
  JournalFile& operator=(const JournalFile&) = delete;

  // Reads ferrow.jnl in the current directory, when there is one, and keeps
  // its complete records; the journal is then opened as channel 9 for
  // appending, a cut last record cut off. Raises what ReadJournalFile
  // raises, before anything is changed, and the errors of opening and
  // cutting.
  void Start();
  // True when the journal read at the start holds records.
  bool HasRecords() const { return !records_.empty(); }
  // When the journal read at the start was last written: by then the run
  // that left it had written every record of it. Nothing when there was
  // none.
  const std::optional<FileTime>& LeftAt() const { return leftAt_; }
  // The records read at the start, handed over once.
  std::vector<JournalRecord> TakeRecords() { return std::move(records_); }

  // Writes the record to the journal's file at once, with the first line
  // before it when the file is empty, opening the journal when the run has
  // none yet. Gives the point before them. What the file does not take whole
  // is taken back, and the error raised (61 for a full disk).
  SharedAppend::Point Append(const JournalRecord& record);
  // Writes a ticket's activity-log bytes, with the log offset they go to, as
  // Append writes a record, so that a run stopped before they reach the log
  // has them written by the next; nothing when there are none.
  void AppendLog(const std::string& ticketName, std::uint64_t offset,
                 std::string_view bytes);
  // Takes an appended record back out. Raises the errors of GoBackTo.
  void TakeBack(const SharedAppend::Point& point);
  // Closes channel 9. Raises what closing raises.
  void Close();
  // Deletes the journal when the run has one: every file it names has been
  // announced. Raises the errors of deleting.
  void Remove();

 private:
  SharedAppend& OpenChannel();

  Channels& channels_;
  // The journal's full DOS name, so that it names the same file from the
  // inbound directory.
  std::string name_;
  bool exists_ = false;
  std::vector<JournalRecord> records_;
  std::optional<FileTime> leftAt_;
  // The line of the record being appended, kept to be filled again.
  std::string line_;
};

}  // namespace ferrow
