// Local time for the dates and times the outputs carry.
#pragma once

#include <string>

namespace ferrow {

struct ClockReading {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual ClockReading Now() = 0;
};

// The host's local time.
class RealClock : public Clock {
 public:
  ClockReading Now() override;
};

// Always the same reading; for tests.
class FixedClock : public Clock {
 public:
  explicit FixedClock(ClockReading reading) : reading_(reading) {}
  ClockReading Now() override { return reading_; }

 private:
  ClockReading reading_;
};

// The clock the texts below read; RealClock unless a test sets another.
void SetClock(Clock* clock);

// MM-DD-YYYY.
std::string DateText();
// HH:MM:SS rounded to the nearest second; never 24:00:00 (held at 23:59:59).
std::string TimeText();
// MM-DD-YY.
std::string ShortDate();
// HH:MM.
std::string ShortTime();

}  // namespace ferrow
