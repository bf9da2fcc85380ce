// The error dispatch: the one place that acts on a RunError by its number,
// with the fatal stop and the emergency stop. Each form that may end the run
// says so in its name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "run/error_table.h"
#include "run/run.h"
#include "text/run_error.h"
#include "tic/ticket_context.h"

namespace ferrow {

// Thrown to end the run with an exit status once its reaction is over;
// RunUnderDispatch catches it. Not an error: every output is already closed.
struct RunOver {
  int status;
};

// The dispatch where the caller can go on with the next ticket: an error
// whose reaction lets the run go on gives the ticket its outcome (a missing
// received file, 53: kNotFound; one still being written, 249:
// kStillBeingWritten; its name taken in its area meanwhile:
// kNameTaken; a file that changed while it was checked, 250:
// kChangedWhileChecked, set aside), concluded with the error's detail (see
// ConcludeTicket). Any other error that is the ticket's area's
// (areaProblem, its reason) makes the ticket wait as kAreaNotUsable. Every
// other error stops the run as StopRun does. Gives the outcome concluded.
TicketOutcome ResumeOrStop(
    Run& run, TicketContext& ticket, const RunError& error,
    const std::optional<std::string>& areaProblem = std::nullopt);
// The dispatch where nothing can resume: CannotContinue with the number's
// fatal message and the stop's cause (see StopCause), the cause as a notice,
// the unfinished outputs let go (DiscardUnfinishedOutputs), then RunOver
// with exit status 1. An error raised during a reaction ends in
// EmergencyStop.
[[noreturn]] void StopRun(Run& run, const RunError& error);
// The same with a cause of the caller's, such as the line of a value the
// run refuses, in place of StopCause's.
[[noreturn]] void StopRun(Run& run, const RunError& error,
                          std::string_view cause);
// The regular end of the ticket queue: runs FinishRun as a reaction (an error
// in it ends in EmergencyStop), then RunOver with exit status 0, or 3 when no
// reply packet was made. A stop signal that arrived meanwhile lets the stage
// finish with its own status, and the standard error says "ferrow: a stop
// signal came after the last ticket; the run completed its outputs first.".
[[noreturn]] void FinishAndStop(Run& run);
// The end of a run that found no ticket: closes channels 1 to 8 in order, each
// written out, as a reaction, so that an output that cannot be written out
// ends in EmergencyStop instead of a run that reports success.
void CloseOutputsOrEmergencyStop(Run& run);

// Writes the error-log entry, the cause (when there is one) under its
// message, shows the message with "Cannot continue." and "Press any key to
// exit.", closes the error log and, when waitForKey is set, waits for a key
// if someone can press one. Each step that fails is passed over; when the
// error log was open but its entry could not be written out, a notice says
// so: "the error log has no entry for this stop: " and the failure's detail.
void CannotContinue(Run& run, std::string_view message, std::string_view cause,
                    bool waitForKey);
// Writes the standard message and the place to the standard output, the
// error's detail as a notice, lets go of the unfinished outputs
// (DiscardUnfinishedOutputs), closes every other channel, waits for a key on an
// interactive console, then RunOver with exit status 255.
[[noreturn]] void EmergencyStop(Run& run, const RunError& error);
// The error a failed allocation is dispatched as: kOutOfMemory, with the
// detail "out of memory", placed where it is made.
RunError OutOfMemory(const char* file = __builtin_FILE(),
                     unsigned line = __builtin_LINE());
// Writes "ferrow: " and the detail of a failing file, directory, drive or
// command operation to the standard error (kept until the terminal is given
// back). The run's own stops (240 and up) already say what is wrong and
// write nothing, as does an error without a detail.
void NotifyDetail(Run& run, const RunError& error);

}  // namespace ferrow
