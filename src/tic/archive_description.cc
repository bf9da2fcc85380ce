/*
 * Puts a received archive's own description line into its ticket; storing it does not consult the
 * area's setting, which AreaTakesDiz answers separately.
 */
#include "tic/archive_description.h"

#include <string>

#include "settings/value_form.h"
#include "tic/diz_description.h"

namespace ferrow {

bool AreaTakesDiz(const AreaSlot& slot) {
  return slot.diz.given() == 0 || MeansYes(slot.diz.TrimmedView());
}

void TakeArchiveDescription(TicketContext& ticket) {
  const std::string line =
      ArchiveDescription(*ticket.received->check.file.file);
  if (!line.empty()) ticket.tic.description.Store(line);
}

}  // namespace ferrow
