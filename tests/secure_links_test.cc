// End-to-end runs with links set: a ticket is taken only from a link, with
// its link's password, for this system; any other is set aside before its
// area is looked up, an unreadable link set-up stops the run before any
// ticket, and no password, the ticket's or the link's, reaches any byte the
// run writes. Without links a run takes every ticket, as always.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "run/config_check.h"
#include "testing/expected_lines.h"
#include "testing/ferrow_run.h"
#include "testing/temp_tree.h"
#include "text/text_ops.h"

namespace ferrow {
namespace {

namespace fs = std::filesystem;

// The link's password and a guess a ticket carries, in mixed case, so that
// a copy in any case is found.
const std::string kLinkPassword = "LinkSecret7";
const std::string kGuess = "TicketGuess9";
const std::string kLinks = "LINK1=2:250/1 " + kLinkPassword +
                           "\r\nLINK2=2:250/2\r\nADDRESS=2:250/9 2:250/9.1\r\n";

std::string TicketBytes(const std::string& area, const std::string& lines) {
  return "Area " + area + "\r\nFile A.ZIP\r\nDesc A file\r\n" + lines;
}

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file the run left in the tree, and its standard output and error,
// holds neither password in any case; the set-up and the set-aside ticket,
// which are the sysop's and the sender's own bytes, are left out. Gives the
// number of files looked at.
int ExpectNoPassword(const TempTree& tree, const FerrowResult& r,
                     const std::string& ticket) {
  int looked = 0;
  const auto expectNone = [&](const std::string& where,
                              const std::string& bytes) {
    const std::string folded = UpperCase(bytes);
    for (const std::string& secret : {kLinkPassword, kGuess}) {
      EXPECT_EQ(folded.find(UpperCase(secret)), std::string::npos)
          << secret << " in " << where;
    }
  };
  expectNone("the standard output", r.out);
  expectNone("the standard error", r.err);
  for (const fs::directory_entry& entry :
       fs::recursive_directory_iterator(tree.root())) {
    if (!entry.is_regular_file()) continue;
    const std::string relative =
        fs::relative(entry.path(), tree.root()).generic_string();
    const std::string bytes = FileBytes(entry.path());
    if (relative == "FERROW/ferrow.cfg" ||
        (relative.starts_with("IN/") && bytes == ticket)) {
      continue;
    }
    ++looked;
    expectNone(relative, bytes);
  }
  return looked;
}

// The link rules, a row each: the links, the ticket's From, Pw and To lines
// and its area, and the ticket placed (no note) or set aside with its note
// and the reason on the standard error.
TEST(SecureLinksRun, ATicketIsTakenOnlyFromALinkWithItsPasswordForThisSystem) {
  struct Case {
    const char* name;
    std::string settings;
    std::string area;
    std::string lines;   // From, Pw and To lines of the ticket
    std::string note;    // empty: placed
    std::string reason;  // of the standard error's line
  };
  const Case cases[] = {
      {"a link with its password in another case, for this system", kLinks,
       "UTILS",
       "From 2:250/1\r\nPw " + UpperCase(kLinkPassword) + "\r\nTo 2:250/9\r\n",
       "", ""},
      {"a link's address written otherwise, and a name after it", kLinks,
       "UTILS",
       "From 02:250/001.0@fidonet Joe Sysop\r\nPw \t" + kLinkPassword +
           " \r\nTo Sysop, 2:250/9.1@fidonet\r\n",
       "", ""},
      {"no From line", kLinks, "UTILS", "Pw " + kLinkPassword + "\r\n",
       ": No From line", "no From line"},
      {"a system that is no link", kLinks, "UTILS",
       "From 2:250/7\r\nPw " + kLinkPassword + "\r\n", ": Unknown link 2:250/7",
       "unknown link 2:250/7"},
      {"a stranger's ticket is refused before its area", kLinks, "NOSUCH",
       "From 2:250/1.2\r\nPw " + kGuess + "\r\n", ": Unknown link 2:250/1.2",
       "unknown link 2:250/1.2"},
      {"no password", kLinks, "UTILS", "From 2:250/1\r\n",
       ": No password from 2:250/1", "no password from 2:250/1"},
      {"a blank password", kLinks, "UTILS", "From 2:250/1\r\nPw   \r\n",
       ": No password from 2:250/1", "no password from 2:250/1"},
      {"a wrong password", kLinks, "UTILS",
       "From 2:250/1\r\nPw " + kGuess + "\r\n", ": Wrong password from 2:250/1",
       "wrong password from 2:250/1"},
      {"the password with more after it", kLinks, "UTILS",
       "From 2:250/1\r\nPw " + kLinkPassword + "x\r\n",
       ": Wrong password from 2:250/1", "wrong password from 2:250/1"},
      {"for another system", kLinks, "UTILS",
       "From 2:250/1\r\nPw " + kLinkPassword + "\r\nTo 2:250/8\r\n",
       ": Not for this system", "not for this system (To 2:250/8)"},
      {"a link without a password takes one", kLinks, "UTILS",
       "From 2:250/2\r\nPw " + kGuess + "\r\n", "", ""},
      {"a link without a password takes none", kLinks, "UTILS",
       "From 2:250/2\r\n", "", ""},
      {"without links every ticket is taken", "ADDRESS=2:250/9\r\n", "UTILS",
       "Pw " + kGuess + "\r\nTo 2:250/8\r\n", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree, c.settings);
    const std::string ticket = TicketBytes(c.area, c.lines);
    tree.Write("IN/A.TIC", ticket);
    tree.Write("IN/A.ZIP", "a");
    const FerrowResult r = RunFerrow(tree);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string logLine = kLogStart + LogLine(c.area, "A.ZIP", "A file");
    if (c.note.empty()) {
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(tree.Read("FILES/UTIL/A.ZIP"), "a");
      EXPECT_FALSE(tree.Exists("IN/A.TIC"));
      EXPECT_EQ(tree.Read("FERROW/TICKS.LOG"), logLine + kLogRule);
    } else {
      EXPECT_EQ(r.err,
                "ferrow: set aside C:\\IN\\A.TIC as A.bad: " + c.reason + "\n");
      EXPECT_EQ(tree.Read("IN/A.bad"), ticket);
      EXPECT_EQ(tree.Read("IN/A.ZIP"), "a");
      EXPECT_FALSE(tree.Exists("FILES/UTIL/A.ZIP"));
      EXPECT_EQ(tree.Read("FERROW/TICKS.LOG"),
                logLine + NoteLine("A.ZIP", c.note) + kLogRule);
    }
    // The log, the batch, the scan list, the message and its packet at
    // least.
    EXPECT_GE(ExpectNoPassword(tree, r, ticket), 3);
  }
}

// A link set-up a run cannot read stops it before any ticket, naming the
// key and never the value; a run that took every ticket instead would let
// in what the sysop meant to keep out.
TEST(SecureLinksRun, AnUnreadableLinkSetUpStopsTheRunBeforeAnyTicket) {
  struct Case {
    const char* name;
    std::string settings;
    std::string refusal;  // on the standard error
  };
  const Case cases[] = {
      {"a link without an address", "LINK3=" + kLinkPassword + "\r\n",
       "LINK3 in ferrow.cfg does not begin with an address."},
      {"a link's address out of range",
       "LINK1=2:250/99999 " + kLinkPassword + "\r\n",
       "LINK1 in ferrow.cfg does not begin with an address."},
      {"a link longer than it may be",
       "LINK2=2:250/1 " + kLinkPassword + std::string(50, 'x') + "\r\n",
       "LINK2 in ferrow.cfg is longer than 60 characters."},
      {"an own address that is none",
       "LINK1=2:250/1 " + kLinkPassword + "\r\nADDRESS=2:250/9 " + kGuess +
           "\r\n",
       "ADDRESS in ferrow.cfg is not a list of addresses."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree, c.settings);
    const std::string ticket =
        TicketBytes("UTILS", "From 2:250/1\r\nPw " + kLinkPassword + "\r\n");
    tree.Write("IN/A.TIC", ticket);
    tree.Write("IN/A.ZIP", "a");
    const FerrowResult r = RunFerrow(tree);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.refusal), std::string::npos) << r.err;
    EXPECT_EQ(tree.Read("IN/A.TIC"), ticket);
    EXPECT_FALSE(tree.Exists("FILES/UTIL/A.ZIP"));
    // The error log's entry at least.
    EXPECT_GE(ExpectNoPassword(tree, r, ticket), 1);
  }
}

