// AreaTable: the five area slots of ferrow.bbs, with the length each value
// was given.
#pragma once

#include <array>

#include "text/fixed_field.h"

namespace ferrow {

// The length of each value of a slot as written on its key's last line: from
// the column after "=", trailing blanks dropped and leading blanks counted,
// before it is cut to its field. 0 for a key that is not given.
struct SlotLengths {
  long tag = 0;
  long comment = 0;
  long path = 0;
  long fileArea = 0;
};

struct AreaSlot {
  FixedField tag{8};
  FixedField comment{28};
  FixedField path{25};
  FixedField fileArea{3};
  SlotLengths given;
};

constexpr int kAreaSlots = 5;

struct AreaTable {
  std::array<AreaSlot, kAreaSlots> slots;  // slot N is slots[N - 1]
};

}  // namespace ferrow
