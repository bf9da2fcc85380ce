/*
 * Checks the directory functions on the real file system, where the tests share the process's one
 * working directory. The second and third tests count on a new TempTree standing at its root: they
 * never enter it themselves, yet expect root() and resolve a relative path from there.
 */
#include "os/working_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "testing/temp_tree.h"

namespace ferrow {
namespace {

namespace fs = std::filesystem;

TEST(WorkingDirectory, IsWhereEnterWorkingDirectoryWent) {
  TempTree tree;
  tree.MakeDirectory("Start/Here");
  EXPECT_EQ(EnterWorkingDirectory(tree.Path("Start")), "");
  EXPECT_EQ(WorkingDirectory(), tree.Path("Start"));
  EXPECT_EQ(EnterWorkingDirectory("Here"), "") << "relative to the last";
  EXPECT_EQ(WorkingDirectory(), tree.Path("Start/Here"));
}

TEST(EnterWorkingDirectory, GivesTheSystemsReasonAndStaysWhereItWas) {
  TempTree tree;
  tree.Write("plain.txt", "x");
  struct Case {
    const char* name;
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", "", "No such file or directory"},
      {"missing", tree.Path("nope"), "No such file or directory"},
      {"a file", tree.Path("plain.txt"), "Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EnterWorkingDirectory(c.path), c.reason);
    // Checked after each failure, so a refused path must not have moved the process.
    EXPECT_EQ(WorkingDirectory(), tree.root());
  }
}

TEST(RealPath, ResolvesLinksAndDotsAndGivesNothingForAMissingPath) {
  TempTree tree;
  tree.MakeDirectory("Real/Inner");
  fs::create_directory_symlink(tree.Path("Real"), tree.Path("Link"));
  // Link leads to Real, so the .. after Inner ends at Real; shortening the path as text alone
  // would give Link.
  EXPECT_EQ(RealPath(tree.Path("Link/Inner/..")), tree.Path("Real"));
  EXPECT_EQ(RealPath("Real/Inner"), tree.Path("Real/Inner"));
  EXPECT_EQ(RealPath(tree.Path("Link/none")), std::nullopt);
}

}  // namespace
}  // namespace ferrow
