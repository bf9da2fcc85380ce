#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "os/file_system.h"
#include "os/host_file.h"
#include "platform/files.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"
#include "text/run_error.h"

namespace ferrow {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<HostFile> Open(Files& files, std::string_view name,
                               HostFileMode mode) {
  return files.Open(files.Resolve(name, NameUse::kFile), mode);
}

TEST(HostFile, OutputCreatesOrEmptiesTheFile) {
  TempTree tree;
  tree.Write("OLD.TXT", "old contents");
  auto created = Open(tree.files(), "new.txt", HostFileMode::kOutput);
  created->Write("ab");
  created->Write(std::string("c\0d\x1a\r\n", 6));
  created->Close();
  EXPECT_EQ(tree.Read("new.txt"), std::string("abc\0d\x1a\r\n", 8));

  auto emptied = Open(tree.files(), "old.txt", HostFileMode::kOutput);
  emptied->Close();
  EXPECT_EQ(tree.Read("OLD.TXT"), "");
  // The existing file was reused, not a second one made in another case.
  EXPECT_FALSE(tree.Exists("old.txt"));
}

TEST(HostFile, AppendContinuesAtTheEndAndCanReadWhatIsThere) {
  TempTree tree;
  tree.Write("LOG.TXT", "abc\x1a");
  auto file = Open(tree.files(), "log.txt", HostFileMode::kAppend);
  EXPECT_EQ(file->Size(), 4u);
  EXPECT_EQ(file->ReadAt(0, 16), "abc\x1a");
  file->Write("de");
  EXPECT_EQ(file->ReadAt(0, 16),
            "abc\x1a"
            "de");
  // The size the file had when it was opened.
  EXPECT_EQ(file->Size(), 4u);
  file->SeekWrite(3);
  file->Write("X");
  file->WriteAt(0, "Z");
  file->Write("Y");
  file->Close();
  EXPECT_EQ(tree.Read("LOG.TXT"), "ZbcXYe");
}

TEST(HostFile, AppendCreatesAMissingFile) {
  TempTree tree;
  auto file = Open(tree.files(), "Fresh.Log", HostFileMode::kAppend);
  EXPECT_EQ(file->Size(), 0u);
  file->Write("x");
  file->Close();
  EXPECT_EQ(tree.Read("Fresh.Log"), "x");
}

TEST(HostFile, InputReadsAtOffsets) {
  TempTree tree;
  tree.MakeDirectory("In");
  tree.Write("In/Data.Bin", "0123456789");
  auto file = Open(tree.files(), "C:\\IN\\DATA.BIN", HostFileMode::kInput);
  EXPECT_EQ(file->hostPath(), tree.Path("In/Data.Bin"));
  EXPECT_EQ(file->Size(), 10u);
  EXPECT_EQ(file->ReadAt(3, 4), "3456");
  EXPECT_EQ(file->ReadAt(8, 10), "89");
  EXPECT_EQ(file->ReadAt(12, 4), "");
  // Into the caller's buffer: only the bytes read are written over.
  std::string buffer = "######";
  EXPECT_EQ(file->ReadAt(8, std::span<char>(buffer)), 2u);
  EXPECT_EQ(buffer, "89####");
  EXPECT_EQ(file->ReadAt(1, std::span<char>(buffer)), 6u);
  EXPECT_EQ(buffer, "123456");
  EXPECT_EQ(RaisedNumber([&] { file->Write("x"); }), 57);
  file->Close();
  EXPECT_EQ(tree.Read("In/Data.Bin"), "0123456789");
}

// The rest of a file from an offset, past any one piece of a read.
TEST(HostFile, ReadsTheRestOfAFileInPieces) {
  TempTree tree;
  std::string bytes;
  for (int line = 0; bytes.size() < 200 * 1024; ++line) {
    bytes += "line " + std::to_string(line) + "\r\n";
  }
  tree.Write("BIG.TXT", bytes);
  auto file = Open(tree.files(), "BIG.TXT", HostFileMode::kInput);
  EXPECT_TRUE(file->ReadRest() == bytes);
  EXPECT_TRUE(file->ReadRest(70000) == bytes.substr(70000));
  EXPECT_EQ(file->ReadRest(bytes.size()), "");
  file->Close();
}

// An output is written under its hidden name and takes its own at its close.
TEST(HostFile, WritesStraightThrough) {
  TempTree tree;
  auto file = Open(tree.files(), "OUT.TXT", HostFileMode::kOutput);
  file->Write("seen before close");
  EXPECT_EQ(tree.Read(".ferrow-new-OUT.TXT"), "seen before close");
  EXPECT_FALSE(tree.Exists("OUT.TXT"));
  file->Close();
  EXPECT_EQ(tree.Read("OUT.TXT"), "seen before close");
  EXPECT_FALSE(tree.Exists(".ferrow-new-OUT.TXT"));
}

// A pipe has no file positions: sequential writes still reach it. An output
// opened by name never writes into a pipe, so the host file is made on the
// pipe's own descriptor.
TEST(HostFile, WritesIntoAPipe) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  PosixFileSystem system;
  auto file = MakeHostFile(system, dup(ends[1]), "pipe", "PIPE", FileStatus{});
  file->Write("through ");
  file->Write("the pipe");
  file->Close();
  char bytes[32] = {};
  EXPECT_EQ(read(ends[0], bytes, sizeof bytes), 16);
  EXPECT_EQ(std::string(bytes), "through the pipe");
  close(ends[0]);
  close(ends[1]);
}

