// SIGINT, SIGTERM and SIGHUP ask the run to stop at its next step boundary.
#pragma once

namespace ferrow {

// Installs the handlers; they only note that a stop was asked for.
void InstallStopSignals();
// Raises RunError kRunInterrupted when a stop signal has arrived.
void CheckInterrupt();

}  // namespace ferrow
