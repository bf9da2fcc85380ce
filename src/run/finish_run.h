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
// Marks the bulletin, the command batch, the message and the scan list as
// written whole (Channels::MarkWhole): the finish has written their last
// lines, or a run with nothing to do has them complete as they stand.
void MarkOutputsWhole(Channels& channels);
// Lets go of the bulletin, the command batch, the message and the scan list
// unless they are written whole (Channels::DiscardUnfinished), so that a
// stopped run leaves in their names the complete files they held: the
// earlier run's (a message kept when its packer failed among them), or for
// the batch the one of a run that placed nothing. Raises nothing.
void DiscardUnfinishedOutputs(Channels& channels);

}  // namespace ferrow
