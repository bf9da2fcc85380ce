#include "run/tic_loop.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "outputs/area_listing.h"
#include "outputs/activity_log.h"
#include "outputs/bulletin.h"
#include "outputs/command_batch.h"
#include "outputs/scan_list.h"
#include "outputs/upload_message.h"
#include "os/signals.h"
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

// What an entry that is no regular file is, in the sysop's words; a file
// with more than one hard link tells how many.
std::string EntryKind(const FileStatus& entry) {
  if (entry.isLink) return "is a symbolic link";
  if (entry.isDirectory) return "is a directory";
  if (entry.isRegular) return "has " + std::to_string(entry.links) + " links";
  return "is neither a file nor a directory";
}

// Why a ticket is set aside, for the sysop who has to mend it; old is the
// file of its name in the area, and ownFile the run's own file its file
// name names.
std::string SetAsideReason(const TicRecord& tic, TicketProblem problem,
                           const ArrivedFile* arrived, const DosPath* old,
                           std::string_view ownFile) {
  const ReceivedFileCheck none;
  const ReceivedFileCheck& check = arrived ? arrived->check : none;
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
      if (!ownFile.empty()) {
        return "bad file name " + tic.fileValue + " (" + std::string(ownFile) +
               ")";
      }
      return "bad file name " + tic.fileValue;
    case TicketProblem::kNotRegularFile:
      return "not a regular file (" + arrived->path.name + " " +
             EntryKind(check.file.status) + ")";
    case TicketProblem::kBadSize:
      return "bad size (ticket " + std::to_string(tic.sizeClaim.value_or(0)) +
             " bytes, file " + std::to_string(check.size) + " bytes)";
    case TicketProblem::kBadCrc:
      return "bad CRC (ticket " + Hex8(tic.crcClaim.value_or(0)) + ", file " +
             Hex8(check.crc.value_or(0)) + ")";
    case TicketProblem::kDuplicate:
      if (old == nullptr) {
        return "duplicate: " + tic.fileName.Trimmed() + " is placed already";
      }
      return "duplicate of " + old->name + " (the same size and CRC)";
    case TicketProblem::kExistsInArea:
      return old->name + " exists already";
    case TicketProblem::kChangedWhileChecked:
      return "changed while checked (" + arrived->path.name +
             " was another entry when it was moved)";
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
                       const ArrivedFile* arrived = nullptr,
                       const DosPath* old = nullptr,
                       std::string_view ownFile = {}) {
  const std::string badName = SetAsideTicket(run.files, ticket);
  ++run.state.setAsideCount;
  BufferedOutput& log = run.channels.At(kActivityLogChannel);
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
    case TicketProblem::kExistsInArea:
      WriteExistsInAreaLine(log, run.tic);
      break;
    case TicketProblem::kChangedWhileChecked:
      WriteChangedWhileCheckedLine(log, run.tic);
      break;
    case TicketProblem::kNone:
      break;
  }
  Notify(run, "set aside " + TicketPath(run.files, ticket.finalPart) + " as " +
                  badName + ": " +
                  SetAsideReason(run.tic, problem, arrived, old, ownFile));
}

// The run's own file that the ticket's file name names, in words: a file
// the run writes (an output in the inbound directory), a set-aside ticket's
// name, or the area's own listing; empty when it names none.
std::string_view OwnFileNamed(Run& run, int slot, const DosPath& received) {
  if (run.channels.HoldsFile(received.hostPath)) return "a file the run writes";
  if (IsSetAsideName(run.tic.fileName.TrimmedView())) {
    return "a set-aside ticket's name";
  }
  if (NamesTheListing(run.areas.slots[slot - 1], run.tic.fileName)) {
    return "the area's listing";
  }
  return {};
}

// Opens the ticket on channel 1 by its entry, which then holds what the open
// found. A ticket that has become anything but a regular file since it was
// listed (a link, a pipe), or has gone, is no ticket: false, and it is left
// as it is.
bool OpenTicket(Run& run, DosPath& ticket) {
  EntryFile entry;
  try {
    entry = run.files.OpenEntry(ticket);
  } catch (const RunError& error) {
    if (error.number() == kFileNotFound) return false;
    throw;
  }
  if (!entry.file) return false;
  ticket.entry = ticket.target = entry.status;
  run.channels.Adopt(std::make_unique<TextInput>(std::move(entry.file)),
                     kConfigChannel);
  return true;
}

