// TestRun: a Run for tests, with a fixed clock (07 March 2026, 14:05:09) and
// a command runner that records the commands and runs none.
#pragma once

#include "run/run.h"
#include "testing/fixed_clock.h"
#include "testing/recording_command_runner.h"

namespace ferrow {

struct TestRun {
  explicit TestRun(ClockReading reading = {2026, 3, 7, 14, 5, 9, 0})
      : clock(reading) {}
  FixedClock clock;
  RecordingCommandRunner commands;
  Run run{clock, commands};
};

}  // namespace ferrow
