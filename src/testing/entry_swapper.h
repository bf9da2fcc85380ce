// EntrySwapper: a child process of the test that exchanges two entries of a
// directory (renameat2 with RENAME_EXCHANGE) again and again, as someone
// racing the run's checks would, until it is stopped, for a minute at most.
#pragma once

#include <string>

#include "testing/stoppable_child.h"

namespace ferrow {

class EntrySwapper {
 public:
  // Starts exchanging the entries of the two host paths.
  EntrySwapper(const std::string& one, const std::string& other);

  // Stops it after its current exchange; gives how many it made, or -1.
  long Stop();

 private:
  StoppableChild child_;
};

}  // namespace ferrow
