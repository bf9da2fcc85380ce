#include "platform/mount_move.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "testing/faulty_file_system.h"
#include "testing/temp_tree.h"
#include "text/run_error.h"

namespace ferrow {
namespace {

namespace fs = std::filesystem;
using Call = FaultyFileSystem::Call;

// More than one read and one write of the copy.
const std::string kSource = std::string(150000, 's') + "end";

// IN\A.ZIP moved to OUT\A.ZIP on a file system whose first rename answers
// that the target lies on another mount, so the move copies.
class CopyingMove {
 public:
  CopyingMove() {
    tree_.Write("In/A.ZIP", kSource);
    tree_.MakeDirectory("Out");
    EXPECT_TRUE(files_.MapDrives());
    faulty_.FailNth(Call::kRenameAt, 1, EXDEV);
  }

  // The number the move raises, 0 when it raises nothing.
  int Move() {
    try {
      files_.RenameFile("in\\A.ZIP", "out\\A.ZIP");
    } catch (const RunError& error) {
      return error.number();
    }
    return 0;
  }

  // The hidden copies in OUT.
  std::vector<std::string> Copies() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(tree_.Path("Out"))) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(".ferrow-move-")) names.push_back(name);
    }
    return names;
  }

  // Whether a file below the tree holds the source's bytes, told without
  // printing them all.
  bool HoldsSource(const std::string& relative) const {
    return tree_.Exists(relative) && tree_.Read(relative) == kSource;
  }

  const TempTree& tree() const { return tree_; }
  FaultyFileSystem& faulty() { return faulty_; }
  const std::string copy = MoveCopyName("A.ZIP");

 private:
  TempTree tree_;
  PosixFileSystem posix_;
  FaultyFileSystem faulty_{posix_};
  Files files_{faulty_};
};

TEST(MoveCopyName, IsHiddenBesideTheTarget) {
  EXPECT_EQ(MoveCopyName("FOO.ZIP"), ".ferrow-move-FOO.ZIP");
}

