#include "run/tic_loop.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "outputs/activity_log.h"
#include "outputs/bulletin.h"
#include "outputs/command_batch.h"
#include "outputs/scan_list.h"
#include "outputs/upload_message.h"
#include "platform/signals.h"
#include "run/error_dispatch.h"
#include "run/journal_replay.h"
#include "run/notices.h"
#include "text/text_ops.h"
#include "tic/area_router.h"
#include "tic/file_placement.h"
#include "tic/received_file_check.h"
#include "tic/tic_queue.h"
#include "tic/tic_reader.h"

namespace ferrow {

namespace {

// The ticket's name with the directory it lies in, the current one.
std::string TicketPath(const Files& files, const std::string& name) {
  return files.InCurrentDirectory(name);
}

std::string Hex8(std::uint32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(8, '0');
  for (int at = 7; at >= 0; --at, value >>= 4) text[at] = kDigits[value & 0xFu];
  return text;
}

// A received file that is there, and how it compares with the ticket.
struct ArrivedFile {
  DosPath path;
  ReceivedFileCheck check;
};

// What an entry that is no regular file is, in the sysop's words.
std::string EntryKind(const FileStatus& entry) {
  if (entry.isLink) return "a symbolic link";
  if (entry.isDirectory) return "a directory";
  return "neither a file nor a directory";
}

// Why a ticket is set aside, for the sysop who has to mend it.
std::string SetAsideReason(const TicRecord& tic, TicketProblem problem,
                           const ArrivedFile* arrived) {
  const ReceivedFileCheck check =
      arrived ? arrived->check : ReceivedFileCheck{};
  switch (problem) {
    case TicketProblem::kUnknownArea:
      if (tic.areaValue.empty()) return "no area tag";
      if (tic.areaValue.size() > tic.areaTag.width()) {
        return "unknown area " + tic.areaValue + " (longer than " +
               std::to_string(tic.areaTag.width()) + " characters)";
      }
      return "unknown area " + tic.areaValue;
    case TicketProblem::kBadFileName:
      if (tic.fileValue.empty()) return "no file name";
      if (tic.fileValue.size() > tic.fileName.width()) {
        return "bad file name " + tic.fileValue + " (longer than " +
               std::to_string(tic.fileName.width()) + " characters)";
      }
      if (IsTicketName(tic.fileName.Trimmed())) {
        return "bad file name " + tic.fileValue + " (a ticket's name)";
      }
      return "bad file name " + tic.fileValue;
    case TicketProblem::kNotRegularFile:
      return "not a regular file (" + arrived->path.name + " is " +
             EntryKind(arrived->path.entry) + ")";
    case TicketProblem::kBadSize:
      return "bad size (ticket " + std::to_string(tic.sizeClaim.value_or(0)) +
             " bytes, file " + std::to_string(check.size) + " bytes)";
    case TicketProblem::kBadCrc:
      return "bad CRC (ticket " + Hex8(tic.crcClaim.value_or(0)) + ", file " +
             Hex8(check.crc.value_or(0)) + ")";
    case TicketProblem::kDuplicate:
      return "duplicate: " + tic.fileName.Trimmed() + " is placed already";
    case TicketProblem::kNone:
      break;
  }
  return "";
}

// A ticket whose area or file name cannot be used, or whose received file
// is no regular file or disagrees with it, is kept under a name of its own
// (.bad, or .b01 to .b99); its received file stays where it is. The
// activity log and the standard error say why.
void SetAsideTicketFor(Run& run, const DosPath& ticket, TicketProblem problem,
                       const ArrivedFile* arrived = nullptr) {
  const std::string badName = SetAsideTicket(run.files, ticket);
  ++run.state.setAsideCount;
  TextChannel& log = run.channels.At(kActivityLogChannel);
  switch (problem) {
    case TicketProblem::kUnknownArea:
      WriteUnknownAreaLine(log, run.tic);
      break;
    case TicketProblem::kBadFileName:
      WriteBadFileNameLine(log, run.tic);
      break;
    case TicketProblem::kNotRegularFile:
      WriteNotRegularFileLine(log, run.tic);
      break;
    case TicketProblem::kBadSize:
      WriteBadSizeLine(log, run.tic);
      break;
    case TicketProblem::kBadCrc:
      WriteBadCrcLine(log, run.tic);
      break;
    case TicketProblem::kDuplicate:
      WriteDuplicateLine(log, run.tic);
      break;
    case TicketProblem::kNone:
      break;
  }
  Notify(run, "set aside " + TicketPath(run.files, ticket.finalPart) + " as " +
                  badName + ": " + SetAsideReason(run.tic, problem, arrived));
}

// Checks the received file against the ticket's claims: when it is not
// there, the error dispatch reports it and the ticket waits for a later
// run.
std::optional<ArrivedFile> CheckArrivedFile(Run& run, DosPath received) {
  try {
    const ReceivedFileCheck check =
        CheckReceivedFile(run.files, received, run.tic);
    return ArrivedFile{std::move(received), check};
  } catch (const RunError& error) {
    ResumeOrStop(run, error);
    return std::nullopt;
  }
}

// Routes the ticket to its slot: shows the target and writes the slot's
// file-database command the first time the slot is used in the run.
void RouteTicket(Run& run, int slot, QueuedCommands& queued) {
  const AreaSlot& area = run.areas.slots[slot - 1];
  run.target = RouteTo(area);
  run.progress.ShowTarget(run.target, run.tic);
  QueueFileCommand(run.channels.At(kBatchChannel), queued, slot, run.target,
                   run.settings.UPLOADER);
}

// The journal's record first, then the listing line, each on the disk, then
// the move: a run stopped anywhere after the record is finished by the next
// one from it, which finds the line where the record says or writes it, and
// a placed file is never without its line. A failing move takes the line
// and the record back out. Returns whether the file was placed; a file that
// vanished since it was checked is reported, and its ticket waits for a
// later run.
bool PlaceReceivedFile(Run& run, const DosPath& ticket, int slot,
                       const DosPath& received, const DosPath& target) {
  TextChannel& listing = run.listings.Open(run.target.listingName);
  const TextChannel::Point record =
      run.journal.Append({ticket.finalPart, slot, target.name,
                          listing.position(), run.target, run.tic});
  const TextChannel::Point line = AppendListingLine(listing, run.tic);
  try {
    MoveReceivedFile(run.files, received, target);
  } catch (const RunError& error) {
    TakeBackListingLine(run.channels, line);
    run.listings.Close();
    run.journal.TakeBack(record);
    ResumeOrStop(run, error);
    return false;
  }
  run.listings.Close();
  return true;
}

// The placed file's message entry and scan line, and then, last of all, the
// ticket deleted.
void AnnounceAndDelete(Run& run, const DosPath& ticket) {
  WriteMessageEntry(run.channels.At(kMessageChannel), run.tic, run.target);
  WriteScanLine(run.channels.At(kScanListChannel), run.target, run.tic);
  run.files.DeleteFile(ticket);
  ++run.state.placedCount;
  run.placed.AddFile(run.tic.fileName);
}

// A ticket whose file a stopped run placed, as a record of its journal
// says, is deleted with a notice; the record has announced the file.
// Returns whether it was.
bool FinishFromJournal(Run& run, const DosPath& ticket) {
  const std::string* placed =
      run.placed.PlacedByRecord(ticket.finalPart, run.tic);
  if (placed == nullptr) return false;
  WriteLogLine(run.channels.At(kActivityLogChannel), run.tic);
  run.files.DeleteFile(ticket);
  Notify(run, "finished " + TicketPath(run.files, ticket.finalPart) + ": " +
                  *placed +
                  " was placed by a run that stopped before deleting the "
                  "ticket");
  return true;
}

// Reads the ticket and acts on it: finished when a stopped run placed its
// file, set aside, left waiting for its file, or its file placed. The ticket
// is deleted only once its file is placed and every output names it.
void ActOnTicket(Run& run, const DosPath& ticket, QueuedCommands& queued) {
  Channels& channels = run.channels;
  channels.Open(ticket, kConfigChannel, ChannelKind::kInput);
  run.progress.ShowTicName(ticket.finalPart);
  ReadTicket(channels, run.tic);
  if (FinishFromJournal(run, ticket)) return;
  if (run.state.bulletinOpen) {
    WriteBulletinLine(channels.At(kBulletinChannel), run.tic);
  }
  WriteLogLine(channels.At(kActivityLogChannel), run.tic);
  run.progress.ShowTicEntry(run.tic);
  const int slot = FindTicketSlot(run.areas, run.tic);
  const TicketProblem problem = FindTicketProblem(slot, run.tic);
  if (problem != TicketProblem::kNone) {
    SetAsideTicketFor(run, ticket, problem);
    return;
  }
  DosPath received = FindReceivedFile(run.files, run.tic.fileName);
  // Its file was taken by an earlier ticket: it is announced once.
  if (!received.exists && run.placed.HasFile(run.tic.fileName)) {
    SetAsideTicketFor(run, ticket, TicketProblem::kDuplicate);
    return;
  }
  const std::optional<ArrivedFile> arrived =
      CheckArrivedFile(run, std::move(received));
  if (!arrived) return;
  if (arrived->check.problem != TicketProblem::kNone) {
    SetAsideTicketFor(run, ticket, arrived->check.problem, &*arrived);
    return;
  }
  const DosPath target =
      FindTarget(run.files, run.areas.slots[slot - 1], run.tic.fileName);
  if (target.exists) {
    const std::string badName = SetAsideTicket(run.files, ticket);
    ++run.state.setAsideCount;
    Notify(run, "set aside " + TicketPath(run.files, ticket.finalPart) +
                    " as " + badName + ": " + target.name + " exists already");
    throw RunError(kFileAlreadyExists);
  }
  // The ticket is deleted last; one that cannot be stops the run before
  // anything of it is placed.
  run.files.CheckDeletable(ticket);
  RouteTicket(run, slot, queued);
  if (!PlaceReceivedFile(run, ticket, slot, arrived->path, target)) return;
  AnnounceAndDelete(run, ticket);
}

void HandleTicket(Run& run, const DosPath& ticket, QueuedCommands& queued) {
  ActOnTicket(run, ticket, queued);
  run.progress.AdvanceRow();
  // A kill loses at most the ticket in progress: the log's lines about
  // this one go to the disk now.
  run.channels.At(kActivityLogChannel).WriteOut();
}

}  // namespace

void ProcessTics(Run& run) {
  RunState& state = run.state;
  run.progress.ShowTicCount(state.ticCount);
  state.bulletinOpen = OpenBulletin(run.channels, run.settings.BULL);
  state.startDrive.Store(LeftPart(run.files.CurrentDirectory(), 2));
  run.progress.Restart();
  QueuedCommands queued{};
  TakeJournalRecords(run, queued);
  // Such a ticket cannot be opened or deleted by its name; it stays, and the
  // sysop is told.
  TicQueue queue(run.files, TrimRight(state.ticPattern.Padded()),
                 [&run](const std::string& name) {
                   ++run.state.refusedNameCount;
                   Notify(run,
                          "left " + TicketPath(run.files, name) +
                              " untouched: the name rules refuse its name");
                 });
  for (std::optional<DosPath> ticket = queue.Next(); ticket;
       ticket = queue.Next()) {
    CheckInterrupt();
    HandleTicket(run, *ticket, queued);
  }
}

}  // namespace ferrow
