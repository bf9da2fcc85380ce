// AreaTable: the five area slots of ferrow.bbs.
#pragma once

#include <array>

#include "text/fixed_field.h"

namespace ferrow {

struct AreaSlot {
  FixedField tag{8};
  FixedField comment{28};
  FixedField path{25};
  FixedField fileArea{3};
};

constexpr int kAreaSlots = 5;

struct AreaTable {
  std::array<AreaSlot, kAreaSlots> slots;  // slot N is slots[N - 1]
};

}  // namespace ferrow
