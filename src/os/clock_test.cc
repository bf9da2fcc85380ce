/*
 * Checks the date and time texts against fixed readings, so that the expected strings do not
 * depend on when the tests run. The real clock is checked only for ranges and text lengths, since
 * its values cannot be known beforehand.
 */
#include "os/clock.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/fixed_clock.h"

namespace ferrow {
namespace {

// Month and day have one digit, so that date texts made from it show their leading zeros.
ClockReading At(int hour, int minute, int second, int hundredths) {
  return ClockReading{1998, 3, 7, hour, minute, second, hundredths};
}

TEST(ClockTexts, TimeTextRoundsToTheNearestSecond) {
  struct Case {
    const char* name;
    ClockReading reading;
    const char* expected;
  };
  const Case cases[] = {
      {"below half a second", At(10, 15, 29, 49), "10:15:29"},
      {"half a second rounds up", At(10, 15, 29, 50), "10:15:30"},
      {"carries into minutes and hours", At(10, 59, 59, 70), "11:00:00"},
      {"carries into minutes only", At(9, 5, 59, 99), "09:06:00"},
      {"held before midnight", At(23, 59, 59, 60), "23:59:59"},
      {"midnight", At(0, 0, 0, 0), "00:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TimeText(FixedClock(c.reading)), c.expected);
  }
}

TEST(ClockTexts, ShortFormsCutTheLongOnes) {
  const FixedClock afternoon(At(14, 5, 59, 0));
  EXPECT_EQ(DateText(afternoon), "03-07-1998");
  EXPECT_EQ(ShortDate(afternoon), "03-07-98");
  EXPECT_EQ(ShortTime(afternoon), "14:05");
  // Rounding alone would give 24:00:00 here; the hold at 23:59:59 keeps the short time on the same
  // day as the date.
  const FixedClock yearEnd(ClockReading{2026, 12, 31, 23, 59, 59, 80});
  EXPECT_EQ(DateText(yearEnd), "12-31-2026");
  EXPECT_EQ(ShortDate(yearEnd), "12-31-26");
  EXPECT_EQ(ShortTime(yearEnd), "23:59");
}

TEST(RealClock, GivesAPlausibleLocalTime) {
  const RealClock clock;
  ClockReading now = clock.Now();
  // Fails on a host whose clock is set to a year before 2020.
  EXPECT_GE(now.year, 2020);
  EXPECT_TRUE(now.month >= 1 && now.month <= 12);
  EXPECT_TRUE(now.day >= 1 && now.day <= 31);
  EXPECT_TRUE(now.hour >= 0 && now.hour <= 23);
  EXPECT_TRUE(now.minute >= 0 && now.minute <= 59);
  EXPECT_TRUE(now.second >= 0 && now.second <= 59);
  EXPECT_TRUE(now.hundredths >= 0 && now.hundredths <= 99);
  EXPECT_EQ(DateText(clock).size(), 10u);
  EXPECT_EQ(TimeText(clock).size(), 8u);
}

}  // namespace
}  // namespace ferrow
