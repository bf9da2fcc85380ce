// The ticket queue: listing the tickets at the start, then taking them one
// at a time in ascending name order, each once per run.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "os/console.h"
#include "platform/files.h"
#include "platform/packed_names.h"

namespace ferrow {

// Lists the files of the current directory that match the pattern, leaving
// out symbolic links, in ascending order: the run's count of tickets, and the
// queue's first listing. When there is none, shows "Nothing to do!..." and
// changes back to the start directory.
PackedNames ListTics(Files& files, std::string_view pattern, Console& console,
                     const std::string& startDirectory);

// Lists the directory once and works through that list, listing again when it
// is used up, so a ticket that arrives during the run is handled too, and no
// ticket is handled twice.
class TicQueue {
 public:
  // Called with the stored name of a ticket that is passed over because the
  // name rules refuse its name.
  using RefusedName = std::function<void(const std::string& name)>;

  // first is the listing the run counted its tickets by (ListTics or
  // Files::PlainFileMatches with the same pattern): the queue works through
  // it before it lists the directory again.
  TicQueue(Files& files, std::string pattern, PackedNames first,
           RefusedName refused = {})
      : files_(files),
        pattern_(std::move(pattern)),
        refused_(std::move(refused)),
        listed_(std::move(first)) {}

  // The next ticket, resolved (its final part is the name the directory
  // holds), or nothing when every ticket has been taken. A symbolic link is
  // passed over; so is a ticket whose name the rules refuse, which is told
  // to the refused call.
  std::optional<DosPath> Next();

 private:
  bool Refill();

  Files& files_;
  std::string pattern_;
  RefusedName refused_;
  // The listing being worked through, in ascending order, and how far.
  PackedNames listed_;
  std::size_t position_ = 0;
  // Every name of the listings before it, in ascending order.
  PackedNames taken_;
};

}  // namespace ferrow
