#include "channels/kept_listings.h"

#include <optional>
#include <utility>

#include "text/run_error.h"

namespace ferrow {

SharedAppend& KeptListings::Open(std::string_view name) {
  if (name.find_first_not_of(' ') == std::string_view::npos) {
    throw RunError(kBadFileNumber);
  }
  return Open(channels_.files().Resolve(name, NameUse::kFile));
}

SharedAppend& KeptListings::Open(const DosPath& listing) {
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
  closing([&] { channels_.Close(kListingChannel); });
  for (auto& kept : kept_) {
    if (kept.second) closing([&] { kept.second->Close(); });
  }
  kept_.clear();
  if (first) throw *first;
}

}  // namespace ferrow
