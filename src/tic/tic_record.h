// TicRecord: the three values the system takes from the current ticket.
#pragma once

#include "text/fixed_field.h"

namespace ferrow {

struct TicRecord {
  FixedField areaTag{8};
  FixedField fileName{12};
  FixedField description{60};
};

}  // namespace ferrow
