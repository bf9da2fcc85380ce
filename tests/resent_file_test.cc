// End-to-end runs over files sent again under a name their area holds
// already: replaced when the ticket's Replaces line or the slot's Replace
// says so, set aside as a duplicate when the bytes are the same, set aside
// as existing otherwise; the run goes on in every case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/expected_lines.h"
#include "testing/ferrow_run.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"

namespace ferrow {
namespace {

const std::string kOtherLine = ListingLine("OTHER.ZIP", "another file");

TEST(ResentFileRun, ReplacedDuplicateOrExisting) {
  struct Case {
    const char* name;
    std::string ticketExtra;  // lines after Area, File and Desc
    std::string areaExtra;    // ferrow.bbs lines after the standard ones
    std::string oldName;      // below FILES/UTIL
    std::string oldBytes;
    std::string note;  // the activity log's note under the ticket's line
    std::string err;
  };
  // A replacement is what a healthy run does: it tells it only when asked
  // (-v, in VerboseRun), so that cron mails nobody.
  const std::string replaced = "";
  const std::string exists =
      "ferrow: set aside C:\\IN\\A.TIC as A.bad: C:\\FILES\\UTIL\\FOO.ZIP "
      "exists already\n";
  const Case cases[] = {
      {"a Replaces line naming the file", "Replaces FOO.ZIP\r\n", "", "FOO.ZIP",
       "old", ": Replaced", replaced},
      {"a Replaces pattern in another case", "REPLACES  foo.*  \r\n", "",
       "FOO.ZIP", "old", ": Replaced", replaced},
      {"the slot replaces", "", "Replace 1=Y\r\n", "FOO.ZIP", "old",
       ": Replaced", replaced},
      {"the slot replaces, lower case", "", "Replace 1=y\r\n", "FOO.ZIP", "old",
       ": Replaced", replaced},
      {"the same bytes, once replacing is asked for", "", "Replace 1=y\r\n",
       "FOO.ZIP", "new", ": Replaced", replaced},
      {"an old name in another case goes", "Replaces FOO.ZIP\r\n", "",
       "foo.zip", "old", ": Replaced", replaced},
      {"a pattern that does not match", "Replaces BAR.*\r\n", "", "FOO.ZIP",
       "old", ": File exists in area", exists},
      {"a slot value other than Y", "", "Replace 1=yes\r\n", "FOO.ZIP", "old",
       ": File exists in area", exists},
      {"the same bytes", "", "", "FOO.ZIP", "new", ": Duplicate",
       "ferrow: set aside C:\\IN\\A.TIC as A.bad: duplicate of "
       "C:\\FILES\\UTIL\\FOO.ZIP (the same size and CRC)\n"},
      {"the same size, other bytes", "", "", "FOO.ZIP", "old",
       ": File exists in area", exists},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree, "", c.areaExtra);
    const std::string ticket =
        "Area UTILS\r\nFile FOO.ZIP\r\nDesc again\r\n" + c.ticketExtra;
    tree.Write("IN/A.TIC", ticket);
    WriteTicket(tree, "B.TIC", "UTILS", "BAR.ZIP", "behind it");
    tree.Write("IN/FOO.ZIP", "new");
    tree.Write("IN/BAR.ZIP", "bar");
    tree.Write("FILES/UTIL/" + c.oldName, c.oldBytes);
    const std::string listing = ListingLine(c.oldName, "first time") +
                                kOtherLine +
                                ListingLine("foo.zip", "second time");
    tree.Write("FILES/UTIL/UTILS.bbs", listing);
    const FerrowResult r = RunFerrow(tree);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, c.err);
    // The ticket behind it is placed either way.
    EXPECT_EQ(tree.Read("FILES/UTIL/BAR.ZIP"), "bar");
    const bool wasReplaced = c.note == ": Replaced";
    EXPECT_EQ(tree.Read("FERROW/TICKS.LOG"),
              kLogStart + LogLine("UTILS", "FOO.ZIP", "again") +
                  NoteLine("FOO.ZIP", c.note) +
                  LogLine("UTILS", "BAR.ZIP", "behind it") + kLogRule);
    if (wasReplaced) {
      EXPECT_EQ(tree.Read("FILES/UTIL/FOO.ZIP"), "new");
      EXPECT_EQ(tree.Entries("FILES/UTIL"),
                (std::vector<std::string>{"BAR.ZIP", "FOO.ZIP", "UTILS.bbs"}))
          << "the old name and no hidden file is left";
      EXPECT_FALSE(tree.Exists("IN/A.TIC"));
      EXPECT_FALSE(tree.Exists("IN/FOO.ZIP"));
      EXPECT_EQ(tree.Read("FILES/UTIL/UTILS.bbs"),
                kOtherLine + ListingLine("FOO.ZIP", "again") +
                    ListingLine("BAR.ZIP", "behind it"));
      EXPECT_EQ(tree.Read("FERROW/runlater.txt"),
                "C:\\FILES\\UTIL\\FOO.ZIP     \r\n"
                "C:\\FILES\\UTIL\\BAR.ZIP     \r\n");
    } else {
      EXPECT_EQ(tree.Read("FILES/UTIL/" + c.oldName), c.oldBytes);
      EXPECT_EQ(tree.Read("IN/FOO.ZIP"), "new");
      EXPECT_EQ(tree.Read("IN/A.bad"), ticket);
      EXPECT_EQ(tree.Read("FILES/UTIL/UTILS.bbs"),
                listing + ListingLine("BAR.ZIP", "behind it"));
      EXPECT_EQ(tree.Read("FERROW/runlater.txt"),
                "C:\\FILES\\UTIL\\BAR.ZIP     \r\n");
    }
  }
}

// A listing without a line for the file gets the new line appended as any
// other; one whose text ends in a Ctrl-Z is rewritten up to it.
TEST(ResentFileRun, TheListingKeepsEveryOtherLineByteForByte) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;  // before the line of the ticket behind it
  };
  const std::string newLine = ListingLine("FOO.ZIP", "again");
  const Case cases[] = {
      {"no line of the file: appended", kOtherLine, kOtherLine + newLine},
      {"LF-only lines and a line end missing at the end",
       "OTHER.ZIP    lf line\nFOO.ZIP      old\nLAST.ZIP     no end",
       "OTHER.ZIP    lf line\nLAST.ZIP     no end" + newLine},
      {"a short line and an empty one", "FOO.ZIP\r\n\r\nX\r\n",
       "\r\nX\r\n" + newLine},
      {"a Ctrl-Z after the text", ListingLine("foo.zip", "old") + "\x1A",
       newLine},
      {"a name longer than the file's is another", "FOO.ZIPX     other\r\n",
       "FOO.ZIPX     other\r\n" + newLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree, "", "Replace 1=Y\r\n");
    WriteTicket(tree, "A.TIC", "UTILS", "FOO.ZIP", "again");
    tree.Write("IN/FOO.ZIP", "new");
    tree.Write("FILES/UTIL/FOO.ZIP", "old");
    tree.Write("FILES/UTIL/UTILS.bbs", c.before);
    const FerrowResult r = RunFerrow(tree);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(tree.Read("FILES/UTIL/FOO.ZIP"), "new");
    EXPECT_EQ(tree.Read("FILES/UTIL/UTILS.bbs"), c.after);
  }
}

}  // namespace
}  // namespace ferrow
