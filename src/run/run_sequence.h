// The run sequence: StartRun prepares every output in a fixed order and hands
// over to the ticket loop; FinishRun completes the outputs and runs the pack
// command.
#pragma once

#include "run/run.h"

namespace ferrow {

// Exit statuses of a run.
constexpr int kExitDone = 0;
constexpr int kExitFatal = 1;
constexpr int kExitEmergency = 255;

// The program: maps the drives, makes the run with the real clock and shell,
// attaches the terminal, runs StartRun under the error dispatch and gives the
// exit status.
int RunProgram();
// StartRun under the error dispatch: gives the exit status whichever way the
// run ends.
int RunUnderDispatch(Run& run);
// Steps 1 to 15 of a run; returns when there was nothing to do, with the exit
// status. A run that handled tickets ends through FinishAndStop instead.
int StartRun(Run& run);
// Completes the outputs, closes them, returns to the start directory and runs
// the pack command. Raises what fails; the dispatcher stops the process then.
void FinishRun(Run& run);

}  // namespace ferrow
