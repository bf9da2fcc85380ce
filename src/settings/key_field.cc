/*
 * Stores a value cut to what its key takes, but measures it whole.
 */
#include "settings/key_field.h"

#include "settings/config_lines.h"
#include "text/text_ops.h"

namespace ferrow {

void KeyField::StoreValue(std::string_view line, long column, long taken) {
  Store(MidPart(line, column, taken));
  given_ = MeasureValue(line, column);
  present_ = true;
}

}  // namespace ferrow
