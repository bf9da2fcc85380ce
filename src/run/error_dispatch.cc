#include "run/error_dispatch.h"

#include <functional>
#include <new>
#include <optional>
#include <string>

#include "outputs/activity_log.h"
#include "outputs/error_log.h"
#include "os/signals.h"
#include "os/terminal.h"
#include "run/exit_status.h"
#include "run/finish_run.h"
#include "run/notices.h"

namespace ferrow {

namespace {

constexpr char kStopAfterLastTicket[] =
    "ferrow: a stop signal came after the last ticket; the run completed "
    "its outputs first.\n";

// Runs one step of a reaction; an error inside it, a failed allocation
// included, ends the process.
void OrEmergencyStop(Run& run, const std::function<void()>& step) {
  try {
    step();
  } catch (const RunError& error) {
    EmergencyStop(run, error);
  } catch (const std::bad_alloc&) {
    EmergencyStop(run, OutOfMemory());
  }
}

// Runs one step of the fatal stop; a step that fails is passed over, and the
// first failure is kept in failure when one is given.
void PassingOver(const std::function<void()>& step,
                 std::optional<RunError>* failure = nullptr) {
  // The fatal stop must still reach the user when a step of it fails.
  try {
    step();
  } catch (const RunError& error) {
    if (failure != nullptr && !*failure) *failure = error;
  } catch (const std::bad_alloc&) {
    if (failure != nullptr && !*failure) *failure = OutOfMemory();
  }
}

// Notice on the ticket's own progress row, the not-found line in the activity
// log and the hint on row 22; the foreground colour is left at 12.
void ReportMissingFile(Run& run) {
  ++run.state.waitingCount;
  run.progress.ShowMissingFile();
  WriteNotFoundLine(run.channels.At(kActivityLogChannel), run.tic,
                    run.settings.INBOUND);
  run.progress.ShowReportHint(run.settings.REPORT);
}

// The activity-log note and a line on the standard error; the ticket waits
// for a later run.
void ReportWaitingTicket(Run& run, const RunError& error,
                         void (*writeNote)(BufferedOutput&, const TicRecord&)) {
  ++run.state.waitingCount;
  writeNote(run.channels.At(kActivityLogChannel), run.tic);
  Notify(run, error.detail() + "; its ticket waits for a later run");
}

[[noreturn]] void EndRun(Run& run, int status) {
  run.channels.CloseAll();
  throw RunOver{status};
}

void ShowLine(Console& console, std::string_view text) {
  console.Write(text);
  console.EndLine();
}

}  // namespace

Reaction ResumeOrStop(Run& run, const RunError& error) {
  const Reaction reaction = DecideReaction(error.number(), Resume::kYes);
  switch (reaction) {
    case Reaction::kReportMissingFile:
      OrEmergencyStop(run, [&] { ReportMissingFile(run); });
      break;
    case Reaction::kReportGrowingFile:
      OrEmergencyStop(run, [&] {
        ReportWaitingTicket(run, error, WriteStillBeingWrittenLine);
      });
      break;
    case Reaction::kReportTakenName:
      OrEmergencyStop(run,
                      [&] { ReportWaitingTicket(run, error, WriteTakenLine); });
      break;
    case Reaction::kSetAsideTicket:
      break;
    case Reaction::kFatalStop:
    case Reaction::kFatalStopWithoutKey:
      StopRun(run, error);
  }
  return reaction;
}

void StopRun(Run& run, const RunError& error) {
  const Reaction reaction = DecideReaction(error.number(), Resume::kNo);
  std::string message;
  std::string cause;
  OrEmergencyStop(run, [&] {
    message = FatalMessage(error, run.tic.fileName);
    cause = StopCause(error);
  });
  CannotContinue(run, message, cause, reaction == Reaction::kFatalStop);
  if (!cause.empty()) OrEmergencyStop(run, [&] { Notify(run, cause); });
  EndRun(run, kExitFatal);
}

void FinishAndStop(Run& run) {
  bool packed = false;
  OrEmergencyStop(run, [&] { packed = FinishRun(run); });
  if (TakeStopRequest()) {
    // The stop came after the last ticket, while the outputs were being
    // completed: the stage has finished them, and its outcome stands. The
    // screen is given back by now, so the line goes to the standard error.
    OrEmergencyStop(run, [&] { WriteStandardError(kStopAfterLastTicket); });
  }
  EndRun(run, packed ? kExitDone : kExitNoPacket);
}

void CloseOutputsOrEmergencyStop(Run& run) {
  OrEmergencyStop(run, [&] {
    for (int channel = kConfigChannel; channel <= kScanListChannel; ++channel) {
      run.channels.Close(channel);
    }
  });
}

void CannotContinue(Run& run, std::string_view message, std::string_view cause,
                    bool waitForKey) {
  Console& console = run.console;
  // Only a log that was ready when the stop came can miss its entry; stops
  // before it was opened write nothing by design.
  const bool logReady = run.channels.IsOpen(kErrorLogChannel);
  std::optional<RunError> logFailure;
  PassingOver([&] { console.ClearScreen(); });
  for (int line = 1; line <= 4; ++line) {
    PassingOver(
        [&] {
          WriteErrorEntryLine(run.channels.At(kErrorLogChannel), line, message,
                              cause, run.clock);
        },
        &logFailure);
  }
  PassingOver([&] { ShowLine(console, message); });
  PassingOver([&] { ShowLine(console, "Cannot continue."); });
  PassingOver([&] { console.EndLine(); });
  PassingOver([&] { ShowLine(console, "Press any key to exit."); });
  PassingOver([&] { run.channels.Close(kErrorLogChannel); }, &logFailure);
  if (!StandardOutputIsTerminal()) {
    // Nobody sees the screen: the message goes to the standard error.
    PassingOver([&] {
      // Every line on the standard error says whose it is.
      WriteStandardError("ferrow: " + std::string(message) +
                         "\nferrow: Cannot continue.\n");
    });
  }
  if (logReady && logFailure) {
    PassingOver([&] {
      const std::string& detail = logFailure->detail();
      Notify(run, "the error log has no entry for this stop" +
                      (detail.empty() ? std::string(".") : ": " + detail));
    });
  }
  if (waitForKey) WaitForKey();
}

void EmergencyStop(Run& run, const RunError& error) {
  // The message is plain text below what the screen shows.
  RestoreTerminal();
  WriteStandardOutput("\n" + StandardMessage(error.number()) +
                      " in line 0 of module FERROW   at address " +
                      error.PlaceText() + "\n");
  NotifyDetail(run, error);
  run.channels.CloseAll();
  if (KeyWaitPossible()) {
    WriteStandardOutput("\nHit any key to return to system");
    DrainKeys();
    WaitForKey();
    DrainKeys();
    WriteStandardOutput("\n");
  }
  throw RunOver{kExitEmergency};
}

RunError OutOfMemory(const char* file, unsigned line) {
  return RunError(kOutOfMemory, file, line).With("out of memory");
}

void NotifyDetail(Run& run, const RunError& error) {
  if (error.number() >= kSettingsFileMissing || error.detail().empty()) return;
  Notify(run, error.detail());
}

}  // namespace ferrow
