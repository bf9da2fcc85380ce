/*
 * Checks the readers of log text behind the status report on literal bytes, with no run or
 * directory set up: the error log's last entry, a stamp's number and the activity log's last
 * start.
 */
#include "run/status_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ferrow {
namespace {

const std::string kRule(80, '*');
// The header ends in a rule of its own, so a bare header holds one rule and a finished entry
// always lies between two.
const std::string kHeader =
    "Ferrow v1.00 Error Log\r\n\r\nDate      Time         Description\r\n" +
    kRule + "\r\n";

TEST(LastErrorEntry, IsTheEntryBetweenTheLastTwoRules) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> entry;
  };
  const Case cases[] = {
      {"no log", "", {}},
      {"only the header", kHeader, {}},
      {"two entries",
       kHeader + "\r\n01-02-26  10:00:00     First\r\n\r\n" + kRule +
           "\r\n\r\n03-07-26  14:00:00     Second\r\n" + std::string(23, ' ') +
           "the cause\r\n" + kRule + "\r\n",
       {"03-07-26  14:00:00     Second", std::string(23, ' ') + "the cause"}},
      {"an entry a kill cut short is not the last",
       kHeader + "\r\n01-02-26  10:00:00     First\r\n\r\n" + kRule +
           "\r\n\r\n03-07-26  14:00:00     Cut",
       {"01-02-26  10:00:00     First"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LastErrorEntry(c.bytes), c.entry);
  }
}

TEST(StampOf, OrdersDatesAndTimesAndRefusesOtherText) {
  EXPECT_EQ(StampOf("03-07-26  14:00:09"), 260307140009);
  EXPECT_EQ(StampOf("03-07-26  14:00:09     A message"), 260307140009);
  // The year leads the number: 251231235959 is below 260101000000, though as text 12-31-25 sorts
  // after 01-01-26.
  EXPECT_LT(*StampOf("12-31-25  23:59:59"), *StampOf("01-01-26  00:00:00"));
  // The last two miss by one character: a single space between date and time, and a letter in the
  // minutes.
  for (const char* other : {"", "UTILS     FOO.ZIP     : A file",
                            "03-07-26 14:00:09", "03-07-26  14:0x:09"}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(StampOf(other).has_value());
  }
}

TEST(LastStartStamp, IsTheLastStartLineOfTheLog) {
  // The 16:00:00 stamp ends a file's line instead of standing alone, so 15:00:00 remains the last
  // start.
  const std::string log =
      "03-07-26  14:00:00\r\nUTILS     FOO.ZIP     : A file\r\n"
      "03-07-26  15:00:00\r\nGAMES     BAR.ZIP     : 03-07-26  16:00:00\r\n";
  EXPECT_EQ(LastStartStamp(log), 260307150000);
  EXPECT_FALSE(LastStartStamp("UTILS     FOO.ZIP     : A file\r\n"));
}

}  // namespace
}  // namespace ferrow
