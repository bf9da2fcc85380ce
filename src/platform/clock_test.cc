/*
 * Checks the date and time texts against fixed readings, and the real clock for plausible values.
 * The texts read a clock shared by the whole program, so the fixture installs its own through
 * SetClock and takes it away after each test.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ferrow {
namespace {

// Sets a fixed clock for the life of a test and restores the real one.
class ClockTest : public testing::Test {
 protected:
  // A second call in one test frees the clock before it, so SetClock must follow at once with the
  // new one.
  void Use(ClockReading reading) {
    fixed_ = std::make_unique<FixedClock>(reading);
    SetClock(fixed_.get());
  }
  // Runs before the fixture is destroyed, so the shared clock never points at a freed object.
  void TearDown() override { SetClock(nullptr); }

 private:
  std::unique_ptr<FixedClock> fixed_;
};

ClockReading At(int hour, int minute, int second, int hundredths) {
  return ClockReading{1998, 3, 7, hour, minute, second, hundredths};
}

// Rounding carries upward, so 10:59:59.70 becomes 11:00:00. Just before midnight the carry is held
// back, as it would give 24:00:00.
TEST_F(ClockTest, TimeTextRoundsToTheNearestSecond) {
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
    Use(c.reading);
    EXPECT_EQ(TimeText(), c.expected);
  }
}

TEST_F(ClockTest, ShortFormsCutTheLongOnes) {
  Use(At(14, 5, 59, 0));
  EXPECT_EQ(DateText(), "03-07-1998");
  EXPECT_EQ(ShortDate(), "03-07-98");
  EXPECT_EQ(ShortTime(), "14:05");
  // The 80 hundredths would round up to midnight. The time is held, so the minute stays 59 and the
  // date does not move.
  Use(ClockReading{2026, 12, 31, 23, 59, 59, 80});
  EXPECT_EQ(DateText(), "12-31-2026");
  EXPECT_EQ(ShortDate(), "12-31-26");
  EXPECT_EQ(ShortTime(), "23:59");
}

TEST_F(ClockTest, RealClockGivesAPlausibleLocalTime) {
  ClockReading now = RealClock().Now();
  EXPECT_GE(now.year, 2020);
  EXPECT_TRUE(now.month >= 1 && now.month <= 12);
  EXPECT_TRUE(now.day >= 1 && now.day <= 31);
  EXPECT_TRUE(now.hour >= 0 && now.hour <= 23);
  EXPECT_TRUE(now.minute >= 0 && now.minute <= 59);
  EXPECT_TRUE(now.second >= 0 && now.second <= 59);
  EXPECT_TRUE(now.hundredths >= 0 && now.hundredths <= 99);
  // Only the lengths are compared, because the real clock runs on between the calls.
  EXPECT_EQ(DateText().size(), 10u);
  EXPECT_EQ(TimeText().size(), 8u);
}

}  // namespace
}  // namespace ferrow
