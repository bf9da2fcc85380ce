// FixedField: a text field of a fixed width that always holds exactly that
// many bytes, left-justified and blank-padded.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ferrow {

class FixedField {
 public:
  explicit FixedField(std::size_t width) : bytes_(width, ' ') {}

  // Stores text left-justified, blank-filled; a longer text is cut to width.
  void Store(std::string_view text);
  // All width bytes, trailing blanks included.
  const std::string& Padded() const { return bytes_; }
  // The padded value without its trailing blanks.
  std::string Trimmed() const;
  // The same bytes as Trimmed, as a view of the field, good until the next
  // Store.
  std::string_view TrimmedView() const;
  // True when the first byte is a blank (the "not given" test of settings).
  bool StartsBlank() const { return bytes_.empty() || bytes_[0] == ' '; }
  std::size_t width() const { return bytes_.size(); }

 private:
  std::string bytes_;
};

}  // namespace ferrow
