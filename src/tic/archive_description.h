// A ticket that does not describe its file takes the description its
// received file carries as an archive, unless its area says no.
#pragma once

#include "platform/files.h"
#include "settings/area_table.h"
#include "tic/ticket_context.h"

namespace ferrow {

// True unless the slot's Diz key is given and is not Y or y.
bool AreaTakesDiz(const AreaSlot& slot);

// Stores the description line of the received file's FILE_ID.DIZ
// (ArchiveDescription) as the ticket's description when it has one; a file
// that is no archive, is damaged or carries no such line leaves the
// description as it is. The file is read from the descriptor its passed
// check holds open. Raises the errors of reading.
void TakeArchiveDescription(TicketContext& ticket);

}  // namespace ferrow
