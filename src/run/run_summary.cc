#include "run/run_summary.h"

namespace ferrow {

namespace {

// The count followed by the words for one or for any other number.
std::string Counted(long long count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string RunSummaryLine(const RunState& state) {
  // Short enough for one row of the screen with counts of one digit each.
  return "ferrow: " + Counted(state.ticCount, "ticket", "tickets") +
         " found, " + Counted(state.placedCount, "file", "files") +
         " placed, " +
         Counted(state.waitingCount, "waiting for its file",
                 "waiting for their files") +
         ", " + std::to_string(state.setAsideCount) + " set aside" +
         (state.untouchedCount > 0
              ? ", " + std::to_string(state.untouchedCount) + " left untouched."
              : ".");
}

std::string RunTotalsLine(const RunState& state) {
  const long long placed =
      state.placedCount - state.replacedCount - state.journalCount;
  return "ferrow: totals: " + std::to_string(placed) + " placed, " +
         std::to_string(state.replacedCount) + " replaced, " +
         std::to_string(state.waitingCount) + " waiting, " +
         std::to_string(state.setAsideCount) + " set aside, " +
         std::to_string(state.journalCount) +
         " finished from a stopped run's journal" +
         (state.untouchedCount > 0
              ? ", " + std::to_string(state.untouchedCount) + " left untouched."
              : ".");
}

}  // namespace ferrow
