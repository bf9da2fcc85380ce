#include "channels/kept_listings.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "os/entry_file.h"
#include "text/run_error.h"

namespace ferrow {

namespace {

// How often a line's listing is looked at again when it keeps being replaced
// while the line goes in.
constexpr int kLooksAtAReplacedListing = 16;
// A listing is read this much at a time when a line is looked for in it.
constexpr std::size_t kReadPiece = 64 * 1024;

// True when the file, opened by its entry (never through a link), holds the
// line at the start of one of its lines.
bool HoldsLine(Files& files, const DosPath& file, std::string_view line) {
  const EntryFile entry = files.OpenEntry(file);
  if (!entry.file) return false;
  // What is left of the last piece, so that a line across two pieces is
  // found too.
  std::string text = "\n";
  const std::string wanted = "\n" + std::string(line);
  for (std::uint64_t offset = 0;;) {
    const std::string piece = entry.file->ReadAt(offset, kReadPiece);
    text += piece;
    if (text.find(wanted) != std::string::npos) return true;
    if (piece.size() < kReadPiece) return false;
    offset += piece.size();
    text.erase(0, text.size() - std::min(text.size(), wanted.size()));
  }
}

}  // namespace

SharedAppend& KeptListings::Open(std::string_view name) {
  if (name.find_first_not_of(' ') == std::string_view::npos) {
    throw RunError(kBadFileNumber);
  }
  return Open(channels_.files().Resolve(name, NameUse::kFile));
}

SharedAppend& KeptListings::Open(const DosPath& listing) {
  onChannel_ = listing.name;
  auto kept = kept_.find(listing.hostPath);
  if (kept != kept_.end() && kept->second) {
    // The entry stays, empty, for the channel to come back to at its close.
    std::unique_ptr<SharedAppend> channel = std::move(kept->second);
    if (listing.exists && channel->Holds(listing.target)) {
      SharedAppend& adopted =
          channels_.Adopt(std::move(channel), kListingChannel);
      adopted.Reopen();
      return adopted;
    }
    // The listing is another file now, or was written by someone else.
    channel->Close();
  }
  return channels_.OpenAppend(listing, kListingChannel);
}

bool KeptListings::Confirm(std::string_view line) {
  // The file that stands there may be replaced in turn while the line goes
  // into it: looked at again until the name stays, a bounded number of
  // times, so that a program replacing it without end cannot hold the run.
  bool named = true;
  for (int look = 0; look < kLooksAtAReplacedListing; ++look) {
    const DosPath now = channels_.files().Resolve(onChannel_, NameUse::kFile);
    if (!now.exists || OnChannel().IsEntry(now.entry)) return named;
    named = false;
    channels_.Release(kListingChannel)->Close();
    SharedAppend& standing = channels_.OpenAppend(now, kListingChannel);
    if (!HoldsLine(channels_.files(), now, line)) {
      standing.Write(line);
      standing.WriteOut();
    }
  }
  return named;
}

void KeptListings::Close() {
  if (!channels_.IsOpen(kListingChannel)) return;
  channels_.At(kListingChannel).WriteOut();
  std::unique_ptr<SharedAppend> closing = channels_.Release(kListingChannel);
  auto kept = kept_.find(closing->hostPath());
  if (kept != kept_.end()) {
    kept->second = std::move(closing);
  } else {
    const std::string hostPath = closing->hostPath();
    kept_.emplace(hostPath, std::move(closing));
  }
}

void KeptListings::CloseAll() {
  std::optional<RunError> first;
  auto closing = [&first](auto close) {
    try {
      close();
    } catch (const RunError& error) {
      if (!first) first = error;
    }
  };
  // The table owns this channel, so the loop over kept_ would miss it.
  closing([&] { channels_.Close(kListingChannel); });
  for (auto& kept : kept_) {
    if (kept.second) closing([&] { kept.second->Close(); });
  }
  kept_.clear();
  if (first) throw *first;
}

}  // namespace ferrow
