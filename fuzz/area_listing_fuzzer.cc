// Feeds arbitrary listing contents to the rewrite a replacing file makes and
// to the look for a line at a recorded offset: the copy keeps every byte, the
// rewritten listing keeps the other lines in their order, names the file on
// its last line only, and gains nothing past the listing's end of text; no
// hidden file is left behind when nothing is rewritten. The bytes stay in
// memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/memory_files.h"
#include "outputs/area_listing.h"
#include "text/text_ops.h"

namespace {

constexpr char kTarget[] = "area listing";
constexpr char kListing[] = "UTILS.BBS";
constexpr char kFileName[] = "FOO.ZIP";

void Require(bool holds, const char* what) {
  ferrow::FuzzRequire(kTarget, holds, what);
}

// Whether a listing line (its first 12 bytes before a line end, trailing
// blanks dropped) names the file, in any case.
bool NamesTheFile(std::string_view line) {
  const std::string_view head = line.substr(0, line.find_first_of("\r\n"));
  return ferrow::SameUpperCase(ferrow::TrimRight(head.substr(0, 12)),
                               kFileName);
}

// Whether every line of kept stands in text, in the same order.
bool KeptInOrder(std::string_view kept, std::string_view text) {
  std::size_t at = 0;
  while (!kept.empty()) {
    const std::size_t end = kept.find('\n');
    const std::string_view line =
        kept.substr(0, end == std::string_view::npos ? kept.size() : end + 1);
    const std::size_t found = text.find(line, at);
    if (found == std::string_view::npos) return false;
    at = found + line.size();
    kept.remove_prefix(line.size());
  }
  return true;
}

// How many files the memory directory holds.
std::size_t FileCount(ferrow::MemoryFileSystem& system) {
  std::size_t count = 0;
  system.List(ferrow::kWorkingDirectory,
              [&count](const ferrow::DirectoryEntry&) { ++count; });
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  ferrow::MemoryFiles& memory = ferrow::TheMemoryFiles();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  memory.system.Put(kListing, bytes);
  ferrow::TicRecord tic;
  tic.fileName.Store(kFileName);
  tic.description.Store("Fuzzed file");
  ferrow::RouteTarget target;
  target.listingName = kListing;
  const std::string line =
      tic.fileName.Padded() + " " + tic.description.Padded() + "\r\n";

  // The line at a recorded offset is found only where it stands.
  for (std::uint64_t offset : {std::uint64_t{0}, std::uint64_t{size / 2}}) {
    const bool holds =
        ferrow::ListingHoldsLineAt(memory.files, kListing, tic, offset);
    Require(holds == (bytes.compare(offset, line.size(), line) == 0),
            "a line found where it does not stand, or missed");
  }

  const std::optional<ferrow::ListingRewrite> rewrite =
      ferrow::RewriteListing(memory.files, target, tic);
  if (!rewrite) {
    Require(FileCount(memory.system) == 1, "a hidden file left behind");
    return 0;
  }
  const std::string rewritten = memory.system.Get(rewrite->rewritten.finalPart);
  Require(memory.system.Get(rewrite->copy.finalPart) == bytes,
          "the copy is not the listing");
  Require(rewritten.ends_with(line), "the ticket's line is not the last");
  const std::string_view kept(rewritten.data(), rewritten.size() - line.size());
  Require(KeptInOrder(kept, bytes), "lines changed, added or reordered");
  Require(kept.size() < bytes.size(), "no line was taken out");
  for (std::size_t at = 0; at < kept.size();) {
    const std::size_t end = kept.find('\n', at);
    const std::size_t next =
        end == std::string_view::npos ? kept.size() : end + 1;
    Require(!NamesTheFile(kept.substr(at, next - at)),
            "a line of the file was kept");
    at = next;
  }
  ferrow::DiscardListingFiles(memory.files, *rewrite);
  Require(FileCount(memory.system) == 1, "a hidden file left behind");
  return 0;
}
