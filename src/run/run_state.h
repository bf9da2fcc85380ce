// RunState: the run values that several steps of a run share.
#pragma once

#include <cstdint>
#include <optional>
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
  // What became of the tickets, for the summary after a run on a terminal:
  // received files moved into their areas, tickets left for a later run
  // because their files have not arrived, tickets renamed to .bad, and
  // tickets left untouched because the name rules refuse their names or
  // every name to set them aside under is taken.
  long long placedCount = 0;
  long long waitingCount = 0;
  long long setAsideCount = 0;
  long long untouchedCount = 0;
  // Of the placed files, those that replaced an old file of their name, and
  // those a stopped run's journal left for this run to finish.
  long long replacedCount = 0;
  long long journalCount = 0;
  // Where the activity log's lines of the ticket in progress begin, while
  // the ticket is neither concluded nor its lines in the journal. A fatal
  // stop drops them, as a kill loses them: the log never tells of a file
  // the run did not place, and the next run logs the ticket once.
  std::optional<std::uint64_t> ticketLogStart;
};

}  // namespace ferrow
