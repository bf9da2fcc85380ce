/*
 * Runs renaming, replacing, deleting, opening by entry and changing directory against real files
 * in a temporary tree, and checks both what is raised and what is left on the disk. Many tests go
 * through the tree's own Files; those that must count, fail or interrupt a host call build a Files
 * of their own on a FaultyFileSystem that wraps the POSIX one. Such a Files needs MapDrives before
 * its first name is resolved, and a drive variable has to be set before that call. A refusal is
 * mostly checked twice: by its number, or number and detail, and by reading the files back, since
 * an operation that raises the right number may still have moved or removed something.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/mount_move.h"
#include "platform/names.h"
#include "testing/drive_mapping.h"
#include "testing/existence_checks.h"
#include "testing/faulty_file_system.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"
#include "text/run_error.h"

namespace ferrow {
namespace {

namespace fs = std::filesystem;
using Call = FaultyFileSystem::Call;

// Takes the write permission from everyone. Unlinking on a POSIX host asks for write permission on
// the directory, not on the file, so the 75 that deleting such a file raises is a rule of Files
// and not the host's answer.
void MakeReadOnly(const std::string& path) {
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read |
                            fs::perms::others_read);
}

// The number and the detail that a call raises; 0 and "" when it raises
// nothing.
struct Raised {
  int number = 0;
  std::string detail;
};
// Catches RunError alone; another exception passes through and fails the test. A call that raises
// nothing gives 0 and an empty detail, so comparing the number also notices a refusal that did not
// come.
Raised RaisedBy(const std::function<void()>& call) {
  try {
    call();
  } catch (const RunError& error) {
    return {error.number(), error.detail()};
  }
  return {};
}

// The source and the target's directory are found without regard to case, while the new name is
// stored in the spelling given: FILES\UTIL leads to Files/Util, and New.Zip keeps its capitals.
TEST(RenameFile, MovesIntoAnotherDirectoryOfTheDrive) {
  TempTree tree;
  Files& files = tree.files();
  tree.Write("In/Prog.ZIP", "zip bytes");
  tree.MakeDirectory("Files/Util");
  files.RenameFile("in\\prog.zip", "C:\\FILES\\UTIL\\New.Zip");
  EXPECT_FALSE(tree.Exists("In/Prog.ZIP"));
  EXPECT_EQ(tree.Read("Files/Util/New.Zip"), "zip bytes");
  EXPECT_TRUE(FileExists(files, "files\\util\\NEW.ZIP"));
  EXPECT_FALSE(FileExists(files, "in\\prog.zip"));
}

TEST(RenameFile, RenamesInPlace) {
  TempTree tree;
  Files& files = tree.files();
  tree.Write("A.TIC", "ticket");
  files.RenameFile("a.tic", "A.BAD");
  EXPECT_FALSE(tree.Exists("A.TIC"));
  EXPECT_EQ(tree.Read("A.BAD"), "ticket");
}

TEST(RenameFile, RefusalsLeaveEveryFileAsItWas) {
  TempTree tree;
  Files& files = tree.files();
  tree.Write("In/A.ZIP", "a");
  tree.Write("Files/b.zip", "b");
  tree.MakeDirectory("ddrive");
  // D: stands for the same host directory as C:, so D:\Files\b.zip is the very file Files/b.zip. A
  // move to another drive letter copies, and this shows that the copying way refuses a taken name
  // too.
  DriveMapping d('D', tree.root());
  ASSERT_TRUE(files.MapDrives());
  struct Case {
    const char* name;
    const char* from;
    const char* to;
    int expected;
  };
  // A name that differs from the file's own only in case counts as taken: in\a.zip and In\a.zip
  // both lead to In/A.ZIP, so the rename onto itself is refused with 58 like one onto a stranger.
  // A directory takes a name just as a file does.
  const Case cases[] = {
      {"target exists in another case", "in\\a.zip", "files\\B.ZIP", 58},
      {"target exists exactly", "In\\A.ZIP", "Files\\b.zip", 58},
      {"target is a directory", "in\\a.zip", "files", 58},
      {"onto itself in another case", "in\\a.zip", "In\\a.zip", 58},
      {"old file missing", "in\\gone.zip", "files\\gone.zip", 53},
      {"old directory missing", "nope\\a.zip", "files\\a.zip", 76},
      {"target directory missing", "in\\a.zip", "nope\\a.zip", 76},
      {"another drive letter, target taken", "in\\a.zip", "D:\\Files\\b.zip",
       58},
      {"wildcard", "in\\*.zip", "files\\x.zip", 64},
      {"drive not mapped", "in\\a.zip", "Q:\\a.zip", 68},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RaisedNumber([&] { files.RenameFile(c.from, c.to); }),
              c.expected);
    // The cases share one tree, so both files are read back after each of them; a refusal that
    // moved something is then reported under the case that did it.
    EXPECT_EQ(tree.Read("In/A.ZIP"), "a");
    EXPECT_EQ(tree.Read("Files/b.zip"), "b");
  }
  // Files\a.zip was the target of the case whose source directory is missing; nothing may have
  // been made under it.
  EXPECT_FALSE(tree.Exists("Files/a.zip"));
}

// Another program changes the tree between resolving the names and renaming:
// the rename goes by the tree as it is then, and a refusal moves nothing.
TEST(RenameFile, ResolvedNamesThatChangedSinceAreRefused) {
  struct Case {
    const char* name;
    std::function<void(const TempTree&)> change;
    int expected;
    bool sourceStays;
    const char* target;  // the target's bytes afterwards, or null for none
  };
  const Case cases[] = {
      {"the source vanished",
       [](const TempTree& tree) { fs::remove(tree.Path("In/A.ZIP")); }, 53,
       false, nullptr},
      {"the target's directory vanished",
       [](const TempTree& tree) { fs::remove_all(tree.Path("Out")); }, 76, true,
       nullptr},
      {"the target was made since",
       [](const TempTree& tree) { tree.Write("Out/New.Zip", "other"); }, 58,
       true, "other"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a tree of its own, because its change removes or adds entries that the next
    // case relies on.
    TempTree tree;
    Files& files = tree.files();
    tree.Write("In/A.ZIP", "a");
    tree.MakeDirectory("Out");
    // Both names are resolved before the change, so the two paths still say that the source and
    // the target's directory exist when RenameFile gets them. The numbers expected below can
    // therefore come only from looking at the tree again.
    const DosPath from = files.Resolve("in\\a.zip", NameUse::kFile);
    const DosPath to = files.Resolve("out\\New.Zip", NameUse::kFile);
    ASSERT_TRUE(from.exists);
    ASSERT_TRUE(to.directoryExists);
    c.change(tree);
    EXPECT_EQ(RaisedNumber([&] { files.RenameFile(from, to); }), c.expected);
    EXPECT_EQ(tree.Exists("In/A.ZIP"), c.sourceStays);
    if (c.sourceStays) {
      EXPECT_EQ(tree.Read("In/A.ZIP"), "a");
    }
    if (c.target == nullptr) {
      EXPECT_FALSE(tree.Exists("Out/New.Zip"));
    } else {
      EXPECT_EQ(tree.Read("Out/New.Zip"), c.target);
    }
  }
}

// Two mounts under one drive: rename(2) refuses with EXDEV, and the file is
// copied and only then removed.
TEST(RenameFile, MovesAcrossMountsOfOneDrive) {
  TempTree tree;
  Files& files = tree.files();
  struct stat treeInfo, shmInfo;
  // With equal device numbers rename(2) would simply succeed and the copy would go untested, so
  // the test is skipped rather than passed for the wrong reason.
  if (stat("/dev/shm", &shmInfo) != 0 ||
      stat(tree.root().c_str(), &treeInfo) != 0 ||
      shmInfo.st_dev == treeInfo.st_dev) {
    GTEST_SKIP() << "/dev/shm is not another file system here";
  }
  // mkdtemp writes the generated letters over the six X in the string's own buffer, so afterwards
  // other holds the real name.
  std::string other = "/dev/shm/ferrow-move-XXXXXX";
  ASSERT_NE(mkdtemp(other.data()), nullptr);
  // The link makes the second file system appear as a directory of C:. The drive letter stays the
  // same, and the copy is then forced by the mount alone.
  fs::create_directory_symlink(other, tree.Path("Shm"));
  // The three bytes at the end differ from the 200000 before them, so a copy that lost its tail or
  // put its pieces in the wrong order would not compare equal.
  tree.Write("In/Big.Bin", std::string(200000, 'x') + "end");
  fs::permissions(tree.Path("In/Big.Bin"), fs::perms::owner_read |
                                               fs::perms::owner_write |
                                               fs::perms::group_read);
  // The date is put two days back, so that a copy stamped with the time of the move cannot pass
  // for one that kept the date of its source.
  const auto date =
      fs::last_write_time(tree.Path("In/Big.Bin")) - std::chrono::hours(48);
  fs::last_write_time(tree.Path("In/Big.Bin"), date);
  tree.Write("Shm/Taken.Bin", "taken");

  // Across mounts the taken name has to be found out by Files itself before anything is placed;
  // the bytes of Taken.Bin are read again after the move that succeeds.
  EXPECT_EQ(
      RaisedNumber([&] { files.RenameFile("in\\big.bin", "shm\\TAKEN.BIN"); }),
      58);
  files.RenameFile("in\\big.bin", "shm\\Big.Bin");

  EXPECT_FALSE(tree.Exists("In/Big.Bin"));
  EXPECT_EQ(tree.Read("Shm/Big.Bin"), std::string(200000, 'x') + "end");
  EXPECT_EQ(tree.Read("Shm/Taken.Bin"), "taken");
  EXPECT_EQ(
      fs::status(other + "/Big.Bin").permissions(),
      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(fs::last_write_time(other + "/Big.Bin"), date);
  // Taken.Bin and Big.Bin make two entries. A hidden copy left by the refused move or by the
  // successful one would make a third, as the iteration skips nothing but the dot entries.
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(other)) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 2) << "a temporary copy was left behind";
  // This directory lies outside the temporary tree, which holds just a link to it, so the test
  // removes it itself.
  fs::remove_all(other);
}

// Another drive letter is another disk to the BBS even where its host
// directory lies on the same file system: the file is copied under a hidden
// name, synced, renamed into place and only then removed at its source.
TEST(RenameFile, MovesOntoAnotherDriveLetterThroughAHiddenCopy) {
  TempTree tree;
  tree.Write("In/A.ZIP", "zip bytes");
  tree.MakeDirectory("Ddrive/Files");
  DriveMapping d('D', tree.Path("Ddrive"));
  PosixFileSystem posix;
  // The wrapper counts the host calls that pass through it. That needs a Files built on it, as the
  // tree's own would not go through this wrapper.
  FaultyFileSystem faulty(posix);
  Files files(faulty);
  ASSERT_TRUE(files.MapDrives());
  files.RenameFile("in\\a.zip", "D:\\FILES\\A.ZIP");
  EXPECT_FALSE(tree.Exists("In/A.ZIP"));
  EXPECT_EQ(tree.Read("Ddrive/Files/A.ZIP"), "zip bytes");
  // The one sync belongs to the copy's bytes: they have to be on the disk before the source goes,
  // or a crash could lose both.
  EXPECT_EQ(faulty.Count(FaultyFileSystem::Call::kSync), 1);
  EXPECT_EQ(faulty.Count(FaultyFileSystem::Call::kRenameAt), 1)
      << "only the hidden copy is renamed";
  EXPECT_FALSE(tree.Exists("Ddrive/Files/" + MoveCopyName("A.ZIP")));
}

// In\A.ZIP checked by its entry, opened or only looked at, to be moved to
// Out\A.ZIP, on a file system that fails or interrupts what a test asks it
// to.
struct CheckedFile {
  // The members below are built before this body runs, so the tree and the file system are ready
  // for use here. The state of In\A.ZIP is taken now; whatever a test changes afterwards counts as
  // a change since the check.
  CheckedFile(const std::string& bytes, bool opened) {
    tree.Write("In/A.ZIP", bytes);
    tree.MakeDirectory("Out");
    EXPECT_TRUE(files.MapDrives());
    from = files.Resolve("in\\a.zip", NameUse::kFile);
    if (opened) {
      // An opened file keeps its descriptor, so the move can compare or copy that very file even
      // when its name has come to mean another one.
      checked = files.OpenEntry(from);
      EXPECT_TRUE(checked.file);
    } else {
      // No file is open in this way: the status noted while resolving is all there is to compare
      // with, and a move that copies has to open the entry first and find it unchanged.
      checked.status = from.entry;
    }
  }
  // Resolves anew at each call, so an older file that a test puts into Out after the construction
  // is seen. NameUse::kNewFile is used because the name may still be free.
  DosPath Target() { return files.Resolve("out\\A.ZIP", NameUse::kNewFile); }

  // The order of these members matters: faulty is built on posix and files on faulty. They are
  // destroyed in reverse, so an open file in checked is let go while the file system it was opened
  // through still exists.
  TempTree tree;
  PosixFileSystem posix;
  FaultyFileSystem faulty{posix};
  Files files{faulty};
  DosPath from;
  EntryFile checked;
};

// Each case once for a file opened by its entry and once for one only
// looked at.
template <typename Case, std::size_t N>
std::vector<std::pair<Case, bool>> WaysChecked(const Case (&cases)[N]) {
  std::vector<std::pair<Case, bool>> ways;
  for (const Case& c : cases) {
    ways.emplace_back(c, true);
    ways.emplace_back(c, false);
  }
  return ways;
}

// A file moved as it was checked: when its name holds another entry by the
// time of the move (an exchange in the moment between), that entry is put
// back, the file is not placed (250), and every byte stays where it was.
// Replacing an older file, the exchange trades back and the old file stays.
TEST(CheckedMove, AnotherEntryUnderTheNameIsPutBack) {
  struct Case {
    const char* name;
    bool replacing;
    // The host call that puts the file in place: a rename for a plain move, an exchange of two
    // entries for a replacement. Swapping right before it comes after every look at the source
    // that precedes the call.
    Call swappedBefore;
  };
  const Case cases[] = {
      {"a move", false, Call::kRenameAt},
      {"a replacement", true, Call::kExchangeAt},
  };
  for (const auto& [c, opened] : WaysChecked(cases)) {
    SCOPED_TRACE(std::string(c.name) + (opened ? ", opened" : ", looked at"));
    CheckedFile f("checked", opened);
    f.tree.Write("In/OTHER", "swapped in");
    if (c.replacing) f.tree.Write("Out/A.ZIP", "old");
    // The checked file steps aside as KEPT and OTHER takes over its name, in that order, since a
    // rename onto the occupied name would destroy the checked bytes. The move then acts on the
    // wrong entry and can notice it only by looking at what arrived.
    f.faulty.Before(c.swappedBefore, "A.ZIP", [&f] {
      fs::rename(f.tree.Path("In/A.ZIP"), f.tree.Path("In/KEPT"));
      fs::rename(f.tree.Path("In/OTHER"), f.tree.Path("In/A.ZIP"));
    });
    const Raised raised = RaisedBy([&] {
      if (c.replacing) {
        f.files.ReplaceFile(f.from, f.Target(), "A.ZIP", &f.checked);
      } else {
        f.files.RenameFile(f.from, f.Target(), &f.checked);
      }
    });
    EXPECT_EQ(raised.number, kFileChanged);
    // The path in the detail differs from run to run, so just the part from the last colon and
    // blank on is compared. A detail without one makes substr throw, which fails the test as well.
    EXPECT_EQ(raised.detail.substr(raised.detail.rfind(": ")),
              ": changed while checked");
    EXPECT_EQ(f.tree.Read("In/A.ZIP"), "swapped in");
    EXPECT_EQ(f.tree.Read("In/KEPT"), "checked");
    if (c.replacing) {
      EXPECT_EQ(f.tree.Read("Out/A.ZIP"), "old");
    }
    // The listing is compared instead of one name, so an entry placed under some other name shows
    // up too. After a replacement the old file is the single entry left.
    EXPECT_EQ(f.tree.Entries("Out"), c.replacing
                                         ? std::vector<std::string>{"A.ZIP"}
                                         : std::vector<std::string>{});
  }
}

// A checked file whose size or date has moved since it was opened is still
// being written: it is not moved (249), whichever way it would go.
TEST(CheckedMove, AFileWrittenSinceItWasCheckedIsNotMoved) {
  const bool mounts[] = {false, true};
  for (const auto& [acrossMounts, opened] : WaysChecked(mounts)) {
    SCOPED_TRACE(std::string(acrossMounts ? "across mounts" : "on one mount") +
                 (opened ? ", opened" : ", looked at"));
    CheckedFile f("first part", opened);
    // The file grows from 10 bytes to 19, so its size gives the change away even where the clock
    // is too coarse to give the second write a new date.
    f.tree.Write("In/A.ZIP", "first part and more");
    // EXDEV is the host's answer for a rename between file systems. Failing the first rename with
    // it sends the move down the copying way although both directories lie on one mount.
    if (acrossMounts) f.faulty.FailNth(Call::kRenameAt, 1, EXDEV);
    const Raised raised =
        RaisedBy([&] { f.files.RenameFile(f.from, f.Target(), &f.checked); });
    EXPECT_EQ(raised.number, kFileGrowing);
    EXPECT_EQ(raised.detail.substr(raised.detail.rfind(": ")),
              ": still being written");
    EXPECT_EQ(f.tree.Read("In/A.ZIP"), "first part and more");
    // Out ends up empty by two ways: a renamed file is put back under its old name, and a copy is
    // removed or never made.
    EXPECT_EQ(f.tree.Entries("Out"), std::vector<std::string>());
  }
}

// Opened by its entry, a file is what its entry is: a link is not followed,
// a pipe neither holds the open up nor is read.
TEST(OpenEntry, OpensOnlyARegularFileItself) {
  TempTree tree;
  tree.Write("REAL.ZIP", "real");
  fs::create_symlink("REAL.ZIP", tree.Path("LINK.ZIP"));
  fs::create_hard_link(tree.Path("REAL.ZIP"), tree.Path("SECOND.ZIP"));
  // Nobody writes to this pipe, and a plain blocking open for reading would wait for a writer
  // forever; an OpenEntry that waited would hang the test.
  ASSERT_EQ(mkfifo(tree.Path("PIPE.ZIP").c_str(), 0600), 0);
  struct Case {
    const char* file;
    bool opened;
    bool link;
    std::uint64_t links;
  };
  // The hard link gives both REAL.ZIP and SECOND.ZIP a count of 2, as they are one file. LINK.ZIP
  // reports 1, because the status is that of the link itself and not of the file it leads to.
  const Case cases[] = {
      {"REAL.ZIP", true, false, 2},
      {"SECOND.ZIP", true, false, 2},
      {"LINK.ZIP", false, true, 1},
      {"PIPE.ZIP", false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const EntryFile entry =
        tree.files().OpenEntry(tree.files().Resolve(c.file, NameUse::kFile));
    // An entry that is not opened is no failure: nothing is raised, file stays null, and the
    // status still tells the caller what stands there. An entry that does not exist raises 53, as
    // checked at the end.
    EXPECT_EQ(entry.file != nullptr, c.opened);
    EXPECT_EQ(entry.status.isLink, c.link);
    EXPECT_EQ(entry.status.links, c.links);
    if (entry.file) {
      EXPECT_EQ(entry.file->ReadAt(0, 16), "real");
    }
  }
  EXPECT_EQ(RaisedBy([&] {
              tree.files().OpenEntry(
                  tree.files().Resolve("GONE.ZIP", NameUse::kFile));
            }).number,
            kFileNotFound);
}

TEST(DeleteFile, DeletesEveryPlainMatch) {
  TempTree tree;
  Files& files = tree.files();
  // The first three match *.TIC in whatever case they are stored. The hidden name and the
  // directory added below end in .tic as well but are no plain visible files, and x.tic.bak has
  // another extension.
  for (const char* name :
       {"A.TIC", "b.tic", "c.TiC", "keep.txt", ".hidden.tic", "x.tic.bak"}) {
    tree.Write(std::string("In/") + name, "t");
  }
  tree.MakeDirectory("In/Dir.tic");
  // The blanks after the pattern are filling and take no part in the match.
  files.DeleteFile("IN\\*.TIC    ");
  for (const char* gone : {"In/A.TIC", "In/b.tic", "In/c.TiC"}) {
    EXPECT_FALSE(tree.Exists(gone)) << gone;
  }
  for (const char* kept :
       {"In/keep.txt", "In/.hidden.tic", "In/x.tic.bak", "In/Dir.tic"}) {
    EXPECT_TRUE(tree.Exists(kept)) << kept;
  }
}

// Blanks that fill the name before its dot are dropped as well: MYBBS   .MSG means MYBBS.MSG and
// finds MyBbs.Msg.
TEST(DeleteFile, DeletesOneNameInAnyCase) {
  TempTree tree;
  Files& files = tree.files();
  tree.Write("Qwk/MyBbs.Msg", "m");
  tree.Write("Qwk/Other.Msg", "o");
  files.DeleteFile("C:\\QWK\\MYBBS   .MSG");
  EXPECT_FALSE(tree.Exists("Qwk/MyBbs.Msg"));
  EXPECT_TRUE(tree.Exists("Qwk/Other.Msg"));
}

// Two tickets in In (with a directory beside them) and two in Ro, one of
// them read-only.
void WriteTicketsBesideARefusal(const TempTree& tree) {
  tree.Write("In/a.tic", "a");
  tree.Write("In/b.tic", "b");
  tree.Write("Ro/a.tic", "a");
  tree.Write("Ro/b.tic", "b");
  // The read-only ticket is the later one in byte order. A delete that worked through the matches
  // and stopped at the first refusal would already have removed Ro/a.tic.
  MakeReadOnly(tree.Path("Ro/b.tic"));
  tree.MakeDirectory("In/Sub");
}

TEST(DeleteFile, RefusalsDeleteNothing) {
  TempTree tree;
  Files& files = tree.files();
  WriteTicketsBesideARefusal(tree);
  struct Case {
    const char* name;
    const char* file;
    int expected;
  };
  // For ro\*.tic one match could be deleted and the other not; the whole call is refused, so the
  // matches have to be checked before the first is removed. A name with a final separator means
  // the directory itself and gets a directory's 75.
  const Case cases[] = {
      {"no match for a pattern", "in\\*.zip", 53},
      {"a missing file", "in\\gone.tic", 53},
      {"a missing directory", "nope\\*.tic", 76},
      {"a read-only match among others", "ro\\*.tic", 75},
      {"a read-only file", "ro\\B.TIC", 75},
      {"a directory", "in\\sub", 75},
      {"a name with a final separator", "in\\", 75},
      {"a refused byte", "in\\a;b", 64},
      {"drive not mapped", "Q:\\a.tic", 68},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RaisedNumber([&] { files.DeleteFile(c.file); }), c.expected);
  }
  for (const char* kept : {"In/a.tic", "In/b.tic", "Ro/a.tic", "Ro/b.tic"}) {
    EXPECT_TRUE(tree.Exists(kept)) << kept;
  }
}

class CurrentDirectoryTest : public testing::Test {
 protected:
  // The tests call no MapDrives of their own, so the variable for D: has to stand before the tree
  // is entered.
  void SetUp() override {
    tree_.MakeDirectory("Fido/Inbound");
    tree_.MakeDirectory("ddrive/Files");
    tree_.Write("Fido/plain.txt", "x");
    setenv("FERROW_DRIVE_D", tree_.Path("ddrive").c_str(), 1);
    tree_.Enter("");
  }
  // The environment belongs to the whole process; left set, the variable would give later tests a
  // D: whose directory is gone.
  void TearDown() override { unsetenv("FERROW_DRIVE_D"); }
  TempTree tree_;
  Files& files_ = tree_.files();
};

TEST_F(CurrentDirectoryTest, FollowsChangeDirectoryInTheStoredCase) {
  struct Case {
    const char* name;
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"at the root", "\\", "C:\\"},
      {"relative, in another case", "fido\\INBOUND", "C:\\Fido\\Inbound"},
      {"up one", "..", "C:\\Fido"},
      {"up past the root", "..\\..\\..", "C:\\"},
      {"final separator and fill blanks", "C:\\FIDO\\INBOUND\\     ",
       "C:\\Fido\\Inbound"},
      {"the current directory itself", ".", "C:\\Fido\\Inbound"},
      {"slashes", "/fido", "C:\\Fido"},
  };
  EXPECT_EQ(files_.CurrentDirectory(), "C:\\");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    files_.ChangeDirectory(c.path);
    EXPECT_EQ(files_.CurrentDirectory(), c.expected);
  }
}

// The directory of the host process moves with the current drive alone. Changing the directory of
// D: while C: is current is remembered for D: and leaves the process where it was.
TEST_F(CurrentDirectoryTest, HostWorkingDirectoryFollowsTheCurrentDrive) {
  files_.ChangeDirectory("fido\\inbound");
  EXPECT_EQ(fs::current_path(), tree_.Path("Fido/Inbound"));
  files_.ChangeDirectory("D:\\FILES");
  EXPECT_EQ(fs::current_path(), tree_.Path("Fido/Inbound"));
}

TEST_F(CurrentDirectoryTest, AnotherDriveKeepsTheCurrentDrive) {
  files_.ChangeDirectory("FIDO");
  files_.ChangeDirectory("d:files");
  EXPECT_EQ(files_.CurrentDrive(), 'C');
  EXPECT_EQ(files_.CurrentDirectory(), "C:\\Fido");
  // D:'s own current directory.
  EXPECT_EQ(files_.HostPathOf("D:"), tree_.Path("ddrive/Files"));
  // A letter without a separator is relative to that drive's own directory, so D:x.zip and x.zip
  // lie in different places. Neither file exists; the path is formed all the same.
  EXPECT_EQ(files_.HostPathOf("D:x.zip"), tree_.Path("ddrive/Files/x.zip"));
  EXPECT_EQ(files_.HostPathOf("x.zip"), tree_.Path("Fido/x.zip"));
}

TEST_F(CurrentDirectoryTest, RefusalsChangeNothing) {
  files_.ChangeDirectory("fido");
  struct Case {
    const char* name;
    const char* path;
    int expected;
  };
  const Case cases[] = {
      {"missing", "nope", 76},     {"missing on the way", "nope\\deeper", 76},
      {"a file", "plain.txt", 75}, {"wildcard", "in*", 64},
      {"refused byte", "a=b", 64}, {"drive not mapped", "Q:\\", 68},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RaisedNumber([&] { files_.ChangeDirectory(c.path); }),
              c.expected);
    EXPECT_EQ(files_.CurrentDirectory(), "C:\\Fido");
  }
}

// A missing directory on the way is a plain false here and not the 76 that operations raise. A
// name that breaks the rules or lies on an unmapped drive still raises, so false means that a
// valid name was looked for and not found.
TEST(ExistenceTests, TellFilesDirectoriesAndNames) {
  TempTree tree;
  Files& files = tree.files();
  tree.Write("In/File.Zip", "z");
  tree.MakeDirectory("In/Sub");
  struct Case {
    const char* name;
    const char* input;
    bool file, directory, anything;
  };
  const Case cases[] = {
      {"a file in another case", "IN\\FILE.ZIP", true, false, true},
      {"a directory", "in\\SUB", false, true, true},
      {"missing", "in\\none", false, false, false},
      {"in a missing directory", "nope\\file.zip", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FileExists(files, c.input), c.file);
    EXPECT_EQ(DirectoryExists(files, c.input), c.directory);
    EXPECT_EQ(NameExists(files, c.input), c.anything);
  }
  EXPECT_EQ(RaisedNumber([&] { FileExists(files, "a|b"); }), 64);
  EXPECT_EQ(RaisedNumber([&] { NameExists(files, "Q:x"); }), 68);
}

// What a sysop reads about a failing operation: the operation, the name as
// the run gave it, the host path and the system's reason.
TEST(FailureDetail, NamesTheOperationTheNameTheHostPathAndTheReason) {
  TempTree tree;
  Files& files = tree.files();
  WriteTicketsBesideARefusal(tree);
  tree.MakeDirectory("ddrive");
  DriveMapping d('D', tree.Path("ddrive"));
  ASSERT_TRUE(files.MapDrives());
  // The returned closure runs later, in the loop below, so it holds name and mode by value; files
  // is held by reference and outlives it.
  auto open = [&](const char* name, HostFileMode mode) {
    return [&files, name, mode] {
      files.Open(files.Resolve(name, NameUse::kFile), mode);
    };
  };
  const std::string root = tree.root();
  struct Case {
    const char* name;
    std::function<void()> call;
    int number;
    std::string detail;
  };
  // The name stands as it was given, less the filling blanks, and the host path shows the stored
  // case where an entry exists: ro\B.TIC goes with Ro/b.tic. Parts that do not exist keep the
  // spelling given. A pattern without a match is shown as a pattern, but a refused match is named
  // by its own path. Within one directory the operation is called rename, into another one move.
  const Case cases[] = {
      {"input of a missing file", open("in\\gone.txt", HostFileMode::kInput),
       53,
       "cannot open in\\gone.txt (" + root +
           "/In/gone.txt): No such file or directory"},
      {"a file in a missing directory",
       open("C:\\LOGS\\TICKS.LOG", HostFileMode::kAppend), 76,
       "cannot open C:\\LOGS\\TICKS.LOG (" + root +
           "/LOGS/TICKS.LOG): No such file or directory"},
      {"a read-only file to append to",
       open("ro\\B.TIC", HostFileMode::kAppend), 75,
       "cannot open ro\\B.TIC (" + root + "/Ro/b.tic): Permission denied"},
      {"a directory to write", open("in\\sub", HostFileMode::kOutput), 75,
       "cannot open in\\sub (" + root + "/In/Sub): Is a directory"},
      {"an unmapped drive", open("Q:\\LOGS\\TICKS.LOG", HostFileMode::kInput),
       68, "drive Q: is not mapped; set FERROW_DRIVE_Q"},
      {"delete a missing file", [&] { files.DeleteFile("in\\gone.tic"); }, 53,
       "cannot delete in\\gone.tic (" + root +
           "/In/gone.tic): No such file or directory"},
      {"delete by a pattern without a match",
       [&] { files.DeleteFile("in\\*.zip"); }, 53,
       "cannot delete in\\*.zip (" + root +
           "/In/*.zip): No such file or directory"},
      {"delete a read-only match", [&] { files.DeleteFile("ro\\*.tic"); }, 75,
       "cannot delete ro\\*.tic (" + root + "/Ro/b.tic): Permission denied"},
      {"rename onto a taken name",
       [&] { files.RenameFile("in\\a.tic", "in\\B.TIC"); }, 58,
       "cannot rename in\\a.tic (" + root + "/In/a.tic) to in\\B.TIC (" + root +
           "/In/b.tic): File exists"},
      {"move into a missing directory",
       [&] { files.RenameFile("in\\a.tic", "out\\a.tic"); }, 76,
       "cannot move in\\a.tic (" + root + "/In/a.tic) to out\\a.tic (" + root +
           "/out/a.tic): No such file or directory"},
      {"move into a missing directory of another drive",
       [&] { files.RenameFile("in\\a.tic", "D:\\out\\a.tic"); }, 76,
       "cannot move in\\a.tic (" + root + "/In/a.tic) to D:\\out\\a.tic (" +
           root + "/ddrive/out/a.tic): No such file or directory"},
      {"change into a missing directory, blanks filling its name",
       [&] { files.ChangeDirectory("C:\\NOWHERE    "); }, 76,
       "cannot change directory to C:\\NOWHERE (" + root +
           "/NOWHERE): No such file or directory"},
      {"change into a file", [&] { files.ChangeDirectory("in\\a.tic"); }, 75,
       "cannot change directory to in\\a.tic (" + root +
           "/In/a.tic): Not a directory"},
      {"change onto an unmapped drive",
       [&] { files.ChangeDirectory("E:\\IN"); }, 68,
       "drive E: is not mapped; set FERROW_DRIVE_E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Raised raised = RaisedBy(c.call);
    EXPECT_EQ(raised.number, c.number);
    EXPECT_EQ(raised.detail, c.detail);
  }
  EXPECT_EQ(tree.Read("In/a.tic"), "a") << "nothing moved";
}

// The host's own refusals carry its reason, whichever call of the operation
// gives it.
TEST(FailureDetail, CarriesTheReasonOfTheHostCallThatFailed) {
  struct Case {
    const char* name;
    Call call;
    int hostError;
    std::function<void(Files&)> operation;
    int number;
    std::string detail;  // after the tree's root
  };
  const Case cases[] = {
      {"open", Call::kOpenAt, EIO,
       [](Files& files) {
         files.Open(files.Resolve("in\\a.tic", NameUse::kFile),
                    HostFileMode::kInput);
       },
       57, "cannot open in\\a.tic (ROOT/In/a.tic): Input/output error"},
      {"delete", Call::kUnlinkAt, EBUSY,
       [](Files& files) { files.DeleteFile("in\\a.tic"); }, 70,
       "cannot delete in\\a.tic (ROOT/In/a.tic): Device or resource busy"},
      {"rename", Call::kRenameAt, EACCES,
       [](Files& files) { files.RenameFile("in\\a.tic", "in\\c.tic"); }, 75,
       "cannot rename in\\a.tic (ROOT/In/a.tic) to in\\c.tic (ROOT/In/c.tic): "
       "Permission denied"},
      // A move onto another mount copies; the copy's write fails.
      {"move by copying", Call::kWrite, ENOSPC,
       [](Files& files) { files.RenameFile("in\\a.tic", "out\\a.tic"); }, 61,
       "cannot move in\\a.tic (ROOT/In/a.tic) to out\\a.tic (ROOT/Out/a.tic): "
       "No space left on device"},
      {"change directory", Call::kCanEnter, EACCES,
       [](Files& files) { files.ChangeDirectory("in"); }, 75,
       "cannot change directory to in (ROOT/In): Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    tree.Write("In/a.tic", "a");
    tree.MakeDirectory("Out");
    PosixFileSystem posix;
    FaultyFileSystem faulty(posix);
    Files files(faulty);
    ASSERT_TRUE(files.MapDrives());
    // The copy needs two faults together: the first rename fails with EXDEV so that the move
    // starts copying, and then the first write of that copy fails with the error under test.
    if (c.call == Call::kWrite) {
      // The only writes are those of the copy.
      faulty.FailNth(Call::kRenameAt, 1, EXDEV);
      faulty.FailNth(Call::kWrite, 1, c.hostError);
    } else if (c.call == Call::kCanEnter) {
      faulty.FailNth(Call::kCanEnter, 1, c.hostError);
    } else {
      // Tying the fault to the name a.tic spares calls of the same kind on other names, such as
      // the opening of directories on the way.
      faulty.FailOn(c.call, "a.tic", c.hostError);
    }
    const Raised raised = RaisedBy([&] { c.operation(files); });
    EXPECT_EQ(raised.number, c.number);
    std::string detail = c.detail;
    // The root is known only once the case's tree exists, so the table writes ROOT for it. The
    // search runs until none is left, as the details of a rename or a move hold two paths.
    for (std::size_t at; (at = detail.find("ROOT")) != std::string::npos;) {
      detail.replace(at, 4, tree.root());
    }
    EXPECT_EQ(raised.detail, detail);
    // This covers the failed copy too: its source is deleted last, so a write that finds the disk
    // full costs nothing.
    EXPECT_EQ(tree.Read("In/a.tic"), "a");
  }
}

// The letter is read from the name alone and given in upper case. The test maps neither D: nor E:,
// and no 68 is raised for them; a name without a letter, rooted or not, lies on the current drive.
TEST(DriveOf, GivesTheNamesDriveOrTheCurrentOne) {
  TempTree tree;
  Files& files = tree.files();
  EXPECT_EQ(files.DriveOf("d:\\x"), 'D');
  EXPECT_EQ(files.DriveOf("E:y"), 'E');
  EXPECT_EQ(files.DriveOf("\\x"), 'C');
  EXPECT_EQ(files.DriveOf("x"), 'C');
}

}  // namespace
}  // namespace ferrow
