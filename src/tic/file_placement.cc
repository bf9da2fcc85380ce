#include "tic/file_placement.h"

#include <memory>

#include "platform/host_error.h"
#include "text/run_error.h"

namespace ferrow {

namespace {

// The numbered names a set-aside ticket may take after its .bad name.
constexpr int kSetAsideNumbers = 99;
// Files are compared this much at a time.
constexpr std::size_t kComparedPiece = 64 * 1024;

// The ticket's listing line without its CR LF.
std::string ListingText(const TicRecord& tic) {
  return tic.fileName.Padded() + " " + tic.description.Padded();
}

}  // namespace

TextChannel::Point AppendListingLine(TextChannel& listing,
                                     const TicRecord& tic) {
  const TextChannel::Point before = listing.Mark();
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

void TakeBackListingLine(Channels& channels, const TextChannel::Point& before) {
  channels.At(kListingChannel).GoBackTo(before);
}

bool SameBytes(Files& files, const DosPath& one, const DosPath& other) {
  const std::unique_ptr<HostFile> a = files.Open(one, HostFileMode::kInput);
  const std::unique_ptr<HostFile> b = files.Open(other, HostFileMode::kInput);
  if (a->Size() != b->Size()) return false;
  for (std::uint64_t offset = 0;; offset += kComparedPiece) {
    const std::string piece = a->ReadAt(offset, kComparedPiece);
    if (piece != b->ReadAt(offset, kComparedPiece)) return false;
    if (piece.size() < kComparedPiece) return true;
  }
}

void MoveReceivedFile(Files& files, const DosPath& received,
                      const DosPath& target) {
  files.RenameFile(received, target);
}

std::string SetAsideTicket(Files& files, const DosPath& ticket) {
  const std::string& name = ticket.finalPart;
  const std::string::size_type dot = name.rfind('.');
  const std::string stem =
      dot == std::string::npos ? name : name.substr(0, dot);
  for (int number = 0; number <= kSetAsideNumbers; ++number) {
    const std::string extension =
        number == 0
            ? ".bad"
            : ".b" + std::string(1, static_cast<char>('0' + number / 10)) +
                  static_cast<char>('0' + number % 10);
    const DosPath candidate =
        files.Resolve(stem + extension, NameUse::kNewFile);
    // Any entry of the name, in any case, keeps it: an older set-aside
    // ticket, another ticket's received file, a directory, a link.
    if (candidate.exists) continue;
    files.RenameFile(ticket, candidate);
    return candidate.finalPart;
  }
  throw RunError(kTooManyFiles)
      .With("cannot set aside " + NamedPath(ticket.name, ticket.hostPath) +
            ": " + stem + ".bad and " + stem + ".b01 to " + stem +
            ".b99 are all taken");
}

}  // namespace ferrow
