#include "tic/tic_queue.h"

namespace ferrow {

namespace {

constexpr int kNothingRow = 9;
constexpr int kNothingColumn = 33;
constexpr int kBlinkingGrey = 23;

}  // namespace

PackedNames ListTics(Files& files, std::string_view pattern, Console& console,
                     const std::string& startDirectory) {
  // A symbolic link is no ticket, whatever it leads to.
  PackedNames tickets = files.PlainFileMatches(pattern);
  if (tickets.empty()) {
    console.MoveCursor(kNothingRow, kNothingColumn);
    console.SetColour(kBlinkingGrey);
    console.Write("Nothing to do!...");
    console.EndLine();
    console.SetColour(7);
    files.ChangeDirectory(startDirectory);
  }
  return tickets;
}

std::optional<DosPath> TicQueue::Next() {
  for (;;) {
    if (position_ == listed_.size() && !Refill()) return std::nullopt;
    // Every listed name is looked at once per run, also one that is passed
    // over, so that listing again finds only tickets that are new.
    const std::string_view name = listed_[position_++];
    // A ticket whose name the rules refuse cannot be opened or deleted by
    // that name (a wildcard would even delete others), so it stays where it
    // is; nor is a ticket taken away since the listing handled, nor a
    // symbolic link, which is no ticket and is never touched.
    if (!IsPlainFileName(name)) {
      if (refused_) refused_(std::string(name));
      continue;
    }
    // What the listing says the entry is stands until the ticket is opened
    // by its entry, which finds out what it is now.
    return files_.Resolve(name, NameUse::kListed);
  }
}

bool TicQueue::Refill() {
  taken_.Merge(std::move(listed_));
  // In ascending order, as a search gives them.
  listed_ = files_.PlainFileMatches(pattern_);
  listed_.Subtract(taken_);
  position_ = 0;
  return !listed_.empty();
}

}  // namespace ferrow
