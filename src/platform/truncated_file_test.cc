#include "os/file_system.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "os/host_file.h"
#include "testing/temp_tree.h"

namespace ferrow {
namespace {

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
