// End-to-end runs that go well say nothing on the standard error, so that a
// cron job mails nobody; -v tells each file placed or replaced and ends with
// the run's totals, and the activity log is the same either way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/ferrow_run.h"
#include "testing/temp_tree.h"

namespace ferrow {
namespace {

// A tree where one file is new, one replaces the old file of its name, one
// has not arrived and one ticket names an unknown area.
void WriteMixedInbound(const TempTree& tree) {
  WriteStandardSetup(tree, "", "Replace 1=Y\r\n");
  WriteTicket(tree, "A.TIC", "UTILS", "NEW.ZIP", "A new file");
  WriteTicket(tree, "B.TIC", "UTILS", "OLD.ZIP", "A file sent again");
  WriteTicket(tree, "C.TIC", "UTILS", "LATE.ZIP", "Not here yet");
  WriteTicket(tree, "D.TIC", "NOSUCH", "ODD.ZIP", "Nobody's area");
  tree.Write("IN/NEW.ZIP", "new");
  tree.Write("IN/OLD.ZIP", "second");
  tree.Write("IN/ODD.ZIP", "odd");
  tree.Write("FILES/UTIL/OLD.ZIP", "first");
}

TEST(VerboseRun, AHealthyRunIsQuietAndVerboseTellsEachFileAndTheTotals) {
  const std::string setAside =
      "ferrow: set aside C:\\IN\\D.TIC as D.bad: unknown area NOSUCH\n";
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    bool mixed;  // the tree of WriteMixedInbound, or a clean replacement
    std::string err;
  };
  const Case cases[] = {
      {"a healthy run with a replacement", {}, false, ""},
      {"a run with a ticket set aside", {}, true, setAside},
      {"-v",
       {"-v"},
       true,
       "ferrow: placed C:\\FILES\\UTIL\\NEW.ZIP\n"
       "ferrow: replaced C:\\FILES\\UTIL\\OLD.ZIP\n" +
           setAside +
           "ferrow: totals: 1 placed, 1 replaced, 1 waiting, 1 set aside, 0 "
           "finished from a stopped run's journal.\n"},
      {"--verbose, a healthy run",
       {"--verbose"},
       false,
       "ferrow: replaced C:\\FILES\\UTIL\\OLD.ZIP\n"
       "ferrow: totals: 0 placed, 1 replaced, 0 waiting, 0 set aside, 0 "
       "finished from a stopped run's journal.\n"},
  };
  std::string quietLog;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    if (c.mixed) {
      WriteMixedInbound(tree);
    } else {
      WriteStandardSetup(tree, "", "Replace 1=Y\r\n");
      WriteTicket(tree, "B.TIC", "UTILS", "OLD.ZIP", "A file sent again");
      tree.Write("IN/OLD.ZIP", "second");
      tree.Write("FILES/UTIL/OLD.ZIP", "first");
    }
    const FerrowResult r = RunFerrowWith(tree, c.arguments);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(tree.Read("FILES/UTIL/OLD.ZIP"), "second");
    // -v changes no byte of the activity log.
    if (c.mixed && c.arguments.empty())
      quietLog = tree.Read("FERROW/TICKS.LOG");
    if (c.mixed && !c.arguments.empty()) {
      EXPECT_EQ(tree.Read("FERROW/TICKS.LOG"), quietLog);
    }
  }
}

}  // namespace
}  // namespace ferrow
