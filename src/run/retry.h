// --retry: the set-aside tickets of the inbound directory put back under
// their ticket names, so that the next run tries them again.
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"

namespace ferrow {

// Renames every set-aside ticket of the current directory (.bad, .b01 to
// .b99, in any case) to its name with the extension .TIC, where no entry
// holds that name in any case; in ascending order of their names, so that
// of two set aside from one ticket the older name goes back first. Gives a
// line per ticket: "put back <full name> as <name>.TIC", or "left <full
// name>: <name>.TIC is taken". Raises the errors of listing and renaming.
std::vector<std::string> PutBackSetAsideTickets(Files& files);

// --retry: takes the run's locks (so that no run works meanwhile), reads
// ferrow.cfg, enters the inbound directory and puts the tickets back, each
// line on the standard output and a last one with the count. Gives 0; 75
// when another run holds a directory, 1 when something fails (said on the
// standard error).
int RunRetry();

}  // namespace ferrow
