// Placing a routed ticket's file: the journal's record, its listing's change
// and the move into the area's directory, in that order, undone when the move
// fails; replacing an older file of its name; and setting aside a ticket that
// cannot be placed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "channels/channels.h"
#include "platform/files.h"
#include "tic/journal_file.h"
#include "tic/listing_edit.h"
#include "tic/ticket_context.h"

namespace ferrow {

// Places the checked received file under ticket.areaFile: the journal's
// record first, with the offset where the listing's line goes, then the
// line, each on the disk, then the move (MoveReceivedFile), so that a run
// stopped anywhere after the record is finished by the next one from it and
// a placed file is never without its line. A failing move takes the line
// and the record back out (ticket.lineStayed when the line had to stay) and
// raises what the move raised.
void PlaceReceivedFile(Files& files, JournalFile& journal,
                       TicketContext& ticket, ListingEdit& listing);
// The received file takes the place of the old file of its name
// (ticket.areaFile): a journal record says so first (JournalKind::kReplacing,
// with the old file's device and inode), then the listing changes
// (ListingEdit::ReplaceLines), then the file is renamed over the old one
// (Files::ReplaceFile), and a record of the placed file follows. A failing
// step puts the listing back and takes the first record out, so that the
// old file and the old listing stay as they were, and raises. A run stopped
// between the records is finished by the next one (FinishReplacement); the
// listing has its line then, and the record's offset is never asked for.
void ReplaceOldFile(Files& files, JournalFile& journal, TicketContext& ticket,
                    ListingEdit& listing);
// True when two existing files hold the same bytes; read a piece at a time.
// Raises the errors of opening and reading.
bool SameBytes(Files& files, const DosPath& one, const DosPath& other);
// Moves the received file, as it was checked, into the target's directory
// under the ticket's spelling of its name (see Files::RenameFile); with
// crc, a copy takes the CRC-32 of what it copies. Raises 53 when it has
// gone, 58 when the target exists, 74, 76, 249 when it is still being
// written, 250 when its name held another entry, 251 when the copy's CRC is
// not the claimed one.
void MoveReceivedFile(Files& files, const DosPath& received,
                      const DosPath& target, const EntryFile& checked,
                      CopyCrc* crc = nullptr);
// Renames the ticket in its directory to its stem (as the directory holds
// it) with the extension .bad, so that it is kept but not taken again; when
// any entry holds that name in any case, to the first free of .b01 to .b99,
// so that no file is ever replaced. Returns the new name, or none when
// every one is taken: the ticket is then left as it is, since names that
// another program holds must never stop a run. Raises the errors of
// renaming.
std::optional<std::string> SetAsideTicket(Files& files, const DosPath& ticket);
// The names a ticket of this name may be set aside under, in words:
// "A.bad and A.b01 to A.b99" for A.TIC.
std::string SetAsideNames(std::string_view ticketName);
// True when the name is one a set-aside ticket takes: its extension .bad, or
// .b01 to .b99, in any case.
bool IsSetAsideName(std::string_view name);

}  // namespace ferrow
