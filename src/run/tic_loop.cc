#include "run/tic_loop.h"

#include <memory>
#include <string>
#include <utility>

#include "os/signals.h"
#include "outputs/activity_log.h"
#include "outputs/area_listing.h"
#include "outputs/bulletin.h"
#include "run/area_failure.h"
#include "run/error_dispatch.h"
#include "run/file_announcement.h"
#include "run/journal_replay.h"
#include "run/notices.h"
#include "run/ticket_conclusion.h"
#include "settings/link_table.h"
#include "text/text_ops.h"
#include "tic/archive_description.h"
#include "tic/area_index.h"
#include "tic/area_router.h"
#include "tic/crc_taking.h"
#include "tic/file_placement.h"
#include "tic/received_file_check.h"
#include "tic/sender_check.h"
#include "tic/tic_queue.h"
#include "tic/tic_reader.h"
#include "tic/ticket_alias.h"
#include "tic/ticket_checks.h"
#include "tic/ticket_context.h"

namespace ferrow {

namespace {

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

// The ticket's activity-log lines, written since logStart, go into the
// journal before the ticket goes and before they reach the log, so that a
// run stopped in between has them written by the next one, once.
void JournalLogLines(Run& run, const TicketContext& ticket,
                     std::uint64_t logStart) {
  run.journal.AppendLog(
      ticket.ticket.finalPart, logStart,
      run.channels.At(kActivityLogChannel).PendingSince(logStart));
  run.state.ticketLogStart.reset();
}

// A ticket whose file a stopped run placed, as a record of its journal
// says, goes with a notice; the record has announced the file, and its log
// line is written unless the stopped run or the journal wrote it. It is kept
// until the file this run may have moved for the record is on the disk.
// Returns whether it was.
bool FinishFromJournal(Run& run, const AreaIndex& areas, TicketContext& ticket,
                       std::uint64_t logStart) {
  const std::string* placed =
      run.placed.PlacedByRecord(ticket.ticket.finalPart, run.tic);
  // A long name's file was placed under its alias.
  if (placed == nullptr) {
    if (const auto aliased =
            UnderRecordedAlias(run.aliases, run.areas, areas, run.tic)) {
      placed = run.placed.PlacedByRecord(ticket.ticket.finalPart, *aliased);
    }
  }
  if (placed == nullptr) return false;
  if (!run.placed.LoggedByRecord(ticket.ticket.finalPart)) {
    WriteLogLine(run.channels.At(kActivityLogChannel), run.tic);
    JournalLogLines(run, ticket, logStart);
  }
  run.files.CheckDeletable(ticket.ticket);
  ticket.placedName = *placed;
  ConcludeTicket(run, ticket, TicketOutcome::kFinishedFromJournal);
  run.batch.Keep(run.files, ticket.ticket);
  return true;
}

// The ticket's line in the activity log, and its entry on the screen.
void LogTicket(Run& run) {
  WriteLogLine(run.channels.At(kActivityLogChannel), run.tic);
  run.progress.ShowTicEntry(run.tic);
}

// Checks the received file against the ticket's claims (CheckReceivedFile)
// and, for a ticket logged only now (one that does not describe its file),
// takes the description of the file's FILE_ID.DIZ when its area does; a
// file that is not there, or is still being written, goes to the error
// dispatch, and its ticket waits for a later run. A file its move copies
// onto another file system is read for its CRC by that copy only. Returns
// whether the check was made.
bool CheckArrivedFile(Run& run, TicketContext& ticket, bool logNow) {
  try {
    const AreaSlot& slot = run.areas.slots[ticket.slot - 1];
    ticket.received->check = CheckReceivedFile(
        run.files, ticket.received->path, run.tic,
        CrcTakingFor(run.files, slot, run.tic, ticket.received->path));
    if (logNow && ticket.received->check.problem == TicketOutcome::kNone &&
        AreaTakesDiz(slot)) {
      TakeArchiveDescription(ticket);
    }
    return true;
  } catch (const RunError& error) {
    if (logNow) LogTicket(run);
    ResumeOrStop(run, ticket, error);
    return false;
  }
}

// Routes the ticket to its slot: takes the slot's values and shows the
// target.
void RouteTicket(Run& run, const TicketContext& ticket) {
  RouteTo(run.areas.slots[ticket.slot - 1], run.target);
  run.progress.ShowTarget(run.target, run.tic);
}

// Hands a failure of the ticket's way to the dispatch, saying whether it is
// its area's (by the step it came in); when the ticket waits for its area,
// the area's later tickets of the run wait untried.
void DispatchFailure(Run& run, TicketContext& ticket, const RunError& error,
                     UnusableAreas& unusable) {
  // Only a move's failure may lie on the inbound side: the area directory
  // is looked at for it.
  const bool areaWritable = ticket.step != WayStep::kMove ||
                            run.files.CanWriteInDirectoryOf(ticket.areaFile);
  const std::optional<std::string> problem =
      AreaProblemOf(error, ticket.step, areaWritable);
  if (ResumeOrStop(run, ticket, error, problem) ==
      TicketOutcome::kAreaNotUsable) {
    unusable.Mark(ticket.slot, *problem);
  }
}

// Looks for the file's name in its area (CheckAreaFile); a failure to look
// into the area directory is the area's, and ends the ticket (nullopt).
std::optional<TicketOutcome> CheckAreaName(Run& run, TicketContext& ticket,
                                           UnusableAreas& unusable) {
  try {
    return CheckAreaFile(run.files, run.areas.slots[ticket.slot - 1], ticket);
  } catch (const RunError& error) {
    if (ticket.step != WayStep::kAreaLookUp) throw;
    DispatchFailure(run, ticket, error, unusable);
    return std::nullopt;
  }
}

// Places the file, or replaces the old file of its name, with its listing's
// change: a failing move is undone, and the error dispatch reports it (the
// file gone or still being written: the ticket waits; its name held another
// entry: the ticket is set aside; its area unusable: the area's tickets
// wait). Returns whether the file was placed.
bool PlaceTicketFile(Run& run, TicketContext& ticket, TicketOutcome outcome,
                     UnusableAreas& unusable) {
  AreaListingEdit listing(run.files, run.listings, run.target, run.tic);
  try {
    if (outcome == TicketOutcome::kReplaced) {
      ReplaceOldFile(run.files, run.journal, ticket, listing);
    } else {
      PlaceReceivedFile(run.files, run.journal, ticket, listing);
    }
    return true;
  } catch (const RunError& error) {
    if (ticket.lineStayed) {
      Notify(run, "the line of " + run.tic.fileName.Trimmed() + " stays in " +
                      run.target.listingName +
                      ": another program wrote after it");
    }
    DispatchFailure(run, ticket, error, unusable);
    return false;
  }
}

// The placed file's commands in the batch, its bulletin line, message entry
// and scan line, and then, last of all, the ticket kept for deletion once
// its batch is on the disk.
void AnnounceAndKeep(Run& run, const TicketContext& ticket,
                     QueuedCommands& queued) {
  AnnounceFile(run, ticket.slot, run.target, run.tic, queued);
  run.placed.AddFile(run.tic.fileName);
  run.batch.Keep(run.files, ticket.ticket);
}

// Orders a ticket's steps: read, finished from the journal, logged, its
// sender checked against the links, its names checked, its received file
// checked (and read for its description when the ticket gives none, which
// is logged then), its area's file of the name looked at, then placed (or the
// old file replaced), its log lines put in the journal, announced and
// deleted. The ticket is deleted only once its file is placed and every
// output names it, and its batch is on the disk; any check it fails ends it
// with that outcome.
void ActOnTicket(Run& run, const LinkTable& links, const AreaIndex& areas,
                 DosPath& listed, QueuedCommands& queued,
                 UnusableAreas& unusable) {
  if (!OpenTicket(run, listed)) return;
  run.progress.ShowTicName(listed.finalPart);
  ReadTicket(run.channels, run.tic);
  TicketContext ticket(listed, run.tic, run.target);
  ticket.inbound = run.settings.INBOUND.TrimmedView();
  const std::uint64_t logStart =
      run.channels.At(kActivityLogChannel).position();
  run.state.ticketLogStart = logStart;
  if (FinishFromJournal(run, areas, ticket, logStart)) return;
  // A ticket that does not describe its file is logged once its file's own
  // description has been looked for, and before any outcome of its checks.
  const bool logLater = !run.tic.describedByTicket;
  if (!logLater) LogTicket(run);
  // Who sent it comes first: nothing of a stranger's ticket is looked up.
  TicketOutcome outcome = CheckSender(links, run.tic);
  if (outcome == TicketOutcome::kNone) {
    outcome = CheckTicketNames(
        run.files, run.channels, run.areas, areas, run.placed, run.aliases,
        TrimRight(run.state.ticPattern.Padded()), ticket);
  }
  // An area found unusable in this run is not tried again.
  if (outcome == TicketOutcome::kNone) {
    if (const std::string* problem = unusable.ReasonFor(ticket.slot)) {
      ticket.areaProblem = *problem;
      outcome = TicketOutcome::kAreaNotUsable;
    }
  }
  if (outcome == TicketOutcome::kNone) {
    if (!CheckArrivedFile(run, ticket, logLater)) return;
    outcome = ticket.received->check.problem;
  }
  if (logLater) LogTicket(run);
  if (outcome == TicketOutcome::kNone) {
    const std::optional<TicketOutcome> found =
        CheckAreaName(run, ticket, unusable);
    if (!found) return;
    outcome = *found;
  }
  if (outcome != TicketOutcome::kNone && outcome != TicketOutcome::kReplaced) {
    ConcludeTicket(run, ticket, outcome);
    return;
  }
  // The ticket is deleted last; one that cannot be stops the run before
  // anything of it is placed.
  run.files.CheckDeletable(ticket.ticket);
  // A file changed since the last barrier began may have bytes only in
  // memory: a barrier first, so that its rename never reaches the disk
  // before its bytes do.
  if (ticket.received &&
      run.batch.NeedsBarrierFor(ticket.received->check.file.status)) {
    run.batch.Close(run.files);
  }
  RouteTicket(run, ticket);
  if (!PlaceTicketFile(run, ticket, outcome, unusable)) return;
  if (outcome == TicketOutcome::kNone) outcome = TicketOutcome::kPlaced;
  ConcludeTicket(run, ticket, outcome);
  JournalLogLines(run, ticket, logStart);
  AnnounceAndKeep(run, ticket, queued);
}

void HandleTicket(Run& run, const LinkTable& links, const AreaIndex& areas,
                  DosPath& ticket, QueuedCommands& queued,
                  UnusableAreas& unusable) {
  ActOnTicket(run, links, areas, ticket, queued, unusable);
  // Concluded: its lines stand whatever comes next.
  run.state.ticketLogStart.reset();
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
  run.progress.Restart();
  QueuedCommands queued{};
  TakeJournalRecords(run, queued);
  // The settings' links, read once; without any, every ticket is taken.
  const LinkTable links = ReadLinkTable(run.settings);
  // The slots by tag and echo, made once: a ticket's routing costs the same
  // for any number of slots.
  const AreaIndex areas(run.areas);
  // Such a ticket cannot be opened or deleted by its name; it stays, and the
  // sysop is told.
  TicQueue queue(run.files, TrimRight(state.ticPattern.Padded()),
                 std::move(tickets), [&run](const std::string& name) {
                   ++run.state.untouchedCount;
                   Notify(run,
                          "left " + run.files.InCurrentDirectory(name) +
                              " untouched: the name rules refuse its name");
                 });
  // The areas a failure of their own stopped in this run.
  UnusableAreas unusable;
  for (std::optional<DosPath> ticket = queue.Next(); ticket;
       ticket = queue.Next()) {
    CheckInterrupt();
    HandleTicket(run, links, areas, *ticket, queued, unusable);
  }
}

}  // namespace ferrow
