#include "platform/held_directory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "os/file_system.h"
#include "os/host_file.h"
#include "platform/files.h"
#include "testing/faulty_file_system.h"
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

// Files on the real file system with its host calls counted; the drives
// are to be mapped once the tree is made.
struct CountedFiles {
  // How many directory listings the host was asked for so far.
  long Listings() const { return counted.Count(FaultyFileSystem::Call::kList); }

  PosixFileSystem posix;
  FaultyFileSystem counted{posix};
  Files files{counted};
};

// A directory of the tree held open on the real file system.
class HeldDirectoryTest : public testing::Test {
 protected:
  std::unique_ptr<HeldDirectory> Hold(const std::string& relative) {
    const std::string path = tree_.Path(relative);
    int descriptor = -1;
    EXPECT_EQ(system_.OpenAt(kWorkingDirectory, path, OpenMode::kDirectory,
                             descriptor),
              0)
        << path;
    FileStatus status;
    EXPECT_EQ(system_.Stat(descriptor, status), 0) << path;
    return std::make_unique<HeldDirectory>(system_, path, descriptor, status);
  }
  // The stored spelling, failing the test when the directory is gone.
  static std::optional<std::string> Find(HeldDirectory& directory,
                                         const std::string& name) {
    bool gone = true;
    std::optional<std::string> found = directory.FindFolded(name, gone);
    EXPECT_FALSE(gone) << name;
    return found;
  }

  TempTree tree_;
  PosixFileSystem system_;
};

TEST_F(HeldDirectoryTest, FindsTheStoredSpelling) {
  tree_.Write("Area/File.ZIP", "1");
  tree_.Write("Area/TWIN.txt", "2");
  tree_.Write("Area/twin.TXT", "3");
  std::unique_ptr<HeldDirectory> area = Hold("Area");
  EXPECT_EQ(area->hostPath(), tree_.Path("Area"));
  EXPECT_EQ(area->PathOf("File.ZIP"), tree_.Path("Area/File.ZIP"));
  EXPECT_EQ(Find(*area, "file.zip"), "File.ZIP");
  EXPECT_EQ(Find(*area, "Twin.Txt"), "TWIN.txt");
  EXPECT_EQ(Find(*area, "other.zip"), std::nullopt);
}

TEST_F(HeldDirectoryTest, TellsWhenTheDirectoryIsGone) {
  tree_.Write("Area/File.ZIP", "1");
  std::unique_ptr<HeldDirectory> area = Hold("Area");
  EXPECT_EQ(Find(*area, "FILE.ZIP"), "File.ZIP");
  fs::remove_all(tree_.Path("Area"));
  // Made again: the held directory is still the removed one.
  tree_.Write("Area/File.ZIP", "1");
  bool gone = false;
  EXPECT_EQ(area->FindFolded("file.zip", gone), std::nullopt);
  EXPECT_TRUE(gone);
}

TEST_F(HeldDirectoryTest, ListsAnUnchangedDirectoryOnce) {
  tree_.Write("Area/A.TXT", "");
  AgeDirectory(tree_, "Area");
  std::unique_ptr<HeldDirectory> area = Hold("Area");
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(Find(*area, "a.txt"), "A.TXT");
    EXPECT_EQ(Find(*area, "free" + std::to_string(i)), std::nullopt);
  }
  EXPECT_EQ(area->listings(), 1);
}

TEST_F(HeldDirectoryTest, SeesAnOutsideChange) {
  tree_.Write("Area/Old.Txt", "");
  AgeDirectory(tree_, "Area");
  std::unique_ptr<HeldDirectory> area = Hold("Area");
  EXPECT_EQ(Find(*area, "new.txt"), std::nullopt);
  tree_.Write("Area/New.TXT", "");
  EXPECT_EQ(Find(*area, "new.txt"), "New.TXT");
  fs::remove(tree_.Path("Area/Old.Txt"));
  EXPECT_EQ(Find(*area, "old.txt"), std::nullopt);
}

// A directory changed within the clock tick of its listing may change again
// without a new modification time; such a listing is not relied on.
TEST_F(HeldDirectoryTest, SeesAChangeRightAfterAFreshListing) {
  tree_.MakeDirectory("Area");
  std::unique_ptr<HeldDirectory> area = Hold("Area");
  for (int i = 0; i < 50; ++i) {
    tree_.Write("Area/F" + std::to_string(i), "");
    EXPECT_EQ(Find(*area, "f" + std::to_string(i)), "F" + std::to_string(i));
  }
}

// The system's own changes, made through Files on the held directory that a
// name resolves onto, keep its listing current without listing it again.
TEST_F(HeldDirectoryTest, OwnChangesCostNoListing) {
  tree_.Write("Area/Seed.txt", "");
  AgeDirectory(tree_, "Area");
  CountedFiles counted;
  ASSERT_TRUE(counted.files.MapDrives());
  Files& files = counted.files;
  const std::shared_ptr<HeldDirectory> area =
      files.Resolve("Area\\x0.txt", NameUse::kFile).directory;
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(Find(*area, "x0.txt"), std::nullopt);
  const long before = counted.Listings();
  for (int i = 0; i < 20; ++i) {
    const std::string name = "X" + std::to_string(i) + ".TXT";
    const DosPath made = files.Resolve("Area\\" + name, NameUse::kFile);
    EXPECT_EQ(made.directory, area);
    files.Open(made, HostFileMode::kOutput)->Close();
    EXPECT_EQ(Find(*area, FoldName(name)), name);
  }
  fs::remove(tree_.Path("Area/X3.TXT"));
  area->NoteRemoved("X3.TXT");
  EXPECT_EQ(Find(*area, "x3.txt"), std::nullopt);
  files.DeleteFile("Area\\x4.txt");
  EXPECT_EQ(Find(*area, "x4.txt"), std::nullopt);
  tree_.Write("Area/Noted.Txt", "");
  area->NoteAdded("Noted.Txt");
  EXPECT_EQ(Find(*area, "noted.txt"), "Noted.Txt");
  EXPECT_EQ(counted.Listings() - before, 0);
  EXPECT_EQ(area->listings(), 1);
}

// A name in another case lists its directory once; a directory that another
// program removed is let go, and mapping the drives afresh, which forgets
// every held directory, lists none.
TEST_F(HeldDirectoryTest, ListingsCountDirectoriesNoLongerHeld) {
  tree_.Write("Area/A.TXT", "");
  CountedFiles counted;
  ASSERT_TRUE(counted.files.MapDrives());
  Files& files = counted.files;
  const long start = counted.Listings();
  ASSERT_TRUE(files.Resolve("Area\\a.txt", NameUse::kFile).exists);
  EXPECT_EQ(counted.Listings() - start, 1);

  fs::remove_all(tree_.Path("Area"));
  EXPECT_FALSE(files.Resolve("Area\\a.txt", NameUse::kFile).directoryExists);
  const long afterRemoval = counted.Listings();
  EXPECT_GE(afterRemoval - start, 1);

  ASSERT_TRUE(files.MapDrives());
  EXPECT_EQ(counted.Listings(), afterRemoval);
}

}  // namespace
}  // namespace ferrow
