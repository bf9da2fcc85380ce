// End-to-end runs with a run journal: what a stopped run left in it is
// announced by the next run, with or without tickets of its own; a second
// ticket for a placed file is a duplicate; a journal that cannot be used
// stops the run before any ticket is touched, and --check reports it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/config_check.h"
#include "testing/expected_lines.h"
#include "testing/ferrow_command.h"
#include "testing/ferrow_run.h"
#include "testing/kept_packets.h"
#include "testing/temp_tree.h"

namespace ferrow {
namespace {

using Files = std::vector<std::string>;

const std::string kFirst = "Ferrow run journal 2\r\n";
// The record of FOO.ZIP, placed in UTILS at the start of its listing for
// A.TIC, and of BAR.ZIP, in GAMES for B.TIC.
const std::string kFooRecord =
    "A.TIC\t1\tC:\\FILES\\UTIL\\FOO.ZIP\t0\tUtilities\t12\tC:\\FILES\\UTIL\\\t"
    "C:\\FILES\\UTIL\\UTILS.bbs\tFOO.ZIP\tA file\r\n";
const std::string kBarRecord =
    "B.TIC\t2\tC:\\FILES\\GAMES\\BAR.ZIP\t0\tGames\t14\tC:\\FILES\\GAMES\\\t"
    "C:\\FILES\\GAMES\\GAMES.bbs\tBAR.ZIP\tB file\r\n";
const std::string kFooLine = ListingLine("FOO.ZIP", "A file");
const std::string kUtilsCommand =
    "WCFILE /A:ADD /D:C:\\FILES\\UTIL\\UTILS.BBS /P:1,12,14,78 /F:12 /N:Sysop "
    "/G /K /T /E\r\n";

// FOO.ZIP as the run that wrote kFooRecord left it: placed and listed, its
// ticket deleted.
void PlaceFooAsAStoppedRunDid(const TempTree& tree) {
  tree.Write("FERROW/ferrow.jnl", kFirst + kFooRecord);
  tree.Write("FILES/UTIL/FOO.ZIP", "foo");
  tree.Write("FILES/UTIL/UTILS.bbs", kFooLine);
}

std::vector<Files> Announced(const TempTree& tree) {
  std::vector<Files> announced;
  for (const KeptPacket& packet : KeptPackets(tree)) {
    announced.push_back(AnnouncedFiles(packet.message));
  }
  return announced;
}

// A run with nothing but a stopped run's journal goes through the finish
// stage for the journal's files alone.
TEST(JournalRun, AStoppedRunsFilesAreAnnouncedWithoutTicketsOfItsOwn) {
  TempTree tree;
  WriteStandardSetup(tree, WriteKeepingPacker(tree) + "BULL=NEWFILES.BUL\r\n");
  PlaceFooAsAStoppedRunDid(tree);
  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Announced(tree), std::vector<Files>{{"FOO.ZIP"}});
  EXPECT_EQ(tree.Read("FERROW/fermsg.bat"),
            kBatchOpening + kMailLine + kUtilsCommand + kBatchClosing);
  EXPECT_EQ(tree.Read("FERROW/runlater.txt"),
            "C:\\FILES\\UTIL\\FOO.ZIP     \r\n");
  EXPECT_NE(tree.Read("IN/NEWFILES.BUL")
                .find("@0B@FOO.ZIP            @0D@A file\r\n"),
            std::string::npos);
  // Nothing placed again, and the journal done with.
  EXPECT_EQ(tree.Read("FILES/UTIL/UTILS.bbs"), kFooLine);
  EXPECT_FALSE(tree.Exists("FERROW/ferrow.jnl"));
  EXPECT_EQ(tree.Read("FERROW/TICKS.LOG"), kLogStart + kLogRule);
}

// A second ticket for a file that this run or the journal placed is set
// aside as a duplicate; the file is announced once.
TEST(JournalRun, ASecondTicketForAPlacedFileIsADuplicate) {
  struct Case {
    const char* name;
    const char* firstArea;  // of A.TIC, for FOO.ZIP in the inbound
    const char* area;       // of B.TIC
    bool journal;           // FOO.ZIP placed by a stopped run instead
  };
  const Case cases[] = {
      {"two tickets for one received file", "UTILS", "UTILS", false},
      {"the second for another area", "UTILS", "GAMES", false},
      {"a ticket for a file the journal placed", nullptr, "UTILS", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree, WriteKeepingPacker(tree));
    if (c.journal) {
      PlaceFooAsAStoppedRunDid(tree);
    } else {
      WriteTicket(tree, "A.TIC", c.firstArea, "FOO.ZIP", "A file");
      tree.Write("IN/FOO.ZIP", "foo");
    }
    WriteTicket(tree, "B.TIC", c.area, "FOO.ZIP", "A file");
    const FerrowResult r = RunFerrow(tree);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              "ferrow: set aside C:\\IN\\B.TIC as B.bad: duplicate: FOO.ZIP is "
              "placed already\n");
    EXPECT_TRUE(tree.Exists("IN/B.bad"));
    EXPECT_EQ(Announced(tree), std::vector<Files>{{"FOO.ZIP"}});
    EXPECT_EQ(tree.Read("FILES/UTIL/UTILS.bbs"), kFooLine);
    EXPECT_EQ(tree.Read("FILES/UTIL/FOO.ZIP"), "foo");
    const std::string log = tree.Read("FERROW/TICKS.LOG");
    EXPECT_NE(log.find(LogLine(c.area, "FOO.ZIP", "A file") +
                       NoteLine("FOO.ZIP", ": Duplicate")),
              std::string::npos)
        << log;
  }
}