TEST(HostFile, OpenFailures) {
  TempTree tree;
  tree.Write("Here.txt", "x");
  tree.Write("Locked.txt", "x");
  fs::permissions(tree.Path("Locked.txt"), fs::perms::owner_read |
                                               fs::perms::group_read |
                                               fs::perms::others_read);
  tree.MakeDirectory("Dir");
  struct Case {
    const char* name;
    std::string file;
    HostFileMode mode;
    int expected;
  };
  const Case cases[] = {
      {"input of a missing file", "gone.txt", HostFileMode::kInput, 53},
      {"missing directory, output", "NOPE\\x.txt", HostFileMode::kOutput, 76},
      {"missing directory, input", "NOPE\\x.txt", HostFileMode::kInput, 76},
      {"a file on the way", "here.txt\\x.txt", HostFileMode::kAppend, 76},
      {"a directory for input", "DIR", HostFileMode::kInput, 75},
      {"a directory for output", "dir", HostFileMode::kOutput, 75},
      {"a directory for append", "Dir  ", HostFileMode::kAppend, 75},
      {"the root", "C:\\", HostFileMode::kOutput, 75},
      {"read-only file for output", "LOCKED.TXT", HostFileMode::kOutput, 75},
      {"read-only file for append", "locked.txt", HostFileMode::kAppend, 75},
      {"read-only file for input", "locked.txt", HostFileMode::kInput, 0},
      {"wildcard", "h*.txt", HostFileMode::kInput, 64},
      {"refused byte", "a<b", HostFileMode::kOutput, 64},
      {"drive not mapped", "Q:x.txt", HostFileMode::kOutput, 68},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RaisedNumber([&] { Open(tree.files(), c.file, c.mode); }),
              c.expected);
  }
  EXPECT_EQ(tree.Read("Locked.txt"), "x");
}

// A device that takes no bytes: the write that fails names the file.
TEST(HostFile, AFailingWriteNamesTheFileAndTheReason) {
  TempTree tree;
  setenv("FERROW_DRIVE_D", "/dev", 1);
  ASSERT_TRUE(tree.files().MapDrives());
  auto file = Open(tree.files(), "D:\\full", HostFileMode::kOutput);
  unsetenv("FERROW_DRIVE_D");
  try {
    file->Write("lost");
    FAIL() << "the write went through";
  } catch (const RunError& error) {
    EXPECT_EQ(error.number(), 61);
    EXPECT_EQ(error.detail(),
              "cannot write D:\\full (/dev/full): No space left on device");
  }
}

// Cutting a file back is how a failed append is taken back: the file keeps
// its first bytes, and writing goes on where the caller puts it.
TEST(Truncate, CutsAnOpenFileAndLeavesTheWritePositionToTheCaller) {
  TempTree tree;
  tree.Write("LIST.BBS", "old line\r\n");
  Files& files = tree.files();
  auto file = files.Open(files.Resolve("LIST.BBS", NameUse::kFile),
                         HostFileMode::kAppend);
  file->Write("partial");
  file->Truncate(10);
  EXPECT_EQ(tree.Read("LIST.BBS"), "old line\r\n");
  file->SeekWrite(10);
  file->Write("new\r\n");
  file->Truncate(12);
  file->Close();
  EXPECT_EQ(tree.Read("LIST.BBS"), "old line\r\nne");

  // The host call alone, on a file opened without the run's layers.
  PosixFileSystem system;
  int descriptor = -1;
  ASSERT_EQ(system.OpenAt(kWorkingDirectory, tree.Path("LIST.BBS"),
                          OpenMode::kWrite, descriptor),
            0);
  EXPECT_EQ(system.Truncate(descriptor, 3), 0);
  FileStatus status;
  EXPECT_EQ(system.Stat(descriptor, status), 0);
  EXPECT_EQ(status.size, 3u);
  EXPECT_EQ(system.Close(descriptor), 0);
  EXPECT_EQ(tree.Read("LIST.BBS"), "old");
  EXPECT_NE(system.Truncate(descriptor, 0), 0);
}

}  // namespace
}  // namespace ferrow
