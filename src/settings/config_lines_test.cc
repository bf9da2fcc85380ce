/*
 * Pins the measured length of a value and the exact words that refuse a long one, calling both
 * functions on plain strings.
 */
#include "settings/config_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace ferrow {
namespace {

TEST(MeasureValue, CountsTheValueAsWritten) {
  struct Case {
    const char* name;
    std::string line;
    long start;
    long expected;
  };
  // A start is normally one past the equals sign: "INBOUND=" has 8 characters, so its value starts
  // in column 9 and "C:\IN" measures 5. "CONF" with start 9 is the exception, a line that ends
  // before the value could begin.
  const Case cases[] = {
      {"plain value", "INBOUND=C:\\IN", 9, 5},
      {"trailing blanks dropped", "INBOUND=C:\\IN    ", 9, 5},
      {"leading blanks counted", "INBOUND=  C:\\IN", 9, 7},
      {"blanks inside counted", "Path 1=C:\\A B\\", 8, 7},
      {"trailing tab counted", "REPORT=a\t", 8, 2},
      {"blanks only", "CONF=     ", 6, 0},
      {"nothing after the key", "CONF=", 6, 0},
      {"start past the end", "CONF", 9, 0},
      {"longer than any field", "PACKER=" + std::string(70, 'x'), 8, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MeasureValue(c.line, c.start), c.expected);
  }
}

TEST(TooLongMessage, NamesTheKeyItsFileAndTheLimit) {
  EXPECT_EQ(TooLongMessage("INBOUND", "ferrow.cfg", 30),
            "INBOUND in ferrow.cfg is longer than 30 characters.");
  EXPECT_EQ(TooLongMessage("File Area 5", "ferrow.bbs", 3),
            "File Area 5 in ferrow.bbs is longer than 3 characters.");
}

}  // namespace
}  // namespace ferrow
