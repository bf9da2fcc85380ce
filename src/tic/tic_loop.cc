#include "tic/tic_loop.h"

#include <array>
#include <string>

#include "outputs/activity_log.h"
#include "outputs/bulletin.h"
#include "outputs/command_batch.h"
#include "outputs/scan_list.h"
#include "outputs/upload_message.h"
#include "platform/files.h"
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
  SetAsideTicket(name);
  TextChannel& log = run.channels.At(kActivityLogChannel);
  if (problem == TicketProblem::kUnknownArea) {
    WriteUnknownAreaLine(log, run.tic);
  } else {
    WriteBadFileNameLine(log, run.tic);
  }
}

// Checks that the received file is there: when it is not, the error dispatch
// reports it and the ticket waits for a later run. Gives true when it is.
bool ReceivedFileArrived(Run& run) {
  try {
    RequireReceivedFile(run.tic.fileName);
    return true;
  } catch (const RunError& error) {
    ResumeOrStop(run, error);
    return false;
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
                     UpperCase(run.target.listingName),
                     area.fileArea.Trimmed(), run.settings.UPLOADER);
    queued[slot - 1] = true;
  }
}

void PlaceReceivedFile(Run& run) {
  Channels& channels = run.channels;
  WriteListingLine(channels, run.target, run.tic);
  WriteMessageEntry(channels.At(kMessageChannel), run.tic, run.target);
  WriteScanLine(channels.At(kScanListChannel), run.target, run.tic);
  channels.Close(kListingChannel);
  try {
    MoveReceivedFile(run.target, run.tic);
  } catch (const RunError& error) {
    // A file that vanished since it was checked is reported; the next
    // ticket follows.
    ResumeOrStop(run, error);
  }
}

void HandleTicket(Run& run, const std::string& name, QueuedCommands& queued) {
  Channels& channels = run.channels;
  channels.Open(name, kConfigChannel, ChannelKind::kInput);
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
  if (!ReceivedFileArrived(run)) {
    run.progress.AdvanceRow();
    return;
  }
  const AreaSlot& area = run.areas.slots[slot - 1];
  RequireTargetPlace(area, run.tic.fileName);
  if (TargetTaken(area, run.tic.fileName)) {
    SetAsideTicket(name);
    throw RunError(kFileAlreadyExists);
  }
  RouteTicket(run, slot, queued);
  DeleteFile(name);
  run.progress.AdvanceRow();
  PlaceReceivedFile(run);
}

}  // namespace

void ProcessTics(Run& run) {
  RunState& state = run.state;
  run.progress.ShowTicCount(state.ticCount);
  state.bulletinOpen = OpenBulletin(run.channels, run.settings.BULL);
  state.startDrive.Store(LeftPart(CurrentDirectory(), 2));
  run.progress.Restart();
  QueuedCommands queued{};
  TicQueue queue(TrimRight(state.ticPattern.Padded()));
  for (std::string name = queue.Next(); !name.empty(); name = queue.Next()) {
    CheckInterrupt();
    HandleTicket(run, name, queued);
  }
}

}  // namespace ferrow
