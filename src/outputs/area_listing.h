// The area listing: one line per placed file, appended where the file ends,
// taken back after a failed move, and rewritten beside it when a file
// replaces an older one of its name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "channels/channels.h"
#include "channels/kept_listings.h"
#include "platform/files.h"
#include "tic/listing_edit.h"
#include "tic/route_target.h"
#include "tic/tic_record.h"

namespace ferrow {

// Appends the ticket's line to the listing open for appending (channel 2):
// the file name padded to 12, a blank and the description padded to 60
// (their control bytes blanks, BlankControlBytes), CR LF, handed to the file at
// once. Gives the point where the listing stood before it. A line that cannot
// be written leaves the listing at its earlier length, and the error is raised
// (61 for a full disk or a file-size limit, 57).
SharedAppend::Point AppendListingLine(SharedAppend& listing,
                                      const TicRecord& tic);
// True when the listing file holds the ticket's line, CR LF included, at the
// offset: the line a run wrote there. Raises the errors of opening and
// reading.
bool ListingHoldsLineAt(Files& files, const std::string& listingName,
                        const TicRecord& tic, std::uint64_t offset);
// Takes an appended line back out of the listing open on channel 2, leaving
// the listing at the length it had before; gives false, and leaves the line,
// when another program wrote after it (see SharedAppend::GoBackTo). Raises
// the errors of SharedAppend::GoBackTo.
bool TakeBackListingLine(Channels& channels, const SharedAppend::Point& before);
// A listing rewritten for a file that replaces an older one of its name: the
// listing, and beside it under hidden names the listing as it is to become
// and a copy of it as it was.
struct ListingRewrite {
  DosPath listing;
  DosPath rewritten;
  DosPath copy;
};

// Reads the target's listing and writes beside it ".ferrow-list-" and its
// name, holding its bytes up to its end of text (the first Ctrl-Z among its
// last 128 bytes, or its end) without the lines whose name (columns 1 to 12,
// trailing blanks dropped, any case) is the ticket's file name, and the
// ticket's line with CR LF after them; and ".ferrow-keep-" and its name, a
// copy of all its bytes. Both are on the disk when it returns. Gives nothing,
// and leaves neither, when the listing is missing or no line names the file.
// Raises the errors of opening, reading, writing and syncing; the hidden
// files are removed then.
std::optional<ListingRewrite> RewriteListing(Files& files,
                                             const RouteTarget& target,
                                             const TicRecord& tic);
// Puts the rewritten listing in the listing's place in one step.
void PublishListing(Files& files, const ListingRewrite& rewrite);
// Puts the copy back in the listing's place, after a failure once the
// rewritten listing was published.
void RestoreListing(Files& files, const ListingRewrite& rewrite);
// Removes the hidden files that are still there; failures are passed over,
// since a later rewrite writes them anew.
void DiscardListingFiles(Files& files, const ListingRewrite& rewrite);
// The listing and the hidden files beside it that a stopped rewrite may have
// left (see RewriteListing), as they stand now.
ListingRewrite StoppedRewrite(Files& files, const std::string& listingName);
// The listing of a routed ticket as its placement changes it: the ticket's
// line appended on channel 2 (KeptListings) or, for a file that replaces an
// older one of its name, the listing rewritten beside it and renamed over it.
class AreaListingEdit : public ListingEdit {
 public:
  AreaListingEdit(Files& files, KeptListings& listings,
                  const RouteTarget& target, const TicRecord& tic)
      : files_(files), listings_(listings), target_(target), tic_(tic) {}

  std::uint64_t LineOffset() override;
  void AppendLine() override;
  void ReplaceLines() override;
  bool Undo() override;
  void Close() override;

 private:
  // The listing open on channel 2, opened once for the ticket.
  SharedAppend& Listing();

  Files& files_;
  KeptListings& listings_;
  const RouteTarget& target_;
  const TicRecord& tic_;
  SharedAppend* listing_ = nullptr;
  std::optional<ListingRewrite> rewrite_;
  std::optional<SharedAppend::Point> appended_;
  // The line went into a listing another program put in this one's place.
  bool carried_ = false;
};

}  // namespace ferrow
