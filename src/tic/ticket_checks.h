// The checks a ticket passes before its file is placed: its area and file
// name, the run's own files, a file the run has placed already, and the
// file of its name in the area (replaced, a duplicate or existing).
#pragma once

#include <string_view>

#include "channels/channels.h"
#include "settings/area_table.h"
#include "tic/alias_file.h"
#include "tic/area_index.h"
#include "tic/placed_files.h"
#include "tic/ticket_context.h"
#include "tic/ticket_outcome.h"

namespace ferrow {

// The ticket's area and file name, in that order: finds its slot
// (FindTicketSlot, by the index of areas) and its received file's name in the
// current directory (FindTicketFile, into ticket.received, not yet checked);
// when no entry holds that name, a copy a mailer renamed (FindRenamedCopy,
// other tickets being those of ticketPattern) is the received file, its name
// in ticket.wasName; for a long name, the alias it takes in the area
// (TakeAlias). Gives kUnknownArea or kBadFileName (also for a name of the
// run's own files, see OwnFileNamed), kDuplicate when the file is gone because
// the run placed a file of that name, or kNone. Raises 64, 68, and what
// FindRenamedCopy and TakeAlias raise.
TicketOutcome CheckTicketNames(Files& files, Channels& channels,
                               const AreaTable& areas, const AreaIndex& index,
                               const PlacedFiles& placed, AliasFile& aliases,
                               std::string_view ticketPattern,
                               TicketContext& ticket);
// The run's own file that the received file's name names, in words: a file
// the run writes (an output in the inbound directory), a set-aside ticket's
// name, or the area's own listing; empty when it names none.
std::string_view OwnFileNamed(const Channels& channels, const AreaSlot& slot,
                              const TicRecord& tic, const DosPath& received);
// Finds the file's name in the slot's directory (ticket.areaFile). Gives
// kNone when it is free; when it is taken, kReplaced when the old file is a
// regular file that the ticket or the slot replaces (ReplacesOldFile),
// otherwise kDuplicate when it has the received file's size and CRC-32 and
// kExistsInArea when not. Raises what FindTarget raises, and the errors of
// opening and reading both files.
TicketOutcome CheckAreaFile(Files& files, const AreaSlot& slot,
                            TicketContext& ticket);
// True when the old file of the name has the received file's size and
// CRC-32; the received file is read from the descriptor its passed check
// holds open, when its CRC was not taken. Raises the errors of opening and
// reading.
bool SameSizeAndCrc(Files& files, const ReceivedFile& received,
                    const DosPath& old);

}  // namespace ferrow
