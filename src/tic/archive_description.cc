#include "tic/archive_description.h"

#include <string>

#include "settings/value_form.h"
#include "tic/diz_description.h"

namespace ferrow {

bool AreaTakesDiz(const AreaSlot& slot) {
  return slot.diz.given() == 0 || MeansYes(slot.diz.TrimmedView());
}

void TakeArchiveDescription(Files& files, TicketContext& ticket) {
  const ReceivedFileCheck& check = ticket.received->check;
  std::string line;
  if (check.file.file) {
    line = ArchiveDescription(*check.file.file);
  } else {
    const EntryFile opened = files.OpenEntry(ticket.received->path);
    if (!opened.file || !SameFile(opened.status, check.file.status) ||
        !Unchanged(check.file.status, opened.status)) {
      return;
    }
    line = ArchiveDescription(*opened.file);
    opened.file->Close();
  }
  if (!line.empty()) ticket.tic.description.Store(line);
}

}  // namespace ferrow
