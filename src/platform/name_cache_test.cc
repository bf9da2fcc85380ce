/*
 * Checks name folding and the directory cache against real directories in temporary trees. The
 * cache lives as long as the process, so tests that count listings compare NameCacheListings
 * before and after instead of expecting an absolute number. Where a count or an outside change
 * matters, the directory is first dated back, so that its first listing is trusted at once.
 */
#include "platform/name_cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/host_file.h"
#include "testing/temp_tree.h"

namespace ferrow {
namespace {

namespace fs = std::filesystem;

// Dates the directory's last change an hour back, so that a listing made now
// is beyond the clock tick of that change.
void AgeDirectory(const TempTree& tree, const std::string& relative) {
  fs::path path = tree.Path(relative);
  fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(1));
}

TEST(FoldName, LowersOnlyAsciiLetters) {
  EXPECT_EQ(FoldName("AbZ.TIC"), "abz.tic");
  // @ and [ border A to Z, ` and { border a to z, so a range one too wide would show here.
  EXPECT_EQ(FoldName("\x80\xc9@[`{"), "\x80\xc9@[`{");
}

TEST(FindFoldedEntry, FindsTheStoredSpelling) {
  TempTree tree;
  tree.Write("Area/File.ZIP", "1");
  tree.Write("Area/TWIN.txt", "2");
  tree.Write("Area/twin.TXT", "3");
  const std::string area = tree.Path("Area");
  EXPECT_EQ(FindFoldedEntry(area, "file.zip"), "File.ZIP");
  // Both spellings fold to twin.txt; T (0x54) sorts before t (0x74), so TWIN.txt comes first.
  EXPECT_EQ(FindFoldedEntry(area, "Twin.Txt"), "TWIN.txt");
  EXPECT_EQ(FindFoldedEntry(area, "other.zip"), std::nullopt);
  EXPECT_EQ(FindFoldedEntry(tree.Path("Missing"), "x"), std::nullopt);
}

TEST(FindFoldedEntry, ListsAnUnchangedDirectoryOnce) {
  TempTree tree;
  tree.Write("Area/A.TXT", "");
  // Without this the listing could be untrusted and made again once the tick passed, giving a
  // count of 2.
  AgeDirectory(tree, "Area");
  const std::string area = tree.Path("Area");
  const long before = NameCacheListings();
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(FindFoldedEntry(area, "a.txt"), "A.TXT");
    EXPECT_EQ(FindFoldedEntry(area, "free" + std::to_string(i)), std::nullopt);
  }
  EXPECT_EQ(NameCacheListings() - before, 1);
}

TEST(FindFoldedEntry, SeesAnOutsideChange) {
  TempTree tree;
  tree.Write("Area/Old.Txt", "");
  AgeDirectory(tree, "Area");
  const std::string area = tree.Path("Area");
  EXPECT_EQ(FindFoldedEntry(area, "new.txt"), std::nullopt);
  // The new file moves the directory's modification time from an hour back to now, so the cached
  // listing no longer matches.
  tree.Write("Area/New.TXT", "");
  EXPECT_EQ(FindFoldedEntry(area, "new.txt"), "New.TXT");
  fs::remove(tree.Path("Area/Old.Txt"));
  EXPECT_EQ(FindFoldedEntry(area, "old.txt"), std::nullopt);
}

// A directory changed within the clock tick of its listing may change again
// without a new modification time; such a listing is not relied on.
TEST(FindFoldedEntry, SeesAChangeRightAfterAFreshListing) {
  TempTree tree;
  const std::string area = tree.Path("Area");
  for (int i = 0; i < 50; ++i) {
    tree.Write("Area/F" + std::to_string(i), "");
    EXPECT_EQ(FindFoldedEntry(area, "f" + std::to_string(i)),
              "F" + std::to_string(i));
  }
}

TEST(FindFoldedEntry, OwnChangesCostNoListing) {
  TempTree tree;
  tree.Write("Area/Seed.txt", "");
  AgeDirectory(tree, "Area");
  const std::string area = tree.Path("Area");
  EXPECT_EQ(FindFoldedEntry(area, "x0.txt"), std::nullopt);
  const long before = NameCacheListings();
  for (int i = 0; i < 20; ++i) {
    const std::string name = "X" + std::to_string(i) + ".TXT";
    HostFile::Open("Area\\" + name, HostFileMode::kOutput)->Close();
    EXPECT_EQ(FindFoldedEntry(area, FoldName(name)), name);
  }
  // This removal bypasses the cache; the note drops the spelling and takes over the new
  // modification time, without which the lookup would list again.
  fs::remove(tree.Path("Area/X3.TXT"));
  NoteEntryRemoved(area, "X3.TXT");
  EXPECT_EQ(FindFoldedEntry(area, "x3.txt"), std::nullopt);
  EXPECT_EQ(NameCacheListings() - before, 0);
}

}  // namespace
}  // namespace ferrow
