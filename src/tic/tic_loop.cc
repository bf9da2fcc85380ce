#include "tic/tic_loop.h"

#include <array>
#include <optional>
#include <string>

#include "outputs/activity_log.h"
#include "outputs/bulletin.h"
#include "outputs/command_batch.h"
#include "outputs/scan_list.h"
#include "outputs/upload_message.h"
#include "platform/signals.h"
#include "run/error_dispatch.h"
#include "text/text_ops.h"
#include "tic/area_router.h"
#include "tic/file_placement.h"
#include "tic/tic_queue.h"
#include "tic/tic_reader.h"

namespace ferrow {

namespace {

// Which slots have had their file-database command written in this run.
using QueuedCommands = std::array<bool, kAreaSlots>;

// A ticket whose area or file name cannot be used is kept as .bad; its
// received file stays where it is.
void SetAsideUnroutable(Run& run, const std::string& name,
                        TicketProblem problem) {
  SetAsideTicket(run.files, name);
  TextChannel& log = run.channels.At(kActivityLogChannel);
  if (problem == TicketProblem::kUnknownArea) {
    WriteUnknownAreaLine(log, run.tic);
  } else {
    WriteBadFileNameLine(log, run.tic);
  }
}

// Finds the received file: when it is not there, the error dispatch reports
// it and the ticket waits for a later run.
std::optional<DosPath> FindArrivedFile(Run& run) {
  try {
    return FindReceivedFile(run.files, run.tic.fileName);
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
  if (!queued[slot - 1]) {
    WriteFileCommand(run.channels.At(kBatchChannel),
                     UpperCase(run.target.listingName), area.fileArea.Trimmed(),
                     run.settings.UPLOADER);
    queued[slot - 1] = true;
  }
}

void PlaceReceivedFile(Run& run, const DosPath& received,
                       const DosPath& target) {
  Channels& channels = run.channels;
  WriteListingLine(channels, run.target, run.tic);
  WriteMessageEntry(channels.At(kMessageChannel), run.tic, run.target);
  WriteScanLine(channels.At(kScanListChannel), run.target, run.tic);
  channels.Close(kListingChannel);
  try {
    MoveReceivedFile(run.files, received, target);
  } catch (const RunError& error) {
    // A file that vanished since it was checked is reported; the next
    // ticket follows.
    ResumeOrStop(run, error);
  }
}

void HandleTicket(Run& run, const DosPath& ticket, QueuedCommands& queued) {
  const std::string& name = ticket.finalPart;
  Channels& channels = run.channels;
  channels.Open(ticket, kConfigChannel, ChannelKind::kInput);
  run.progress.ShowTicName(name);
  ReadTicket(channels, run.tic);
  if (run.state.bulletinOpen) {
    WriteBulletinLine(channels.At(kBulletinChannel), run.tic);
  }
  WriteLogLine(channels.At(kActivityLogChannel), run.tic);
  run.progress.ShowTicEntry(run.tic);
  const int slot = FindSlot(run.areas, run.tic.areaTag);
  const TicketProblem problem = FindTicketProblem(slot, run.tic.fileName);
  if (problem != TicketProblem::kNone) {
    SetAsideUnroutable(run, name, problem);
    run.progress.AdvanceRow();
    return;
  }
  const std::optional<DosPath> received = FindArrivedFile(run);
  if (!received) {
    run.progress.AdvanceRow();
    return;
  }
  const DosPath target =
      FindTarget(run.files, run.areas.slots[slot - 1], run.tic.fileName);
  if (target.exists) {
    SetAsideTicket(run.files, name);
    throw RunError(kFileAlreadyExists);
  }
  RouteTicket(run, slot, queued);
  run.files.DeleteFile(ticket);
  run.progress.AdvanceRow();
  PlaceReceivedFile(run, *received, target);
}

}  // namespace

void ProcessTics(Run& run) {
  RunState& state = run.state;
  run.progress.ShowTicCount(state.ticCount);
  state.bulletinOpen = OpenBulletin(run.channels, run.settings.BULL);
  state.startDrive.Store(LeftPart(run.files.CurrentDirectory(), 2));
  run.progress.Restart();
  QueuedCommands queued{};
  TicQueue queue(run.files, TrimRight(state.ticPattern.Padded()));
  for (std::optional<DosPath> ticket = queue.Next(); ticket;
       ticket = queue.Next()) {
    CheckInterrupt();
    HandleTicket(run, *ticket, queued);
  }
}

}  // namespace ferrow
