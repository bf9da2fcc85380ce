/*
 * Runs real command lines through the shell and checks the exit status, the error raised when the
 * shell cannot start, and the files the commands write. Commands name those files relatively, and
 * the tests read them through the TempTree, so both must mean the same directory.
 */
#include "os/command_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/recording_command_runner.h"
#include "testing/temp_tree.h"
#include "text/run_error.h"

namespace ferrow {
namespace {

TEST(ShellCommandRunner, GivesTheExitStatus) {
  TempTree tree;
  struct Case {
    const char* name;
    const char* line;
    int expected;
  };
  // A missing command is no start failure: the shell itself runs and exits with 127. In the last
  // case $$ is the shell's own process, so signal 15 ends it and the status is 143.
  const Case cases[] = {
      {"success", "true", 0},
      {"a status", "exit 3", 3},
      {"a command that is missing", "./no-such-program-here 2>/dev/null", 127},
      {"ended by a signal", "kill -TERM $$", 128 + 15},
  };
  ShellCommandRunner runner;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(runner.Run(c.line), c.expected);
  }
}

TEST(ShellCommandRunner, AShellThatCannotStartRaisesFiveNamingTheCommand) {
  TempTree tree;
  ShellCommandRunner runner(tree.Path("no-shell"));
  try {
    runner.Run("zip -j -q 'a.rep' 'a.msg'");
    FAIL() << "the command ran";
  } catch (const RunError& error) {
    // The child sends the errno of its failed exec back through the pipe; only a shortage of
    // memory would give 7 instead.
    EXPECT_EQ(error.number(), 5);
    EXPECT_EQ(error.detail(), "cannot run zip -j -q 'a.rep' 'a.msg' (" +
                                  tree.Path("no-shell") +
                                  "): No such file or directory");
  }
}

TEST(ShellCommandRunner, RunsTheLineThroughTheShellInTheWorkingDirectory) {
  TempTree tree;
  ShellCommandRunner runner;
  EXPECT_EQ(runner.Run("echo one > out.txt; echo two >> out.txt"), 0);
  EXPECT_EQ(tree.Read("out.txt"), "one\ntwo\n");
}

TEST(ShellQuote, KeepsAnyTextOneWord) {
  TempTree tree;
  // Beyond the plain one, the texts hold what a shell would split, expand or drop when unquoted;
  // the empty text would vanish as a word.
  const std::string texts[] = {"plain", "with blank", "it's", "$HOME `x` \\ \"",
                               "",      "a\nb",       "''"};
  ShellCommandRunner runner;
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    // printf %s adds no line end, so the file can be compared whole. The assertion stops the test
    // before it reads a file left by the text before.
    ASSERT_EQ(runner.Run("printf %s " + ShellQuote(text) + " > word.txt"), 0);
    EXPECT_EQ(tree.Read("word.txt"), text);
  }
  // Closes the quoted part, adds an escaped quote and opens a new quoted part.
  EXPECT_EQ(ShellQuote("it's"), "'it'\\''s'");
}

// The run reaches its runner through the CommandRunner interface: the shell
// in a real run, the recorder in tests.
TEST(CommandRunner, RecorderRecordsAndRunsNothingWhereTheShellRuns) {
  TempTree tree;
  RecordingCommandRunner recorder(4);
  CommandRunner& recording = recorder;
  EXPECT_EQ(recording.Run("PKZIP -a x"), 4);
  EXPECT_EQ(recording.Run("echo ran > ran.txt"), 4);
  EXPECT_EQ(recorder.commands,
            (std::vector<std::string>{"PKZIP -a x", "echo ran > ran.txt"}));
  // The recorded line would have made this file had it been run.
  EXPECT_FALSE(tree.Exists("ran.txt"));

  ShellCommandRunner shell;
  CommandRunner& running = shell;
  EXPECT_EQ(running.Run("exit 9"), 9);
  EXPECT_EQ(running.Run("echo ran > ran.txt"), 0);
  EXPECT_TRUE(tree.Exists("ran.txt"));
}

}  // namespace
}  // namespace ferrow
