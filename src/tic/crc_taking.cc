#include "tic/crc_taking.h"

#include "tic/area_router.h"

namespace ferrow {

CrcTaking CrcTakingFor(Files& files, const AreaSlot& slot, const TicRecord& tic,
                       const DosPath& received) {
  if (!tic.crcClaim || slot.path.StartsBlank()) return CrcTaking::kByCheck;
  const DosPath target =
      files.Resolve(TargetName(slot, tic.fileName), NameUse::kPlacedFile);
  if (!target.directoryExists || !files.MovesByCopy(received, target)) {
    return CrcTaking::kByCheck;
  }
  // A file that will not be moved is read by its check, so that a wrong
  // one is told as such before its name in the area is.
  const bool moved =
      !target.exists || (target.entry.isRegular && ReplacesOldFile(tic, slot));
  return moved ? CrcTaking::kByCopy : CrcTaking::kByCheck;
}

}  // namespace ferrow
