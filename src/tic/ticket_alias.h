// The name a ticket's long file name takes in its area: the DOS alias made
// for it, found again when the long name is sent again.
#pragma once

#include <optional>

#include "platform/files.h"
#include "settings/area_table.h"
#include "tic/alias_file.h"
#include "tic/area_index.h"
#include "tic/ticket_context.h"
#include "tic/ticket_outcome.h"

namespace ferrow {

// For a routed ticket with a long name (HasLongName) whose received file has
// been looked for: the alias the file takes in the slot's directory becomes
// the ticket's file name, and the long name ticket.longName. That is the
// alias made for the long name in the area before (AliasFile::AliasOf), or,
// when none was and the received file is there, a new one: DosAlias with the
// lowest number whose name neither the directory holds in any case nor the
// aliases keep for another long name, added to the aliases at once. Nothing
// changes when no alias was made and the file is not there. Gives
// kExistsInArea, with ticket.areaFile the last alias tried, when every
// number is taken; otherwise kNone. Raises what FindTarget raises and the
// errors of AliasFile::Add.
TicketOutcome TakeAlias(Files& files, AliasFile& aliases, const AreaSlot& slot,
                        TicketContext& ticket);
// The record with the alias made for its long name in its area (the slot
// FindTicketSlot finds) as its file name; none when the ticket has no long
// name or no alias was made for it there.
std::optional<TicRecord> UnderRecordedAlias(const AliasFile& aliases,
                                            const AreaTable& areas,
                                            const AreaIndex& index,
                                            const TicRecord& tic);

}  // namespace ferrow
