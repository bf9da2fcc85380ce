// FixedClock: a clock that always gives the same reading, for tests.
#pragma once

#include "os/clock.h"

namespace ferrow {

class FixedClock : public Clock {
 public:
  explicit FixedClock(ClockReading reading = {}) : reading_(reading) {}
  ClockReading Now() const override { return reading_; }

 private:
  ClockReading reading_;
};

}  // namespace ferrow
