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
  virtual ClockReading Now() const = 0;
};

// The host's local time.
class RealClock : public Clock {
 public:
  ClockReading Now() const override;
};

// The seconds since the epoch of a local time reading, as the host's time
// zone counts them.
long long EpochSeconds(const ClockReading& reading);

// The local time of a number of seconds since the epoch, as the host's time
// zone counts them.
ClockReading LocalReadingOf(long long epochSeconds);

// MM-DD-YYYY.
std::string DateText(const Clock& clock);
// HH:MM:SS rounded to the nearest second; never 24:00:00 (held at 23:59:59).
std::string TimeText(const Clock& clock);
// MM-DD-YY.
std::string ShortDate(const Clock& clock);
// HH:MM.
std::string ShortTime(const Clock& clock);

}  // namespace ferrow
