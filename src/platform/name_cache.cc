#include "platform/name_cache.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace ferrow {

namespace {

// Directories kept at most; the cache starts afresh beyond that.
constexpr std::size_t kMaxDirectories = 32;

struct Listing {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  // False when the directory changed within the clock tick of the listing, so
  // that a later change could carry the same modification time.
  bool trusted = false;
  // Folded name -> the stored spellings, in byte order.
  std::unordered_map<std::string, std::vector<std::string>> entries;
};

struct Cache {
  std::unordered_map<std::string, Listing> listings;
  long listingCount = 0;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// The clock that stamps changes to directories, to its tick.
timespec CoarseNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return now;
}

bool Matches(const Listing& listing, const struct stat& info) {
  return listing.device == info.st_dev && listing.inode == info.st_ino &&
         SameTime(listing.modified, info.st_mtim);
}

void AddSpelling(Listing& listing, const std::string& name) {
  std::vector<std::string>& spellings = listing.entries[FoldName(name)];
  auto at = std::lower_bound(spellings.begin(), spellings.end(), name);
  if (at == spellings.end() || *at != name) spellings.insert(at, name);
}

void RemoveSpelling(Listing& listing, const std::string& name) {
  auto found = listing.entries.find(FoldName(name));
  if (found == listing.entries.end()) return;
  std::vector<std::string>& spellings = found->second;
  spellings.erase(std::remove(spellings.begin(), spellings.end(), name),
                  spellings.end());
  if (spellings.empty()) listing.entries.erase(found);
}

// Lists the directory whose state is info.
Listing ReadListing(const std::string& hostDirectory, const struct stat& info) {
  Listing listing;
  listing.device = info.st_dev;
  listing.inode = info.st_ino;
  listing.modified = info.st_mtim;
  listing.trusted = Before(info.st_mtim, CoarseNow());
  ++TheCache().listingCount;
  DIR* directory = opendir(hostDirectory.c_str());
  if (directory == nullptr) return listing;
  while (const dirent* entry = readdir(directory)) {
    if (std::strcmp(entry->d_name, ".") == 0 ||
        std::strcmp(entry->d_name, "..") == 0) {
      continue;
    }
    AddSpelling(listing, entry->d_name);
  }
  closedir(directory);
  return listing;
}

// Brings a cached listing up to date after the system's own change, or drops
// it when the directory can no longer be read.
template <typename Change>
void NoteChange(const std::string& hostDirectory, Change change) {
  Cache& cache = TheCache();
  auto found = cache.listings.find(hostDirectory);
  if (found == cache.listings.end()) return;
  struct stat info;
  if (stat(hostDirectory.c_str(), &info) != 0 ||
      found->second.device != info.st_dev ||
      found->second.inode != info.st_ino) {
    cache.listings.erase(found);
    return;
  }
  change(found->second);
  found->second.modified = info.st_mtim;
}

}  // namespace

std::string FoldName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

std::optional<std::string> FindFoldedEntry(const std::string& hostDirectory,
                                           std::string_view name) {
  Cache& cache = TheCache();
  struct stat info;
  if (stat(hostDirectory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    cache.listings.erase(hostDirectory);
    return std::nullopt;
  }
  auto found = cache.listings.find(hostDirectory);
  bool stale = found == cache.listings.end() || !Matches(found->second, info);
  // A listing made within the tick of the directory's last change is listed
  // once more when that tick is over; until then it stands.
  if (!stale && !found->second.trusted) {
    stale = Before(found->second.modified, CoarseNow());
  }
  if (stale) {
    if (found == cache.listings.end() &&
        cache.listings.size() >= kMaxDirectories) {
      cache.listings.clear();
    }
    Listing fresh = ReadListing(hostDirectory, info);
    found =
        cache.listings.insert_or_assign(hostDirectory, std::move(fresh)).first;
  }
  auto entry = found->second.entries.find(FoldName(name));
  if (entry == found->second.entries.end()) return std::nullopt;
  return entry->second.front();
}

void NoteEntryAdded(const std::string& hostDirectory, const std::string& name) {
  NoteChange(hostDirectory,
             [&name](Listing& listing) { AddSpelling(listing, name); });
}

void NoteEntryRemoved(const std::string& hostDirectory,
                      const std::string& name) {
  NoteChange(hostDirectory,
             [&name](Listing& listing) { RemoveSpelling(listing, name); });
}

long NameCacheListings() { return TheCache().listingCount; }

}  // namespace ferrow
