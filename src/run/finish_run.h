// The finish stage of a run: the outputs completed and closed, and the
// message packed into the reply packet.
#pragma once

#include "run/run.h"

namespace ferrow {

// Completes the outputs, closes them and the journal, returns to the start
// directory and runs the pack command. A run that placed no file writes no
// message closing, deletes the message, which holds no entry, and packs
// nothing. Gives true when the reply packet was made (the message and the
// run journal then deleted) or none was needed, false when the message and
// the journal stay. Raises what fails; the dispatcher stops the process
// then.
bool FinishRun(Run& run);

}  // namespace ferrow
