// End-to-end runs in which one area cannot take its files: only that area's
// tickets wait, with the reason, and every other area goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/ferrow_command.h"
#include "testing/ferrow_run.h"
#include "testing/read_only_directory.h"
#include "testing/temp_tree.h"

namespace ferrow {
namespace {

// The error log as a run leaves it when nothing stopped: its header alone.
const std::string kEmptyErrorLog =
    "Ferrow v1.00 Error Log\r\n\r\n"
    "Date      Time         Description\r\n" +
    std::string(80, '*') + "\r\n";

// Two tickets for UTILS, whose directory is read-only for one run, and one
// for GAMES between them: the GAMES file is placed in that run, the UTILS
// files wait with their reason (the second untried), and the run after the
// sysop mends the directory places them.
TEST(AreaFailureRun, AReadOnlyAreaWaitsForOneRunAndTheOthersGoOn) {
  TempTree tree;
  WriteStandardSetup(tree);
  WriteTicket(tree, "A.TIC", "UTILS", "FOO.ZIP", "First utility");
  WriteTicket(tree, "B.TIC", "GAMES", "BAR.ZIP", "A game");
  WriteTicket(tree, "C.TIC", "UTILS", "BAZ.ZIP", "Second utility");
  tree.Write("IN/FOO.ZIP", "foo");
  tree.Write("IN/BAR.ZIP", "bar");
  tree.Write("IN/BAZ.ZIP", "baz");
  tree.Write("FILES/UTIL/UTILS.bbs", "");
  ReadOnlyDirectory readOnly(tree.Path("FILES/UTIL"));
  if (!readOnly.made()) {
    GTEST_SKIP() << "cannot make a directory read-only here (no bind mount)";
  }

  // A dry run meets the read-only directory as the run does (and, running
  // no packer, makes no packet).
  const FerrowResult dry = RunFerrowWith(tree, {"-n"});
  EXPECT_EQ(dry.status, 3) << dry.err;
  for (const char* line :
       {"A.TIC: area UTILS is not usable: ", "B.TIC: placed ",
        "C.TIC: waits: Area not usable: "}) {
    EXPECT_NE(dry.out.find(line), std::string::npos) << line << "\n" << dry.out;
  }

  const FerrowResult first = RunFerrow(tree);
  EXPECT_EQ(first.status, 0) << first.err;
  // One line for the area, however many of its tickets wait.
  EXPECT_TRUE(first.err.starts_with("ferrow: area UTILS is not usable: "))
      << first.err;
  EXPECT_TRUE(first.err.ends_with("; its tickets wait for a later run\n"))
      << first.err;
  EXPECT_EQ(first.err.find('\n'), first.err.size() - 1) << first.err;
  EXPECT_EQ(tree.Read("FILES/GAMES/BAR.ZIP"), "bar");
  EXPECT_FALSE(tree.Exists("IN/B.TIC"));
  for (const char* name : {"A.TIC", "C.TIC", "FOO.ZIP", "BAZ.ZIP"}) {
    EXPECT_TRUE(tree.Exists(std::string("IN/") + name)) << name;
  }
  EXPECT_EQ(tree.Read("FILES/UTIL/UTILS.bbs"), "");
  const std::string log = tree.Read("FERROW/TICKS.LOG");
  for (const char* note :
       {"FOO.ZIP     : Area not usable: ", "BAZ.ZIP     : Area not usable: "}) {
    EXPECT_NE(log.find(note), std::string::npos) << note << "\n" << log;
  }
  EXPECT_EQ(tree.Read("FERROW/ferrow.err"), kEmptyErrorLog);
  const std::string batch = tree.Read("FERROW/fermsg.bat");
  EXPECT_NE(batch.find("\\GAMES.BBS "), std::string::npos) << batch;
  EXPECT_EQ(batch.find("\\UTILS.BBS "), std::string::npos) << batch;

  readOnly.Mend();
  // The BBS takes the run's packet before the next run.
  std::filesystem::remove(tree.Path("QWK/MYBBS.rep"));
  const FerrowResult second = RunFerrow(tree);
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.err, "");
  EXPECT_EQ(tree.Read("FILES/UTIL/FOO.ZIP"), "foo");
  EXPECT_EQ(tree.Read("FILES/UTIL/BAZ.ZIP"), "baz");
  const std::string listing = tree.Read("FILES/UTIL/UTILS.bbs");
  EXPECT_EQ(listing.find("FOO.ZIP"), listing.rfind("FOO.ZIP")) << listing;
  EXPECT_NE(listing.find("BAZ.ZIP"), std::string::npos) << listing;
  EXPECT_EQ(tree.Entries("IN"), std::vector<std::string>{});
}

// A ticket routed to an area whose directory cannot take its file waits
// with the ticket and its file untouched; standard error says why, nothing
// is set aside and the run is no fatal stop.
TEST(AreaFailureRun, AnAreaThatCannotTakeItsFileNamesTheCause) {
  const std::string noPath =
      " has no Path in ferrow.bbs (its \"Path N=\" line is missing, blank, "
      "or has a blank before or after \"=\"), so its files have no directory "
      "to go to";
  struct Case {
    const char* name;
    std::string areas;  // slot 3, whose tag the ticket names
    std::string cause;  // ROOT stands for the tree's root
  };
  const Case cases[] = {
      {"a missing area directory", "Area 3=LOST\r\nPath 3=C:\\NOWHERE\\\r\n",
       "cannot move into C:\\NOWHERE\\ (ROOT/NOWHERE): No such file or "
       "directory"},
      {"a missing directory further up",
       "Area 3=LOST\r\nPath 3=C:\\NO\\WHERE\\\r\n",
       "cannot move into C:\\NO\\WHERE\\ (ROOT/NO/WHERE): No such file or "
       "directory"},
      {"an area path that is a file", "Area 3=LOST\r\nPath 3=C:\\FLAT\\\r\n",
       "cannot move into C:\\FLAT\\ (ROOT/FLAT): Not a directory"},
      {"a file further up the area path",
       "Area 3=LOST\r\nPath 3=C:\\FLAT\\SUB\\\r\n",
       "cannot move into C:\\FLAT\\SUB\\ (ROOT/FLAT/SUB): Not a directory"},
      {"a Path line missing", "Area 3=LOST\r\n", "area LOST" + noPath},
      {"blanks around =", "Area 3=LOST\r\nPath 3 = C:\\FILES\\UTIL\\\r\n",
       "area LOST" + noPath},
      {"a blank after =", "Area 3=LOST\r\nPath 3= C:\\FILES\\UTIL\\\r\n",
       "area LOST" + noPath},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree, "", c.areas);
    tree.Write("FLAT", "a file");
    tree.MakeDirectory("OTHER");
    WriteTicket(tree, "A.TIC", "LOST", "FOO.ZIP", "lost");
    tree.Write("IN/FOO.ZIP", "f");
    FerrowOptions options;
    options.environment = "FERROW_DRIVE_D=" + tree.Path("OTHER");
    const FerrowResult r = RunFerrow(tree, options);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "ferrow: area LOST is not usable: " + tree.Rooted(c.cause) +
                  "; its tickets wait for a later run\n");
    EXPECT_EQ(tree.Read("FERROW/ferrow.err"), kEmptyErrorLog);
    EXPECT_EQ(tree.Read("IN/A.TIC"),
              "Area LOST\r\nFile FOO.ZIP\r\nDesc lost\r\n");
    EXPECT_EQ(tree.Read("IN/FOO.ZIP"), "f");
    EXPECT_FALSE(tree.Exists("IN/A.bad"));
    EXPECT_FALSE(tree.Exists("OTHER/FOO.ZIP"));
    EXPECT_FALSE(tree.Exists("FERROW/ferrow.jnl"));
  }
}

}  // namespace
}  // namespace ferrow
