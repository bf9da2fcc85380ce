#include "run/ticket_conclusion.h"

#include "outputs/activity_log.h"
#include "run/notices.h"
#include "tic/file_placement.h"
#include "tic/outcome_table.h"

namespace ferrow {

namespace {

// The count of the tickets that came to the fate; a placed file is counted
// as it is announced, and a finished ticket's file by the journal's record.
long long* CountOf(RunState& state, TicketFate fate) {
  switch (fate) {
    case TicketFate::kWaits:
      return &state.waitingCount;
    case TicketFate::kSetAside:
      return &state.setAsideCount;
    case TicketFate::kPlaced:
    case TicketFate::kFinished:
      break;
  }
  return nullptr;
}

}  // namespace

void ConcludeTicket(Run& run, TicketContext& ticket, TicketOutcome outcome) {
  const OutcomeRow& row = OutcomeRowOf(outcome);
  if (row.fate == TicketFate::kSetAside) {
    ticket.setAsideName = SetAsideTicket(run.files, ticket.ticket);
  }
  if (long long* count = CountOf(run.state, row.fate)) ++*count;
  if (row.shownMissing) run.progress.ShowMissingFile();
  if (row.logNote != nullptr) {
    WriteFileNote(run.channels.At(kActivityLogChannel), ticket.tic,
                  row.logNote(ticket));
  }
  if (row.shownMissing) run.progress.ShowReportHint(run.settings.REPORT);
  if (row.notice != nullptr) {
    ticket.ticketPath = run.files.InCurrentDirectory(ticket.ticket.finalPart);
    Notify(run, row.notice(ticket));
  }
}

}  // namespace ferrow
