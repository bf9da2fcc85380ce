// End-to-end runs over files a mailer stored under another name because the
// ticket's name was taken: the copy whose size and CRC-32 are the ticket's is
// placed under the ticket's name, and nothing else is taken.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "testing/expected_lines.h"
#include "testing/ferrow_run.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"
#include "text/crc32.h"

namespace ferrow {
namespace {

// A ticket of UTILS for file, with Size and Crc lines for bytes when asked.
std::string Ticket(const std::string& file, const std::string& bytes,
                   bool withCrc = true) {
  std::string text = "Area UTILS\r\nFile " + file + "\r\nDesc A file\r\n";
  if (withCrc) {
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08X", Crc32Of(bytes));
    text += "Size " + std::to_string(bytes.size()) + "\r\nCrc " + crc + "\r\n";
  }
  return text;
}

using Files = std::vector<std::pair<std::string, std::string>>;

TEST(RenamedCopy, TheCopyWithTheTicketsSizeAndCrcIsPlacedUnderItsName) {
  const std::string bytes = "the new FOO";
  const std::string logStart =
      kLogStart + LogLine("UTILS", "FOO.ZIP", "A file");
  struct Case {
    const char* name;
    Files tickets;  // in IN, besides A.TIC naming FOO.ZIP with bytes
    bool withCrc;
    Files inbound;    // received files in IN
    std::string was;  // the copy placed as FOO.ZIP; empty: A.TIC waits
    Files left;       // what stays in IN
    std::string log;  // after A.TIC's line
  };
  const Case cases[] = {
      {"the extension's last character a digit",
       {},
       true,
       {{"FOO.ZI0", bytes}},
       "FOO.ZI0",
       {},
       NoteLine("FOO.ZIP", ": Was FOO.ZI0")},
      {"in another case",
       {},
       true,
       {{"foo.zi7", bytes}},
       "foo.zi7",
       {},
       NoteLine("FOO.ZIP", ": Was foo.zi7")},
      {"the name followed by .1",
       {},
       true,
       {{"FOO.ZIP.1", bytes}},
       "FOO.ZIP.1",
       {},
       NoteLine("FOO.ZIP", ": Was FOO.ZIP.1")},
      {"two copies, only the second of the same bytes",
       {},
       true,
       {{"FOO.ZI0", "the old FOO"}, {"FOO.ZI1", bytes}},
       "FOO.ZI1",
       {{"FOO.ZI0", "the old FOO"}},
       NoteLine("FOO.ZIP", ": Was FOO.ZI1")},
      {"a copy of the same size and other bytes",
       {},
       true,
       {{"FOO.ZI0", "the old FOO"}},
       "",
       {{"FOO.ZI0", "the old FOO"}},
       NoteLine("FOO.ZIP", ": Not found in C:\\IN")},
      {"no Crc line",
       {},
       false,
       {{"FOO.ZI0", bytes}},
       "",
       {{"FOO.ZI0", bytes}},
       NoteLine("FOO.ZIP", ": Not found in C:\\IN")},
      {"a form no mailer makes",
       {},
       true,
       {{"FOO.ZIP.10", bytes}},
       "",
       {{"FOO.ZIP.10", bytes}},
       NoteLine("FOO.ZIP", ": Not found in C:\\IN")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree);
    tree.Write("IN/A.TIC", Ticket("FOO.ZIP", bytes, c.withCrc));
    for (const auto& [name, content] : c.inbound) {
      tree.Write("IN/" + name, content);
    }
    const FerrowResult r = RunFerrow(tree);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(tree.Read("FERROW/TICKS.LOG"), logStart + c.log + kLogRule);
    if (c.was.empty()) {
      EXPECT_TRUE(tree.Exists("IN/A.TIC"));
      EXPECT_FALSE(tree.Exists("FILES/UTIL/FOO.ZIP"));
    } else {
      EXPECT_FALSE(tree.Exists("IN/A.TIC"));
      EXPECT_EQ(tree.Read("FILES/UTIL/FOO.ZIP"), bytes);
      EXPECT_FALSE(tree.Exists("IN/" + c.was));
      EXPECT_EQ(tree.Read("FILES/UTIL/UTILS.bbs"),
                ListingLine("FOO.ZIP", "A file"));
    }
    for (const auto& [name, content] : c.left) {
      EXPECT_EQ(tree.Read("IN/" + name), content) << name;
    }
  }
}

// A copy's name that another ticket names is that ticket's file, whatever
// its bytes: the ticket of the taken name waits, and the other ticket
// places its file under its own name.
TEST(RenamedCopy, AFileAnotherTicketNamesIsNeverTaken) {
  const std::string bytes = "same bytes";
  TempTree tree;
  WriteStandardSetup(tree);
  tree.Write("IN/A.TIC", Ticket("FOO.ZIP", bytes));
  tree.Write("IN/B.TIC", Ticket("foo.zi0", bytes));
  tree.Write("IN/FOO.ZI0", bytes);
  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(tree.Exists("IN/A.TIC"));
  EXPECT_FALSE(tree.Exists("IN/B.TIC"));
  EXPECT_FALSE(tree.Exists("FILES/UTIL/FOO.ZIP"));
  EXPECT_EQ(tree.Read("FILES/UTIL/foo.zi0"), bytes);
  EXPECT_EQ(tree.Read("FERROW/TICKS.LOG"),
            kLogStart + LogLine("UTILS", "FOO.ZIP", "A file") +
                NoteLine("FOO.ZIP", ": Not found in C:\\IN") +
                LogLine("UTILS", "foo.zi0", "A file") + kLogRule);
}

}  // namespace
}  // namespace ferrow
