#include "run/error_dispatch.h"

#include <functional>
#include <new>
#include <optional>
#include <string>

#include "os/signals.h"
#include "os/terminal.h"
#include "outputs/error_log.h"
#include "run/exit_status.h"
#include "run/finish_run.h"
#include "run/notices.h"
#include "run/ticket_conclusion.h"
#include "text/text_ops.h"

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

// The ticket outcome a reaction that lets the run go on gives the ticket.
TicketOutcome OutcomeOf(Reaction reaction) {
  switch (reaction) {
    case Reaction::kReportMissingFile:
      return TicketOutcome::kNotFound;
    case Reaction::kReportGrowingFile:
      return TicketOutcome::kStillBeingWritten;
    case Reaction::kReportTakenName:
      return TicketOutcome::kNameTaken;
    case Reaction::kSetAsideTicket:
      return TicketOutcome::kChangedWhileChecked;
    case Reaction::kSetAsideBadCrc:
      return TicketOutcome::kBadCrc;
    case Reaction::kFatalStop:
    case Reaction::kFatalStopWithoutKey:
      break;
  }
  return TicketOutcome::kNone;
}

[[noreturn]] void EndRun(Run& run, int status) {
  DiscardUnfinishedOutputs(run.channels);
  run.channels.CloseAll();
  throw RunOver{status};
}

void ShowLine(Console& console, std::string_view text) {
  console.Write(text);
  console.EndLine();
}

}  // namespace

TicketOutcome ResumeOrStop(Run& run, TicketContext& ticket,
                           const RunError& error,
                           const std::optional<std::string>& areaProblem) {
  const Reaction reaction = DecideReaction(error.number(), Resume::kYes);
  TicketOutcome outcome = OutcomeOf(reaction);
  if (outcome == TicketOutcome::kNone && areaProblem) {
    // A failure bound to the ticket's area stops only that area.
    outcome = TicketOutcome::kAreaNotUsable;
    ticket.areaProblem = *areaProblem;
  }
  if (outcome == TicketOutcome::kNone) StopRun(run, error);
  ticket.detail = error.detail();
  if (reaction == Reaction::kSetAsideTicket ||
      reaction == Reaction::kSetAsideBadCrc) {
    // Setting the ticket aside is a step of its own, whose failure stops
    // the run as any step's does; the report of a waiting ticket is part
    // of the reaction.
    ConcludeTicket(run, ticket, outcome);
  } else {
    OrEmergencyStop(run, [&] { ConcludeTicket(run, ticket, outcome); });
  }
  return outcome;
}

void StopRun(Run& run, const RunError& error) {
  std::string cause;
  OrEmergencyStop(run, [&] { cause = StopCause(error); });
  StopRun(run, error, cause);
}

void StopRun(Run& run, const RunError& error, std::string_view cause) {
  const Reaction reaction = DecideReaction(error.number(), Resume::kNo);
  // The placed tickets of the open batch go once their files are on the
  // disk; where that fails, they stay, and the journal's next run finishes
  // them.
  if (run.batch.size() > 0) PassingOver([&] { run.batch.Close(run.files); });
  if (const std::optional<std::uint64_t> start = run.state.ticketLogStart) {
    PassingOver(
        [&] { run.channels.At(kActivityLogChannel).DropLinesSince(*start); });
  }
  std::string message;
  OrEmergencyStop(run,
                  [&] { message = FatalMessage(error, run.tic.fileName); });
  CannotContinue(run, message, cause, reaction == Reaction::kFatalStop);
  if (!cause.empty()) {
    OrEmergencyStop(run, [&] { Notify(run, cause); });
  }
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
      WriteStandardError("ferrow: " + EscapedText(message) +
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
  DiscardUnfinishedOutputs(run.channels);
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
