#include "os/run_lock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "os/command_runner.h"
#include "testing/temp_tree.h"

namespace ferrow {
namespace {

TEST(RunLock, OneHolderAtATimeUntilItLetsGo) {
  TempTree tree;
  tree.MakeDirectory("Start");
  const std::string start = tree.Path("Start");
  auto first = std::make_unique<RunLock>();
  ASSERT_EQ(first->Take(start), LockOutcome::kTaken);
  {
    // Another open of the directory is another holder, as another process
    // would be.
    RunLock second;
    EXPECT_EQ(second.Take(start), LockOutcome::kHeldElsewhere);
    EXPECT_EQ(second.reason(), "");
  }
  RunLock elsewhere;
  EXPECT_EQ(elsewhere.Take(tree.root()), LockOutcome::kTaken)
      << "another directory is free";
  first.reset();
  RunLock third;
  EXPECT_EQ(third.Take(start), LockOutcome::kTaken);
}

TEST(RunLock, ADirectoryThatCannotBeOpenedGivesTheSystemsReason) {
  TempTree tree;
  tree.Write("plain.txt", "x");
  struct Case {
    const char* name;
    std::string path;
    std::string reason;
  };
  const Case cases[] = {
      {"missing", tree.Path("gone"), "No such file or directory"},
      {"a file", tree.Path("plain.txt"), "Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunLock lock;
    EXPECT_EQ(lock.Take(c.path), LockOutcome::kFailed);
    EXPECT_EQ(lock.reason(), c.reason);
  }
}

// A command the run starts (the packer) must not hold the lock on, for
// instance through a program it leaves running: it gets no descriptor of it.
TEST(RunLock, CommandsDoNotInheritTheLock) {
  TempTree tree;
  RunLock lock;
  ASSERT_EQ(lock.Take(tree.root()), LockOutcome::kTaken);
  ShellCommandRunner shell;
  const std::string listing =
      "for f in /proc/$$/fd/*; do readlink \"$f\" || true; done";
  ASSERT_EQ(shell.Run(listing + " > fds.txt"), 0);
  ASSERT_NE(tree.Read("fds.txt").find(tree.Path("fds.txt")), std::string::npos)
      << "the listing shows the shell's own descriptors";
  EXPECT_NE(shell.Run(listing + " | grep -qx " + ShellQuote(tree.root())), 0)
      << tree.Read("fds.txt");
}

}  // namespace
}  // namespace ferrow
