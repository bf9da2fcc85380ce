// End-to-end runs checked for one run at a time in a start directory: a run
// that finds another one active there does nothing at all.
#include "os/run_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "os/command_runner.h"
#include "testing/ferrow_run.h"
#include "testing/temp_tree.h"

namespace ferrow {
namespace {

namespace fs = std::filesystem;

const char kAnotherRun[] =
    "ferrow: another run is active in this directory; nothing done.\n";

// A packer that makes the reply packet as a copy of the message.
const char kCopyPacker[] = "PACKER=sh -c 'cp \"$1\" \"$0\"'\r\n";

// Every entry below the tree's root with its bytes ("" for a directory),
// leaving out what the test itself puts there.
std::map<std::string, std::string> Snapshot(const TempTree& tree) {
  std::map<std::string, std::string> entries;
  for (auto it = fs::recursive_directory_iterator(tree.root());
       it != fs::recursive_directory_iterator(); ++it) {
    const std::string relative =
        fs::relative(it->path(), tree.root()).generic_string();
    if (relative == "probe" || relative == "FERROW/pack.sh" ||
        relative.starts_with(".ferrow-")) {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    entries[relative] = it->is_directory() ? "" : tree.Read(relative);
  }
  return entries;
}

void WriteOneTicketSetup(const TempTree& tree, const std::string& packer) {
  WriteStandardSetup(tree, packer + "BULL=NEWFILES.BBS\r\n");
  WriteTicket(tree, "A.TIC", "UTILS", "FOO.ZIP", "Foo utility");
  tree.Write("IN/FOO.ZIP", "foo");
}

// The lock comes before the settings are read: without ferrow.cfg a run
// that got past it would stop with a message of its own.
TEST(RunLockRun, ARunHeldElsewhereReadsWritesAndShowsNothing) {
  struct Case {
    const char* name;
    bool withSettings;
  };
  const Case cases[] = {{"a whole set-up", true},
                        {"without ferrow.cfg", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteOneTicketSetup(tree, kCopyPacker);
    if (!c.withSettings) fs::remove(tree.Path("FERROW/ferrow.cfg"));
    const auto before = Snapshot(tree);
    {
      RunLock holder;
      ASSERT_EQ(holder.Take(tree.Path("FERROW")), LockOutcome::kTaken);
      const FerrowResult r = RunFerrow(tree);
      EXPECT_EQ(r.status, 75);
      EXPECT_EQ(r.err, kAnotherRun);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(Snapshot(tree), before);
    }
    // Once the holder is gone the next run goes ahead.
    const FerrowResult r = RunFerrow(tree);
    if (c.withSettings) {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_TRUE(tree.Exists("FILES/UTIL/FOO.ZIP"));
    } else {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err,
                "ferrow: File not found: ferrow.cfg\nferrow: Cannot continue.\n"
                "ferrow: ferrow.cfg was looked for in C:\\FERROW (" +
                    tree.Path("FERROW") + ")\n");
    }
  }
}

// Two real runs: the second starts while the first is in its finish stage
// (its packer starts it) and leaves every file as the first one has it; the
// first then finishes exactly as a run alone does.
TEST(RunLockRun, ASecondRunDuringTheFinishStageChangesNothing) {
  TempTree alone;
  WriteOneTicketSetup(alone, "PACKER=sh pack.sh\r\n");
  alone.Write("FERROW/pack.sh", "cp \"$2\" \"$1\"\n");
  ASSERT_EQ(RunFerrow(alone).status, 0);

  TempTree tree;
  WriteOneTicketSetup(tree, "PACKER=sh pack.sh\r\n");
  tree.MakeDirectory("probe");
  const std::string root = ShellQuote(tree.root());
  const std::string probe = ShellQuote(tree.Path("probe"));
  tree.Write(
      "FERROW/pack.sh",
      "snapshot() {\n"
      "  (cd " +
          root +
          " && find . -path ./probe -prune -o "
          "-path ./FERROW/pack.sh -prune -o ! -name '.ferrow-*' -print |\n"
          "    LC_ALL=C sort | while read -r f; do\n"
          "      if [ -f \"$f\" ]; then cksum < \"$f\"; fi; echo \"$f\"\n"
          "    done)\n"
          "}\n"
          "snapshot > " +
          probe + "/before\n" + ShellQuote(FERROW_BINARY) + " > " + probe +
          "/out 2> " + probe +
          "/err\n"
          "echo $? > " +
          probe +
          "/status\n"
          "snapshot > " +
          probe +
          "/after\n"
          "cp \"$2\" \"$1\"\n");
  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");

  EXPECT_EQ(tree.Read("probe/status"), "75\n");
  EXPECT_EQ(tree.Read("probe/err"), kAnotherRun);
  EXPECT_EQ(tree.Read("probe/out"), "");
  const std::string before = tree.Read("probe/before");
  EXPECT_NE(before.find("./FERROW/TICKS.LOG"), std::string::npos) << before;
  EXPECT_NE(before.find("./QWK/MYBBS.msg"), std::string::npos) << before;
  EXPECT_EQ(tree.Read("probe/after"), before);

  EXPECT_EQ(Snapshot(tree), Snapshot(alone));
}

// A second start directory on the same inbound directory, as a second node
// set up by copying the first: its run, started while the first one is in
// its finish stage, does nothing and exits 75, and the first run's files are
// as a run alone leaves them, every line once.
TEST(RunLockRun, ASecondStartDirectoryOnTheSameInboundChangesNothing) {
  TempTree alone;
  WriteOneTicketSetup(alone, "PACKER=sh pack.sh\r\n");
  alone.Write("FERROW/pack.sh", "cp \"$2\" \"$1\"\n");
  alone.MakeDirectory("NODE2");
  ASSERT_EQ(RunFerrow(alone).status, 0);

  TempTree tree;
  WriteOneTicketSetup(tree, "PACKER=sh pack.sh\r\n");
  tree.MakeDirectory("NODE2");
  for (const char* name : {"ferrow.cfg", "ferrow.bbs"}) {
    tree.Write(std::string("NODE2/") + name,
               tree.Read(std::string("FERROW/") + name));
  }
  tree.Write("FERROW/pack.sh", "(cd ../NODE2 && " + ShellQuote(FERROW_BINARY) +
                                   " > out 2> err; echo $? > status)\n"
                                   "cp \"$2\" \"$1\"\n");
  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(tree.Read("NODE2/status"), "75\n");
  EXPECT_EQ(tree.Read("NODE2/err"),
            "ferrow: another run is active in the inbound directory " +
                tree.Path("IN") + "; nothing done.\n");
  EXPECT_EQ(tree.Read("NODE2/out"), "");
  for (const char* name : {"NODE2/out", "NODE2/err", "NODE2/status",
                           "NODE2/ferrow.cfg", "NODE2/ferrow.bbs"}) {
    fs::remove(tree.Path(name));
  }
  EXPECT_EQ(Snapshot(tree), Snapshot(alone));
}

}  // namespace
}  // namespace ferrow
