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
// "ferrow: totals: 2 placed, 1 replaced, 1 waiting, 0 set aside, 1 finished
// from a stopped run's journal." for a verbose run, with ", 1 left
// untouched" before the full stop when a ticket was; placed counts the files
// this run's tickets brought without replacing one. No line end.
std::string RunTotalsLine(const RunState& state);

}  // namespace ferrow
