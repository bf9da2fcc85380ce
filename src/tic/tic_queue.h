// The ticket queue: counting the tickets at the start, then taking them one
// at a time in ascending name order, each once per run.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/console.h"

namespace ferrow {

// Counts the files of the current directory that match the pattern. When
// there is none, shows "Nothing to do!..." and changes back to the start
// directory; gives 0 then.
long long CountTics(std::string_view pattern, Console& console,
                    const std::string& startDirectory);

// Lists the directory once and works through that list, listing again when it
// is used up, so a ticket that arrives during the run is handled too, and no
// ticket is handled twice.
class TicQueue {
 public:
  explicit TicQueue(std::string pattern) : pattern_(std::move(pattern)) {}

  // The next ticket's name as the directory holds it, or the empty text when
  // every ticket has been taken.
  std::string Next();

 private:
  bool Refill();

  std::string pattern_;
  std::vector<std::string> listed_;
  std::size_t position_ = 0;
  std::unordered_set<std::string> taken_;
};

}  // namespace ferrow
