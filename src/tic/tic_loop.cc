#include "tic/tic_loop.h"

#include <string>

#include "outputs/activity_log.h"
#include "outputs/bulletin.h"
#include "outputs/scan_list.h"
#include "outputs/upload_message.h"
#include "platform/files.h"
#include "platform/signals.h"
#include "run/error_dispatch.h"
#include "run/run_state.h"
#include "screen/progress_display.h"
#include "text/text_channel.h"
#include "text/text_ops.h"
#include "tic/area_router.h"
#include "tic/file_placement.h"
#include "tic/tic_queue.h"
#include "tic/tic_reader.h"

namespace ferrow {

namespace {

constexpr int kFirstProgressRow = 6;
constexpr int kProgressRows = 10;
constexpr int kFirstRowColour = 14;

// Ten tickets per colour: 14, 12, 10, 8, 6, 4, 2, then 14 again.
void AdvanceProgressRow() {
  RunState& run = TheRunState();
  if (++run.progressRow == kProgressRows) {
    run.progressRow = 0;
    run.rowColour -= 2;
    if (run.rowColour == 0) run.rowColour = kFirstRowColour;
  }
}

void ShowTicket(const std::string& name) {
  RunState& run = TheRunState();
  run.ticketRow = kFirstProgressRow + run.progressRow;
  ShowTicName(name);
}

// A ticket whose area or file name cannot be used is kept as .bad; its
// received file stays where it is.
void SetAsideUnroutable(const std::string& name, TicketProblem problem) {
  SetAsideTicket(name);
  if (problem == TicketProblem::kUnknownArea) {
    WriteUnknownAreaLine();
  } else {
    WriteBadFileNameLine();
  }
}

// Checks that the received file is there: when it is not, the error dispatch
// reports it and the ticket waits for a later run. Gives true when it is.
bool ReceivedFileArrived() {
  try {
    RequireReceivedFile();
    return true;
  } catch (const RunError& error) {
    ErrorDispatch(error, Resume::kYes);
    return false;
  }
}

void PlaceReceivedFile() {
  WriteListingLine();
  WriteMessageEntry();
  WriteScanLine();
  CloseChannel(kListingChannel);
  try {
    MoveReceivedFile();
  } catch (const RunError& error) {
    // A file that vanished since it was checked is reported; the next
    // ticket follows.
    ErrorDispatch(error, Resume::kYes);
  }
}

void HandleTicket(const std::string& name, AreaRouter& router) {
  OpenChannel(name, kConfigChannel, ChannelKind::kInput);
  ShowTicket(name);
  ReadTicket();
  if (TheRunState().bulletinOpen) WriteBulletinLine();
  WriteLogLine();
  ShowTicEntry();
  const int slot = FindSlot();
  const TicketProblem problem = FindTicketProblem(slot);
  if (problem != TicketProblem::kNone) {
    SetAsideUnroutable(name, problem);
    AdvanceProgressRow();
    return;
  }
  if (!ReceivedFileArrived()) {
    AdvanceProgressRow();
    return;
  }
  const AreaSlot& area = TheAreaTable().slots[slot - 1];
  RequireTargetPlace(area);
  if (TargetTaken(area)) {
    SetAsideTicket(name);
    throw RunError(kFileAlreadyExists);
  }
  router.RouteTicket(slot);
  DeleteFile(name);
  AdvanceProgressRow();
  PlaceReceivedFile();
}

}  // namespace

void ProcessTics() {
  RunState& run = TheRunState();
  ShowTicCount();
  OpenBulletin();
  run.startDrive.Store(LeftPart(CurrentDirectory(), 2));
  run.progressRow = 0;
  run.rowColour = kFirstRowColour;
  AreaRouter router;
  TicQueue queue(TrimRight(run.ticPattern.Padded()));
  for (std::string name = queue.Next(); !name.empty(); name = queue.Next()) {
    CheckInterrupt();
    HandleTicket(name, router);
  }
}

}  // namespace ferrow
