#include "tic/placed_files.h"

#include "text/text_ops.h"

namespace ferrow {

void PlacedFiles::AddFile(const FixedField& fileName) {
  files_.insert(UpperCase(fileName.Trimmed()));
}

bool PlacedFiles::HasFile(const FixedField& fileName) const {
  return files_.contains(UpperCase(fileName.Trimmed()));
}

void PlacedFiles::AddRecord(const JournalRecord& record) {
  AddFile(record.tic.fileName);
  tickets_.insert_or_assign(
      UpperCase(record.ticketName),
      Placed{record.tic.fileName.Padded(), record.tic.description.Padded(),
             record.placedName});
}

const std::string* PlacedFiles::PlacedByRecord(std::string_view ticketName,
                                               const TicRecord& tic) const {
  const auto found = tickets_.find(UpperCase(ticketName));
  if (found == tickets_.end() ||
      found->second.fileName != tic.fileName.Padded() ||
      found->second.description != tic.description.Padded()) {
    return nullptr;
  }
  return &found->second.placedName;
}

}  // namespace ferrow