// A run killed while it copied leaves its partial copy under the fixed name;
// the next move of the file replaces it, whatever it has become.
TEST(MoveAcrossMounts, ReplacesWhatAKilledRunLeftUnderTheCopysName) {
  struct Case {
    const char* name;
    std::function<void(const TempTree&, const std::string&)> plant;
  };
  const Case cases[] = {
      {"a partial copy longer than the file",
       [](const TempTree& tree, const std::string& copy) {
         tree.Write("Out/" + copy, std::string(300000, 'p'));
       }},
      {"a copy that already has the source's read-only mode",
       [](const TempTree& tree, const std::string& copy) {
         tree.Write("Out/" + copy, "partial");
         fs::permissions(tree.Path("Out/" + copy), fs::perms::owner_read);
       }},
      {"a link to a file elsewhere",
       [](const TempTree& tree, const std::string& copy) {
         tree.Write("Elsewhere/victim", "victim");
         fs::create_symlink(tree.Path("Elsewhere/victim"),
                            tree.Path("Out/" + copy));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CopyingMove m;
    c.plant(m.tree(), m.copy);
    EXPECT_EQ(m.Move(), 0);
    EXPECT_TRUE(m.HoldsSource("Out/A.ZIP"));
    EXPECT_FALSE(m.tree().Exists("In/A.ZIP"));
    EXPECT_EQ(m.Copies(), std::vector<std::string>());
    if (m.tree().Exists("Elsewhere/victim")) {
      EXPECT_TRUE(m.tree().Read("Elsewhere/victim") == "victim")
          << "the copy was written through the link";
    }
  }
}

// Whichever step of the copy fails, the copy is gone, nothing stands under
// the target's name and the source is where it was; a partial copy of an
// earlier run that stood there is gone too.
TEST(MoveAcrossMounts, AFailureLeavesNoCopyAndTheSourceInPlace) {
  struct Case {
    const char* name;
    std::function<void(FaultyFileSystem&, const std::string&)> fail;
    int number;
  };
  const Case cases[] = {
      {"the copy cannot be made",
       [](FaultyFileSystem& f, const std::string& copy) {
         f.FailOn(Call::kOpenAt, copy, EACCES);
       },
       75},
      {"its mode cannot be set",
       [](FaultyFileSystem& f, const std::string&) {
         f.FailNth(Call::kCopyModeAndTimes, 1, EPERM);
       },
       75},
      {"the source cannot be read",
       [](FaultyFileSystem& f, const std::string&) {
         f.FailOn(Call::kReadAt, "A.ZIP", EIO);
       },
       57},
      {"the disk fills midway",
       [](FaultyFileSystem& f, const std::string&) {
         f.FailNth(Call::kWrite, 2, ENOSPC);
       },
       61},
      {"the file-size limit is reached midway",
       [](FaultyFileSystem& f, const std::string&) {
         f.FailNth(Call::kWrite, 2, EFBIG);
       },
       61},
      {"its date cannot be set",
       [](FaultyFileSystem& f, const std::string&) {
         f.FailNth(Call::kCopyModeAndTimes, 2, EPERM);
       },
       75},
      {"it cannot be synced",
       [](FaultyFileSystem& f, const std::string&) {
         f.FailNth(Call::kSync, 1, EIO);
       },
       57},
      {"its close reports a failure",
       [](FaultyFileSystem& f, const std::string& copy) {
         f.FailOn(Call::kClose, copy, EIO);
       },
       57},
      {"its rename into place is refused",
       [](FaultyFileSystem& f, const std::string& copy) {
         f.FailOn(Call::kRenameAt, copy, EACCES);
       },
       75},
      {"its rename into place fails",
       [](FaultyFileSystem& f, const std::string& copy) {
         f.FailOn(Call::kRenameAt, copy, EIO);
       },
       57},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CopyingMove m;
    m.tree().Write("Out/" + m.copy, "left by a killed run");
    c.fail(m.faulty(), m.copy);
    EXPECT_EQ(m.Move(), c.number);
    EXPECT_TRUE(m.HoldsSource("In/A.ZIP"));
    EXPECT_FALSE(m.tree().Exists("Out/A.ZIP"));
    EXPECT_EQ(m.Copies(), std::vector<std::string>());
  }
}

// Someone else's file takes the target's name while the copy is made: the
// rename into place never replaces it.
TEST(MoveAcrossMounts, ATargetTakenMeanwhileIsKept) {
  CopyingMove m;
  m.faulty().Before(Call::kRenameAt, m.copy,
                    [&] { m.tree().Write("Out/A.ZIP", "someone else's"); });
  EXPECT_EQ(m.Move(), 58);
  EXPECT_EQ(m.tree().Read("Out/A.ZIP"), "someone else's");
  EXPECT_TRUE(m.HoldsSource("In/A.ZIP"));
  EXPECT_EQ(m.Copies(), std::vector<std::string>());
}

// The source goes only once the copy is complete, synced and under its new
// name.
TEST(MoveAcrossMounts, TheSourceGoesOnlyAfterTheCopyIsInPlace) {
  CopyingMove m;
  bool renamedWhenComplete = false;
  m.faulty().Before(Call::kRenameAt, m.copy, [&] {
    renamedWhenComplete = m.HoldsSource("Out/" + m.copy) &&
                          m.faulty().Count(Call::kSync) == 1 &&
                          m.tree().Exists("In/A.ZIP");
  });
  bool removedWhenInPlace = false;
  m.faulty().Before(Call::kUnlinkAt, "A.ZIP", [&] {
    removedWhenInPlace = m.HoldsSource("Out/A.ZIP") && m.Copies().empty();
  });
  EXPECT_EQ(m.Move(), 0);
  EXPECT_TRUE(renamedWhenComplete);
  EXPECT_TRUE(removedWhenInPlace);
  EXPECT_FALSE(m.tree().Exists("In/A.ZIP"));
}

// A source that cannot be removed at the end leaves the file in both places,
// never in neither.
TEST(MoveAcrossMounts, ASourceThatCannotBeRemovedLeavesTheMovedFileComplete) {
  CopyingMove m;
  m.faulty().FailOn(Call::kUnlinkAt, "A.ZIP", EIO);
  EXPECT_EQ(m.Move(), 57);
  EXPECT_TRUE(m.HoldsSource("Out/A.ZIP"));
  EXPECT_TRUE(m.HoldsSource("In/A.ZIP"));
  EXPECT_EQ(m.Copies(), std::vector<std::string>());
}

// The source changes while it is copied: a file that grows goes on being
// written and is not placed (249); a name that comes to hold another file
// is not emptied of it (250). Either way the copy goes and every file stays
// as the other program left it.
TEST(MoveAcrossMounts, ASourceThatChangesDuringTheCopyIsNotPlaced) {
  struct Case {
    const char* name;
    Call during;
    std::function<void(const TempTree&)> change;
    int number;
    const char* inbound;  // what In/A.ZIP holds afterwards
  };
  const Case cases[] = {
      {"it grows", Call::kReadAt,
       [](const TempTree& tree) { tree.Write("In/A.ZIP", kSource + "more"); },
       kFileGrowing, "grown"},
      {"its name takes another file", Call::kSync,
       [](const TempTree& tree) {
         std::filesystem::rename(tree.Path("In/A.ZIP"), tree.Path("In/KEPT"));
         tree.Write("In/A.ZIP", "another file");
       },
       kFileChanged, "another file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CopyingMove m;
    m.faulty().Before(c.during, c.during == Call::kSync ? m.copy : "A.ZIP",
                      [&] { c.change(m.tree()); });
    EXPECT_EQ(m.Move(), c.number);
    EXPECT_FALSE(m.tree().Exists("Out/A.ZIP"));
    EXPECT_EQ(m.Copies(), std::vector<std::string>());
    if (c.number == kFileGrowing) {
      EXPECT_EQ(m.tree().Read("In/A.ZIP"), kSource + "more");
    } else {
      EXPECT_EQ(m.tree().Read("In/A.ZIP"), c.inbound);
      EXPECT_TRUE(m.HoldsSource("In/KEPT"));
    }
  }
}

}  // namespace
}  // namespace ferrow
