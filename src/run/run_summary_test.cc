#include "run/run_summary.h"

#include <gtest/gtest.h>

#include <string>

namespace ferrow {
namespace {

TEST(RunSummaryLine, CountsEachOutcomeInItsNumber) {
  struct Case {
    const char* name;
    long long found, placed, waiting, setAside, refusedName;
    std::string expected;
  };
  const Case cases[] = {
      {"all placed", 3, 3, 0, 0, 0,
       "ferrow: 3 tickets found, 3 files placed, 0 waiting for their files, 0 "
       "set aside."},
      {"one of each", 4, 1, 1, 1, 1,
       "ferrow: 4 tickets found, 1 file placed, 1 waiting for its file, 1 set "
       "aside, 1 left untouched."},
      {"past 16 bits", 70000, 69998, 2, 0, 0,
       "ferrow: 70000 tickets found, 69998 files placed, 2 waiting for their "
       "files, 0 set aside."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunState state;
    state.ticCount = c.found;
    state.placedCount = c.placed;
    state.waitingCount = c.waiting;
    state.setAsideCount = c.setAside;
    state.untouchedCount = c.refusedName;
    EXPECT_EQ(RunSummaryLine(state), c.expected);
  }
  // With a digit for each count, and no name refused, the line fits one row
  // of the screen.
  RunState state;
  state.ticCount = 9;
  state.placedCount = 7;
  state.waitingCount = 2;
  EXPECT_LE(RunSummaryLine(state).size(), 80u);
}

}  // namespace
}  // namespace ferrow
