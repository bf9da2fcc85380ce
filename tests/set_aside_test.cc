// End-to-end runs over tickets that are set aside: the name a set-aside
// ticket takes, which never replaces a file, and File values that name a
// ticket, which are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "testing/expected_lines.h"
#include "testing/ferrow_run.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"

namespace ferrow {
namespace {

namespace fs = std::filesystem;

// Builds a whole ticket with CRLF line ends. The tests write this string and later compare the
// set-aside file with it, so a ticket has to keep every byte when it takes its new name.
std::string TicketBytes(const std::string& area, const std::string& file) {
  return "Area " + area + "\r\nFile " + file + "\r\nDesc desc\r\n";
}

TEST(SetAsideName, TheFirstFreeNameIsTakenAndNoFileIsReplaced) {
  struct Case {
    const char* name;
    std::string ticket;              // the ticket's name in C:\IN
    std::vector<std::string> taken;  // files in C:\IN that hold names
    std::function<void(const TempTree&)> more;  // other entries; may be null
    std::string setAsideAs;                     // empty: every name is taken
  };
  std::vector<std::string> everyName = {"A.bad"};
  for (int i = 1; i <= 99; ++i) {
    everyName.push_back("A.b" + std::string(i < 10 ? "0" : "") +
                        std::to_string(i));
  }
  const Case cases[] = {
      {"the .bad name is free", "A.TIC", {}, nullptr, "A.bad"},
      {"an older set-aside ticket", "A.TIC", {"A.bad"}, nullptr, "A.b01"},
      {"taken in another case", "A.TIC", {"a.BAD"}, nullptr, "A.b01"},
      {"the first numbered name taken too",
       "A.TIC",
       {"A.bad", "A.b01"},
       nullptr,
       "A.b02"},
      {"numbered names taken in another case",
       "A.TIC",
       {"A.BAD", "A.B01", "a.b02"},
       nullptr,
       "A.b03"},
      {"a gap is used", "A.TIC", {"A.bad", "A.b02"}, nullptr, "A.b01"},
      {"a directory holds the name",
       "A.TIC",
       {},
       [](const TempTree& tree) { tree.MakeDirectory("IN/A.bad"); },
       "A.b01"},
      {"a dangling link holds the name",
       "A.TIC",
       {},
       [](const TempTree& tree) {
         fs::create_symlink("NOWHERE", tree.Path("IN/A.bad"));
       },
       "A.b01"},
      {"the stem as the directory holds it",
       "Mixed.Tic",
       {"MIXED.BAD"},
       nullptr,
       "Mixed.b01"},
      {"the last numbered name", "A.TIC",
       std::vector<std::string>(everyName.begin(), everyName.end() - 1),
       nullptr, "A.b99"},
      {"every name taken", "A.TIC", everyName, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree);
    const std::string ticket = TicketBytes("NOSUCH", "FOO.ZIP");
    tree.Write("IN/" + c.ticket, ticket);
    tree.Write("IN/FOO.ZIP", "f");
    for (const std::string& taken : c.taken) {
      tree.Write("IN/" + taken, "older " + taken);
    }
    if (c.more) c.more(tree);
    const FerrowResult r = RunFerrow(tree);
    if (c.setAsideAs.empty()) {
      // The ticket stays as it is, and the run goes on to its end.
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.err,
                "ferrow: left C:\\IN\\A.TIC where it is: A.bad and A.b01 to "
                "A.b99 are all taken; it was to be set aside: unknown area "
                "NOSUCH\n");
      EXPECT_EQ(tree.Read("IN/" + c.ticket), ticket);
      EXPECT_EQ(tree.Read("FERROW/TICKS.LOG"),
                kLogStart + LogLine("NOSUCH", "FOO.ZIP", "desc") +
                    NoteLine("FOO.ZIP", ": Set-aside names all taken") +
                    kLogRule);
    } else {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err, "ferrow: set aside C:\\IN\\" + c.ticket + " as " +
                           c.setAsideAs + ": unknown area NOSUCH\n");
      EXPECT_FALSE(fs::exists(fs::symlink_status(tree.Path("IN/" + c.ticket))));
      EXPECT_EQ(tree.Read("IN/" + c.setAsideAs), ticket);
      EXPECT_EQ(tree.Read("FERROW/TICKS.LOG"),
                kLogStart + LogLine("NOSUCH", "FOO.ZIP", "desc") +
                    NoteLine("FOO.ZIP", ": Unknown area NOSUCH") + kLogRule);
    }
    for (const std::string& taken : c.taken) {
      EXPECT_EQ(tree.Read("IN/" + taken), "older " + taken) << taken;
    }
    EXPECT_EQ(tree.Read("IN/FOO.ZIP"), "f");
  }
}

// A ticket set aside before another ticket's received file of its .bad name
// leaves that file as it is: the set-aside ticket takes the next name, and
// a file named as a set-aside ticket is never placed, since it could be one.
TEST(SetAsideName, AnotherTicketsFileOfItsBadNameIsNeitherReplacedNorPlaced) {
  // DATA.TIC is handled first and finds its .bad name held by DATA.BAD, which differs only in
  // case, so it becomes DATA.b01. SEND.TIC then names DATA.BAD as its file and is refused for that
  // name, although its area is known and the file is present.
  TempTree tree;
  WriteStandardSetup(tree);
  tree.Write("IN/DATA.TIC", TicketBytes("NOSUCH", "X.ZIP"));
  tree.Write("IN/SEND.TIC", TicketBytes("UTILS", "DATA.BAD"));
  tree.Write("IN/DATA.BAD", "another ticket's file");
  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "ferrow: set aside C:\\IN\\DATA.TIC as DATA.b01: unknown area "
            "NOSUCH\n"
            "ferrow: set aside C:\\IN\\SEND.TIC as SEND.bad: bad file name "
            "DATA.BAD (a set-aside ticket's name)\n");
  EXPECT_EQ(tree.Read("IN/DATA.b01"), TicketBytes("NOSUCH", "X.ZIP"));
  EXPECT_EQ(tree.Read("IN/DATA.BAD"), "another ticket's file");
  EXPECT_EQ(tree.Read("IN/SEND.bad"), TicketBytes("UTILS", "DATA.BAD"));
  EXPECT_FALSE(tree.Exists("FILES/UTIL/DATA.BAD"));
}

