// Taking a stopped run's journal into this run: every file its records name
// is announced in this run's outputs as if this run had placed it, and a
// placement the stopped run left half done is completed first.
#pragma once

#include "outputs/command_batch.h"
#include "run/run.h"

namespace ferrow {

// Takes the records read at the start, in their order, before the first
// ticket: a file that is not in its area yet but still in the inbound
// directory gets its listing line (unless the listing holds it where the
// record says) and is moved; a replacement recorded as begun and not as done
// is finished from what stands on the disk (or, when its file has gone,
// undone); then its bulletin line, its slot's WCFILE line (once per slot and
// run), its message entry and its scan line are written and it counts as
// placed. A ticket's activity-log lines that the log does not hold where
// their record says are written into this run's log, and the ticket counts
// as logged. A record whose file is in neither place is told on the
// standard error and not announced. Raises what fails; the journal then
// stays for the next run.
void TakeJournalRecords(Run& run, QueuedCommands& queued);

}  // namespace ferrow