// The check says of links what a run does with them: without any it notes
// that every ticket is taken; a password in a ferrow.cfg that others can
// read is a problem; and it never shows a password, even in a link it
// cannot read.
TEST(LinksCheckRun, NotesATrustingSetUpAndWarnsOfAReadablePassword) {
  const std::string kClean = "ferrow --check: no problems found.\n";
  const std::string kReadable =
      "ferrow.cfg: ferrow.cfg holds the passwords of LINK1 and can be read "
      "by other users, who could send tickets as those links. Make it "
      "readable by its owner only (chmod 600 ferrow.cfg).\n";
  struct Case {
    const char* name;
    std::string settings;  // from ferrow.cfg line 8
    fs::perms mode;
    std::string out;
  };
  const fs::perms owner = fs::perms::owner_read | fs::perms::owner_write;
  const fs::perms group = owner | fs::perms::group_read;
  const fs::perms others = owner | fs::perms::others_read;
  const Case cases[] = {
      {"no link", "ADDRESS=2:250/9\r\n", others,
       "note: " + std::string(kNoLinksNote) + "\n" + kClean},
      {"a link without a password, readable", "LINK1=2:250/1\r\n", others,
       kClean},
      {"a password readable by its owner only", kLinks, owner, kClean},
      {"a password readable by the group", kLinks, group,
       kReadable + "ferrow --check: 1 problem found.\n"},
      {"a password readable by others", kLinks, others,
       kReadable + "ferrow --check: 1 problem found.\n"},
      {"two passwords",
       "LINK4=1:1/1 " + kGuess + "\r\nLINK1=2:250/1 " + kLinkPassword + "\r\n",
       others,
       "ferrow.cfg: ferrow.cfg holds the passwords of LINK1, LINK4 and can be "
       "read by other users, who could send tickets as those links. Make it "
       "readable by its owner only (chmod 600 ferrow.cfg).\n"
       "ferrow --check: 1 problem found.\n"},
      {"a link it cannot read", "LINK1=2:250 " + kLinkPassword + "\r\n", owner,
       "ferrow.cfg line 8: LINK1 does not begin with an address, and a run "
       "stops on it. Write the link's address, such as 2:250/1, and after a "
       "blank its password when it has one.\n"
       "ferrow --check: 1 problem found.\n"},
      {"a link too long",
       "LINK1=2:250/1 " + kLinkPassword + std::string(60, 'x') + "\r\n", owner,
       "ferrow.cfg line 8: LINK1 is 79 characters long, longer than the 60 "
       "it may have, and a run stops on it. Shorten it to 60 characters.\n"
       "ferrow --check: 1 problem found.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree, c.settings);
    fs::permissions(tree.Path("FERROW/ferrow.cfg"), c.mode);
    const FerrowResult r = RunFerrowWith(tree, {"--check"});
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, c.out.ends_with(kClean) ? 0 : 1);
    for (const std::string& secret : {kLinkPassword, kGuess}) {
      EXPECT_EQ(UpperCase(r.out).find(UpperCase(secret)), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace ferrow
