#include "tic/journal_file.h"

#include <memory>
#include <utility>

#include "text/run_error.h"

namespace ferrow {

namespace {

// Why a journal that cannot be used is never dropped.
constexpr char kUnannounced[] =
    "It lists files a stopped run placed but did not announce: ";

std::string Journal(const std::string& name) {
  return "The run journal " + name;
}

[[noreturn]] void RaiseUnusable(std::string message) {
  throw RunError(kJournalUnusable).With(std::move(message));
}

// What keeps a run from using the journal, and what the sysop does about it.
std::string ProblemMessage(const std::string& name,
                           const JournalReading& reading) {
  switch (reading.problem) {
    case JournalProblem::kOtherVersion:
      return Journal(name) +
             " was written by another version of Ferrow. Run that version "
             "once to announce the files it lists, or announce them by hand "
             "and remove the journal.";
    case JournalProblem::kNotAJournal:
      return name + " is not a run journal: its first line is not \"" +
             std::string(kJournalFirstLine) +
             "\". Rename or remove it; a run keeps its journal under that "
             "name.";
    case JournalProblem::kDamagedRecord:
      return Journal(name) + " is damaged at line " +
             std::to_string(reading.problemLine) + ". " + kUnannounced +
             "mend that line (the README shows a record's layout), or "
             "announce its file by hand and remove the line; the next run "
             "then announces the others.";
    case JournalProblem::kNone:
      break;
  }
  return "";
}

}  // namespace

std::optional<JournalReading> ReadJournalFile(Files& files,
                                              const std::string& journalName) {
  const DosPath path = files.Resolve(journalName, NameUse::kFile);
  if (!path.exists) return std::nullopt;
  const std::string cannotRead = Journal(journalName) + " cannot be read (";
  const std::string whatToDo = std::string("). ") + kUnannounced +
                               "make it a readable file and start the run "
                               "again.";
  if (!path.target.isRegular) {
    RaiseUnusable(cannotRead + path.hostPath + " is not a file" + whatToDo);
  }
  std::string bytes;
  try {
    const std::unique_ptr<HostFile> file =
        files.Open(path, HostFileMode::kInput);
    bytes = file->ReadRest();
  } catch (const RunError& error) {
    // The failure is told in the journal's own stop, which says what to do.
    RaiseUnusable(cannotRead +
                  (error.detail().empty() ? StandardMessage(error.number())
                                          : error.detail()) +
                  whatToDo);
  }
  JournalReading reading = ReadJournal(bytes);
  if (reading.problem != JournalProblem::kNone) {
    RaiseUnusable(ProblemMessage(journalName, reading));
  }
  return reading;
}

void JournalFile::Start() {
  Files& files = channels_.files();
  name_ = files.InCurrentDirectory(kJournalName);
  std::optional<JournalReading> reading = ReadJournalFile(files, name_);
  if (!reading) return;
  leftAt_ = files.Resolve(name_, NameUse::kFile).target.modified;
  exists_ = true;
  records_ = std::move(reading->records);
  SharedAppend& journal = OpenChannel();
  // A record the file did not take whole was begun by a run killed before
  // it placed anything of that file.
  if (reading->cutRecord) journal.CutBackTo(reading->completeLength);
  // The first line names this layout before a record of a kind the earlier
  // one lacks is added, so that a version that reads only the earlier
  // layout refuses the journal as another version's. Both lines are of one
  // length, and the one write cannot be cut.
  if (reading->earlierLayout && reading->completeLength > 0) {
    journal.OverwriteAt(0, kJournalFirstLine);
  }
}

// The journal is the run's own file, written by no other program while the
// run holds its lock.
SharedAppend& JournalFile::OpenChannel() {
  SharedAppend& journal = channels_.OpenAppend(name_, kJournalChannel);
  journal.FindEndOnlyAtOpen();
  exists_ = true;
  return journal;
}

SharedAppend::Point JournalFile::Append(const JournalRecord& record) {
  SharedAppend& journal = channels_.IsOpen(kJournalChannel)
                              ? channels_.Appending(kJournalChannel)
                              : OpenChannel();
  const SharedAppend::Point before = journal.Mark();
  if (journal.position() == 0) {
    journal.Write(kJournalFirstLine);
    journal.EndLine();
  }
  line_.clear();
  AppendJournalLine(line_, record);
  journal.Write(line_);
  journal.WriteThrough(before);
  return before;
}

void JournalFile::AppendLog(const std::string& ticketName, std::uint64_t offset,
                            std::string_view bytes) {
  if (bytes.empty()) return;
  JournalRecord record;
  record.kind = JournalKind::kLogged;
  record.ticketName = ticketName;
  record.listingOffset = offset;
  record.logBytes = bytes;
  Append(record);
}

void JournalFile::TakeBack(const SharedAppend::Point& point) {
  channels_.Appending(kJournalChannel).GoBackTo(point);
}

void JournalFile::Close() { channels_.Close(kJournalChannel); }

void JournalFile::Remove() {
  if (!exists_) return;
  channels_.files().DeleteFile(name_);
  exists_ = false;
}

}  // namespace ferrow
