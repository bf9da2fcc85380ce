/*
 * Keeps two records of what has been placed: hashes of file names, which tell a duplicate, and a
 * map by ticket name, which tells a ticket whose file a journal record already placed. AddRecord
 * feeds both, AddFile the hashes alone. File names are folded before hashing and ticket names
 * before they become keys, so lookups ignore case.
 */
#include "tic/placed_files.h"

#include <algorithm>

#include "text/text_ops.h"

namespace ferrow {

namespace {

// FNV-1a over the name as it folds.
std::uint64_t NameHash(const FixedField& fileName) {
  std::uint64_t hash = 14695981039346656037u;
  for (const unsigned char byte : UpperCase(fileName.TrimmedView())) {
    hash ^= byte;
    hash *= 1099511628211u;
  }
  return hash;
}

// The unsorted hashes are merged in once they are an eighth of the sorted
// ones (or a few thousand), so that merging costs little per file.
constexpr std::size_t kFewest = 4096;

}  // namespace

void PlacedFiles::AddFile(const FixedField& fileName) {
  recent_.push_back(NameHash(fileName));
  // Up to 32768 sorted hashes the floor of 4096 decides; with 80000 sorted, the merge waits for
  // 10000 recent ones.
  if (recent_.size() < std::max(kFewest, sorted_.size() / 8)) return;
  std::sort(recent_.begin(), recent_.end());
  // An index, not an iterator: the insert may reallocate and would invalidate one.
  const std::size_t middle = sorted_.size();
  sorted_.insert(sorted_.end(), recent_.begin(), recent_.end());
  std::inplace_merge(sorted_.begin(), sorted_.begin() + middle, sorted_.end());
  recent_.clear();
}

bool PlacedFiles::HasFile(const FixedField& fileName) const {
  const std::uint64_t hash = NameHash(fileName);
  return std::binary_search(sorted_.begin(), sorted_.end(), hash) ||
         std::find(recent_.begin(), recent_.end(), hash) != recent_.end();
}

void PlacedFiles::AddRecord(const JournalRecord& record) {
  AddFile(record.tic.fileName);
  // A later record for the same ticket name replaces the earlier and clears its logged mark, so
  // MarkLogged must come after AddRecord.
  tickets_.insert_or_assign(
      UpperCase(record.ticketName),
      Placed{record.tic.fileName.Padded(), record.tic.description.Padded(),
             record.placedName, false});
}

const std::string* PlacedFiles::PlacedByRecord(std::string_view ticketName,
                                               const TicRecord& tic) const {
  const auto found = tickets_.find(UpperCase(ticketName));
  // The ticket's name alone is not enough, as another ticket may reuse it; these two fields are
  // compared without folding case.
  if (found == tickets_.end() ||
      found->second.fileName != tic.fileName.Padded() ||
      found->second.description != tic.description.Padded()) {
    return nullptr;
  }
  return &found->second.placedName;
}

void PlacedFiles::MarkLogged(std::string_view ticketName) {
  const auto found = tickets_.find(UpperCase(ticketName));
  // A ticket without a record is ignored, and no entry is made for it.
  if (found != tickets_.end()) found->second.logged = true;
}

bool PlacedFiles::LoggedByRecord(std::string_view ticketName) const {
  const auto found = tickets_.find(UpperCase(ticketName));
  return found != tickets_.end() && found->second.logged;
}

}  // namespace ferrow
