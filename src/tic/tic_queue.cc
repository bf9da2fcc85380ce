#include "tic/tic_queue.h"

#include "platform/console.h"
#include "platform/directory_search.h"
#include "platform/files.h"
#include "run/run_state.h"

namespace ferrow {

namespace {

constexpr int kNothingRow = 9;
constexpr int kNothingColumn = 33;
constexpr int kBlinkingGrey = 23;

// A name with a wildcard would delete or open other files than itself.
bool HasWildcard(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

}  // namespace

long long CountTics(std::string_view pattern) {
  std::string name = FirstMatch(pattern);
  if (name.empty()) {
    MoveCursor(kNothingRow, kNothingColumn);
    SetColour(kBlinkingGrey);
    ConsoleWrite("Nothing to do!...");
    ConsoleEndLine();
    SetColour(7);
    ChangeDirectory(TheRunState().startDirectory);
    return 0;
  }
  long long count = 1;
  while (!NextMatch().empty()) ++count;
  return count;
}

std::string TicQueue::Next() {
  for (;;) {
    if (position_ == listed_.size() && !Refill()) return "";
    std::string name = std::move(listed_[position_++]);
    // A ticket taken away since the listing is not handled.
    if (HasWildcard(name) || !FileExists(name)) continue;
    taken_.insert(name);
    return name;
  }
}

bool TicQueue::Refill() {
  listed_.clear();
  position_ = 0;
  for (std::string name = FirstMatch(pattern_); !name.empty();
       name = NextMatch()) {
    if (!taken_.contains(name)) listed_.push_back(std::move(name));
  }
  return !listed_.empty();
}

}  // namespace ferrow
