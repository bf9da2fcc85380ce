// RunState: the run values that several steps of a run share.
#pragma once

#include <string>

#include "text/fixed_field.h"

namespace ferrow {

struct RunState {
  FixedField ticPattern{12};
  // Tickets found at the start of the run; not limited to 16 bits.
  long long ticCount = 0;
  // The current directory at start, kept whole (formats pad it to at least 24).
  std::string startDirectory;
  FixedField startDrive{2};
  bool bulletinOpen = false;
  bool errorLogHasContent = false;
};

}  // namespace ferrow
