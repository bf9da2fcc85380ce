// The configuration check (--check): ferrow.cfg and ferrow.bbs read as a run
// reads them, and every problem a run would stop on or silently work around
// reported with its file, its line and the fix.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "settings/area_keys.h"
#include "settings/area_table.h"
#include "settings/key_lines.h"
#include "settings/settings.h"
#include "settings/settings_keys.h"
#include "text/run_error.h"

namespace ferrow {

// The note of a set-up without links, which takes every ticket.
inline constexpr std::string_view kNoLinksNote =
    "No LINK1= to LINK9= is set, so a run takes every ticket in the inbound "
    "directory: any program able to write it is trusted.";

// One problem: the file and line it stands in (0 when no line holds it, such
// as a key not given), and what is wrong and how to mend it.
struct Finding {
  std::string file;  // "ferrow.cfg", "ferrow.bbs", or empty for the drives
  long line = 0;
  std::string text;
  // A note tells how a run reads the set-up without anything being wrong;
  // it is no problem and does not fail the check.
  bool note = false;
};

// Maps the drives on files and reads ferrow.cfg and ferrow.bbs of the
// current directory with the run's readers; then looks for every directory
// the run needs, first from the start directory and then, as the run does,
// from the inbound directory, which it makes the working directory. Gives the
// findings by file (ferrow.cfg, then ferrow.bbs) and line. Writes nothing and
// takes no lock; what the file system raises becomes a finding.
std::vector<Finding> CheckConfiguration(Files& files);

// "ferrow.cfg line 4: <text>", "ferrow.bbs: <text>" without a line, or the
// text alone without a file.
std::string FindingLine(const Finding& finding);
// The cause of a run's stop on the value of key, as FindingLine writes what
// --check says of it: its file and line, then for a value too long
// (kValueTooLong) or without its form (kValueRefused) those findings, and
// for any other error raised by the value's use that use with the value
// quoted, its control bytes escaped.
std::string SettingStopCause(const Settings& settings, const KeyLines& lines,
                             const SettingKey& key, const RunError& raised);
// The same for the key of an area slot (1 to kAreaSlots).
std::string AreaStopCause(const AreaTable& areas, const KeyLines& lines,
                          const AreaKey& key, int slot, const RunError& raised);
// "ferrow --check: 3 problems found." or "ferrow --check: no problems
// found."
std::string CheckSummaryLine(std::size_t findings);

// The check on the real file system: one line per finding and the summary
// line on the standard output. Gives 0 when there is nothing to report and 1
// otherwise, also when the report cannot be written.
int RunConfigurationCheck();

}  // namespace ferrow
