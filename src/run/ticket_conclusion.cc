#include "run/ticket_conclusion.h"

#include <optional>
#include <string>
#include <utility>

#include "os/clock.h"
#include "outputs/activity_log.h"
#include "run/notices.h"
#include "tic/file_placement.h"
#include "tic/outcome_table.h"
#include "tic/wait_limit.h"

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
    case TicketFate::kStays:
      return &state.untouchedCount;
    case TicketFate::kPlaced:
    case TicketFate::kFinished:
      break;
  }
  return nullptr;
}

// Renames a ticket that is to be set aside, and gives the outcome it comes
// to: its own, or kSetAsideNamesTaken when no name was free and it stays.
TicketOutcome SetAside(Run& run, TicketContext& ticket, TicketOutcome outcome) {
  if (OutcomeRowOf(outcome).fate != TicketFate::kSetAside) return outcome;
  std::optional<std::string> name = SetAsideTicket(run.files, ticket.ticket);
  if (name) {
    ticket.setAsideName = std::move(*name);
    return outcome;
  }
  ticket.setAsideFor = outcome;
  return TicketOutcome::kSetAsideNamesTaken;
}

// What became of the ticket, in one line after its name: where its file was
// placed, or the notice or note its row gives.
std::string OutcomeLine(const OutcomeRow& row, const TicketContext& ticket,
                        const std::string& notice) {
  std::string line = ticket.ticket.finalPart + ": ";
  if (!notice.empty()) return line + notice;
  if (row.fate == TicketFate::kPlaced)
    return line + "placed as " + ticket.areaFile.name;
  line += row.fate == TicketFate::kWaits ? "waits" : "stays";
  if (row.logNote != nullptr) line += row.logNote(ticket);
  return line;
}

// Keeps the reason a ticket was set aside in the set-aside file: its notice
// after "set aside <ticket> as <name>: ".
void RecordSetAside(Run& run, const TicketContext& ticket,
                    const std::string& notice) {
  const std::string prefix =
      "set aside " + ticket.ticketPath + " as " + ticket.setAsideName + ": ";
  run.setAside.Add(
      {ticket.setAsideName, ticket.ticket.finalPart,
       SetAsideFile::When(run.clock),
       notice.starts_with(prefix) ? notice.substr(prefix.size()) : notice});
}

// A ticket whose file has not come gives up waiting once it is older than
// the days WAITDAYS lets it wait.
TicketOutcome GiveUpWaiting(Run& run, TicketContext& ticket,
                            TicketOutcome outcome) {
  if (outcome != TicketOutcome::kNotFound) return outcome;
  const std::optional<long> days = WaitDaysOf(run.settings.WAITDAYS);
  if (!days || !WaitedTooLong(ticket.ticket.entry.modified, *days,
                              EpochSeconds(run.clock.Now()))) {
    return outcome;
  }
  ticket.waitDays = *days;
  return TicketOutcome::kNotReceived;
}

}  // namespace

void ConcludeTicket(Run& run, TicketContext& ticket, TicketOutcome outcome) {
  const OutcomeRow& row =
      OutcomeRowOf(SetAside(run, ticket, GiveUpWaiting(run, ticket, outcome)));
  if (long long* count = CountOf(run.state, row.fate)) ++*count;
  if (row.outcome == TicketOutcome::kReplaced) ++run.state.replacedCount;
  if (row.shownMissing) run.progress.ShowMissingFile();
  BufferedOutput& log = run.channels.At(kActivityLogChannel);
  const bool placed = row.fate == TicketFate::kPlaced;
  // A placed file whose name is not the one it came under says which: the
  // mailer's renamed copy first, its long name after the row's note.
  if (placed && !ticket.wasName.empty()) {
    WriteFileNote(log, ticket.tic, ": Was " + ticket.wasName);
  }
  if (row.logNote != nullptr)
    WriteFileNote(log, ticket.tic, row.logNote(ticket));
  if (placed && !ticket.longName.empty()) {
    WriteFileNote(log, ticket.tic, ": Long name " + ticket.longName);
  }
  if (row.shownMissing) run.progress.ShowReportHint(run.settings.REPORT);
  std::string notice;
  if (row.notice != nullptr) {
    ticket.ticketPath = run.files.InCurrentDirectory(ticket.ticket.finalPart);
    notice = row.notice(ticket);
  }
  if (row.fate == TicketFate::kSetAside) RecordSetAside(run, ticket, notice);
  if (!notice.empty() && (run.verbose || !row.verboseOnly)) {
    Notify(run, notice);
  }
  if (run.ticketOutcomes) {
    run.ticketOutcomes->push_back(OutcomeLine(row, ticket, notice));
  }
}

}  // namespace ferrow
