#include "run/run_sequence.h"

#include "outputs/activity_log.h"
#include "outputs/command_batch.h"
#include "outputs/error_log.h"
#include "outputs/scan_list.h"
#include "outputs/upload_message.h"
#include "platform/console.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "run/error_dispatch.h"
#include "run/run_state.h"
#include "screen/start_screen.h"
#include "settings/area_file.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "text/text_channel.h"
#include "tic/tic_loop.h"
#include "tic/tic_queue.h"

namespace ferrow {

int RunProgram() {
  if (!InitDrives()) {
    WriteStandardError(
        "ferrow: the working directory lies under no mapped drive; set "
        "FERROW_DRIVE_C (or another FERROW_DRIVE_<letter>) to a directory "
        "that holds it.\n");
    return kExitFatal;
  }
  InstallStopSignals();
  AttachTerminal();
  const int status = RunUnderDispatch();
  CloseAll();
  RestoreTerminal();
  return status;
}

int RunUnderDispatch() {
  try {
    try {
      return StartRun();
    } catch (const RunError& error) {
      ErrorDispatch(error, Resume::kNo);
    }
  } catch (const RunOver& over) {
    return over.status;
  }
  return kExitFatal;  // not reached: the dispatch ends the run
}

int StartRun() {
  RunState& run = TheRunState();
  Settings& settings = TheSettings();
  run.startDirectory = CurrentDirectory();
  ClearScreen();
  ReadSettings();
  ReadAreas();
  CheckSettings();
  CheckInterrupt();
  DrawStartScreen();
  WriteLogStart();
  CreateCommandBatch();
  WriteBatchOpening();
  PrepareErrorLog();
  CreateUploadMessage();
  OpenScanList();
  CheckInterrupt();
  ChangeDirectory(settings.INBOUND.Padded());
  run.ticPattern.Store("*.tic");
  run.ticCount = CountTics(run.ticPattern.Padded());
  if (run.ticCount == 0) {
    CloseAll();
    return kExitDone;
  }
  WriteMessageHeader();
  ProcessTics();
  EndOfQueue();
}

}  // namespace ferrow
