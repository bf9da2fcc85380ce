// The error dispatch: the one place that decides by its number what a
// RunError means for the run, with the fatal stop and the emergency stop.
#pragma once

#include <string>
#include <string_view>

#include "text/run_error.h"

namespace ferrow {

// Thrown to end the run with an exit status once its reaction is over;
// RunProgram catches it. Not an error: every output is already closed.
struct RunOver {
  int status;
};

// Whether the caller can go on at its next step after the reaction.
enum class Resume { kNo, kYes };

// Reacts to an error. A missing received file (53) where the caller can
// resume is reported on the screen and in the activity log, and the call
// returns. Every other error is fatal: CannotContinue with the number's
// message, then RunOver with exit status 1. An error raised during a reaction
// ends in EmergencyStop.
void ErrorDispatch(const RunError& error, Resume resume);
// The regular end of the ticket queue: runs FinishRun as a reaction (an error
// in it ends in EmergencyStop), then RunOver with exit status 0.
[[noreturn]] void EndOfQueue();

// The fatal message for an error number.
std::string FatalMessage(int number);
// Writes the error-log entry, shows the message with "Cannot continue." and
// "Press any key to exit.", closes the error log and, when waitForKey is set,
// waits for a key if someone can press one. Each step that fails is passed
// over.
void CannotContinue(std::string_view message, bool waitForKey = true);
// Writes the standard message and the place to the standard output, closes
// every channel, waits for a key on an interactive console, then RunOver
// with exit status 255.
[[noreturn]] void EmergencyStop(const RunError& error);

}  // namespace ferrow
