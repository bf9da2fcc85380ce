// The command line: what the program is asked to do, read with the C
// library's option parser before anything else is read or written.
#pragma once

#include <string>
#include <vector>

#include "run/exit_status.h"

namespace ferrow {

enum class ProgramAction {
  kRun,         // no option but -C: the run
  kCheck,       // --check: the configuration check
  kStatus,      // --status: what waits for the sysop
  kRetry,       // --retry: set-aside tickets put back
  kHelp,        // -h, --help
  kVersion,     // -V, --version
  kUsageError,  // anything else; error says what
};

struct ProgramOptions {
  ProgramAction action = ProgramAction::kRun;
  // The directories of -C, each entered after the one before.
  std::vector<std::string> directories;
  // -v, --verbose: a line on the standard error for every file placed or
  // replaced and the run's totals at its end.
  bool verbose = false;
  // -n, --dry-run: the run made in memory, nothing on the disk changed.
  bool dryRun = false;
  // Why the command line was refused, such as "unknown option --fast".
  std::string error;
};

// Reads the options with getopt_long: -h/--help wins over every other one,
// then -V/--version, then --check, --status, --retry; -v/--verbose makes the
// run tell more, -n/--dry-run makes it a dry one; -C DIR may be given
// several times. An unknown option, a missing directory after -C or an
// argument that is no option, even beside -h, since no option takes one,
// gives kUsageError. Writes nothing; the argument vector may be reordered.
ProgramOptions ParseOptions(int argc, char* argv[]);

// The usage text for --help.
std::string UsageText();
// What a refused command line writes on the standard error: the reason,
// one usage line and where to read more, each line after "ferrow: ".
std::string RefusalText(const std::string& error);
// The text for --version: "ferrow", the version and the copyright line.
std::string VersionText();

}  // namespace ferrow
