// The ticket queue: counting the tickets at the start, then taking them one
// at a time in ascending name order, each once per run.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/packed_names.h"

namespace ferrow {

// Counts the files of the current directory that match the pattern, leaving
// out symbolic links. When there is none, shows "Nothing to do!..." and
// changes back to the start directory; gives 0 then.
long long CountTics(Files& files, std::string_view pattern, Console& console,
                    const std::string& startDirectory);

// Lists the directory once and works through that list, listing again when it
// is used up, so a ticket that arrives during the run is handled too, and no
// ticket is handled twice.
class TicQueue {
 public:
  TicQueue(Files& files, std::string pattern)
      : files_(files), pattern_(std::move(pattern)) {}

  // The next ticket, resolved (its final part is the name the directory
  // holds), or nothing when every ticket has been taken. A symbolic link is
  // passed over.
  std::optional<DosPath> Next();

 private:
  bool Refill();

  Files& files_;
  std::string pattern_;
  // The listing being worked through, in ascending order, and how far.
  PackedNames listed_;
  std::size_t position_ = 0;
  // Every name of the listings before it, in ascending order.
  PackedNames taken_;
};

}  // namespace ferrow