// A record the kill cut short is left out; the records before it are
// announced, and the ticket it was begun for is placed as usual.
TEST(JournalRun, ACutLastRecordIsLeftOut) {
  TempTree tree;
  WriteStandardSetup(tree, WriteKeepingPacker(tree));
  PlaceFooAsAStoppedRunDid(tree);
  tree.Write("FERROW/ferrow.jnl",
             kFirst + kFooRecord + kBarRecord.substr(0, 30));
  WriteTicket(tree, "B.TIC", "GAMES", "BAR.ZIP", "B file");
  tree.Write("IN/BAR.ZIP", "bar");
  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Announced(tree), (std::vector<Files>{{"FOO.ZIP", "BAR.ZIP"}}));
  EXPECT_EQ(tree.Read("FILES/GAMES/GAMES.bbs"),
            ListingLine("BAR.ZIP", "B file"));
  EXPECT_EQ(tree.Read("FILES/GAMES/BAR.ZIP"), "bar");
  EXPECT_FALSE(tree.Exists("FERROW/ferrow.jnl"));
}

// A journal that cannot be used stops the run before any ticket is
// touched, with a message that names it and says what to do; it stays as
// it is, and --check reports it.
TEST(JournalRun, AJournalThatCannotBeUsedStopsTheRunFirst) {
  const std::string name = "C:\\FERROW\\ferrow.jnl";
  struct Case {
    const char* name;
    std::string journal;  // empty: a directory of its name
    std::string message;
  };
  const Case cases[] = {
      {"another version", "Ferrow run journal 3\r\n" + kFooRecord,
       "The run journal " + name +
           " was written by another version of Ferrow. Run that version once "
           "to announce the files it lists, or announce them by hand and "
           "remove the journal."},
      {"not a journal", "REM notes\r\n",
       name +
           " is not a run journal: its first line is not \"Ferrow run journal "
           "2\". Rename or remove it; a run keeps its journal under that "
           "name."},
      {"a damaged record", kFirst + kFooRecord.substr(0, 40) + "\r\n",
       "The run journal " + name +
           " is damaged at line 2. It lists files a stopped run placed but did "
           "not announce: mend that line (the README shows a record's "
           "layout), or announce its file by hand and remove the line; the "
           "next run then announces the others."},
      {"a directory", "",
       "The run journal " + name + " cannot be read (ROOT/FERROW/ferrow.jnl " +
           "is not a file). It lists files a stopped run placed but did not "
           "announce: make it a readable file and start the run again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree, WriteKeepingPacker(tree));
    WriteTicket(tree, "A.TIC", "UTILS", "FOO.ZIP", "A file");
    tree.Write("IN/FOO.ZIP", "foo");
    if (c.journal.empty()) {
      tree.MakeDirectory("FERROW/ferrow.jnl");
    } else {
      tree.Write("FERROW/ferrow.jnl", c.journal);
    }
    const std::string message = tree.Rooted(c.message);
    const FerrowResult r = RunFerrow(tree);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ferrow: " + message + "\nferrow: Cannot continue.\n");
    EXPECT_NE(tree.Read("FERROW/ferrow.err")
                  .find("14:05:09     " + message + "\r\n\r\n"),
              std::string::npos);
    EXPECT_EQ(tree.Read("IN/A.TIC"),
              "Area UTILS\r\nFile FOO.ZIP\r\nDesc A file\r\n");
    EXPECT_EQ(tree.Read("IN/FOO.ZIP"), "foo");
    EXPECT_FALSE(tree.Exists("FILES/UTIL/UTILS.bbs"));
    if (!c.journal.empty()) {
      EXPECT_EQ(tree.Read("FERROW/ferrow.jnl"), c.journal);
    }
    const FerrowResult check = RunFerrowWith(tree, {"--check"});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out, "note: " + std::string(kNoLinksNote) +
                             "\nferrow.jnl: " + message +
                             "\nferrow --check: 1 problem found.\n");
  }
}

}  // namespace
}  // namespace ferrow
