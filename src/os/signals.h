// The run's signals: SIGINT, SIGTERM and SIGHUP ask the run to stop at its
// next step boundary; SIGXFSZ is ignored, so that a write past the file-size
// limit fails like one on a full disk instead of killing the run, and SIGTTOU
// and SIGTTIN are, so that no terminal stops it; SIGIO, which tells of a
// lease break, is caught and does nothing.
#pragma once

namespace ferrow {

// Installs the handlers, which only note that a stop was asked for, and
// ignores SIGXFSZ, SIGTTOU and SIGTTIN; a lease break's SIGIO leaves the
// run as it is.
void InstallStopSignals();
// Raises RunError kRunInterrupted when a stop signal has arrived.
void CheckInterrupt();
// Gives whether a stop signal has arrived since the last check, and forgets
// it; for the end of a run, where nothing is left to stop.
bool TakeStopRequest();

}  // namespace ferrow
