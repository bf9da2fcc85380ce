// The ticket loop: every ticket of the inbound directory in turn is read and
// routed; its line goes into the area's listing, its file into the area's
// directory, its entries into the other outputs, and only then is the
// ticket deleted, so that a failure or a kill never leaves a file without
// its ticket.
#pragma once

#include "platform/packed_names.h"
#include "run/run.h"

namespace ferrow {

// Shows the count, opens the bulletin, records the start drive and handles
// every ticket, writing the activity log out after each. Returns when no
// ticket is left; the caller then ends the queue. Raises what fails; a
// missing received file is reported through the error dispatch and the loop
// goes on.
// tickets is the listing the run counted them by, worked through first.
void ProcessTics(Run& run, PackedNames tickets);

}  // namespace ferrow
