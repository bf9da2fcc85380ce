#include "tic/area_router.h"

#include <string_view>

#include "outputs/command_batch.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/names.h"
#include "screen/progress_display.h"
#include "text/run_error.h"
#include "text/text_ops.h"
#include "tic/route_target.h"
#include "tic/tic_record.h"

namespace ferrow {

int FindSlot() {
  const std::string tag = UpperCase(CurrentTic().areaTag.Padded());
  if (TrimRight(tag).empty()) return 0;
  const AreaTable& table = TheAreaTable();
  for (int slot = 1; slot <= kAreaSlots; ++slot) {
    if (UpperCase(table.slots[slot - 1].tag.Padded()) == tag) return slot;
  }
  return 0;
}

TicketProblem FindTicketProblem(int slot) {
  if (slot == 0) return TicketProblem::kUnknownArea;
  // A received file's name must name one file in the inbound directory and
  // no other place.
  if (!IsPlainFileName(CurrentTic().fileName.Trimmed())) {
    return TicketProblem::kBadFileName;
  }
  return TicketProblem::kNone;
}

std::string TargetName(const AreaSlot& slot) {
  return slot.path.Trimmed() + CurrentTic().fileName.Trimmed();
}

void RequireReceivedFile() {
  if (!FileExists(CurrentTic().fileName.Trimmed())) {
    throw RunError(kFileNotFound);
  }
}

void RequireTargetPlace(const AreaSlot& slot) {
  const ResolvedName target = ResolveName(TargetName(slot), NameUse::kFile);
  if (!target.directoryExists) throw RunError(kPathNotFound);
  if (target.drive != CurrentDrive()) throw RunError(kRenameAcrossDisks);
}

bool TargetTaken(const AreaSlot& slot) { return NameExists(TargetName(slot)); }

void AreaRouter::RouteTicket(int slot) {
  const AreaSlot& area = TheAreaTable().slots[slot - 1];
  RouteTarget& target = CurrentTarget();
  target.comment.Store(area.comment.Padded());
  target.fileArea.Store(area.fileArea.Padded());
  target.path.Store(area.path.Padded());
  target.listingName = area.path.Trimmed() + area.tag.Trimmed() + ".bbs";
  ShowTarget();
  if (!commandQueued_[slot - 1]) {
    WriteFileCommand(UpperCase(target.listingName), area.fileArea.Trimmed());
    commandQueued_[slot - 1] = true;
  }
}

}  // namespace ferrow
