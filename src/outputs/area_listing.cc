#include "outputs/area_listing.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "channels/end_of_text.h"
#include "text/run_error.h"
#include "text/text_ops.h"

namespace ferrow {

namespace {

// A listing is read this much at a time while it is rewritten.
constexpr std::size_t kListingChunk = 64 * 1024;
// The columns of a listing line that hold the file's name.
constexpr std::size_t kNameColumns = 12;
// The ticket's listing line without its CR LF.
std::string ListingText(const TicRecord& tic) {
  return BlankControlBytes(tic.fileName.Padded() + " " +
                           tic.description.Padded());
}

// The hidden name beside a file: prefix and the file's own name.
DosPath HiddenBeside(Files& files, const DosPath& file,
                     std::string_view prefix) {
  const std::string name = file.name;
  const std::size_t part = name.find_last_of("\\/:");
  const std::string directory =
      part == std::string::npos ? "" : name.substr(0, part + 1);
  return files.Resolve(directory + std::string(prefix) + file.finalPart,
                       NameUse::kNewFile);
}

// Where the listing's text ends, as an append finds it: at the first Ctrl-Z
// among its last bytes, or at its length.
std::uint64_t EndOfText(HostFile& listing) {
  const std::uint64_t size = listing.Size();
  const TextEnd end = FindTextEnd(listing, size);
  return end.beyond.empty() ? size : end.at;
}

bool SameName(std::string_view head, std::string_view name) {
  const std::size_t end = head.find_first_of("\r\n");
  return SameUpperCase(TrimRight(head.substr(0, end)), name);
}

// Copies the listing's lines up to its end of text into rewritten, leaving
// out those that name the file, and all its bytes into copy. A line's name
// is known once its first 12 bytes, or its end, are read, so a line of any
// length needs no more memory than that. Gives how many lines it left out.
long CopyListing(HostFile& listing, HostFile& rewritten, HostFile& copy,
                 std::string_view name) {
  const std::uint64_t end = EndOfText(listing);
  long dropped = 0;
  std::string head;      // the start of the line, until its name is known
  bool decided = false;  // whether the line's fate is known
  bool keep = true;
  std::string kept;  // the bytes of this chunk for the rewritten listing
  for (std::uint64_t offset = 0;;) {
    const std::string chunk = listing.ReadAt(offset, kListingChunk);
    copy.Write(chunk);
    const std::size_t text = static_cast<std::size_t>(
        std::min<std::uint64_t>(chunk.size(), end > offset ? end - offset : 0));
    kept.clear();
    for (std::size_t i = 0; i < text; ++i) {
      const char byte = chunk[i];
      if (!decided) {
        head.push_back(byte);
        if (head.size() < kNameColumns && byte != '\n' && byte != '\r') {
          continue;
        }
        decided = true;
        keep = !SameName(head, name);
        if (!keep) ++dropped;
        if (keep) kept += head;
        head.clear();
        if (byte == '\n') decided = false;
        continue;
      }
      if (keep) kept.push_back(byte);
      if (byte == '\n') decided = false;
    }
    rewritten.Write(kept);
    offset += chunk.size();
    if (chunk.size() < kListingChunk) break;
  }
  // The last line's start, shorter than a name and without an end, is kept.
  if (!decided && !head.empty()) {
    if (SameName(head, name)) {
      ++dropped;
    } else {
      rewritten.Write(head);
    }
  }
  return dropped;
}

}  // namespace

SharedAppend::Point AppendListingLine(SharedAppend& listing,
                                      const TicRecord& tic) {
  const SharedAppend::Point before = listing.Mark();
  listing.Write(ListingText(tic));
  listing.EndLine();
  // On the disk before the file moves, so that no placed file is without
  // its line.
  listing.WriteThrough(before);
  return before;
}

bool ListingHoldsLineAt(Files& files, const std::string& listingName,
                        const TicRecord& tic, std::uint64_t offset) {
  const DosPath listing = files.Resolve(listingName, NameUse::kFile);
  if (!listing.exists) return false;
  const std::string line = ListingText(tic) + "\r\n";
  return files.Open(listing, HostFileMode::kInput)
             ->ReadAt(offset, line.size()) == line;
}

std::optional<ListingRewrite> RewriteListing(Files& files,
                                             const RouteTarget& target,
                                             const TicRecord& tic) {
  ListingRewrite rewrite{
      files.Resolve(target.listingName, NameUse::kFile), {}, {}};
  if (!rewrite.listing.exists) return std::nullopt;
  rewrite.rewritten = HiddenBeside(files, rewrite.listing, ".ferrow-list-");
  rewrite.copy = HiddenBeside(files, rewrite.listing, ".ferrow-keep-");
  long dropped = 0;
  try {
    std::unique_ptr<HostFile> listing = files.OpenOwnFile(rewrite.listing);
    std::unique_ptr<HostFile> rewritten =
        files.Open(rewrite.rewritten, HostFileMode::kNew);
    std::unique_ptr<HostFile> copy =
        files.Open(rewrite.copy, HostFileMode::kNew);
    dropped = CopyListing(*listing, *rewritten, *copy, tic.fileName.Trimmed());
    if (dropped > 0) {
      rewritten->Write(ListingText(tic) + "\r\n");
      rewritten->Sync();
      copy->Sync();
    }
    rewritten->Close();
    copy->Close();
    listing->Close();
  } catch (const RunError&) {
    DiscardListingFiles(files, rewrite);
    throw;
  }
  if (dropped == 0) {
    DiscardListingFiles(files, rewrite);
    return std::nullopt;
  }
  return rewrite;
}

ListingRewrite StoppedRewrite(Files& files, const std::string& listingName) {
  ListingRewrite stopped{files.Resolve(listingName, NameUse::kFile), {}, {}};
  stopped.rewritten = HiddenBeside(files, stopped.listing, ".ferrow-list-");
  stopped.copy = HiddenBeside(files, stopped.listing, ".ferrow-keep-");
  return stopped;
}

void PublishListing(Files& files, const ListingRewrite& rewrite) {
  files.ReplaceFile(files.Resolve(rewrite.rewritten.name, NameUse::kFile),
                    rewrite.listing, rewrite.listing.finalPart);
}

void RestoreListing(Files& files, const ListingRewrite& rewrite) {
  files.ReplaceFile(files.Resolve(rewrite.copy.name, NameUse::kFile),
                    files.Resolve(rewrite.listing.name, NameUse::kFile),
                    rewrite.listing.finalPart);
}

void DiscardListingFiles(Files& files, const ListingRewrite& rewrite) {
  for (const DosPath* hidden : {&rewrite.rewritten, &rewrite.copy}) {
    if (hidden->name.empty()) continue;
    const DosPath now = files.Resolve(hidden->name, NameUse::kFile);
    if (!now.exists) continue;
    try {
      files.DeleteFile(now);
    } catch (const RunError&) {
      // Written anew by the next rewrite of the listing.
    }
  }
}

bool TakeBackListingLine(Channels& channels,
                         const SharedAppend::Point& before) {
  return channels.Appending(kListingChannel).GoBackTo(before);
}

SharedAppend& AreaListingEdit::Listing() {
  if (listing_ == nullptr) listing_ = &listings_.Open(target_.listingName);
  return *listing_;
}

std::uint64_t AreaListingEdit::LineOffset() { return Listing().position(); }

void AreaListingEdit::AppendLine() {
  appended_ = AppendListingLine(Listing(), tic_);
  // A listing another program replaced meanwhile has been given the line;
  // it is no longer this edit's to take back.
  if (!listings_.Confirm(ListingText(tic_) + "\r\n")) {
    listing_ = &listings_.OnChannel();
    appended_.reset();
    carried_ = true;
  }
}

void AreaListingEdit::ReplaceLines() {
  rewrite_ = RewriteListing(files_, target_, tic_);
  if (rewrite_) {
    PublishListing(files_, *rewrite_);
  } else {
    AppendLine();
  }
}

bool AreaListingEdit::Undo() {
  if (rewrite_) {
    RestoreListing(files_, *rewrite_);
    return true;
  }
  if (carried_) return false;
  return !appended_ || listing_->GoBackTo(*appended_);
}

void AreaListingEdit::Close() {
  if (rewrite_) DiscardListingFiles(files_, *rewrite_);
  listings_.Close();
  listing_ = nullptr;
}

}  // namespace ferrow
