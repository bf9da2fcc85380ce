// Failures bound to one area: whether a failure of a ticket's way is its
// area's (so that only that area waits), and the areas a run has found
// unusable.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "text/run_error.h"
#include "tic/ticket_context.h"

namespace ferrow {

// The reason, in the system's words, when the error of step is the area's:
// no room (61), or refused or missing (70, 75, 76); for a move refused or
// missing only when areaWritable is false, since it may lie on the inbound
// side. nullopt for any other error (the host's limits, a device's fault).
std::optional<std::string> AreaProblemOf(const RunError& error, WayStep step,
                                         bool areaWritable);

// The areas a run found unusable, by slot, with the reason; their later
// tickets wait untried.
class UnusableAreas {
 public:
  void Mark(int slot, std::string reason) {
    reasons_.emplace(slot, std::move(reason));
  }
  // The reason, or null when the slot is usable.
  const std::string* ReasonFor(int slot) const {
    const auto found = reasons_.find(slot);
    return found == reasons_.end() ? nullptr : &found->second;
  }

 private:
  std::map<int, std::string> reasons_;
};

}  // namespace ferrow
