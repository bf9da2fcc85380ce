// AreaTable: the area slots 1 to 99 of ferrow.bbs, each field keeping the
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
  // The network's own name of the area, for tags longer than a tag: a
  // ticket whose whole Area value is it takes the slot.
  KeyField echo{40};
  // Y (or y): a file sent again under a name the area holds already
  // replaces the old one.
  KeyField replace{3};
  // N (or anything but Y): the area's files take no description from their
  // archive's FILE_ID.DIZ; without the key they do.
  KeyField diz{3};
};

// The slots a table holds, numbered 1 to kAreaSlots.
constexpr int kAreaSlots = 99;

struct AreaTable {
  std::array<AreaSlot, kAreaSlots> slots;  // slot N is slots[N - 1]
};

}  // namespace ferrow
