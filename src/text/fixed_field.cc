/*
 * Store overwrites the bytes in place, so the width set at construction stays.
 */
#include "text/fixed_field.h"

#include <algorithm>

#include "text/text_ops.h"

namespace ferrow {

void FixedField::Store(std::string_view text) {
  // At width 8, "AB" keeps 2 bytes and gets 6 blanks.
  std::size_t kept = std::min(text.size(), bytes_.size());
  std::copy_n(text.begin(), kept, bytes_.begin());
  std::fill(bytes_.begin() + static_cast<std::ptrdiff_t>(kept), bytes_.end(),
            ' ');
}

std::string FixedField::Trimmed() const { return std::string(TrimmedView()); }

std::string_view FixedField::TrimmedView() const {
  return TrimRightView(bytes_);
}

}  // namespace ferrow
