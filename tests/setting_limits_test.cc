// End-to-end runs with settings and area-table values at and past the
// characters their keys take: a value that would be cut where it decides
// where a file goes or what runs stops the run before anything is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "testing/ferrow_run.h"
#include "testing/temp_tree.h"

namespace ferrow {
namespace {

// text followed by as many X as make it length characters long.
std::string Fill(const std::string& text, std::size_t length) {
  return text + std::string(length - text.size(), 'X');
}

// The directory below the tree's root that a DOS name on drive C: names, as
// "FILES/UTIL" for "C:\FILES\UTIL\".
std::string BelowRoot(std::string dosName) {
  dosName = dosName.substr(3);
  if (dosName.ends_with('\\')) dosName.pop_back();
  for (char& byte : dosName) {
    if (byte == '\\') byte = '/';
  }
  return dosName;
}

// Every entry below the tree's root with its bytes ("<dir>" for a
// directory), to show that a refused run leaves the tree as it was.
std::map<std::string, std::string> Snapshot(const TempTree& tree) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> entries;
  for (const fs::directory_entry& e :
       fs::recursive_directory_iterator(tree.root())) {
    const std::string name = fs::relative(e.path(), tree.root()).string();
    if (e.is_directory()) {
      entries[name] = "<dir>";
    } else {
      std::ifstream in(e.path(), std::ios::binary);
      entries[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
  return entries;
}

struct Case {
  std::string name;
  std::string settings{};  // appended to the standard ferrow.cfg
  std::string areas{};     // appended to the standard ferrow.bbs
  // The message of the refusal; empty when the run goes on.
  std::string refusal{};
  // Where the ticket arrives and where its file is filed, below the root.
  std::string inbound = "IN";
  std::string filedIn = "FILES/UTIL";
  // One more directory a value names, or empty.
  std::string directory{};
};

std::string Refusal(const std::string& key, const std::string& file,
                    int limit) {
  return key + " in " + file + " is longer than " + std::to_string(limit) +
         " characters.";
}

// The packer "touch" makes the reply packet, so a run that goes on ends 0.
const std::string kPacker = "PACKER=touch\r\n";
// A packer of 60 characters: the assignment before the command is harmless.
const std::string kPacker60 = Fill("X=", 54) + " touch";

// Runs the case's set-up with one ticket: either the run files it, or it is
// refused with the case's message and leaves the tree as it was.
void ExpectOutcome(const Case& c) {
  SCOPED_TRACE(c.name);
  TempTree tree;
  WriteStandardSetup(tree, kPacker + c.settings, c.areas);
  tree.MakeDirectory(c.inbound);
  tree.MakeDirectory(c.filedIn);
  if (!c.directory.empty()) tree.MakeDirectory(c.directory);
  tree.Write(c.inbound + "/A.TIC",
             "Area UTILS\r\nFile FOO.ZIP\r\nDesc A file\r\n");
  tree.Write(c.inbound + "/FOO.ZIP", "foo");
  const std::map<std::string, std::string> before = Snapshot(tree);
  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.out, "");
  if (c.refusal.empty()) {
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(tree.Read(c.filedIn + "/FOO.ZIP"), "foo");
    EXPECT_FALSE(tree.Exists(c.inbound + "/FOO.ZIP"));
    EXPECT_TRUE(tree.Exists("FERROW/fermsg.bat"));
  } else {
    EXPECT_EQ(r.status, 1);
    const std::string stop =
        "ferrow: " + c.refusal + "\nferrow: Cannot continue.\n";
    EXPECT_TRUE(r.err.starts_with(stop)) << r.err;
    // One line more: the cause, naming the key's file and line.
    const std::size_t in = c.refusal.find(" in ");
    const std::string key = c.refusal.substr(0, in);
    const std::string file = c.refusal.substr(in + 4, 10);
    const std::string cause = r.err.substr(std::min(stop.size(), r.err.size()));
    EXPECT_TRUE(cause.starts_with("ferrow: " + file + " line ")) << cause;
    EXPECT_NE(cause.find(": " + key + " "), std::string::npos) << cause;
    EXPECT_EQ(std::count(cause.begin(), cause.end(), '\n'), 1) << cause;
    // Nothing written, nothing moved: no error log, no activity log, no
    // batch, the ticket and its file where they were.
    EXPECT_EQ(Snapshot(tree), before);
  }
}

TEST(SettingLimitsRun, ValuesAtTheirLimitPassAndOnePastAreRefused) {
  const std::string inbound30 = Fill("C:\\IN", 30);
  const std::string qwk30 = Fill("C:\\QWK", 29) + "\\";
  const std::string path25 = Fill("C:\\FILES\\UTIL", 24) + "\\";
  const std::string cfg = "ferrow.cfg";
  const std::string bbs = "ferrow.bbs";
  const Case cases[] = {
      {.name = "BBSID at 8", .settings = "BBSID=ABCDEFGH\r\n"},
      {.name = "BBSID past 8",
       .settings = "BBSID=ABCDEFGHI\r\n",
       .refusal = Refusal("BBSID", cfg, 8)},
      {.name = "UPLOADER at 30",
       .settings = "UPLOADER=" + Fill("Sysop", 30) + "\r\n"},
      {.name = "UPLOADER past 30",
       .settings = "UPLOADER=" + Fill("Sysop", 31) + "\r\n",
       .refusal = Refusal("UPLOADER", cfg, 30)},
      {.name = "CONF at 3", .settings = "CONF=123\r\n"},
      {.name = "CONF past 3",
       .settings = "CONF=1234\r\n",
       .refusal = Refusal("CONF", cfg, 3)},
      {.name = "PACKER at 60", .settings = "PACKER=" + kPacker60 + "\r\n"},
      {.name = "PACKER past 60",
       .settings = "PACKER=X" + kPacker60 + "\r\n",
       .refusal = Refusal("PACKER", cfg, 60)},
      {.name = "INBOUND at 30",
       .settings = "INBOUND=" + inbound30 + "\r\n",
       .inbound = BelowRoot(inbound30)},
      {.name = "INBOUND past 30",
       .settings = "INBOUND=" + inbound30 + "X\r\n",
       .refusal = Refusal("INBOUND", cfg, 30),
       .directory = BelowRoot(inbound30 + "X")},
      {.name = "QWKDIR at 30",
       .settings = "QWKDIR=" + qwk30 + "\r\n",
       .directory = BelowRoot(qwk30)},
      {.name = "QWKDIR past 30",
       .settings = "QWKDIR=" + Fill("C:\\QWK", 30) + "\\\r\n",
       .refusal = Refusal("QWKDIR", cfg, 30)},
      {.name = "SCANLIST at 30",
       .settings = "SCANLIST=" + Fill("C:\\SCAN", 30) + "\r\n"},
      {.name = "SCANLIST past 30",
       .settings = "SCANLIST=" + Fill("C:\\SCAN", 31) + "\r\n",
       .refusal = Refusal("SCANLIST", cfg, 30)},
      {.name = "REPORT at 30",
       .settings = "REPORT=" + Fill("TICKS", 30) + "\r\n"},
      {.name = "REPORT past 30",
       .settings = "REPORT=" + Fill("TICKS", 31) + "\r\n",
       .refusal = Refusal("REPORT", cfg, 30)},
      {.name = "BULL at 30",
       .settings = "BULL=" + Fill("C:\\BULL", 30) + "\r\n"},
      {.name = "BULL past 30",
       .settings = "BULL=" + Fill("C:\\BULL", 31) + "\r\n",
       .refusal = Refusal("BULL", cfg, 30)},
      {.name = "Area at 8", .areas = "Area 3=ABCDEFGH\r\n"},
      {.name = "Area past 8",
       .areas = "Area 3=HAMRADIO_SW\r\n",
       .refusal = Refusal("Area 3", bbs, 8)},
      {.name = "Path at 25, filed there",
       .areas = "Path 1=" + path25 + "\r\n",
       .filedIn = BelowRoot(path25)},
      {.name = "Path past 25",
       .areas = "Path 1=C:\\Wildcat\\Files\\Nodediff\\\r\n",
       .refusal = Refusal("Path 1", bbs, 25),
       .directory = "Wildcat/Files/Nodediff"},
      {.name = "File Area at 3", .areas = "File Area 5=123\r\n"},
      {.name = "File Area past 3",
       .areas = "File Area 5=1234\r\n",
       .refusal = Refusal("File Area 5", bbs, 3)},
      {.name = "texts are cut, not refused",
       .settings = "SUBJECT=" + Fill("New", 40) + "\r\nTAGLINE=" +
                   Fill("Tag", 80) + "\r\nREPLY=" + Fill("All", 30) + "\r\n",
       .areas = "Comment 1=" + Fill("Utilities", 40) + "\r\n"},
      {.name = "trailing blanks not counted",
       .settings = "INBOUND=C:\\IN" + std::string(30, ' ') + "\r\n",
       .areas = "Area 2=GAMES   " + std::string(10, ' ') + "\r\n"},
      {.name = "leading blanks counted",
       .settings = "SCANLIST=  " + Fill("C:\\SCAN", 29) + "\r\n",
       .refusal = Refusal("SCANLIST", cfg, 30)},
      {.name = "a value a default replaces still measured",
       .settings = "UPLOADER= " + Fill("Sysop", 30) + "\r\n",
       .refusal = Refusal("UPLOADER", cfg, 30)},
      {.name = "the last line of a key counts",
       .settings = "CONF=1234\r\nCONF=12\r\n",
       .areas = "Path 1=C:\\Wildcat\\Files\\Nodediff\\\r\n"
                "Path 1=C:\\FILES\\UTIL\\\r\n"},
      {.name = "two offences in ferrow.cfg: the first in key order",
       .settings = "BULL=" + Fill("C:\\BULL", 31) + "\r\nBBSID=HAMRADIO_SW\r\n",
       .refusal = Refusal("BBSID", cfg, 8)},
      {.name = "two offences: ferrow.cfg before ferrow.bbs",
       .settings = "INBOUND=" + inbound30 + "X\r\n",
       .areas = "Path 1=C:\\Wildcat\\Files\\Nodediff\\\r\n",
       .refusal = Refusal("INBOUND", cfg, 30)},
      {.name = "two offences in ferrow.bbs: slot 1 first",
       .areas = "Area 2=HAMRADIO_HW\r\nFile Area 1=1234\r\n",
       .refusal = Refusal("File Area 1", bbs, 3)},
  };
  for (const Case& c : cases) ExpectOutcome(c);
}

// A directory prefix joined to file names without its final separator, and
// a number that is none, would put files beside their directory or write
// garbage into the QWK header and the batch: the run refuses them, after the
// values that are too long, first offence only.
TEST(SettingLimitsRun, ValuesOfAFormTheRunCannotUseAreRefused) {
  const std::string cfg = "ferrow.cfg";
  const std::string bbs = "ferrow.bbs";
  auto refused = [](const std::string& key, const std::string& file,
                    const std::string& what) {
    return key + " in " + file + " " + what + ".";
  };
  const Case cases[] = {
      {.name = "QWKDIR without its backslash",
       .settings = "QWKDIR=C:\\QWK\r\n",
       .refusal = refused("QWKDIR", cfg, "does not end in \\")},
      {.name = "QWKDIR ending in a slash", .settings = "QWKDIR=C:/QWK/\r\n"},
      {.name = "Path without its backslash",
       .areas = "Path 1=C:\\FILES\\UTIL\r\n",
       .refusal = refused("Path 1", bbs, "does not end in \\")},
      {.name = "a Path of a slot without a tag",
       .areas = "Path 4=C:\\FILES\r\n",
       .refusal = refused("Path 4", bbs, "does not end in \\")},
      {.name = "CONF not a number",
       .settings = "CONF=FID\r\n",
       .refusal = refused("CONF", cfg, "is not a number")},
      {.name = "CONF taken as not given", .settings = "CONF= x\r\n"},
      {.name = "File Area not a number",
       .areas = "File Area 1=abc\r\n",
       .refusal = refused("File Area 1", bbs, "is not a number")},
      {.name = "File Area with a leading blank",
       .areas = "File Area 1= 12\r\n",
       .refusal = refused("File Area 1", bbs, "is not a number")},
      {.name = "numbers and prefixes of every good form",
       .settings = "CONF=007\r\n",
       .areas = "File Area 1=9\r\nPath 1=C:\\FILES\\UTIL\\\r\n"},
      {.name = "a value too long comes first",
       .settings = "QWKDIR=C:\\QWK\r\n",
       .areas = "File Area 1=1234\r\n",
       .refusal = Refusal("File Area 1", bbs, 3)},
      {.name = "ferrow.cfg before ferrow.bbs",
       .settings = "CONF=one\r\n",
       .areas = "Path 1=C:\\FILES\\UTIL\r\n",
       .refusal = refused("CONF", cfg, "is not a number")},
  };
  for (const Case& c : cases) ExpectOutcome(c);
}

}  // namespace
}  // namespace ferrow
