// The run sequence: StartRun prepares every output in a fixed order and hands
// over to the ticket loop; the finish stage (finish_run.h) ends it.
#pragma once

#include "run/exit_status.h"
#include "run/run.h"

namespace ferrow {

// The program: locks the start directory against a second run, maps the
// drives, makes the run with the real clock and shell, attaches the terminal,
// runs StartRun under the error dispatch and gives the exit status. A
// verbose run also tells each file it placed and ends with its totals on the
// standard error. A dry run is made on an OverlayFileSystem and runs no
// command: nothing on the disk changes; it then writes on the standard output
// what became of each ticket and what the run would have written and run
// (DryRunReport).
int RunProgram(bool verbose = false, bool dryRun = false);
// Takes the start directory (the current one) for the run. Gives 0, or the
// exit status when another run holds it (75) or it cannot be locked (1),
// having said so on the standard error.
int LockStartDirectory(Run& run);
// Maps the drives; false, having said so on the standard error, when the
// working directory lies under none.
bool MapRunDrives(Run& run);
// Takes the inbound directory that the run's settings name, so that two
// start directories sharing one inbound never work through it at once.
// False, having said so, when another run holds it.
bool LockInbound(Run& run);
// StartRun under the error dispatch: gives the exit status whichever way the
// run ends, once its channels are closed and the run's directories (the start
// directory and the inbound directory, see Run::lock) are let go. A run whose
// inbound directory another run holds does nothing and gives 75.
int RunUnderDispatch(Run& run);
// Steps 1 to 15 of a run; returns when there was nothing to do, with the exit
// status. A run that handled tickets ends through FinishAndStop instead. A
// failed allocation is raised as RunError kOutOfMemory (see OutOfMemory).
int StartRun(Run& run);
}  // namespace ferrow
