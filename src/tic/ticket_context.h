// TicketContext: what one ticket's steps find out and hand on, from the
// ticket as the inbound directory listed it to the words its outcome is
// reported in. The rules take it instead of the whole run.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/files.h"
#include "tic/received_file_check.h"
#include "tic/route_target.h"
#include "tic/tic_record.h"
#include "tic/ticket_outcome.h"

namespace ferrow {

// A received file that is there, and how it compares with the ticket.
struct ReceivedFile {
  DosPath path;
  ReceivedFileCheck check;
};

// The part of a ticket's way into its area that is under way, so that a
// failure tells whose it is: the area's (the look into its directory, its
// listing, the move into it) or the run's own (the journal, anything else).
enum class WayStep {
  kOther,
  kAreaLookUp,
  kListing,
  kMove,
};

struct TicketContext {
  TicketContext(DosPath& listed, TicRecord& record, RouteTarget& routed)
      : ticket(listed), tic(record), target(routed) {}

  // The ticket itself, the record read from it, and the area slot values
  // it is routed to (the run's own, filled again for every ticket).
  DosPath& ticket;
  TicRecord& tic;
  RouteTarget& target;
  // The area slot (1 to kAreaSlots), 0 while none is found.
  int slot = 0;
  std::optional<ReceivedFile> received;
  // The file's name in the area's directory; when it exists, the old file
  // of that name.
  DosPath areaFile;
  // The run's own file the ticket's file name names, in words.
  std::string_view ownFile;
  // The name a mailer gave the received file when the ticket's was taken;
  // empty when the file came under the ticket's name.
  std::string wasName;
  // The ticket's long file name when its file takes a DOS alias, the
  // ticket's file name; empty otherwise.
  std::string longName;

  // The words of the outcome: the inbound directory as configured, the
  // ticket with its directory, the name it was set aside under, the detail
  // of the failure that made it wait, and the name a stopped run's journal
  // placed its file under.
  std::string_view inbound;
  std::string ticketPath;
  std::string setAsideName;
  std::string detail;
  std::string placedName;
  // Why the ticket's area cannot be used, in the system's words.
  std::string areaProblem;
  // The step of its way the ticket is at; a failure happened in it.
  WayStep step = WayStep::kOther;
  // The outcome the ticket was to be set aside for when every name it could
  // take was taken; kNone otherwise.
  TicketOutcome setAsideFor = TicketOutcome::kNone;
  // A failed move had to leave the ticket's listing line where it was,
  // since another program wrote after it.
  bool lineStayed = false;
  // The days the ticket waited for its file before it was set aside.
  long waitDays = 0;

  // The old file of the name in the area, or null.
  const DosPath* old() const { return areaFile.exists ? &areaFile : nullptr; }
};

// Runs one step of the ticket's way: while it runs, and after it when it
// fails, ticket.step names it; once it is done the step is kOther again.
template <typename Step>
decltype(auto) AtStep(TicketContext& ticket, WayStep step, Step&& run) {
  ticket.step = step;
  if constexpr (std::is_void_v<decltype(run())>) {
    run();
    ticket.step = WayStep::kOther;
  } else {
    decltype(auto) result = run();
    ticket.step = WayStep::kOther;
    return result;
  }
}

}  // namespace ferrow
