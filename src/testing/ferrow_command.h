// Runs the built ferrow binary with command-line arguments in a TempTree, as
// RunFerrow runs it without any: no terminal, standard input from /dev/null,
// the clock pinned by faketime.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "testing/temp_tree.h"

namespace ferrow {

struct FerrowResult {
  int status = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

struct FerrowOptions {
  // Directory below the tree's root to start in.
  std::string startDirectory = "FERROW";
  // Local time the run sees, frozen; empty for the real clock.
  std::string fakeTime = "2026-03-07 14:05:09";
  // Extra environment assignments, such as "FERROW_DRIVE_D=/tmp/x".
  std::string environment;
  // A file the standard output goes to instead of being kept, such as
  // /dev/full; empty keeps it in FerrowResult::out.
  std::string outputTo;
  // The most seconds the run may take before it is killed (its status is
  // then 124 or 137); 0 for no limit.
  int timeLimit = 0;
  // The most descriptors the run may have open (RLIMIT_NOFILE, set by
  // prlimit); 0 for the inherited limit.
  int openFiles = 0;
};

// options.startDirectory "" starts in the tree's root.
FerrowResult RunFerrowWith(const TempTree& tree,
                           const std::vector<std::string>& arguments,
                           const FerrowOptions& options = {});

// Every entry below the tree's root with its bytes ("" for a directory), by
// its path relative to the root.
std::map<std::string, std::string> TreeSnapshot(const TempTree& tree);

}  // namespace ferrow
