// End-to-end runs of ferrow --check: a good configuration passes with exit
// 0, each broken one is reported finding by finding on its file and line
// with exit 1, and the check changes nothing and takes no lock.
#include "run/config_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "os/run_lock.h"
#include "settings/area_keys.h"
#include "settings/settings_keys.h"
#include "testing/ferrow_command.h"
#include "testing/ferrow_run.h"
#include "testing/read_only_directory.h"
#include "testing/temp_tree.h"

namespace ferrow {
namespace {

namespace fs = std::filesystem;

// A set-up without links is noted: it takes every ticket.
const std::string kNoLinks = "note: " + std::string(kNoLinksNote);
// The whole standard output of a check that finds nothing, compared for equality, so an extra note
// or a changed word fails a test. It is built from kNoLinks and has to stay below it: strings at
// namespace scope are initialised in the order they are defined in a file.
const std::string kClean = kNoLinks + "\nferrow --check: no problems found.\n";

// A ticket and its file waiting, which the check must leave where they are.
void WriteWaitingTicket(const TempTree& tree) {
  // UTILS is an area of the standard set-up, so a run would take this ticket up. A check that did
  // any of a run's work on it would therefore show in the tree snapshots.
  WriteTicket(tree, "A.TIC", "UTILS", "A.ZIP", "A file");
  // One of the cases further down also uses this as a plain file that exists where INBOUND wants a
  // directory.
  tree.Write("IN/A.ZIP", "a");
}

// Splits at each newline and drops it. A newline at the very end adds no empty element, so kClean
// gives two lines, which is what lets the tests count findings by counting lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of a report without the note of a set-up without links, which
// the tests of other findings leave to LinksCheckRun.
std::vector<std::string> FindingLines(const std::string& text) {
  // What is left is one line for each finding, in the order reported, and the summary line last. A
  // report with one finding gives 2 elements.
  std::vector<std::string> lines = Lines(text);
  // Only a line equal to the whole note goes. Another note, such as the one on FERROW_DRIVE_C,
  // stays and would upset the callers' line counts.
  std::erase(lines, kNoLinks);
  return lines;
}

// Each case builds its own tree, takes a snapshot, runs the check while a lock is held on FERROW,
// and then wants exit 0, exactly the clean report, nothing on standard error and an equal
// snapshot.
TEST(ConfigurationCheckRun, AGoodConfigurationPassesAndNothingChanges) {
  struct Case {
    const char* name;
    std::function<void(const TempTree&)> setUp;
    // Becomes the start directory of the command. The two -C cases start somewhere other than
    // FERROW, so they pass only if -C picks the directory with the configuration.
    std::string start;
    std::vector<std::string> arguments;  // ROOT stands for the tree's root
  };
  // Both optional names lead to directories that exist. BULL is relative and is taken from the
  // inbound directory, SCANLIST is absolute and lies in C:\QWK, so neither may draw a finding.
  const auto standard = [](const TempTree& tree) {
    WriteStandardSetup(tree,
                       "BULL=NEWFILES.BBS\r\nSCANLIST=C:\\QWK\\SCAN.TXT\r\n");
    WriteWaitingTicket(tree);
  };
  // The sample BBS tree with the example configuration.
  const auto sample = [](const TempTree& tree) {
    const fs::path source = FERROW_SOURCE_DIR;
    fs::copy(source / "sample", tree.root(), fs::copy_options::recursive);
    // The example configuration goes in after the sample tree, so it is the one that gets checked.
    for (const char* name : {"ferrow.cfg", "ferrow.bbs"}) {
      // Without overwrite_existing, copy_file fails when the sample tree has already brought a
      // file of that name.
      fs::copy_file(source / "examples" / name,
                    fs::path(tree.Path("FERROW")) / name,
                    fs::copy_options::overwrite_existing);
    }
  };
  // The position of -C differs between the last two cases, before --check and after it, so the
  // order of the arguments must not matter.
  const Case cases[] = {
      {"the standard set-up", standard, "FERROW", {"--check"}},
      {"the sample tree and the example configuration",
       sample,
       "FERROW",
       {"--check"}},
      {"-C to a relative directory", standard, "", {"-C", "FERROW", "--check"}},
      {"-C to an absolute directory",
       standard,
       "IN",
       {"--check", "-C", "ROOT/FERROW"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    c.setUp(tree);
    // A copy, because the cases are const and the root to put in is known only once this case's
    // tree exists.
    std::vector<std::string> arguments = c.arguments;
    for (std::string& argument : arguments) {
      // Swaps the first four characters for the root, so ROOT/FERROW becomes the tree's absolute
      // FERROW directory. Arguments such as --check do not start with ROOT and stay as they are.
      if (argument.starts_with("ROOT")) argument.replace(0, 4, tree.root());
    }
    FerrowOptions options;
    options.startDirectory = c.start;
    // The snapshot comes before the lock is taken, and the lock is still held at the last
    // comparison, so taking the lock must not show in a snapshot either.
    const auto before = TreeSnapshot(tree);
    // Another run holds the directory: the check takes no lock, so it goes on.
    RunLock holder;
    // An assertion that ends the test, since without a held lock the rest would say nothing about
    // the check going on beside another run.
    ASSERT_EQ(holder.Take(tree.Path("FERROW")), LockOutcome::kTaken);
    const FerrowResult r = RunFerrowWith(tree, arguments, options);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kClean);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(TreeSnapshot(tree), before);
  }
}

// The packer a run would start: a program the shell finds, and zip with
// -j; a packer left empty needs nothing.
TEST(ConfigurationCheckRun, ThePackerIsOneTheRunCanStart) {
  struct Case {
    const char* name;
    std::string packer;
    std::string finding;  // part of the one finding; empty: none
  };
  // The j counts inside a group of short options, as in -qj, and in its long form too. Only zip is
  // held to it: touch passes without, and an empty packer passes because no program is started.
  // The passing cases need zip and touch on the PATH of the machine that runs the test.
  const Case cases[] = {
      {"no such program", "PACKER=nosuchpacker -x\r\n",
       "ferrow.cfg line 8: PACKER runs nosuchpacker, which is no program on "
       "the PATH"},
      {"a path to nothing", "PACKER=/nowhere/zip -j\r\n",
       "PACKER runs /nowhere/zip, which is no program on the PATH"},
      {"zip without -j", "PACKER=zip -q\r\n",
       "ferrow.cfg line 8: PACKER runs zip without -j, so the packet's member "
       "carries the message's host path. Add -j."},
      {"zip with -j among other options", "PACKER=zip -qj\r\n", ""},
      {"zip with --junk-paths", "PACKER=zip --junk-paths -q\r\n", ""},
      {"another program", "PACKER=touch\r\n", ""},
      {"none: packed by the run", "PACKER=\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree, c.packer);
    const FerrowResult r = RunFerrowWith(tree, {"--check"}, {});
    // A case without a finding must give the clean report to the letter, while the others look for
    // their text anywhere in the output.
    if (c.finding.empty()) {
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.out, kClean);
    } else {
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.out.find(c.finding), std::string::npos) << r.out;
      // The singular matches a count of one only: a report of 11 would read "11 problems found",
      // which does not contain this text.
      EXPECT_NE(r.out.find("1 problem found"), std::string::npos) << r.out;
    }
  }
}

// Without FERROW_DRIVE_C the check says where C: is, as a note that fails
// nothing by itself.
TEST(ConfigurationCheckRun, NotesThatCIsTheRootWhenNothingMapsIt) {
  // Two runs on one tree: the first with the variable given an empty value, which the check has to
  // report as not set, the second with the default options, under which the note must be absent.
  TempTree tree;
  WriteStandardSetup(tree);
  FerrowOptions options;
  options.environment = "FERROW_DRIVE_C=";
  const FerrowResult r = RunFerrowWith(tree, {"--check"}, options);
  // The exit status is left out on purpose. With C: at the host's root, names such as C:\IN are
  // looked up on the machine itself, so what else is found depends on that machine. The note has
  // to come first, ahead of any finding.
  EXPECT_TRUE(
      r.out.starts_with("note: FERROW_DRIVE_C is not set, so C: is "
                        "the host's root directory /.\n"))
      << r.out;
  const FerrowResult mapped = RunFerrowWith(tree, {"--check"}, {});
  EXPECT_EQ(mapped.out.find("note: FERROW_DRIVE_C"), std::string::npos)
      << mapped.out;
}

// One finding expected: where it stands ("ferrow.cfg line 8", "ferrow.bbs",
// or "" for no file) and a part of its text (ROOT stands for the tree's
// root).
struct Expected {
  // Compared with ": " added, so "ferrow.cfg" stands for a finding on the file as a whole and does
  // not match one on a line of it.
  std::string place;
  // Looked for after the place, not compared whole, so a case can give just the part of the
  // wording that matters to it.
  std::string text;
};

// A case adds lines to the standard files, may then alter the tree through change, and lists every
// finding the check must make. The number of output lines is compared as well, so a finding too
// many fails just as a missing one does.
TEST(ConfigurationCheckRun, ReportsEachProblemOnItsLine) {
  // WriteStandardSetup writes 7 lines of ferrow.cfg and 8 of ferrow.bbs: the
  // lines a case adds are ferrow.cfg line 8 and ferrow.bbs line 9 on.
  struct Case {
    const char* name;
    std::string settings;
    // Slots 1 and 2 are already filled by the standard set-up, so cases that need a fresh slot use
    // 3 or 4.
    std::string areas;
    std::function<void(const TempTree&)> change;
    std::string environment;
    // In the order of the report: ferrow.cfg before ferrow.bbs, and in each file the findings on
    // the file as a whole before those on its lines, which go by line number.
    std::vector<Expected> expected;
  };
  // One length that is too long for each of the keys it is given to, whether the key refuses such
  // a value or cuts it.
  const std::string x31(31, 'x');
  // A value that is too long draws that one finding and no other: QWKDIR given x31 also lacks its
  // backslash, and PACKER given 61 letters names no program, yet each has one entry. Lengths count
  // the whole value, so "C:\" and 24 letters make the 27 characters reported for Path 1.
  const Case cases[] = {
      {"ferrow.cfg missing",
       "",
       "",
       [](const TempTree& t) { fs::remove(t.Path("FERROW/ferrow.cfg")); },
       "",
       {{"ferrow.cfg",
         "There is no file ferrow.cfg in C:\\FERROW (ROOT/FERROW), and a run "
         "stops on it."}}},
      {"ferrow.bbs missing",
       "",
       "",
       [](const TempTree& t) { fs::remove(t.Path("FERROW/ferrow.bbs")); },
       "",
       {{"ferrow.bbs", "There is no file ferrow.bbs in C:\\FERROW"}}},
      {"blank required settings",
       "BBSID=\r\nINBOUND=    \r\nREPORT=\r\n",
       "",
       {},
       "",
       {{"ferrow.cfg line 8", "BBSID is not set, and a run stops on it."},
        {"ferrow.cfg line 9", "INBOUND is not set"},
        {"ferrow.cfg line 10", "REPORT is not set"}}},
      {"every value longer than its field",
       "BBSID=ABCDEFGHI\r\nUPLOADER=" + x31 + "\r\nCONF=1234\r\nPACKER=" +
           std::string(61, 'p') + "\r\nINBOUND=" + x31 + "\r\nQWKDIR=" + x31 +
           "\r\nSCANLIST=" + x31 + "\r\nREPORT=" + x31 + "\r\nBULL=" + x31 +
           "\r\nREPLY=" + std::string(21, 'r') + "\r\nSUBJECT=" + x31 +
           "\r\nHEADER=" + std::string(61, 'h') +
           "\r\nCLOSER=" + std::string(61, 'c') +
           "\r\nTAGLINE=" + std::string(61, 't') + "\r\nWCDIR=" + x31 + "\r\n",
       "Area 1=ABCDEFGHI\r\nComment 1=" + std::string(29, 'c') +
           "\r\nPath 1=C:\\" + std::string(24, 'p') +
           "\r\nFile Area 1=1234\r\n",
       {},
       "",
       {{"ferrow.cfg line 8",
         "BBSID is 9 characters long, longer than the 8 it may have, and a "
         "run stops on it. Shorten it to 8 characters."},
        {"ferrow.cfg line 9", "UPLOADER is 31 characters long, longer"},
        {"ferrow.cfg line 10", "CONF is 4 characters long, longer"},
        {"ferrow.cfg line 11", "PACKER is 61 characters long, longer"},
        {"ferrow.cfg line 12", "INBOUND is 31 characters long, longer"},
        {"ferrow.cfg line 13", "QWKDIR is 31 characters long, longer"},
        {"ferrow.cfg line 14", "SCANLIST is 31 characters long, longer"},
        {"ferrow.cfg line 15", "REPORT is 31 characters long, longer"},
        {"ferrow.cfg line 16", "BULL is 31 characters long, longer"},
        {"ferrow.cfg line 17",
         "REPLY is 21 characters long, and a run uses only its first 20. "
         "Shorten it to 20 characters."},
        {"ferrow.cfg line 18", "SUBJECT is 31 characters long, and a run uses"},
        {"ferrow.cfg line 19", "HEADER is 61 characters long, and a run uses"},
        {"ferrow.cfg line 20", "CLOSER is 61 characters long, and a run uses"},
        {"ferrow.cfg line 21", "TAGLINE is 61 characters long, and a run uses"},
        {"ferrow.cfg line 22", "WCDIR is 31 characters long, and a run uses"},
        {"ferrow.bbs line 9", "Area 1 is 9 characters long, longer"},
        {"ferrow.bbs line 10", "Comment 1 is 29 characters long, and a run"},
        {"ferrow.bbs line 11", "Path 1 is 27 characters long, longer"},
        {"ferrow.bbs line 12", "File Area 1 is 4 characters long, longer"}}},
      {"lines that look like keys",
       "inbound=C:\\IN\r\nINBOUND = C:\\IN\r\n REPORT=x\r\nArea 3=NEWS\r\n",
       "Area5=NEWS\r\nArea 100=NEWS\r\narea 1=UTILS\r\nFile  Area 2=14\r\n"
       "Path=C:\\X\\\r\nBBSID=MYBBS\r\n",
       {},
       "",
       {{"ferrow.cfg line 8", "\"inbound=\" is not a key"},
        {"ferrow.cfg line 9", "\"INBOUND =\" is not a key"},
        {"ferrow.cfg line 10", "\" REPORT=\" is not a key"},
        {"ferrow.cfg line 11", "\"Area 3=\" belongs in ferrow.bbs"},
        {"ferrow.bbs line 9", "Write it as Area 5=,"},
        {"ferrow.bbs line 10",
         "\"Area 100=\" names slot 100, but the slots are"},
        {"ferrow.bbs line 11", "Write it as Area 1=,"},
        {"ferrow.bbs line 12", "Write it as File Area 2=,"},
        {"ferrow.bbs line 13", "\"Path=\" names no slot"},
        {"ferrow.bbs line 14", "\"BBSID=\" belongs in ferrow.cfg"}}},
      {"a byte-order mark before the first key",
       "",
       "",
       [](const TempTree& t) {
         t.Write("FERROW/ferrow.cfg",
                 "\xEF\xBB\xBF" + t.Read("FERROW/ferrow.cfg"));
       },
       "",
       {{"ferrow.cfg", "BBSID is not set"},
        {"ferrow.cfg line 1",
         "\"BBSID=\" is not a key, so a run skips this line (a byte-order "
         "mark stands before it)."}}},
      {"no area set",
       "",
       "",
       [](const TempTree& t) {
         // Written anew instead of added to, since the standard file sets areas. A comment by
         // itself and an Area key without a value do not make an area, and together they draw only
         // the one finding on the file.
         t.Write("FERROW/ferrow.bbs", "Comment 1=Utilities\r\nArea 2=\r\n");
       },
       "",
       {{"ferrow.bbs", "No area is set in ferrow.bbs."}}},
      {"drives that are not mapped",
       "INBOUND=D:\\IN\r\nREPORT=E:\\LOGS\\TICKS.LOG\r\n",
       "Path 2=F:\\GAMES\\\r\n",
       {},
       "",
       {{"ferrow.cfg line 8",
         "INBOUND D:\\IN: drive D: is not mapped; set FERROW_DRIVE_D. A run "
         "stops on it."},
        {"ferrow.cfg line 9", "drive E: is not mapped; set FERROW_DRIVE_E"},
        {"ferrow.bbs line 9", "drive F: is not mapped; set FERROW_DRIVE_F"}}},
      {"a mapped drive",
       "INBOUND=D:\\\r\n",
       "",
       {},
       "FERROW_DRIVE_D=ROOT/IN",
       {}},
      {"directories that do not exist",
       "INBOUND=C:\\NOIN\r\nQWKDIR=C:\\NOQWK\\\r\nREPORT=C:\\NOLOG\\T.LOG\r\n"
       "SCANLIST=C:\\NOSCAN\\R.TXT\r\nBULL=C:\\NOBULL\\B.BBS\r\n",
       "Path 1=C:\\NOUTIL\\\r\n",
       {},
       "",
       {{"ferrow.cfg line 8",
         "INBOUND names C:\\NOIN (ROOT/NOIN), which does not exist, and a run "
         "stops on it. Create the directory or correct INBOUND."},
        {"ferrow.cfg line 9", "QWKDIR names C:\\NOQWK\\ (ROOT/NOQWK), which"},
        {"ferrow.cfg line 10",
         "REPORT names C:\\NOLOG\\T.LOG (ROOT/NOLOG/T.LOG), whose directory "
         "does not exist"},
        {"ferrow.cfg line 11",
         "SCANLIST names C:\\NOSCAN\\R.TXT (ROOT/NOSCAN/R.TXT), whose"},
        {"ferrow.cfg line 12",
         "BULL names C:\\NOBULL\\B.BBS (ROOT/NOBULL/B.BBS), whose"},
        {"ferrow.bbs line 9",
         "Path 1 names C:\\NOUTIL\\ (ROOT/NOUTIL), which does not exist"}}},
      // As in a run, BULL and the paths are taken from the inbound
      // directory, the others from the start directory.
      {"relative names",
       "BULL=NOBULL\\B.BBS\r\nSCANLIST=NOSCAN\\R.TXT\r\nREPORT=LOGS\\T.LOG\r\n",
       "Path 2=GAMES\\\r\n",
       [](const TempTree& t) { t.MakeDirectory("IN/LOGS"); },
       "",
       {{"ferrow.cfg line 8",
         "BULL names NOBULL\\B.BBS (ROOT/IN/NOBULL/B.BBS), whose"},
        {"ferrow.cfg line 9",
         "SCANLIST names NOSCAN\\R.TXT (ROOT/FERROW/NOSCAN/R.TXT), whose"},
        {"ferrow.cfg line 10",
         "REPORT names LOGS\\T.LOG (ROOT/FERROW/LOGS/T.LOG), whose"},
        {"ferrow.bbs line 9",
         "Path 2 names GAMES\\ (ROOT/IN/GAMES), which does not exist"}}},
      {"names that are no directory, or one",
       "INBOUND=C:\\IN\\A.ZIP\r\nREPORT=C:\\QWK\r\n",
       "",
       [](const TempTree& t) { WriteWaitingTicket(t); },
       "",
       {{"ferrow.cfg line 8",
         "INBOUND names C:\\IN\\A.ZIP (ROOT/IN/A.ZIP), "
         "which is no directory"},
        {"ferrow.cfg line 9",
         "REPORT names C:\\QWK (ROOT/QWK), which is a directory"}}},
      {"prefixes without a backslash",
       "QWKDIR=C:\\QWK\r\n",
       "Path 1=C:\\FILES\\UTIL\r\n",
       {},
       "",
       {{"ferrow.cfg line 8",
         "QWKDIR \"C:\\QWK\" does not end in \\, and a run stops on it: the "
         "file names are joined to it. End it with \\."},
        {"ferrow.bbs line 9",
         "Path 1 \"C:\\FILES\\UTIL\" does not end in \\, and a run stops "
         "on it"}}},
      {"a tab after the backslash, shown",
       "",
       "Path 1=C:\\FILES\\UTIL\\\t\r\n",
       {},
       "",
       {{"ferrow.bbs line 9",
         "Path 1 \"C:\\FILES\\UTIL\\\\t\" does not end in \\"}}},
      {"numbers that are none",
       "CONF=FID\r\n",
       "File Area 1=abc\r\n",
       {},
       "",
       {{"ferrow.cfg line 8",
         "CONF \"FID\" is not a number, and a run stops on it. Give it 1 to 3 "
         "digits."},
        {"ferrow.bbs line 9", "File Area 1 \"abc\" is not a number"}}},
      {"an area without a path",
       "",
       "Area 3=NEWS\r\n",
       {},
       "",
       {{"ferrow.bbs line 9", "Area 3 has no Path 3"}}},
      {"tags equal when case is ignored",
       "",
       "Area 4=Utils\r\nPath 4=C:\\FILES\\UTIL\\\r\n",
       {},
       "",
       {{"ferrow.bbs line 9",
         "Area 4 \"Utils\" is the tag of Area 1 (\"UTILS\") when case is "
         "ignored, so slot 4 takes no ticket."}}},
      {"an echo too long",
       "",
       "Echo 1=" + std::string(41, 'e') + "\r\n",
       {},
       "",
       {{"ferrow.bbs line 9",
         "Echo 1 is 41 characters long, longer than the 40 it may have"}}},
      {"echoes equal when case is ignored",
       "",
       "Echo 1=HAMRADIO_HW\r\nEcho 2=hamradio_hw\r\n",
       {},
       "",
       {{"ferrow.bbs line 10",
         "Echo 2 \"hamradio_hw\" is the echo of Echo 1 when case is ignored, "
         "so slot 2 takes no ticket."}}},
      {"tags equal, one slot with an echo",
       "",
       "Area 4=Utils\r\nPath 4=C:\\FILES\\UTIL\\\r\nEcho 4=UTILS_LONG\r\n",
       {},
       "",
       {{"ferrow.bbs line 9",
         "Area 4 \"Utils\" is the tag of Area 1 (\"UTILS\") when case is "
         "ignored, so both write one listing name."}}},
      {"a Replace value other than Y or N",
       "",
       "Replace 1=yes\r\nReplace 2=n\r\n",
       {},
       "",
       {{"ferrow.bbs line 9",
         "Replace 1 is \"yes\", which a run takes as N: only Y or y replaces. "
         "Write Replace 1=Y or Replace 1=N."}}},
      // A slot without a tag takes no ticket, so a run never reads its
      // Replace; a Path it refuses in any slot.
      {"a Replace value in a slot without a tag",
       "",
       "Replace 4=yes\r\n",
       {},
       "",
       {}},
      {"values a leading blank turns into their default",
       "PACKER= zip -j -q\r\nBULL= NEWFILES.BBS\r\nSCANLIST= SCAN.TXT\r\n",
       "",
       {},
       "",
       {{"ferrow.cfg line 8",
         "PACKER begins with a blank, so a run takes it as not given and packs "
         "the message itself. Remove the blank."},
        {"ferrow.cfg line 9",
         "BULL begins with a blank, so a run takes it as "
         "not given and makes no bulletin."},
        {"ferrow.cfg line 10", "uses the default \"runlater.txt\""}}},
      {"names that begin with a blank",
       "BBSID= MYBBS\r\nINBOUND= C:\\IN\r\n",
       "Path 2= C:\\FILES\\GAMES\\\r\nComment 1= Utilities\r\n",
       {},
       "",
       {{"ferrow.cfg line 8",
         "BBSID begins with a blank, which a run keeps as part of it. Remove "
         "the blank."},
        {"ferrow.cfg line 9", "INBOUND begins with a blank"},
        {"ferrow.bbs line 9", "Path 2 begins with a blank"}}},
      {"the start directory under no mapped drive",
       "",
       "",
       {},
       "FERROW_DRIVE_C=ROOT/QWK",
       {{"",
         "The start directory lies under no mapped drive, and a run stops "
         "on it."}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    // Has to come before change, which reads, rewrites or removes the files written here.
    WriteStandardSetup(tree, c.settings, c.areas);
    // Many cases leave change empty, and calling an empty std::function throws.
    if (c.change) c.change(tree);
    // Puts the root in for every ROOT in a text, as in "(ROOT/IN/A.ZIP)". It takes its argument by
    // value, so the const case is left as it is.
    const auto withRoot = [&](std::string text) {
      for (std::size_t at; (at = text.find("ROOT")) != std::string::npos;) {
        text.replace(at, 4, tree.root());
      }
      return text;
    };
    FerrowOptions options;
    options.environment = withRoot(c.environment);
    // Taken after change, so that only what the check itself does can make a difference.
    const auto before = TreeSnapshot(tree);
    const FerrowResult r = RunFerrowWith(tree, {"--check"}, options);
    EXPECT_EQ(TreeSnapshot(tree), before);
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = FindingLines(r.out);
    // One line for each finding and one for the summary: the case with 19 values that are too long
    // gives 20 lines. It must stop the case here, as the loop below indexes lines by the expected
    // findings.
    ASSERT_EQ(lines.size(), c.expected.size() + 1) << r.out;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      const Expected& e = c.expected[i];
      const std::string prefix = e.place.empty() ? "" : e.place + ": ";
      EXPECT_TRUE(lines[i].starts_with(prefix)) << lines[i];
      // The search starts behind the prefix, so the place itself cannot supply the text looked
      // for.
      EXPECT_NE(lines[i].find(withRoot(e.text), prefix.size()),
                std::string::npos)
          << lines[i];
    }
    if (c.expected.empty()) {
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.out, kClean);
    } else {
      EXPECT_EQ(r.status, 1);
      const std::size_t count = c.expected.size();
      // The summary's count has to equal the number of findings, with the singular for one: "1
      // problem found." but "3 problems found."
      EXPECT_EQ(lines.back(),
                "ferrow --check: " + std::to_string(count) +
                    (count == 1 ? " problem found." : " problems found."));
    }
  }
}

// A directory the run writes that the user running the check cannot write
// is a finding on the line that names it; the start directory's has no line.
TEST(ConfigurationCheckRun, ReportsWhatTheUserCannotWrite) {
  struct Case {
    const char* directory;  // made read-only, below the tree's root
    std::string place;      // the finding's file and line; empty for none
    std::string text;       // ROOT stands for the tree's root
  };
  // Ends where the consequence begins, which differs from key to key. Only the case of Path 1 goes
  // on to spell it out; the others stop at this shared part.
  const std::string cannot =
      ", which the user running this check cannot write, and a run ";
  const Case cases[] = {
      {"FILES/UTIL", "ferrow.bbs line 3",
       "Path 1 names C:\\FILES\\UTIL\\ (ROOT/FILES/UTIL)" + cannot +
           "leaves the area's tickets waiting."},
      {"QWK", "ferrow.cfg line 4", "QWKDIR names C:\\QWK\\ (ROOT/QWK)" + cannot},
      {"LOGS", "ferrow.cfg line 8",
       "REPORT names C:\\LOGS\\TICKS.LOG (ROOT/LOGS/TICKS.LOG)" + cannot},
      {"FERROW", "",
       "The start directory C:\\FERROW (ROOT/FERROW), where a run makes "
       "fermsg.bat, ferrow.err and its journal, cannot be written by the user "
       "running this check"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directory);
    TempTree tree;
    // REPORT is set in every case, and its directory is made next, so that the directory made
    // read-only is the single thing wrong in each.
    WriteStandardSetup(tree, "REPORT=C:\\LOGS\\TICKS.LOG\r\n");
    tree.MakeDirectory("LOGS");
    // A named object, since it has to last until the check has run. Declared after the tree, it is
    // destroyed before it.
    ReadOnlyDirectory readOnly(tree.Path(c.directory));
    // Skipping leaves the whole test and not just this case, so the directories after it are not
    // tried either.
    if (!readOnly.made()) {
      GTEST_SKIP() << "cannot make a directory read-only here (no bind mount)";
    }
    const FerrowResult r = RunFerrowWith(tree, {"--check"}, {});
    EXPECT_EQ(r.status, 1) << r.out;
    const std::vector<std::string> lines = FindingLines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    std::string text = c.text;
    for (std::size_t at; (at = text.find("ROOT")) != std::string::npos;) {
      text.replace(at, 4, tree.root());
    }
    const std::string prefix = c.place.empty() ? "" : c.place + ": ";
    // Place and text are compared as one unbroken start of the line, more strictly than in the
    // test above, which searches for its text.
    EXPECT_TRUE(lines[0].starts_with(prefix + text)) << lines[0];
  }
}

// What --check says of a value that takes more than the key takes: refused
// or cut.
std::string TooLongWords(long taken, bool refused) {
  // With 8 taken and refused this gives "longer than the 8 it may have, and a run stops"; with 20
  // taken and cut it gives "and a run uses only its first 20." The full stop there keeps 20 from
  // matching a longer number.
  const std::string count = std::to_string(taken);
  return refused ? "longer than the " + count + " it may have, and a run stops"
                 : "and a run uses only its first " + count + ".";
}

// What --check says of a value that begins with a blank; empty when it says
// nothing.
std::string LeadingBlankWords(BlankStart blankStart,
                              std::string_view defaultText) {
  // There is no default label, so a compiler that warns about unhandled enumerators can point here
  // when BlankStart gains one.
  switch (blankStart) {
    case BlankStart::kKept:
      return "";
    case BlankStart::kMistake:
    case BlankStart::kNoLimit:
      return "which a run keeps as part of it";
    case BlankStart::kDefault:
    case BlankStart::kDefaultOnOpen:
      return "takes it as not given and uses the default \"" +
             std::string(defaultText) + "\"";
    case BlankStart::kNoBulletin:
      return "takes it as not given and makes no bulletin";
    case BlankStart::kBuiltIn:
      return "takes it as not given and packs the message itself";
  }
  // Reached only by a value that is none of the enumerators. It is not empty, so the caller
  // expects a finding and does not take the key for one that passes.
  return "?";
}

// Every key of both tables as --check reports it on the line that gives it:
// a value one past what it takes, a required key left blank and a value that
// begins with a blank, each in the words its row's facts call for.
TEST(ConfigurationCheckRun, ReportsEveryKeyAsItsRowSays) {
  // The cases are made from the key tables themselves, so a new row is tested without a change
  // here. Each case fills either settings or areas, and the loop at the end tells from that which
  // file the finding belongs to.
  struct Case {
    std::string key;
    std::string settings;  // ferrow.cfg line 8
    std::string areas;     // ferrow.bbs line 9
    std::string words;     // of the one finding; empty: none
  };
  std::vector<Case> cases;
  for (const SettingKey& key : SettingKeys()) {
    const std::string name(key.name);
    const long taken = key.Taken(Settings{});
    // One character past the limit is the shortest value that is too long: a key that takes 8, as
    // BBSID does, gets nine.
    const std::string tooLong(static_cast<std::size_t>(taken) + 1, 'x');
    cases.push_back({name, name + "=" + tooLong + "\r\n", "",
                     TooLongWords(taken, key.refusedWhenLonger)});
    // Only keys that a run cannot do without get a case with nothing after the equals sign.
    if (key.Required()) {
      cases.push_back({name, name + "=\r\n", "",
                       "is not set, and a run stops on it. Give it a value of "
                       "up to " +
                           std::to_string(taken) + " characters."});
    }
    // The value is a blank, a letter and a backslash. The backslash at the end keeps keys that
    // must end in one from being reported for that instead, and three characters still fit a key
    // as short as CONF.
    cases.push_back({name, name + "= y\\\r\n", "",
                     LeadingBlankWords(key.blankStart, key.defaultText)});
  }
  // The same two cases for the area keys, which have no case for a value left empty.
  for (const AreaKey& key : AreaKeys()) {
    // Slot 1 has a tag in the standard set-up. That matters for a key such as Replace, which goes
    // unread in a slot without one.
    const std::string name = AreaKeyName(key, 1);
    const long taken = key.Taken(AreaSlot{});
    const std::string tooLong(static_cast<std::size_t>(taken) + 1, 'x');
    cases.push_back({name, "", name + "=" + tooLong + "\r\n",
                     TooLongWords(taken, key.refusedWhenLonger)});
    cases.push_back({name, "", name + "= y\\\r\n",
                     LeadingBlankWords(key.blankStart, key.defaultText)});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " in " + c.settings + c.areas);
    TempTree tree;
    WriteStandardSetup(tree, c.settings, c.areas);
    const FerrowResult r = RunFerrowWith(tree, {"--check"}, {});
    EXPECT_EQ(r.err, "");
    // No words means that a leading blank is fine for this key, so the report must be the clean
    // one and there is no finding line to look at.
    if (c.words.empty()) {
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.out, kClean);
      continue;
    }
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> lines = FindingLines(r.out);
    // The finding and the summary, nothing more: the made-up values may not set off a second
    // finding. Stopping here also protects the use of lines[0] below.
    ASSERT_EQ(lines.size(), 2u) << r.out;
    const std::string place =
        c.settings.empty() ? "ferrow.bbs line 9: " : "ferrow.cfg line 8: ";
    // The finding has to open with the key's name, and the space after it keeps "Path 1" from
    // matching a slot such as 10.
    EXPECT_TRUE(lines[0].starts_with(place + c.key + " ")) << lines[0];
    EXPECT_NE(lines[0].find(c.words), std::string::npos) << lines[0];
  }
}

}  // namespace
}  // namespace ferrow
