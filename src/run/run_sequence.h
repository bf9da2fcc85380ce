// The run sequence: StartRun prepares every output in a fixed order and hands
// over to the ticket loop; FinishRun completes the outputs and runs the pack
// command.
#pragma once

#include "run/run.h"

namespace ferrow {

// Exit statuses of a run.
constexpr int kExitDone = 0;
constexpr int kExitFatal = 1;
// The finish stage ran, but no reply packet was made; the message stays.
constexpr int kExitNoPacket = 3;
// Another run holds the start directory; nothing was done.
constexpr int kExitAnotherRun = 75;
constexpr int kExitEmergency = 255;

// The program: locks the start directory against a second run, maps the
// drives, makes the run with the real clock and shell, attaches the terminal,
// runs StartRun under the error dispatch and gives the exit status.
int RunProgram();
// StartRun under the error dispatch: gives the exit status whichever way the
// run ends.
int RunUnderDispatch(Run& run);
// Steps 1 to 15 of a run; returns when there was nothing to do, with the exit
// status. A run that handled tickets ends through FinishAndStop instead. A
// failed allocation is raised as RunError kOutOfMemory (see OutOfMemory).
int StartRun(Run& run);
// Completes the outputs, closes them, returns to the start directory and runs
// the pack command. Gives true when the reply packet was made (and the
// message deleted), false when the message stays. Raises what fails; the
// dispatcher stops the process then.
bool FinishRun(Run& run);

}  // namespace ferrow
