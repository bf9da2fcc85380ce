// TestRun: a Run for tests, with a fixed clock (07 March 2026, 14:05:09), a
// command runner that records the commands and runs none, and the real file
// system. Its drives are mapped when it is made; map them again after
// entering another directory.
#pragma once

#include "run/run.h"
#include "testing/fixed_clock.h"
#include "testing/recording_command_runner.h"

namespace ferrow {

struct TestRun {
  explicit TestRun(ClockReading reading = {2026, 3, 7, 14, 5, 9, 0})
      : clock(reading) {
    run.files.MapDrives();
  }
  FixedClock clock;
  RecordingCommandRunner commands;
  PosixFileSystem system;
  Run run{clock, commands, system};
};

}  // namespace ferrow
