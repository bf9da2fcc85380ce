/*
 * Checks that a wrapper which overrides a single call hands the other calls made here on to its
 * target unchanged. One file goes through its life on a memory file system behind the wrapper,
 * from creation through rename and listing to removal. The steps build on each other: the later
 * ones need the bytes and the name that the earlier ones left.
 */
#include "os/file_system_wrapper.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "testing/memory_file_system.h"

namespace ferrow {
namespace {

// A wrapper that changes one call: every file looks seven bytes long.
class SevenBytes : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  int StatAt(int directory, const std::string& name, bool follow,
             FileStatus& status) override {
    const int error = target().StatAt(directory, name, follow, status);
    // Set on failure too; the error goes back as the target gave it, so a caller that tests it
    // first is not misled.
    status.size = 7;
    return error;
  }
};

TEST(FileSystemWrapper, HandsEveryCallItKeepsToItsTarget) {
  MemoryFileSystem memory;
  SevenBytes wrapped(memory);
  EXPECT_EQ(&wrapped.target(), &memory);

  int file = -1;
  ASSERT_EQ(wrapped.OpenAt(kWorkingDirectory, "A.TXT", OpenMode::kCreate, file),
            0);
  std::size_t put = 0;
  ASSERT_EQ(wrapped.Write(file, "abc", 3, put), 0);
  ASSERT_EQ(wrapped.Append(file, "de", 2, put), 0);
  FileStatus status;
  ASSERT_EQ(wrapped.Stat(file, status), 0);
  EXPECT_EQ(status.size, 5u) << "Stat is not the changed call";
  char bytes[8] = {};
  std::size_t got = 0;
  // Offset 1 of "abcde" leaves four bytes, fewer than the eight asked for, so got must come back
  // as 4.
  ASSERT_EQ(wrapped.ReadAt(file, 1, bytes, sizeof bytes, got), 0);
  EXPECT_EQ(std::string(bytes, got), "bcde");
  ASSERT_EQ(wrapped.Close(file), 0);
  EXPECT_EQ(memory.Get("A.TXT"), "abcde");

  ASSERT_EQ(
      wrapped.RenameAt(kWorkingDirectory, "A.TXT", kWorkingDirectory, "B.TXT"),
      0);
  std::vector<std::string> listed;
  ASSERT_EQ(wrapped.List(kWorkingDirectory,
                         [&](const DirectoryEntry& entry) {
                           listed.emplace_back(entry.name);
                         }),
            0);
  EXPECT_EQ(listed, std::vector<std::string>{"B.TXT"});

  // The changed call, and the target's own answer beside it.
  ASSERT_EQ(wrapped.StatAt(kWorkingDirectory, "B.TXT", false, status), 0);
  EXPECT_EQ(status.size, 7u);
  ASSERT_EQ(memory.StatAt(kWorkingDirectory, "B.TXT", false, status), 0);
  EXPECT_EQ(status.size, 5u);

  // Failures come back as the target gives them.
  EXPECT_EQ(wrapped.OpenAt(kWorkingDirectory, "A.TXT", OpenMode::kRead, file),
            ENOENT);
  EXPECT_EQ(wrapped.UnlinkAt(kWorkingDirectory, "B.TXT"), 0);
  // The first removal took the name away in the target, so the second has to find nothing.
  EXPECT_EQ(wrapped.UnlinkAt(kWorkingDirectory, "B.TXT"), ENOENT);
}

}  // namespace
}  // namespace ferrow
