// End-to-end runs whose tickets name one of the run's own files as their
// received file: a set-aside ticket, an output the run writes in the inbound
// directory, or the area's listing. The ticket is set aside as of a bad file
// name, and the file it names is left as it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/expected_lines.h"
#include "testing/ferrow_run.h"
#include "testing/temp_tree.h"

namespace ferrow {
namespace {

TEST(OwnFileAsReceivedFile, IsRefusedAsABadFileName) {
  const std::string listing = ListingLine("OLD.ZIP", "an older file");
  struct Case {
    const char* name;
    std::string settings;  // added to the standard set-up
    std::string file;      // the ticket's File value
    // What the named file is, below the tree's root, and its bytes before
    // the run; empty when the run makes it.
    std::string path;
    std::string bytes;
    const char* kind;  // what standard error calls it
  };
  const Case cases[] = {
      {"a set-aside ticket", "", "OLD.bad", "IN/OLD.bad",
       "Area UTILS\r\nFile X.ZIP\r\nPw secret\r\n",
       "a set-aside ticket's name"},
      {"a numbered set-aside ticket in another case", "", "old.B07",
       "IN/OLD.b07", "Pw secret\r\n", "a set-aside ticket's name"},
      {"a set-aside ticket's name nothing holds yet", "", "NEXT.b99", "", "",
       "a set-aside ticket's name"},
      {"a relative bulletin", "BULL=NEWS.TXT\r\n", "news.txt", "IN/NEWS.TXT",
       "", "a file the run writes"},
      {"a scan list in the inbound directory", "SCANLIST=..\\IN\\SCAN.TXT\r\n",
       "SCAN.TXT", "IN/SCAN.TXT", "", "a file the run writes"},
      {"an activity log in the inbound directory",
       "REPORT=C:\\IN\\TICKS.LOG\r\n", "Ticks.Log", "IN/TICKS.LOG", "",
       "a file the run writes"},
      {"the area's listing", "", "UTILS.BBS", "FILES/UTIL/UTILS.bbs", listing,
       "the area's listing"},
      {"the area's listing in another case", "", "utils.bbs",
       "FILES/UTIL/UTILS.bbs", listing, "the area's listing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree, c.settings);
    WriteTicket(tree, "A.TIC", "UTILS", c.file, "desc");
    const std::string ticket = tree.Read("IN/A.TIC");
    if (!c.bytes.empty()) tree.Write(c.path, c.bytes);
    const FerrowResult r = RunFerrow(tree);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              "ferrow: set aside C:\\IN\\A.TIC as A.bad: bad file name " +
                  c.file + " (" + c.kind + ")\n");
    EXPECT_EQ(tree.Read("IN/A.bad"), ticket);
    if (!c.bytes.empty()) {
      EXPECT_EQ(tree.Read(c.path), c.bytes);
    }
    // Nothing reached the area but what was there.
    EXPECT_EQ(tree.Entries("FILES/UTIL"),
              tree.Exists("FILES/UTIL/UTILS.bbs")
                  ? std::vector<std::string>{"UTILS.bbs"}
                  : std::vector<std::string>{});
    const std::string log = tree.Read(
        tree.Exists("IN/TICKS.LOG") ? "IN/TICKS.LOG" : "FERROW/TICKS.LOG");
    EXPECT_NE(log.find(NoteLine(c.file, ": Bad file name")), std::string::npos)
        << log;
  }
}

}  // namespace
}  // namespace ferrow
