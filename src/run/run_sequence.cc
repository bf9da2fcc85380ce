#include "run/run_sequence.h"

#include <functional>
#include <new>

#include "os/overlay_file_system.h"
#include "os/run_lock.h"
#include "os/signals.h"
#include "os/terminal.h"
#include "outputs/activity_log.h"
#include "outputs/command_batch.h"
#include "outputs/error_log.h"
#include "outputs/scan_list.h"
#include "outputs/upload_message.h"
#include "run/config_check.h"
#include "run/dry_run_report.h"
#include "run/error_dispatch.h"
#include "run/finish_run.h"
#include "run/notices.h"
#include "run/run_summary.h"
#include "run/tic_loop.h"
#include "screen/start_screen.h"
#include "settings/area_file.h"
#include "settings/settings_file.h"
#include "text/text_ops.h"
#include "tic/tic_queue.h"

namespace ferrow {

namespace {

// What a run that finds another one on its directories says, around the
// directory it names.
constexpr char kAnotherRunIn[] = "another run is active in ";
constexpr char kNothingDone[] = "; nothing done.";

}  // namespace

// Takes the inbound directory for this run, so that two start directories
// sharing one inbound never work through it at once. False when another run
// holds it. A directory that cannot be locked is left to the change into it
// and its listing, which report why; so is one that cannot be named.
bool LockInbound(Run& run) {
  std::string inbound;
  try {
    inbound = run.files.HostPathOf(run.settings.INBOUND.Padded());
  } catch (const RunError&) {
    // A name that names no directory (a drive not mapped) raises the same
    // error again at the change into it, once the error log is open.
    return true;
  }
  if (run.lock.Take(inbound) != LockOutcome::kHeldElsewhere) return true;
  Notify(run, std::string(kAnotherRunIn) + "the inbound directory " + inbound +
                  kNothingDone);
  return false;
}

namespace {

int DispatchedRun(Run& run) {
  try {
    try {
      return StartRun(run);
    } catch (const RunError& error) {
      StopRun(run, error);
    }
  } catch (const RunOver& over) {
    return over.status;
  }
}

}  // namespace

int LockStartDirectory(Run& run) {
  switch (run.lock.Take(".")) {
    case LockOutcome::kTaken:
      break;
    case LockOutcome::kHeldElsewhere:
      WriteStandardError("ferrow: " + std::string(kAnotherRunIn) +
                         "this directory" + kNothingDone + "\n");
      return kExitAnotherRun;
    case LockOutcome::kFailed:
      WriteStandardError("ferrow: cannot lock the start directory: " +
                         run.lock.reason() + "\n");
      return kExitFatal;
  }
  return 0;
}

bool MapRunDrives(Run& run) {
  if (run.files.MapDrives()) return true;
  WriteStandardError(
      "ferrow: the working directory lies under no mapped drive; set "
      "FERROW_DRIVE_C (or another FERROW_DRIVE_<letter>) to a directory "
      "that holds it.\n");
  return false;
}

int RunProgram(bool verbose, bool dryRun) {
  RealClock clock;
  ShellCommandRunner shell;
  RecordedCommands recorded;
  PosixFileSystem posix;
  OverlayFileSystem overlay(posix);
  Run run(clock, dryRun ? static_cast<CommandRunner&>(recorded) : shell,
          dryRun ? static_cast<FileSystem&>(overlay) : posix);
  run.verbose = verbose;
  if (dryRun) run.ticketOutcomes.emplace();
  // Before anything is read, written or shown, so that a second run started
  // meanwhile leaves every file as the first one has it.
  if (const int refused = LockStartDirectory(run); refused != 0) {
    return refused;
  }
  if (!MapRunDrives(run)) return kExitFatal;
  InstallStopSignals();
  const std::optional<WindowSize> window = SmallTerminal();
  if (window) {
    WriteStandardError("ferrow: the terminal is " +
                       std::to_string(window->columns) + " x " +
                       std::to_string(window->rows) +
                       ", smaller than 80 x 25; running without the screen.\n");
  }
  const bool onScreen = StandardOutputIsTerminal();
  AttachTerminal(run.console);
  const int status = RunUnderDispatch(run);
  run.channels.CloseAll();
  RestoreTerminal();
  FlushNotices(run);
  // The finish stage has cleared the screen: one line says what became of the
  // tickets. Only a run that handled tickets gets there and ends with 0 or 3.
  const bool finished = run.state.ticCount > 0 &&
                        (status == kExitDone || status == kExitNoPacket);
  // A terminal too small for the screen still gets the summary, on the
  // standard error with the run's other lines.
  if (onScreen && finished) {
    WriteStandardOutput(RunSummaryLine(run.state) + "\n");
  } else if (window && finished) {
    WriteStandardError(RunSummaryLine(run.state) + "\n");
  }
  if (verbose) WriteStandardError(RunTotalsLine(run.state) + "\n");
  if (dryRun) {
    WriteStandardOutput(DryRunReport(*run.ticketOutcomes, overlay.Changes(),
                                     recorded.commands()));
  }
  return status;
}

int RunUnderDispatch(Run& run) {
  const int status = DispatchedRun(run);
  // The run's files are closed before its directories are let go, so that
  // the next run finds them as this one left them.
  run.channels.CloseAll();
  run.lock.Release();
  return status;
}

namespace {

// The run's checks of the values read. A value too long or without its
// form stops the run with the check's message, and its cause names the
// value's file and line in the words of the configuration check.
void CheckValues(Run& run, const KeyLines& settingLines,
                 const KeyLines& areaLines) {
  const Settings& settings = run.settings;
  const AreaTable& areas = run.areas;
  try {
    CheckSettings(settings);
    CheckAreas(areas);
    // Values of a form the run cannot use come after those too long.
    CheckSettingForms(settings);
    CheckAreaForms(areas);
  } catch (const RunError& error) {
    const bool tooLong = error.number() == kValueTooLong;
    if (!tooLong && error.number() != kValueRefused) throw;
    // Of either kind, the settings are checked before the areas.
    const SettingKey* key =
        tooLong ? TooLongSetting(settings) : SettingWithoutForm(settings);
    if (key != nullptr) {
      StopRun(run, error,
              SettingStopCause(settings, settingLines, *key, error));
    }
    const AreaKeyLine value =
        tooLong ? TooLongAreaValue(areas) : AreaValueWithoutForm(areas);
    if (value.key == nullptr) throw;
    StopRun(run, error,
            AreaStopCause(areas, areaLines, *value.key, value.slot, error));
  }
}

// Runs a step whose file or directory the value of one setting names. A
// name the host cannot take fails without a reason of its own: the stop's
// cause then names the key's line and value.
void UsingSetting(Run& run, const KeyLines& settingLines,
                  KeyField Settings::*field,
                  const std::function<void()>& step) {
  try {
    step();
  } catch (const RunError& error) {
    if (!error.detail().empty()) throw;
    StopRun(run, error,
            SettingStopCause(run.settings, settingLines,
                             KeyFor(SettingKeys(), field), error));
  }
}

// Steps 1 to 15 of a run.
int RunSteps(Run& run) {
  RunState& state = run.state;
  Settings& settings = run.settings;
  Channels& channels = run.channels;
  state.startDirectory = run.files.CurrentDirectory();
  run.console.ClearScreen();
  KeyLines settingLines;
  KeyLines areaLines;
  ReadSettings(run.files, channels, settings, &settingLines);
  ReadAreas(run.files, channels, run.areas, &areaLines);
  CheckValues(run, settingLines, areaLines);
  if (!LockInbound(run)) return kExitAnotherRun;
  CheckInterrupt();
  DrawStartScreen(run.console, state.ticCount);
  UsingSetting(run, settingLines, &Settings::REPORT,
               [&] { WriteLogStart(channels, settings.REPORT, run.clock); });
  const DosPath batch = CreateCommandBatch(channels);
  WriteBatchOpening(channels.At(kBatchChannel), settings);
  state.errorLogHasContent = PrepareErrorLog(channels);
  // Before the first ticket is touched: a journal that cannot be used stops
  // the run here.
  run.journal.Start();
  run.aliases.Start();
  run.setAside.Start();
  CreateUploadMessage(channels, settings);
  UsingSetting(run, settingLines, &Settings::SCANLIST,
               [&] { OpenScanList(channels, settings.SCANLIST); });
  CheckInterrupt();
  UsingSetting(run, settingLines, &Settings::INBOUND,
               [&] { run.files.ChangeDirectory(settings.INBOUND.Padded()); });
  // The drive the batch returns to, whether or not a ticket waits.
  state.startDrive.Store(LeftPart(run.files.CurrentDirectory(), 2));
  // Until the finish puts the full batch in, fermsg.bat is the batch of a
  // run that placed nothing (like every batch, it returns to the start drive
  // and directory): a run stopped or killed on the way has the BBS run no
  // earlier run's lines again, and the next run announces what it placed.
  // The first ticket batch's sync has it on the disk before any ticket goes.
  WriteBatchClosing(channels.At(kBatchChannel), state.startDrive,
                    state.startDirectory);
  channels.Close(kBatchChannel);
  state.ticPattern.Store("*.tic");
  // A stopped run's files are announced also when no ticket waits. The
  // listing counted is the first the ticket queue works through.
  PackedNames tickets =
      run.journal.HasRecords()
          ? run.files.PlainFileMatches(state.ticPattern.Padded())
          : ListTics(run.files, state.ticPattern.Padded(), run.console,
                     state.startDirectory);
  state.ticCount = static_cast<long long>(tickets.size());
  if (state.ticCount == 0 && !run.journal.HasRecords()) {
    // The batch in place is this run's; the scan list is complete, empty.
    MarkOutputsWhole(channels);
    CloseOutputsOrEmergencyStop(run);
    // Nothing is announced: the message stays unwritten and goes, and the
    // batch has no mail line to upload an old packet with.
    run.files.DeleteFile(MessageFileName(settings));
    return kExitDone;
  }
  CreateCommandBatch(channels, batch);
  WriteBatchOpening(channels.At(kBatchChannel), settings);
  WriteMessageHeader(channels.At(kMessageChannel), settings, run.clock);
  ProcessTics(run, std::move(tickets));
  FinishAndStop(run);
}

}  // namespace

int StartRun(Run& run) {
  try {
    return RunSteps(run);
  } catch (const std::bad_alloc&) {
    // A request for more memory than there is fails before anything of it
    // is taken, so the fatal stop still has the memory to be written.
    throw OutOfMemory();
  }
}

}  // namespace ferrow
