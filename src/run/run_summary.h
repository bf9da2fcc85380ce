// The summary line that ends a run on a terminal, once the finish stage has
// cleared the screen.
#pragma once

#include <string>

#include "run/run_state.h"

namespace ferrow {

// "ferrow: 4 tickets found, 2 files placed, 1 waiting for its file, 1 set
// aside." from the run's counts of tickets found, received files placed,
// tickets waiting for their files and tickets set aside, each in the number
// its count takes; no line end.
std::string RunSummaryLine(const RunState& state);

}  // namespace ferrow
