#include "run/error_dispatch.h"

#include <functional>

#include "outputs/activity_log.h"
#include "outputs/error_log.h"
#include "platform/console.h"
#include "platform/terminal.h"
#include "run/run_sequence.h"
#include "run/run_state.h"
#include "run/stop_numbers.h"
#include "settings/settings.h"
#include "text/text_channel.h"
#include "text/text_ops.h"
#include "tic/tic_record.h"

namespace ferrow {

namespace {

constexpr int kNoticeColumn = 33;
constexpr int kHintRow = 22;
constexpr int kNoticeColour = 12;

// Runs one step of a reaction; an error inside it ends the process.
void AsReaction(const std::function<void()>& step) {
  try {
    step();
  } catch (const RunError& error) {
    EmergencyStop(error);
  }
}

// Runs one step of the fatal stop; a step that fails is passed over.
void PassingOver(const std::function<void()>& step) {
  try {
    step();
  } catch (const RunError&) {
    // The fatal stop must still reach the user when a step of it fails.
  }
}

// Notice on the ticket's own progress row, the not-found line in the activity
// log and the hint on row 22; the foreground colour is left at 12.
void ReportMissingFile() {
  MoveCursor(TheRunState().ticketRow, kNoticeColumn);
  SetColour(kNoticeColour);
  ConsoleWrite("File not yet recieved...." + RepeatByte(20, ' '));
  ConsoleEndLine();
  WriteNotFoundLine();
  MoveCursor(kHintRow, 2);
  ConsoleWrite("Please Check " + TheSettings().REPORT.Trimmed());
  ConsoleEndLine();
}

[[noreturn]] void EndRun(int status) {
  CloseAll();
  throw RunOver{status};
}

}  // namespace

std::string FatalMessage(int number) {
  switch (number) {
    case kDeviceIoError:
      return "You should probably format the diskette.";
    case kFileAlreadyExists:
      return "The File Name " + CurrentTic().fileName.Padded() +
             " Already Exists";
    case kBadFileName:
      return "The drive name you specified was not correct.";
    case kDeviceUnavailable:
      return "The drive you named is unavailable.";
    case kDiskNotReady:
      return "The drive was not ready. Check the drive!";
    case kSettingsFileMissing:
      return "File not found: ferrow.cfg";
    case kAreaFileMissing:
      return "File not found: ferrow.bbs";
    case kBbsidNotSet:
      return "BBSID is not set in ferrow.cfg.";
    case kInboundNotSet:
      return "INBOUND is not set in ferrow.cfg.";
    case kReportNotSet:
      return "REPORT is not set in ferrow.cfg.";
    case kRunInterrupted:
      return "The run was interrupted.";
    default:
      return "An unexpected FATAL error has occurred.";
  }
}

void ErrorDispatch(const RunError& error, Resume resume) {
  if (error.number() == kFileNotFound && resume == Resume::kYes) {
    AsReaction(ReportMissingFile);
    return;
  }
  std::string message;
  AsReaction([&] { message = FatalMessage(error.number()); });
  // A run stopped by a signal ends without waiting: whoever sent the signal
  // wants the process gone, and may not be at the keyboard.
  CannotContinue(message, error.number() != kRunInterrupted);
  EndRun(kExitFatal);
}

void EndOfQueue() {
  AsReaction(FinishRun);
  EndRun(kExitDone);
}

void CannotContinue(std::string_view message, bool waitForKey) {
  PassingOver(ClearScreen);
  for (int line = 1; line <= 4; ++line) {
    PassingOver([&] { WriteErrorEntryLine(line, message); });
  }
  PassingOver([&] {
    ConsoleWrite(message);
    ConsoleEndLine();
  });
  PassingOver([] {
    ConsoleWrite("Cannot continue.");
    ConsoleEndLine();
  });
  PassingOver(ConsoleEndLine);
  PassingOver([] {
    ConsoleWrite("Press any key to exit.");
    ConsoleEndLine();
  });
  PassingOver([] { CloseChannel(kErrorLogChannel); });
  if (!StandardOutputIsTerminal()) {
    // Nobody sees the screen: the message goes to the standard error.
    WriteStandardError(std::string(message) + "\nCannot continue.\n");
  }
  if (waitForKey) WaitForKey();
}

void EmergencyStop(const RunError& error) {
  // The message is plain text below what the screen shows.
  RestoreTerminal();
  WriteStandardOutput("\n" + StandardMessage(error.number()) +
                      " in line 0 of module FERROW   at address " +
                      error.PlaceText() + "\n");
  CloseAll();
  if (KeyWaitPossible()) {
    WriteStandardOutput("\nHit any key to return to system");
    DrainKeys();
    WaitForKey();
    DrainKeys();
    WriteStandardOutput("\n");
  }
  throw RunOver{kExitEmergency};
}

}  // namespace ferrow
