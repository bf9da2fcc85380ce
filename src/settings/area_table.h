// AreaTable: the five area slots of ferrow.bbs, each field keeping the
// length its value was written in.
#pragma once

#include <array>

#include "settings/key_field.h"

namespace ferrow {

struct AreaSlot {
  KeyField tag{8};
  KeyField comment{28};
  KeyField path{25};
  KeyField fileArea{3};
};

constexpr int kAreaSlots = 5;

struct AreaTable {
  std::array<AreaSlot, kAreaSlots> slots;  // slot N is slots[N - 1]
};

}  // namespace ferrow
