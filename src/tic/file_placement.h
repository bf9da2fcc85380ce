// Placing a routed ticket's file: its line in the area's listing file and the
// move into the area's directory; and setting aside a ticket that cannot be
// placed.
#pragma once

#include <string>

#include "platform/files.h"
#include "text/text_channel.h"
#include "tic/route_target.h"
#include "tic/tic_record.h"

namespace ferrow {

// Opens the target's listing file for appending as channel 2 and writes the
// file name padded to 12, a blank and the description padded to 60, CR LF.
// Channel 2 stays open. Raises the errors of opening and writing.
void WriteListingLine(Channels& channels, const RouteTarget& target,
                      const TicRecord& tic);
// Moves the received file into the target's directory under the ticket's
// spelling of its name. Raises 53 when it has gone, 58 when the target
// exists, 74, 76.
void MoveReceivedFile(Files& files, const DosPath& received,
                      const DosPath& target);
// Renames the ticket to its own name with the extension .bad, replacing an
// older file of that name, so that it is kept but not taken again. Returns
// the .bad name. Raises the errors of deleting and renaming.
std::string SetAsideTicket(Files& files, const std::string& ticketName);

}  // namespace ferrow
