// Routing a ticket to its area slot, and the checks made before a routed
// ticket is deleted.
#pragma once

#include <array>
#include <string>

#include "settings/area_table.h"

namespace ferrow {

// What keeps a ticket from being routed.
enum class TicketProblem { kNone, kUnknownArea, kBadFileName };

// The first slot (1 to 5) whose tag equals the ticket's area tag, whole
// 8-character fields compared without regard to ASCII case; 0 when none does
// or the tag is blank.
int FindSlot();
// The tag is checked first (blank or no slot: kUnknownArea), then the file
// name (blank, or not a bare name: kBadFileName).
TicketProblem FindTicketProblem(int slot);
// The name the received file gets in the slot's directory: the slot's path
// trimmed followed by the file name trimmed.
std::string TargetName(const AreaSlot& slot);

// Raises 53 when the received file is not in the current directory.
void RequireReceivedFile();
// Raises 76 when the target's directory is missing and 74 when the target
// lies on another drive than the current directory.
void RequireTargetPlace(const AreaSlot& slot);
// True when the target name is taken already, in any case.
bool TargetTaken(const AreaSlot& slot);

// Routes the current ticket to a slot: shows the target, sets CurrentTarget()
// and writes the slot's file-database command the first time the slot is used
// in the run.
class AreaRouter {
 public:
  void RouteTicket(int slot);

 private:
  std::array<bool, kAreaSlots> commandQueued_{};
};

}  // namespace ferrow