// The ticket whose target exists is set aside before the run stops, under
// the first free name too.
TEST(SetAsideName, ATicketWhoseTargetExistsTakesTheFirstFreeName) {
  TempTree tree;
  WriteStandardSetup(tree);
  tree.Write("IN/A.TIC", TicketBytes("UTILS", "FOO.ZIP"));
  tree.Write("IN/A.bad", "older");
  // These bytes have the same length as the old file's but differ from them, so the ticket counts
  // as existing and not as a duplicate.
  tree.Write("IN/FOO.ZIP", "new");
  tree.Write("FILES/UTIL/FOO.ZIP", "old");
  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "ferrow: set aside C:\\IN\\A.TIC as A.b01: "
            "C:\\FILES\\UTIL\\FOO.ZIP exists already\n");
  EXPECT_EQ(tree.Read("IN/A.bad"), "older");
  EXPECT_EQ(tree.Read("IN/A.b01"), TicketBytes("UTILS", "FOO.ZIP"));
  EXPECT_EQ(tree.Read("FILES/UTIL/FOO.ZIP"), "old");
  EXPECT_EQ(tree.Read("IN/FOO.ZIP"), "new");
}

TEST(TicketAsFile, AFileValueThatNamesATicketIsRefused) {
  struct Case {
    const char* name;
    std::string file;  // A.TIC's File value; the file is in C:\IN unless a
                       // ticket of that name is
    bool refused;
  };
  // Only the last extension decides, in any case, and it must be exactly TIC. NEWS.TIC.ZIP ends in
  // ZIP and README.TICX in TICX, so both pass, while .tic is refused even with nothing before the
  // dot. C.TIC shows that the name alone is enough, with no such ticket present.
  const Case cases[] = {
      {"the ticket itself", "A.TIC", true},
      {"another ticket of the run", "B.TIC", true},
      {"a ticket that is not there", "C.TIC", true},
      {"in another case", "news.Tic", true},
      {"only an extension", ".tic", true},
      {"a longer extension", "README.TICX", false},
      {"not the last extension", "NEWS.TIC.ZIP", false},
      {"TIC as the name", "TIC.ZIP", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree);
    const std::string ticket = TicketBytes("UTILS", c.file);
    tree.Write("IN/A.TIC", ticket);
    tree.Write("IN/B.TIC", TicketBytes("GAMES", "BAR.ZIP"));
    tree.Write("IN/BAR.ZIP", "bar");
    // Written for accepted names only: in the refused cases this would overwrite A.TIC or B.TIC,
    // or add a further ticket to the inbound.
    if (!c.refused) tree.Write("IN/" + c.file, "ordinary");
    const FerrowResult r = RunFerrow(tree);
    EXPECT_EQ(r.status, 0) << r.err;
    // Holds in both outcomes, since the ticket is either renamed to A.bad or removed once its file
    // is placed.
    EXPECT_FALSE(tree.Exists("IN/A.TIC"));
    const std::string bLine = LogLine("GAMES", "BAR.ZIP", "desc");
    if (c.refused) {
      EXPECT_EQ(r.err,
                "ferrow: set aside C:\\IN\\A.TIC as A.bad: bad file "
                "name " +
                    c.file + " (a ticket's name)\n");
      EXPECT_EQ(tree.Read("IN/A.bad"), ticket);
      EXPECT_FALSE(fs::exists(tree.Path("FILES/UTIL/" + c.file)));
      // The standard set-up leaves this listing absent, so its absence shows that the refused
      // ticket added no line.
      EXPECT_FALSE(tree.Exists("FILES/UTIL/UTILS.bbs"));
      EXPECT_EQ(tree.Read("FERROW/TICKS.LOG"),
                kLogStart + LogLine("UTILS", c.file, "desc") +
                    NoteLine(c.file, ": Bad file name") + bLine + kLogRule);
    } else {
      EXPECT_EQ(r.err, "");
      EXPECT_FALSE(tree.Exists("IN/A.bad"));
      EXPECT_EQ(tree.Read("FILES/UTIL/" + c.file), "ordinary");
      EXPECT_EQ(
          tree.Read("FERROW/TICKS.LOG"),
          kLogStart + LogLine("UTILS", c.file, "desc") + bLine + kLogRule);
    }
    // The other ticket is handled as itself, and never published.
    EXPECT_EQ(tree.Read("FILES/GAMES/BAR.ZIP"), "bar");
    EXPECT_FALSE(tree.Exists("IN/B.TIC"));
    // Matters most in the case where A.TIC names B.TIC: the ticket must not end up in the area as
    // a file.
    EXPECT_FALSE(fs::exists(tree.Path("FILES/UTIL/B.TIC")));
  }
}

}  // namespace
}  // namespace ferrow
