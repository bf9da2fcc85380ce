#include "run/command_line.h"

#include <new>
#include <string>

#include "os/terminal.h"
#include "os/working_directory.h"
#include "run/config_check.h"
#include "run/options.h"
#include "run/retry.h"
#include "run/run_sequence.h"
#include "run/status_report.h"

namespace ferrow {

int RunCommandLine(int argc, char* argv[]) {
  const ProgramOptions options = ParseOptions(argc, argv);
  switch (options.action) {
    // The text is all these are asked for: one that cannot be written is a
    // failure.
    case ProgramAction::kHelp:
      return WriteStandardOutput(UsageText()) ? kExitDone : kExitFatal;
    case ProgramAction::kVersion:
      return WriteStandardOutput(VersionText()) ? kExitDone : kExitFatal;
    case ProgramAction::kUsageError:
      WriteStandardError(RefusalText(options.error));
      return kExitUsage;
    case ProgramAction::kRun:
    case ProgramAction::kCheck:
    case ProgramAction::kStatus:
    case ProgramAction::kRetry:
      break;
  }
  // Before the lock, the drives and everything else, so that all of it
  // starts from there.
  for (const std::string& directory : options.directories) {
    const std::string reason = EnterWorkingDirectory(directory);
    if (!reason.empty()) {
      WriteStandardError("ferrow: cannot change into " + directory + ": " +
                         reason + "\n");
      return kExitUsage;
    }
  }
  try {
    switch (options.action) {
      case ProgramAction::kCheck:
        return RunConfigurationCheck();
      case ProgramAction::kStatus:
        return RunStatusReport();
      case ProgramAction::kRetry:
        return RunRetry();
      default:
        return RunProgram(options.verbose, options.dryRun);
    }
  } catch (const std::bad_alloc&) {
    // Memory ran out where no run is there to dispatch it: before the run is
    // made or after it is over.
    WriteStandardError("ferrow: out of memory\n");
    return kExitFatal;
  }
}

}  // namespace ferrow
