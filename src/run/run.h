// Run: everything one run reads and changes, and its seams to the outside.
// The program's entry owns it and hands it to every driver; the steps below
// the drivers take only the parts they read or write.
#pragma once

#include "platform/clock.h"
#include "platform/command_runner.h"
#include "platform/console.h"
#include "run/run_state.h"
#include "screen/progress_display.h"
#include "settings/area_table.h"
#include "settings/settings.h"
#include "text/text_channel.h"
#include "tic/route_target.h"
#include "tic/tic_record.h"

namespace ferrow {

struct Run {
  Run(const Clock& runClock, CommandRunner& runCommands)
      : clock(runClock), commands(runCommands) {}
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  Settings settings;
  AreaTable areas;
  RunState state;
  // The ticket being handled, and the area slot values it was routed to.
  TicRecord tic;
  RouteTarget target;
  Channels channels;
  // The screen model; a terminal renderer may draw it.
  Console console;
  ProgressDisplay progress{console};
  // The local time the outputs carry, and the runner of the pack command.
  const Clock& clock;
  CommandRunner& commands;
};

}  // namespace ferrow
