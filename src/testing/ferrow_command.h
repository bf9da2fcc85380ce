// Runs the built ferrow binary with command-line arguments in a TempTree, as
// RunFerrow runs it without any: no terminal, standard input from /dev/null,
// the clock pinned by faketime.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "testing/ferrow_run.h"
#include "testing/temp_tree.h"

namespace ferrow {

// options.startDirectory "" starts in the tree's root.
FerrowResult RunFerrowWith(const TempTree& tree,
                           const std::vector<std::string>& arguments,
                           const FerrowOptions& options = {});

// Every entry below the tree's root with its bytes ("" for a directory), by
// its path relative to the root.
std::map<std::string, std::string> TreeSnapshot(const TempTree& tree);

}  // namespace ferrow
