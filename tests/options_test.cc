// End-to-end runs of the built ferrow with options: the usage and the
// version, -C into a relative and an absolute directory, and command lines
// that are refused without reading or writing anything.
#include "run/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/run_lock.h"
#include "testing/ferrow_command.h"
#include "testing/ferrow_run.h"
#include "testing/temp_tree.h"

namespace ferrow {
namespace {

// The standard set-up with three tickets and their files waiting: a run that
// started by mistake would take them all.
void WriteFullInbound(const TempTree& tree) {
  WriteStandardSetup(tree, "BULL=NEWFILES.BBS\r\n");
  WriteTicket(tree, "T1.TIC", "UTILS", "F1.ZIP", "First file");
  WriteTicket(tree, "T2.TIC", "GAMES", "F2.ZIP", "Second file");
  WriteTicket(tree, "T3.TIC", "NOSUCH", "F3.ZIP", "Third file");
  for (const char* file : {"IN/F1.ZIP", "IN/F2.ZIP", "IN/F3.ZIP"}) {
    tree.Write(file, file);
  }
}

TEST(OptionsRun, HelpAndVersionPrintAndLeaveEverything) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string out;
  };
  const Case cases[] = {
      {"-h", {"-h"}, UsageText()},
      {"--help", {"--help"}, UsageText()},
      {"-V", {"-V"}, VersionText()},
      {"--version", {"--version"}, VersionText()},
      // Help is asked for: no directory is entered and nothing is checked.
      {"help among other options",
       {"--check", "-C", "NOWHERE", "--help"},
       UsageText()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteFullInbound(tree);
    const auto before = TreeSnapshot(tree);
    const FerrowResult r = RunFerrowWith(tree, c.arguments);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(TreeSnapshot(tree), before);
  }
}

// What --help, --version and --check print is what they are asked for: a
// standard output that takes nothing makes them fail. A run's outcome lies
// in its files, whatever becomes of its screen.
TEST(OptionsRun, AnOutputThatCannotBeWrittenFailsWhereTheOutputIsTheResult) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    int status;
  };
  const Case cases[] = {
      {"help", {"--help"}, 1},
      {"version", {"--version"}, 1},
      {"a check that finds nothing", {"--check"}, 1},
      {"a run", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree);
    FerrowOptions options;
    options.outputTo = "/dev/full";
    EXPECT_EQ(RunFerrowWith(tree, c.arguments, options).status, c.status);
    // The same with an output that takes the bytes.
    EXPECT_EQ(RunFerrowWith(tree, c.arguments).status, 0);
  }
}

TEST(OptionsRun, ARefusedCommandLineLeavesAFullInboundUntouched) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string reason;  // the first line on the standard error
    bool usage;          // the usage follows it
  };
  const Case cases[] = {
      {"unknown long option",
       {"--force"},
       "ferrow: unknown option --force",
       true},
      {"unknown short option", {"-x"}, "ferrow: unknown option -x", true},
      {"a stray argument", {"run"}, "ferrow: unexpected argument run", true},
      {"an argument after --help, which takes none",
       {"--help", "extra"},
       "ferrow: unexpected argument extra",
       true},
      {"a stray argument after -C",
       {"-C", "FERROW", "now"},
       "ferrow: unexpected argument now",
       true},
      {"-C without its directory",
       {"-C"},
       "ferrow: option -C needs a directory",
       true},
      {"a value for --check",
       {"--check=all"},
       "ferrow: option --check takes no value",
       true},
      {"a -C directory that is not there",
       {"-C", "NOWHERE"},
       "ferrow: cannot change into NOWHERE: No such file or directory",
       false},
      {"a -C name that is a file",
       {"-C", "ferrow.cfg"},
       "ferrow: cannot change into ferrow.cfg: Not a directory",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteFullInbound(tree);
    const auto before = TreeSnapshot(tree);
    const FerrowResult r = RunFerrowWith(tree, c.arguments);
    EXPECT_EQ(r.status, kExitUsage);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(
        r.err,
        c.reason + "\n" +
            (c.usage ? "ferrow: usage: ferrow [-C DIR] [-v] [-n | --check | "
                       "--status | --retry]\n"
                       "ferrow: Try 'ferrow --help'.\n"
                     : ""));
    EXPECT_EQ(TreeSnapshot(tree), before);
  }
}

// A run with -C leaves exactly what a run started in that directory leaves.
TEST(OptionsRun, DashCRunsAsIfStartedThere) {
  TempTree reference;
  WriteFullInbound(reference);
  const FerrowResult expected = RunFerrow(reference);
  ASSERT_EQ(expected.status, 0) << expected.err;
  ASSERT_TRUE(reference.Exists("FILES/UTIL/F1.ZIP"));
  ASSERT_TRUE(reference.Exists("FERROW/fermsg.bat"));
  const auto left = TreeSnapshot(reference);

  struct Case {
    const char* name;
    std::string start;                   // below the tree's root
    std::vector<std::string> arguments;  // ROOT stands for the tree's root
  };
  const Case cases[] = {
      {"relative", "", {"-C", "FERROW"}},
      {"absolute, from another directory", "IN", {"-C", "ROOT/FERROW"}},
      {"relative, in two steps", "", {"-C", "FILES", "-C", "../FERROW"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteFullInbound(tree);
    std::vector<std::string> arguments = c.arguments;
    for (std::string& argument : arguments) {
      if (argument.starts_with("ROOT")) argument.replace(0, 4, tree.root());
    }
    FerrowOptions options;
    options.startDirectory = c.start;
    const FerrowResult r = RunFerrowWith(tree, arguments, options);
    EXPECT_EQ(r.status, expected.status) << r.err;
    EXPECT_EQ(r.out, expected.out);
    EXPECT_EQ(r.err, expected.err);
    EXPECT_EQ(TreeSnapshot(tree), left);
  }
}

// The lock is taken on the -C directory, after it is entered.
TEST(OptionsRun, DashCComesBeforeTheRunLock) {
  TempTree tree;
  WriteFullInbound(tree);
  const auto before = TreeSnapshot(tree);
  RunLock holder;
  ASSERT_EQ(holder.Take(tree.Path("FERROW")), LockOutcome::kTaken);
  FerrowOptions options;
  options.startDirectory = "";
  const FerrowResult r = RunFerrowWith(tree, {"-C", "FERROW"}, options);
  EXPECT_EQ(r.status, 75);
  EXPECT_EQ(r.err,
            "ferrow: another run is active in this directory; nothing done.\n");
  EXPECT_EQ(TreeSnapshot(tree), before);
}

}  // namespace
}  // namespace ferrow
