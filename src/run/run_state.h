// RunState: the process-wide run values that several parts of a run share.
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
  // Which of the ten progress rows the current ticket uses (screen row 6 + it).
  int progressRow = 0;
  // The screen row on which the current ticket's name was shown; the
  // missing-file notice goes there even after progressRow has moved on.
  int ticketRow = 6;
  // Foreground colour of the progress rows: 14, 12, 10, 8, 6, 4, 2, 14, ...
  int rowColour = 14;
  bool errorLogHasContent = false;
};

RunState& TheRunState();

}  // namespace ferrow
