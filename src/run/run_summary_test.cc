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

// The totals of a verbose run: the files placed without replacing one, the
// replacements and the files finished from a stopped run's journal are
// counted apart, though all three are among the placed files.
TEST(RunTotalsLine, CountsPlacedReplacedAndFinishedApart) {
  struct Case {
    const char* name;
    long long placed, replaced, journal, waiting, setAside, untouched;
    std::string expected;
  };
  const Case cases[] = {
      {"nothing done", 0, 0, 0, 0, 0, 0,
       "ferrow: totals: 0 placed, 0 replaced, 0 waiting, 0 set aside, 0 "
       "finished from a stopped run's journal."},
      {"some of each", 6, 2, 1, 3, 4, 0,
       "ferrow: totals: 3 placed, 2 replaced, 3 waiting, 4 set aside, 1 "
       "finished from a stopped run's journal."},
      {"a ticket left untouched", 1, 0, 0, 0, 0, 1,
       "ferrow: totals: 1 placed, 0 replaced, 0 waiting, 0 set aside, 0 "
       "finished from a stopped run's journal, 1 left untouched."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunState state;
    state.placedCount = c.placed;
    state.replacedCount = c.replaced;
    state.journalCount = c.journal;
    state.waitingCount = c.waiting;
    state.setAsideCount = c.setAside;
    state.untouchedCount = c.untouched;
    EXPECT_EQ(RunTotalsLine(state), c.expected);
  }
}

}  // namespace
}  // namespace ferrow