// Takes the ticket's line back out of its listing after a failed move;
// a line another program wrote after stays, and the sysop is told.
void TakeBackLine(Run& run, const SharedAppend::Point& before) {
  if (!TakeBackListingLine(run.channels, before)) {
    Notify(run, "the line of " + run.tic.fileName.Trimmed() + " stays in " +
                    run.target.listingName +
                    ": another program wrote after it");
  }
}

// The dispatch of a failed move: a file whose name held another entry when
// it was moved sets its ticket aside; one that vanished, or is still being
// written, is reported and its ticket waits; anything else stops the run.
void ResumeAfterMove(Run& run, const RunError& error, const DosPath& ticket,
                     const ArrivedFile& arrived) {
  if (ResumeOrStop(run, error) == Reaction::kSetAsideTicket) {
    SetAsideTicketFor(run, ticket, TicketProblem::kChangedWhileChecked,
                      &arrived);
  }
}

// Checks the received file against the ticket's claims: when it is not
// there, the error dispatch reports it and the ticket waits for a later
// run.
std::optional<ArrivedFile> CheckArrivedFile(Run& run, DosPath received) {
  try {
    ReceivedFileCheck check = CheckReceivedFile(run.files, received, run.tic);
    return ArrivedFile{std::move(received), std::move(check)};
  } catch (const RunError& error) {
    ResumeOrStop(run, error);
    return std::nullopt;
  }
}

// Routes the ticket to its slot: takes the slot's values and shows the
// target.
void RouteTicket(Run& run, int slot) {
  RouteTo(run.areas.slots[slot - 1], run.target);
  run.progress.ShowTarget(run.target, run.tic);
}

// The journal's record first, then the listing line, each on the disk, then
// the move of the file as it was checked: a run stopped anywhere after the
// record is finished by the next one from it, which finds the line where
// the record says or writes it, and a placed file is never without its
// line. A failing move takes the line and the record back out. Returns
// whether the file was placed; a file that vanished since it was checked is
// reported, and its ticket waits for a later run, as does one still being
// written; one whose name held another entry sets its ticket aside.
bool PlaceReceivedFile(Run& run, const DosPath& ticket, int slot,
                       const ArrivedFile& arrived, const DosPath& target) {
  SharedAppend& listing = run.listings.Open(run.target.listingName);
  const SharedAppend::Point record =
      run.journal.Append({ticket.finalPart, slot, target.name,
                          listing.position(), run.target, run.tic});
  const SharedAppend::Point line = AppendListingLine(listing, run.tic);
  try {
    MoveReceivedFile(run.files, arrived.path, target, arrived.check.file);
  } catch (const RunError& error) {
    TakeBackLine(run, line);
    run.listings.Close();
    run.journal.TakeBack(record);
    ResumeAfterMove(run, error, ticket, arrived);
    return false;
  }
  run.listings.Close();
  return true;
}

// True when the old file of the name has the received file's size and
// CRC-32.
bool SameSizeAndCrc(Files& files, const ArrivedFile& arrived,
                    const DosPath& old) {
  if (!old.entry.isRegular || old.entry.size != arrived.check.size) {
    return false;
  }
  if (arrived.check.crc) return FileCrc(files, old) == *arrived.check.crc;
  if (arrived.check.file.file) {
    return FileCrc(files, old) == FileCrc(*arrived.check.file.file);
  }
  // A file looked at only is read now by its entry; one that is no longer
  // the file looked at is no duplicate, and its move will tell why.
  const EntryFile opened = files.OpenEntry(arrived.path);
  return opened.file && SameFile(opened.status, arrived.check.file.status) &&
         FileCrc(files, old) == FileCrc(*opened.file);
}

// The received file takes the old file's place: first the listing loses its
// lines of the name and gains the ticket's line (rewritten beside it and
// renamed over it, or appended when no line names the file), then the file
// is renamed over the old one. A failing step puts the listing back, so the
// old file and the old listing stay as they were and the ticket waits.
// Returns whether the file was placed.
bool ReplaceOldFile(Run& run, const DosPath& ticket, const ArrivedFile& arrived,
                    const DosPath& old) {
  std::optional<ListingRewrite> rewrite;
  std::optional<SharedAppend::Point> appended;
  try {
    rewrite = RewriteListing(run.files, run.target, run.tic);
    if (rewrite) {
      PublishListing(run.files, *rewrite);
    } else {
      appended =
          AppendListingLine(run.listings.Open(run.target.listingName), run.tic);
    }
    try {
      run.files.ReplaceFile(arrived.path, old, run.tic.fileName.Trimmed(),
                            &arrived.check.file);
    } catch (const RunError&) {
      if (rewrite) {
        RestoreListing(run.files, *rewrite);
      } else {
        TakeBackLine(run, *appended);
      }
      throw;
    }
  } catch (const RunError& error) {
    if (rewrite) DiscardListingFiles(run.files, *rewrite);
    run.listings.Close();
    ResumeAfterMove(run, error, ticket, arrived);
    return false;
  }
  if (rewrite) DiscardListingFiles(run.files, *rewrite);
  run.listings.Close();
  return true;
}

