// Routing a ticket to its area slot, and the checks made before a routed
// ticket is deleted.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"
#include "settings/area_table.h"
#include "text/fixed_field.h"
#include "tic/area_index.h"
#include "tic/route_target.h"
#include "tic/tic_record.h"
#include "tic/ticket_outcome.h"

namespace ferrow {

// The first slot (1 to kAreaSlots) without an Echo whose tag equals the
// area tag, whole 8-character fields compared without regard to ASCII case;
// 0 when none does or the tag is blank.
int FindSlot(const AreaIndex& areas, const FixedField& areaTag);
// The ticket's slot, the first in number order that takes it: one with an
// Echo takes the ticket whose whole Area value is the Echo (trailing blanks
// dropped, without regard to ASCII case); one without takes it as FindSlot
// does, but never an Area value longer than a tag by its first 8
// characters. 0 when none does or the value is blank.
int FindTicketSlot(const AreaIndex& areas, const TicRecord& tic);
// True when a file name matches the ticket pattern *.tic: the part after
// its last dot is "tic" in any case.
bool IsTicketName(std::string_view name);
// True when a file name names a DOS device: its part before the first dot,
// blanks at its end dropped, is CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to
// LPT9 or CLOCK$ in any case, with or without an extension.
bool IsDeviceName(std::string_view name);
// True when the ticket's File value is longer than its field, and so no 8.3
// name: its file is placed under a DOS alias.
bool HasLongName(const TicRecord& tic);
// Why the ticket's long name cannot be carried under an alias, in the
// sysop's words: LongNameProblem's reasons, "a DOS device name" and "a
// ticket's name" (the name's or its alias's extension is TIC); empty when
// it can.
std::string_view LongNameProblemOf(const TicRecord& tic);
// The tag is checked first (slot 0: kUnknownArea), then the file name
// (blank, not a bare name, holding a control byte, a device's name or a
// ticket's name: kBadFileName); a long name, which the name cut to its
// field would never find, only as LongNameProblemOf says.
TicketOutcome FindTicketProblem(int slot, const TicRecord& tic);
// The name the received file gets in the slot's directory: the slot's path
// trimmed followed by the file name trimmed.
std::string TargetName(const AreaSlot& slot, const FixedField& fileName);
// The slot's listing name: the path trimmed, the tag trimmed and ".bbs".
std::string ListingName(const AreaSlot& slot);
// Fills the target with the slot's values for the outputs, with its listing
// name: the path trimmed, the tag trimmed and ".bbs". The target is the
// run's own, filled again for every ticket.
void RouteTo(const AreaSlot& slot, RouteTarget& target);
// True when the file would be placed under the name of the slot's own
// listing, in any case.
bool NamesTheListing(const AreaSlot& slot, const FixedField& fileName);

// True when a file sent again under a name the slot's directory holds takes
// the old file's place: the ticket's Replaces pattern (DOS wildcards, any
// case) matches the ticket's file name or its long name, or the slot's
// Replace is Y or y.
bool ReplacesOldFile(const TicRecord& tic, const AreaSlot& slot);

// The received file's name in the current directory, resolved: its exists
// tells whether any entry holds the name, in any case, whatever kind of
// entry it is. Raises 64, 68.
DosPath FindReceivedFile(Files& files, const FixedField& fileName);
// The ticket's received file: by its long name exactly as the ticket gives
// it (Files::ResolveExact) when it has one, else as FindReceivedFile finds
// it. Raises 64, 68.
DosPath FindTicketFile(Files& files, const TicRecord& tic);
// The received file's name in the slot's directory, resolved; its exists
// tells whether the name is taken already, in any case. Raises 76 when the
// slot has no path or its directory is missing (or is a file), with a
// detail that says so.
DosPath FindTarget(Files& files, const AreaSlot& slot,
                   const FixedField& fileName);

}  // namespace ferrow
