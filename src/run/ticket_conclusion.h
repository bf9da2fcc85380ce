// The end of one ticket in a run: its outcome's row of the outcome table
// carried out, for the counts, the screen, the activity log and the sysop.
#pragma once

#include "run/run.h"
#include "tic/ticket_context.h"
#include "tic/ticket_outcome.h"

namespace ferrow {

// Carries out the outcome's row: a ticket to be set aside is renamed first
// (SetAsideTicket), or, when no name is free, stays as it is and comes to
// kSetAsideNamesTaken instead; a waiting or set-aside ticket is counted (a
// placed file is counted as it is announced); a missing file is shown on the
// progress row; the row's note goes under the ticket's line in the activity
// log, the hint to the log on the screen after it, and the row's notice to the
// standard error. A placed file that came under a mailer's renamed name
// (ticket.wasName) has the note ": Was <name>" before the row's. A ticket
// set aside gets its line in ferrow.bad (SetAsideFile) with the reason its
// notice gives. When the run keeps ticket outcomes (Run::ticketOutcomes),
// one line "<ticket>: <what became of it>" is added: the notice, or "placed
// as <name>", or "waits" and the note. Raises the errors of renaming and
// writing.
void ConcludeTicket(Run& run, TicketContext& ticket, TicketOutcome outcome);

}  // namespace ferrow