// The placed file's commands in the batch, its bulletin line, message entry
// and scan line, and then, last of all, the ticket deleted.
void AnnounceAndDelete(Run& run, const DosPath& ticket, int slot,
                       QueuedCommands& queued) {
  QueueFileCommand(run.channels.At(kBatchChannel), queued, slot, run.target,
                   run.settings.UPLOADER);
  if (run.state.bulletinOpen) {
    WriteBulletinLine(run.channels.At(kBulletinChannel), run.tic);
  }
  WriteMessageEntry(run.channels.At(kMessageChannel), run.tic, run.target);
  WriteScanLine(run.channels.At(kScanListChannel), run.target, run.tic);
  run.files.DeleteFile(ticket);
  ++run.state.placedCount;
  run.placed.AddFile(run.tic.fileName);
}

// A received file whose name its area holds already replaces the old file
// when the ticket or the slot says so; otherwise the ticket is set aside, as
// a duplicate when the bytes are the same.
void ActOnTakenName(Run& run, const DosPath& ticket, int slot,
                    const ArrivedFile& arrived, const DosPath& old,
                    QueuedCommands& queued) {
  if (!old.entry.isRegular ||
      !ReplacesOldFile(run.tic, run.areas.slots[slot - 1])) {
    const TicketProblem problem = SameSizeAndCrc(run.files, arrived, old)
                                      ? TicketProblem::kDuplicate
                                      : TicketProblem::kExistsInArea;
    SetAsideTicketFor(run, ticket, problem, &arrived, &old);
    return;
  }
  run.files.CheckDeletable(ticket);
  RouteTicket(run, slot);
  if (!ReplaceOldFile(run, ticket, arrived, old)) return;
  // The record comes once the file has taken its place, so that a stopped
  // run's next one finishes the ticket from it; the listing has its line,
  // which the record's offset is then never asked for.
  run.journal.Append(
      {ticket.finalPart, slot, old.name, 0, run.target, run.tic});
  WriteReplacedLine(run.channels.At(kActivityLogChannel), run.tic);
  Notify(run, "replaced " + old.name);
  AnnounceAndDelete(run, ticket, slot, queued);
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

// Reads the ticket and acts on it: set aside, left waiting for its file, its
// file placed, or finished when a stopped run placed the file. The ticket is
// deleted only once its file is placed and every output names it.
void ActOnTicket(Run& run, DosPath& ticket, QueuedCommands& queued) {
  Channels& channels = run.channels;
  if (!OpenTicket(run, ticket)) return;
  run.progress.ShowTicName(ticket.finalPart);
  ReadTicket(channels, run.tic);
  if (FinishFromJournal(run, ticket)) return;
  WriteLogLine(channels.At(kActivityLogChannel), run.tic);
  run.progress.ShowTicEntry(run.tic);
  const int slot = FindTicketSlot(run.areas, run.tic);
  const TicketProblem problem = FindTicketProblem(slot, run.tic);
  if (problem != TicketProblem::kNone) {
    SetAsideTicketFor(run, ticket, problem);
    return;
  }
  DosPath received = FindReceivedFile(run.files, run.tic.fileName);
  if (const std::string_view own = OwnFileNamed(run, slot, received);
      !own.empty()) {
    SetAsideTicketFor(run, ticket, TicketProblem::kBadFileName, nullptr,
                      nullptr, own);
    return;
  }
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
    ActOnTakenName(run, ticket, slot, *arrived, target, queued);
    return;
  }
  // The ticket is deleted last; one that cannot be stops the run before
  // anything of it is placed.
  run.files.CheckDeletable(ticket);
  RouteTicket(run, slot);
  if (!PlaceReceivedFile(run, ticket, slot, *arrived, target)) return;
  AnnounceAndDelete(run, ticket, slot, queued);
}

void HandleTicket(Run& run, DosPath& ticket, QueuedCommands& queued) {
  ActOnTicket(run, ticket, queued);
  run.progress.AdvanceRow();
  // A kill loses at most the ticket in progress: the log's lines about
  // this one go to the disk now.
  run.channels.At(kActivityLogChannel).WriteOut();
}

}  // namespace

void ProcessTics(Run& run, PackedNames tickets) {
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
                 std::move(tickets), [&run](const std::string& name) {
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
