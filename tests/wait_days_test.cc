// End-to-end runs over a ticket whose file never comes: it waits up to the
// days WAITDAYS gives, by its own modification time under the real clock,
// and is set aside after them; a blank WAITDAYS waits for ever.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "testing/expected_lines.h"
#include "testing/ferrow_run.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"

namespace ferrow {
namespace {

namespace fs = std::filesystem;

TEST(WaitDays, ATicketWaitsItsDaysAndIsThenSetAside) {
  struct Case {
    const char* name;
    std::string settings;  // lines after the standard settings
    int ageDays;           // the ticket's age, by its modification time
    std::string note;      // empty: set aside
  };
  const std::string waits = ": Not found in C:\\IN";
  const Case cases[] = {
      {"two days of three", "WAITDAYS=3\r\n", 2, waits},
      {"four days of three", "WAITDAYS=3\r\n", 4, ""},
      {"four days, the key not given", "", 4, ""},
      {"four days of five", "WAITDAYS=5\r\n", 4, waits},
      {"a year, WAITDAYS blank", "WAITDAYS=\r\n", 365, waits},
      {"a year, WAITDAYS blank with trailing blanks", "WAITDAYS=   \r\n", 365,
       waits},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree, c.settings);
    WriteTicket(tree, "A.TIC", "UTILS", "LATE.ZIP", "late file");
    fs::last_write_time(
        tree.Path("IN/A.TIC"),
        fs::file_time_type::clock::now() - std::chrono::hours(24 * c.ageDays));
    FerrowOptions realClock;
    realClock.fakeTime = "";
    const FerrowResult r = RunFerrow(tree, realClock);
    EXPECT_EQ(r.status, 0) << r.err;
    const bool setAside = c.note.empty();
    EXPECT_EQ(tree.Exists("IN/A.TIC"), !setAside);
    EXPECT_EQ(tree.Exists("IN/A.bad"), setAside);
    // The log's lines carry the real date; the ticket's note follows its
    // line.
    const std::string log = tree.Read("FERROW/TICKS.LOG");
    EXPECT_NE(
        log.find(LogLine("UTILS", "LATE.ZIP", "late file") +
                 NoteLine("LATE.ZIP",
                          setAside ? ": Not received in 3 days" : c.note) +
                 kLogRule),
        std::string::npos)
        << log;
    if (setAside) {
      EXPECT_EQ(r.err,
                "ferrow: set aside C:\\IN\\A.TIC as A.bad: its file LATE.ZIP "
                "not received in 3 days\n");
    } else {
      EXPECT_EQ(r.err.find("set aside"), std::string::npos) << r.err;
    }
  }
}

// A WAITDAYS that is no number of days stops the run before it writes
// anything, naming the key.
TEST(WaitDays, AValueThatIsNoNumberOfDaysIsRefused) {
  for (const std::string value : {"x", "0", "12345", " 3"}) {
    SCOPED_TRACE(value);
    TempTree tree;
    WriteStandardSetup(tree, "WAITDAYS=" + value + "\r\n");
    WriteTicket(tree, "A.TIC", "UTILS", "LATE.ZIP", "late file");
    const FerrowResult r = RunFerrow(tree);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("WAITDAYS"), std::string::npos) << r.err;
    EXPECT_TRUE(tree.Exists("IN/A.TIC"));
    EXPECT_FALSE(tree.Exists("FERROW/TICKS.LOG"));
  }
}

}  // namespace
}  // namespace ferrow
