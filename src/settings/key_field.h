// KeyField: a fixed-width field that a key of a configuration file fills,
// with the length its value was written in.
#pragma once

#include <string_view>

#include "text/fixed_field.h"

namespace ferrow {

class KeyField : public FixedField {
 public:
  using FixedField::FixedField;

  // Stores the value that starts in the 1-based column of line, at most
  // taken characters of it (left-justified, blank-filled), and measures it
  // whole. Raises 5 for a column below 1 or a negative taken.
  void StoreValue(std::string_view line, long column, long taken);
  // The length of the value on the key's last line, from its column to the
  // end of the line, trailing blanks dropped and leading blanks counted,
  // before it was cut and whether or not a default then replaced it; 0 for a
  // key not given.
  long given() const { return given_; }
  // True once a line gave the key, even with an empty value.
  bool present() const { return present_; }

 private:
  long given_ = 0;
  bool present_ = false;
};

}  // namespace ferrow
