// RouteTarget: the area slot values of the current ticket, handed from the
// router to the placement steps and the outputs.
#pragma once

#include <string>

#include "text/fixed_field.h"

namespace ferrow {

struct RouteTarget {
  FixedField comment{28};
  FixedField fileArea{3};
  FixedField path{25};
  // The slot's path trimmed, the slot's tag trimmed and ".bbs".
  std::string listingName;
};

}  // namespace ferrow
