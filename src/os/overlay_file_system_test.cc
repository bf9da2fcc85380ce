/*
 * Runs file calls through an overlay and compares what it then shows with what tree_ reads
 * straight from the disk. SetUp makes two real files and opens their directory through real_; the
 * overlay calls take that same descriptor as their directory. Put and ReadAll each open and close
 * their own descriptor, so bytes read back must have outlived the descriptor that wrote them. The
 * disk has to end as SetUp left it, whatever the layer holds.
 */
#include "os/overlay_file_system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "testing/temp_tree.h"

namespace ferrow {
namespace {

// An overlay on the real file system over a directory of a temporary tree,
// opened as a run holds it.
class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.MakeDirectory("in");
    tree_.Write("in/OLD.TXT", "old");
    tree_.Write("in/A.TIC", "ticket");
    ASSERT_EQ(real_.OpenAt(kWorkingDirectory, tree_.Path("in"),
                           OpenMode::kDirectory, directory_),
              0);
  }
  void TearDown() override { real_.Close(directory_); }

  // Uses EXPECT because gtest's ASSERT macros need a function returning void. At most 64 bytes
  // come back, so test contents must stay shorter than that.
  std::string ReadAll(const std::string& name) {
    int file = -1;
    EXPECT_EQ(overlay_.OpenAt(directory_, name, OpenMode::kRead, file), 0);
    char bytes[64] = {};
    std::size_t got = 0;
    EXPECT_EQ(overlay_.ReadAt(file, 0, bytes, sizeof bytes, got), 0);
    overlay_.Close(file);
    return std::string(bytes, got);
  }
  std::set<std::string> Listed() {
    std::set<std::string> names;
    EXPECT_EQ(overlay_.List(directory_,
                            [&](const DirectoryEntry& entry) {
                              names.emplace(entry.name);
                            }),
              0);
    return names;
  }
  // A failed ASSERT here leaves only this helper, and the calling test goes on.
  void Put(const std::string& name, OpenMode mode, const std::string& bytes) {
    int file = -1;
    ASSERT_EQ(overlay_.OpenAt(directory_, name, mode, file), 0);
    std::size_t put = 0;
    ASSERT_EQ(overlay_.Append(file, bytes.data(), bytes.size(), put), 0);
    ASSERT_EQ(overlay_.Sync(file), 0);
    ASSERT_EQ(overlay_.Close(file), 0);
  }

  TempTree tree_;
  PosixFileSystem real_;
  // Declared after real_, which it refers to, so it is destroyed first and can still close real
  // files through it.
  OverlayFileSystem overlay_{real_};
  int directory_ = -1;
};

TEST_F(OverlayTest, KeepsEveryChangeInTheLayerAndNoneOnTheDisk) {
  Put("NEW.TXT", OpenMode::kCreate, "made");
  // Append continues after the real file's bytes: 3 of "old" and 5 of "+more" give the size of 8
  // checked below.
  Put("OLD.TXT", OpenMode::kWrite, "+more");
  ASSERT_EQ(overlay_.RenameAt(directory_, "A.TIC", directory_, "A.bad"), 0);
  // A.bad exists only in the layer, so this succeeds only if the call is not passed on to the
  // disk.
  ASSERT_EQ(overlay_.ChangeOwnerAt(directory_, "A.bad", 0, 0), 0);
  ASSERT_EQ(overlay_.SyncDirectory(directory_), 0);

  // The layer's view: new bytes, the old file continued, the moved file
  // under its new name and read from the real one.
  EXPECT_EQ(ReadAll("NEW.TXT"), "made");
  EXPECT_EQ(ReadAll("OLD.TXT"), "old+more");
  EXPECT_EQ(ReadAll("A.bad"), "ticket");
  EXPECT_EQ(Listed(), (std::set<std::string>{"NEW.TXT", "OLD.TXT", "A.bad"}));
  FileStatus status;
  // A.TIC is still on the disk, so ENOENT shows that the layer hides it.
  EXPECT_EQ(overlay_.StatAt(directory_, "A.TIC", false, status), ENOENT);
  ASSERT_EQ(overlay_.StatAt(directory_, "OLD.TXT", false, status), 0);
  EXPECT_EQ(status.size, 8u);

  // The disk as it was.
  EXPECT_EQ(tree_.Entries("in"), (std::vector<std::string>{"A.TIC", "OLD.TXT"}));
  EXPECT_EQ(tree_.Read("in/OLD.TXT"), "old");
  EXPECT_EQ(tree_.Read("in/A.TIC"), "ticket");

  const std::vector<LayerChange> changes = overlay_.Changes();
  // Three and not four: the move accounts for A.TIC, which gets no removal of its own. The indexes
  // below rely on the order by path, A.bad, NEW.TXT, OLD.TXT.
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0].kind, LayerChange::Kind::kMoved);
  EXPECT_EQ(changes[0].path, tree_.Path("in/A.bad"));
  EXPECT_EQ(changes[0].from, tree_.Path("in/A.TIC"));
  EXPECT_EQ(changes[1].kind, LayerChange::Kind::kWritten);
  EXPECT_EQ(changes[1].path, tree_.Path("in/NEW.TXT"));
  EXPECT_FALSE(changes[1].replaced);
  EXPECT_EQ(changes[2].path, tree_.Path("in/OLD.TXT"));
  EXPECT_EQ(changes[2].size, 8u);
  EXPECT_TRUE(changes[2].replaced);
}

