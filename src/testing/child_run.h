// RunFerrow from a child process of the test, so that what the run may use
// can be limited, and what it used read, without touching the test process.
#pragma once

#include <cstdint>

#include "testing/ferrow_run.h"
#include "testing/temp_tree.h"

namespace ferrow {

struct ChildLimits {
  // The largest file the run may write, in bytes (RLIMIT_FSIZE); 0 for no
  // limit.
  std::uint64_t fileSize = 0;
};

struct ChildRun {
  FerrowResult result;
  // The peak resident memory of the largest process the run consisted of
  // (getrusage RUSAGE_CHILDREN of the child), in KiB.
  long peakKilobytes = 0;
};

// Forks, applies the limits in the child, runs RunFerrow there and hands its
// result and the peak memory back; fails the test when the child does not
// report.
ChildRun RunFerrowInChild(const TempTree& tree, const ChildLimits& limits = {},
                          const FerrowOptions& options = {});

}  // namespace ferrow
