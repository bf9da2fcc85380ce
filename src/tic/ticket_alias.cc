/*
 * Ties a long file name to the DOS alias its file carries in one area. TakeAlias reuses the
 * recorded alias or tries numbered ones until one is free, and changes the ticket's own record;
 * UnderRecordedAlias only looks up and answers with a changed copy. Both look under the area's
 * ListingName, so they find the same entries.
 */
#include "tic/ticket_alias.h"

#include <string>

#include "tic/area_router.h"
#include "tic/dos_alias.h"

namespace ferrow {

TicketOutcome TakeAlias(Files& files, AliasFile& aliases, const AreaSlot& slot,
                        TicketContext& ticket) {
  TicRecord& tic = ticket.tic;
  const std::string area = ListingName(slot);
  if (const std::string* alias = aliases.AliasOf(area, tic.fileValue)) {
    tic.fileName.Store(*alias);
    ticket.longName = tic.fileValue;
    return TicketOutcome::kNone;
  }
  // A recorded alias is taken above even when the file is absent, so the caller can still look for
  // it among the placed files; a new one needs the file.
  if (!ticket.received || !ticket.received->path.exists) {
    return TicketOutcome::kNone;
  }
  FixedField candidate(tic.fileName.width());
  for (int number = 1; number <= kMostAliasNumber; ++number) {
    candidate.Store(DosAlias(tic.fileValue, number));
    // An alias kept for another long name stays that name's, though its
    // file may not have come yet.
    if (aliases.LongNameOf(area, candidate.TrimmedView()) != nullptr) continue;
    ticket.areaFile = FindTarget(files, slot, candidate);
    if (ticket.areaFile.exists) continue;
    // Added before the record changes: if Add raises, tic.fileName still has its old value.
    aliases.Add(area, candidate.TrimmedView(), tic.fileValue);
    tic.fileName = candidate;
    ticket.longName = tic.fileValue;
    return TicketOutcome::kNone;
  }
  return TicketOutcome::kExistsInArea;
}

std::optional<TicRecord> UnderRecordedAlias(const AliasFile& aliases,
                                            const AreaTable& areas,
                                            const AreaIndex& index,
                                            const TicRecord& tic) {
  if (!HasLongName(tic)) return std::nullopt;
  const int slot = FindTicketSlot(index, tic);
  // Slots count from 1, so slot 3 is areas.slots[2] and 0 means none.
  if (slot == 0) return std::nullopt;
  const std::string* alias =
      aliases.AliasOf(ListingName(areas.slots[slot - 1]), tic.fileValue);
  if (alias == nullptr) return std::nullopt;
  TicRecord aliased = tic;
  aliased.fileName.Store(*alias);
  return aliased;
}

}  // namespace ferrow
