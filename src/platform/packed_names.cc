/*
 * Sorting and subtracting touch only the offsets, while merging copies names into a fresh list
 * that then replaces this one. Contains searches by halves, so its list must be sorted first, and
 * Subtract asks the same of the list it is given. Merge needs both lists sorted.
 */
#include "platform/packed_names.h"

#include <algorithm>
#include <utility>

namespace ferrow {

void PackedNames::Sort() {
  std::sort(order_.begin(), order_.end(),
            [this](NameArena::Offset a, NameArena::Offset b) {
              return arena_.At(a) < arena_.At(b);
            });
}

bool PackedNames::Contains(std::string_view name) const {
  auto at = std::lower_bound(order_.begin(), order_.end(), name,
                             [this](NameArena::Offset a, std::string_view b) {
                               return arena_.At(a) < b;
                             });
  return at != order_.end() && arena_.At(*at) == name;
}

void PackedNames::Merge(PackedNames&& other) {
  if (empty()) {
    *this = std::move(other);
    return;
  }
  PackedNames merged;
  std::size_t left = 0;
  std::size_t right = 0;
  while (left < size() || right < other.size()) {
    if (right == other.size() ||
        (left < size() && (*this)[left] < other[right])) {
      merged.Add((*this)[left++]);
    } else {
      // On a tie the left copy is skipped and the right one kept: {A, B} with {B, C} gives A, B,
      // C.
      if (left < size() && (*this)[left] == other[right]) ++left;
      merged.Add(other[right++]);
    }
  }
  other.Clear();
  *this = std::move(merged);
}

void PackedNames::Subtract(const PackedNames& other) {
  if (other.empty()) return;
  // The bytes of the names removed stay in the arena until it is cleared.
  std::erase_if(order_, [this, &other](NameArena::Offset offset) {
    return other.Contains(arena_.At(offset));
  });
}

void PackedNames::Clear() {
  arena_.Clear();
  // Swapping with an empty temporary frees the buffer, which clear() would keep.
  std::vector<NameArena::Offset>().swap(order_);
}

}  // namespace ferrow
