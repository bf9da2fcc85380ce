// The check of who sent a ticket, and to whom: with links set, only a
// link's ticket, carrying the link's password, for this system, is taken.
#pragma once

#include <string_view>

#include "settings/link_table.h"
#include "tic/tic_record.h"
#include "tic/ticket_outcome.h"

namespace ferrow {

// kNone when the table has no link. Otherwise, in this order: kNoFromLine
// for a ticket without a From address; kUnknownLink when its address (the
// From value's first word) is no link's; for a link with a password,
// kNoPassword when the ticket has no Pw value and kWrongPassword when it
// differs from the link's with ASCII case ignored; with own addresses
// given, kNotForThisSystem when the To value holds an address and none of
// its addresses is this system's. Addresses compare on zone, net, node and
// point; leading zeros and a domain make no difference.
TicketOutcome CheckSender(const LinkTable& links, const TicRecord& tic);
// The sender's address as the ticket writes it: its From value's first
// word.
std::string_view SenderAddress(const TicRecord& tic);

}  // namespace ferrow
