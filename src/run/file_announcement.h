// Announcing a placed file in the run's outputs, whether this run placed it
// or a stopped run's journal names it.
#pragma once

#include "outputs/command_batch.h"
#include "run/run.h"
#include "tic/route_target.h"
#include "tic/tic_record.h"

namespace ferrow {

// Queues the slot's commands in the batch (the mail line before the run's
// first file-database command, the slot's WCFILE line once per slot and
// run), writes the file's bulletin line when the bulletin is open, its
// message entry and its scan line, and counts it as placed. Raises 61, 57.
void AnnounceFile(Run& run, int slot, const RouteTarget& target,
                  const TicRecord& tic, QueuedCommands& queued);

}  // namespace ferrow
