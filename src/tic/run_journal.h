// The run journal's layout: one line per file a run placed, holding all that
// the run's outputs say of it, a line before each replacement of an old file
// saying what it is about to do, and a line with each finished ticket's
// activity-log bytes, after a first line that names the layout. Turning a
// record into its line and reading a journal's bytes back are pure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tic/route_target.h"
#include "tic/tic_record.h"

namespace ferrow {

// The first line of a journal of this layout, without its CR LF.
inline constexpr std::string_view kJournalFirstLine = "Ferrow run journal 2";
// The first line of the earlier layout, which held placed files only; its
// records are read as this layout's.
inline constexpr std::string_view kJournalFirstLineBefore =
    "Ferrow run journal 1";

// What a record says.
enum class JournalKind {
  // A file placed, or put in an old file's place.
  kPlaced,
  // A file about to take the place of the old file of its name (the old
  // file's device and inode tell it from the new one).
  kReplacing,
  // A ticket's activity-log bytes, and where in the log they go.
  kLogged,
};

// A record: the one type both written and read back.
struct JournalRecord {
  // The ticket's name as the inbound directory held it, and its slot (1 to
  // kAreaSlots).
  std::string ticketName;
  int slot = 0;
  // The DOS name the received file was placed under.
  std::string placedName;
  // Where the file's listing line starts in the listing file.
  std::uint64_t listingOffset = 0;
  // The slot's values that the outputs name: comment, file area, path and
  // listing name.
  RouteTarget target;
  // The ticket's file name and description; the listing line is made of
  // them. Only these two are written, and a record read back holds nothing
  // else of the ticket.
  TicRecord tic;
  // kReplacing: the old file the new one is to replace, and the received
  // file's name in the inbound directory (a copy a mailer renamed has
  // another than the ticket's).
  std::uint64_t oldDevice = 0;
  std::uint64_t oldInode = 0;
  std::string receivedName;
  // kLogged: the ticket's lines as the activity log takes them; their
  // offset in the log is listingOffset. Only ticketName is set besides.
  std::string logBytes;
  JournalKind kind = JournalKind::kPlaced;
};

// The record's line, CR LF at its end. A placed file's: its fields in the
// order of the struct (target: comment, file area, path, listing name; tic:
// file name, description), fixed-width ones trimmed, joined by tabs. The
// other kinds start with an empty field and their word ("replacing": the
// ten fields, the old file's device and inode, the received file's name;
// "logged": the ticket's name,
// the log offset and the log bytes). A byte below 0x20, 0x7F and "%" stand
// as "%" and two upper-case hex digits, so a line holds no tab, line end or
// Ctrl-Z of its fields.
std::string JournalLine(const JournalRecord& record);
// Appends the record's line, as JournalLine makes it, to line.
void AppendJournalLine(std::string& line, const JournalRecord& record);

// What makes a journal unusable.
enum class JournalProblem {
  kNone,
  // The first line names another layout: "Ferrow run journal " and more.
  kOtherVersion,
  // The first line is not a journal's.
  kNotAJournal,
  // A line after the first, ended by CR LF, is no record.
  kDamagedRecord,
};

struct JournalReading {
  // The complete records, in the order they were written.
  std::vector<JournalRecord> records;
  // The bytes up to the CR LF of the last complete line; 0 when not even the
  // first line is complete.
  std::uint64_t completeLength = 0;
  // Bytes after that: a record (or the first line) that a kill cut short.
  bool cutRecord = false;
  // The first line names the earlier layout (kJournalFirstLineBefore).
  bool earlierLayout = false;
  JournalProblem problem = JournalProblem::kNone;
  // The line of the problem, from 1.
  long problemLine = 0;
};

// Reads a journal's bytes: the complete records, a cut last one ignored. An
// empty journal holds no record; one whose first line is cut holds none
// either.
JournalReading ReadJournal(std::string_view bytes);

}  // namespace ferrow
