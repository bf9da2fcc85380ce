// What a dry run tells at its end: what became of each ticket, the files the
// run would have written, moved and removed, and the commands it would have
// run.
#pragma once

#include <string>
#include <vector>

#include "os/overlay_file_system.h"

namespace ferrow {

// The report on the standard output: "What the run would do:" and a line
// per ticket as ConcludeTicket gave it (or "no ticket" when none was
// concluded), then "Files it would change:" with a line per change ("write
// <path> (<n> bytes)" for a new file, "rewrite" for one that was there,
// "move <from> to <path>", with ", replacing it" over a file that was there,
// and "remove <path>"), then "Commands it would run:" with each command line,
// and last "Nothing on the disk was changed.". Every line of outside bytes
// is escaped (EscapedText).
std::string DryRunReport(const std::vector<std::string>& tickets,
                         const std::vector<LayerChange>& changes,
                         const std::vector<std::string>& commands);

}  // namespace ferrow
