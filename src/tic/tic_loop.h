// The ticket loop: every ticket of the inbound directory in turn is read,
// listed in the outputs, routed, deleted, and its file moved into its area.
#pragma once

#include "run/run.h"

namespace ferrow {

// Shows the count, opens the bulletin, records the start drive and handles
// every ticket. Returns when no ticket is left; the caller then ends the
// queue. Raises what fails; a missing received file is reported through the
// error dispatch and the loop goes on.
void ProcessTics(Run& run);

}  // namespace ferrow