TEST_F(OverlayTest, KeepsTheRulesOfTheCallsItStandsIn) {
  struct Case {
    const char* name;
    int expected;
    int (*call)(OverlayFileSystem& overlay, int directory);
  };
  const Case cases[] = {
      {"a rename never replaces", EEXIST,
       [](OverlayFileSystem& o, int d) {
         // Neither name is in the layer yet, so the target must be found on the real file system.
         return o.RenameAt(d, "A.TIC", d, "OLD.TXT");
       }},
      {"a new file is new", EEXIST,
       [](OverlayFileSystem& o, int d) {
         int file = -1;
         return o.OpenAt(d, "OLD.TXT", OpenMode::kCreate, file);
       }},
      {"a deleted file is gone", ENOENT,
       [](OverlayFileSystem& o, int d) {
         if (const int error = o.UnlinkAt(d, "OLD.TXT"); error != 0) {
           return error;
         }
         // The real OLD.TXT is still there, so this second call must heed the layer's deletion.
         return o.UnlinkAt(d, "OLD.TXT");
       }},
      {"a missing file cannot be moved", ENOENT,
       [](OverlayFileSystem& o, int d) {
         return o.RenameAt(d, "NONE", d, "OTHER");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh layer for each case, so that the deletion in one cannot change the result of
    // another.
    OverlayFileSystem overlay(real_);
    EXPECT_EQ(c.call(overlay, directory_), c.expected);
  }
  EXPECT_EQ(tree_.Entries("in"), (std::vector<std::string>{"A.TIC", "OLD.TXT"}));
}

TEST_F(OverlayTest, AFileReplacedUnderAHiddenNameIsOneWrite) {
  // As a file written whole is published: a hidden name renamed over it.
  Put(".new-OLD.TXT", OpenMode::kCreate, "whole");
  // RenameAt would give EEXIST here, as OLD.TXT exists.
  ASSERT_EQ(overlay_.ReplaceAt(directory_, ".new-OLD.TXT", directory_,
                               "OLD.TXT"),
            0);
  ASSERT_EQ(overlay_.UnlinkAt(directory_, "A.TIC"), 0);
  EXPECT_EQ(ReadAll("OLD.TXT"), "whole");
  EXPECT_EQ(Listed(), std::set<std::string>{"OLD.TXT"});
  const std::vector<LayerChange> changes = overlay_.Changes();
  // The hidden name was made and gone within the layer, so only the removal and the write remain.
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].kind, LayerChange::Kind::kRemoved);
  EXPECT_EQ(changes[0].path, tree_.Path("in/A.TIC"));
  EXPECT_EQ(changes[1].kind, LayerChange::Kind::kWritten);
  // The bytes were created under another name, but a real OLD.TXT stood under this one, which
  // makes it a replacement.
  EXPECT_TRUE(changes[1].replaced);
  EXPECT_EQ(tree_.Read("in/OLD.TXT"), "old");
}

}  // namespace
}  // namespace ferrow
