// The table of ticket outcomes: for each one, whether the ticket is placed,
// waits or is set aside, what the activity log notes under the ticket's line
// and what the standard error tells the sysop. Adding an outcome is one row.
#pragma once

#include <string>

#include "tic/ticket_context.h"
#include "tic/ticket_outcome.h"

namespace ferrow {

// What becomes of the ticket, and what stays where.
enum class TicketFate {
  // Its file is in its area, listed and announced; the ticket is deleted.
  kPlaced,
  // The ticket is deleted: a stopped run placed and announced its file.
  kFinished,
  // The ticket, and whatever of its file has arrived, stay in the inbound
  // directory for a later run.
  kWaits,
  // The ticket is renamed (.bad, or .b01 to .b99) so that no run takes it
  // again; its received file stays in the inbound directory.
  kSetAside,
  // The ticket stays as it is, not renamed, and the next run takes it
  // again: it was to be set aside, but no name it could take was free.
  kStays,
};

struct OutcomeRow {
  TicketOutcome outcome;
  TicketFate fate;
  // Shown on the ticket's progress row as a missing file, with the hint
  // to the activity log below.
  bool shownMissing;
  // The note under the ticket's line in the activity log, from ": ", or
  // null for none.
  std::string (*logNote)(const TicketContext& ticket);
  // The line for the standard error (without "ferrow: "), or null for
  // none. A set-aside ticket's line begins "set aside <ticket> as <name>: ",
  // a waiting ticket's ends "; its ticket waits for a later run". When the
  // names to set a ticket aside under are all taken (ticket.setAsideFor
  // holds the outcome it was to be set aside for), that outcome's line
  // begins "left <ticket> where it is: <names> are all taken; it was to be
  // set aside: " instead, and serves kSetAsideNamesTaken.
  std::string (*notice)(const TicketContext& ticket);
  // The notice tells what a healthy run does and needs no sysop: it is
  // written only by a verbose run (-v).
  bool verboseOnly = false;
};

// The row of an outcome other than kNone.
const OutcomeRow& OutcomeRowOf(TicketOutcome outcome);

}  // namespace ferrow
