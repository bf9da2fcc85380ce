/*
 * Feeds ReadSetAsideRecords six lines, of which only one record may remain.
 */
#include "tic/set_aside_file.h"

#include <gtest/gtest.h>

#include <string>

namespace ferrow {
namespace {

TEST(ReadSetAsideRecords, KeepsTheLastLineOfEachNameAndPassesOverBrokenOnes) {
  const std::string bytes =
      "A.bad\tA.TIC\t03-07-2026 14:05:09\tbad CRC (ticket 1, file 2)\r\n"
      "no tabs at all\r\n"
      "\tB.TIC\t03-07-2026 14:05:09\tno set-aside name\r\n"
      "C.b01\tC.TIC\tonly three fields\r\n"
      "a.BAD\tA.TIC\t03-08-2026 09:00:00\tunknown area X\tand a tab\r\n"
      "D.bad\tD.TIC\t03-08-2026 09:00:00\tcut by a kill";
  const auto records = ReadSetAsideRecords(bytes);
  // "A.bad" and "a.BAD" share the key "A.BAD", and the later line replaces the earlier. The others
  // lack tabs, a set-aside name or the closing LF.
  ASSERT_EQ(records.size(), 1u);
  const SetAsideRecord& a = records.at("A.BAD");
  EXPECT_EQ(a.setAsideName, "a.BAD");
  EXPECT_EQ(a.ticket, "A.TIC");
  EXPECT_EQ(a.when, "03-08-2026 09:00:00");
  EXPECT_EQ(a.reason, "unknown area X\tand a tab");
}

}  // namespace
}  // namespace ferrow
