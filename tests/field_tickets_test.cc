// A week of file-echo traffic in the layouts other processors and hatchers
// write: long network tags with blanks and brackets, Lfile, Replaces, LDesc
// in place of Desc, lower-case keywords, LF-only lines, Path, Seenby and Pw
// lines; files sent again with and without Replaces, with the same and with
// changed bytes; a current generator's hatch of a long file name. Every
// day's run goes on to the end, and every area lists each of its files once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "testing/ferrow_run.h"
#include "testing/temp_tree.h"
#include "text/crc32.h"

namespace ferrow {
namespace {

// The areas the traffic goes to: long echo tags, one area that replaces
// every file sent again.
const char kAreas[] =
    "Area 1=FSXINFO\r\nEcho 1=FSX_INFO_PACKS\r\nComment 1=FSXNet info\r\n"
    "Path 1=C:\\FILES\\INFO\\\r\nFile Area 1=3\r\n"
    "Area 2=NODEDIFF\r\nEcho 2=NODEDIFF_ZONE2\r\nComment 2=Nodelist diffs\r\n"
    "Path 2=C:\\FILES\\NODE\\\r\nFile Area 2=4\r\nReplace 2=Y\r\n"
    "Area 3=HNETINFO\r\nEcho 3=[HNET] INFO\r\nComment 3=HNET info\r\n"
    "Path 3=C:\\FILES\\HNET\\\r\nFile Area 3=5\r\n"
    "Area 4=DEMOS\r\nEcho 4=tqw_demos\r\nComment 4=Demos\r\n"
    "Path 4=C:\\FILES\\DEMO\\\r\nFile Area 4=6\r\n";

std::string Hex(std::uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

// A ticket as a hatcher of the usual kind writes it, with CR LF lines.
std::string HatchedTicket(const std::string& area, const std::string& file,
                          const std::string& bytes, const std::string& extra) {
  return "Area " + area + "\r\nAreadesc The area's own description\r\n" +
         "Origin 2:292/854\r\nFrom 2:292/854\r\nTo 2:292/999\r\nFile " + file +
         "\r\nLfile " + file + "\r\n" + extra + "Size " +
         std::to_string(bytes.size()) + "\r\nCrc " + Hex(Crc32Of(bytes)) +
         "\r\nCreated by a hatcher\r\n" +
         "Path 2:292/854 1700000000 Tue Nov 14 22:13:20 2023 UTC\r\n" +
         "Seenby 2:292/854\r\nSeenby 2:292/999\r\nPw SECRET\r\n";
}

// A ticket made from an archive's description file by another processor:
// lower-case keywords, LF-only lines, long descriptions only.
std::string TossedTicket(const std::string& area, const std::string& file) {
  return "area " + area + "\nfile " + file +
         "\nldesc \nldesc  An archive's own description\nldesc line two\n"
         "path 1:1/1 1700000000\nseenby 1:1/1\n";
}

struct Sent {
  std::string ticket;  // its name in C:\IN
  std::string bytes;   // ticket bytes
  std::string file;    // the received file's name
  std::string fileBytes;
};

struct Day {
  const char* name;
  std::vector<Sent> sent;
  std::vector<std::string> setAside;  // tickets renamed to .bad this day
};

int CountLines(const std::string& listing, const std::string& name) {
  int count = 0;
  for (std::size_t at = 0; at < listing.size();) {
    const std::size_t end = listing.find('\n', at);
    const std::string line = listing.substr(at, end - at);
    if (line.starts_with(name + " ")) ++count;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return count;
}

TEST(FieldTickets, AWeekOfTrafficRunsThroughEveryDay) {
  const std::string info1 = "FSX info, week 1";
  const std::string info2 = "FSX info, week 2 (longer)";
  const std::string demo = "a demo's bytes";
  const std::string longName = "LongFileName-Tools-1.2.zip";
  const std::string tools = "tools of a long name";
  const Day days[] = {
      {"monday: every area's first files",
       {{"A1.TIC",
         HatchedTicket("FSX_INFO_PACKS", "fsxinfo.zip", info1,
                       "Replaces fsxinfo.zip\r\nDesc FSXNet info pack\r\n"),
         "fsxinfo.zip", info1},
        {"A2.TIC",
         HatchedTicket("NODEDIFF_ZONE2", "NODEDIFF.A01", "diff 1",
                       "Desc Zone 2 nodelist diff\r\n"),
         "NODEDIFF.A01", "diff 1"},
        {"A3.TIC", TossedTicket("[HNET] INFO", "HNETNEWS.ZIP"), "HNETNEWS.ZIP",
         "hnet news"},
        {"A4.TIC",
         HatchedTicket("TQW_DEMOS", "DEMO1.ZIP", demo, "Desc A demo\r\n"),
         "DEMO1.ZIP", demo}},
       {}},
      {"tuesday: the info pack again, replacing the old one",
       {{"B1.TIC",
         HatchedTicket("fsx_info_packs", "FSXINFO.ZIP", info2,
                       "Replaces FSXINFO.*\r\nDesc FSXNet info pack\r\n"),
         "FSXINFO.ZIP", info2}},
       {}},
      {"wednesday: a corrected diff, replaced by its area",
       {{"C1.TIC",
         HatchedTicket("NODEDIFF_ZONE2", "NODEDIFF.A01", "diff 1, mended",
                       "Desc Zone 2 nodelist diff\r\n"),
         "NODEDIFF.A01", "diff 1, mended"}},
       {}},
      {"thursday: the demo again with the same bytes",
       {{"D1.TIC",
         HatchedTicket("TQW_DEMOS", "DEMO1.ZIP", demo, "Desc A demo\r\n"),
         "DEMO1.ZIP", demo}},
       {"D1"}},
      {"friday: the news changed without a Replaces line",
       {{"E1.TIC", TossedTicket("[HNET] INFO", "HNETNEWS.ZIP"), "HNETNEWS.ZIP",
         "hnet news, changed"}},
       {"E1"}},
      {"saturday: a new diff and the info pack, identical, replacing",
       {{"F1.TIC",
         HatchedTicket("NODEDIFF_ZONE2", "NODEDIFF.A02", "diff 2",
                       "Desc Zone 2 nodelist diff\r\n"),
         "NODEDIFF.A02", "diff 2"},
        {"F2.TIC",
         HatchedTicket("FSX_INFO_PACKS", "fsxinfo.zip", info2,
                       "Replaces fsxinfo.zip\r\nDesc FSXNet info pack\r\n"),
         "fsxinfo.zip", info2}},
       {}},
      {"saturday night: a hatch that names its file by a long name",
       {{"G1.TIC",
         HatchedTicket("[HNET] INFO", longName, tools,
                       "Desc Tools under a long name\r\n"),
         longName, tools}},
       {}},
      {"sunday: nothing arrives", {}, {}},
  };
  TempTree tree;
  WriteStandardSetup(tree, "PACKER=sh -c 'cp \"$1\" \"$0\"'\r\n", "");
  tree.Write("FERROW/ferrow.bbs", kAreas);
  for (const char* area : {"INFO", "NODE", "HNET", "DEMO"}) {
    tree.MakeDirectory(std::string("FILES/") + area);
  }
  for (const Day& day : days) {
    SCOPED_TRACE(day.name);
    for (const Sent& sent : day.sent) {
      tree.Write("IN/" + sent.ticket, sent.bytes);
      tree.Write("IN/" + sent.file, sent.fileBytes);
    }
    const FerrowResult r = RunFerrow(tree);
    EXPECT_EQ(r.status, 0) << r.err;
    for (const Sent& sent : day.sent) {
      const std::string stem = sent.ticket.substr(0, sent.ticket.find('.'));
      const bool asideToday =
          std::find(day.setAside.begin(), day.setAside.end(), stem) !=
          day.setAside.end();
      EXPECT_FALSE(tree.Exists("IN/" + sent.ticket));
      EXPECT_EQ(tree.Exists("IN/" + stem + ".bad"), asideToday) << stem;
      EXPECT_EQ(tree.Exists("IN/" + sent.file), asideToday) << sent.file;
    }
    // A day that placed files announces them; one that placed none leaves
    // no packet of its own.
    const bool placed = day.sent.size() > day.setAside.size();
    EXPECT_EQ(tree.Exists("QWK/MYBBS.rep"), placed);
    std::remove(tree.Path("QWK/MYBBS.rep").c_str());
  }
  // Each area lists each of its files once, with the last bytes placed.
  EXPECT_EQ(CountLines(tree.Read("FILES/INFO/FSXINFO.bbs"), "fsxinfo.zip"), 1);
  EXPECT_EQ(tree.Read("FILES/INFO/fsxinfo.zip"), info2);
  EXPECT_EQ(tree.Entries("FILES/INFO"),
            (std::vector<std::string>{"FSXINFO.bbs", "fsxinfo.zip"}));
  const std::string diffs = tree.Read("FILES/NODE/NODEDIFF.bbs");
  EXPECT_EQ(CountLines(diffs, "NODEDIFF.A01"), 1);
  EXPECT_EQ(CountLines(diffs, "NODEDIFF.A02"), 1);
  EXPECT_EQ(tree.Read("FILES/NODE/NODEDIFF.A01"), "diff 1, mended");
  const std::string news = tree.Read("FILES/HNET/HNETINFO.bbs");
  EXPECT_EQ(CountLines(news, "HNETNEWS.ZIP"), 1);
  EXPECT_NE(news.find("An archive's own description"), std::string::npos)
      << "the first long description with text describes the file";
  EXPECT_EQ(tree.Read("FILES/HNET/HNETNEWS.ZIP"), "hnet news");
  // The long name is placed under its DOS alias, which its area lists.
  EXPECT_EQ(CountLines(news, "LONGFI~1.ZIP"), 1);
  EXPECT_EQ(tree.Read("FILES/HNET/LONGFI~1.ZIP"), tools);
  EXPECT_EQ(CountLines(tree.Read("FILES/DEMO/DEMOS.bbs"), "DEMO1.ZIP"), 1);
  // The activity log tells what became of each file sent again.
  const std::string log = tree.Read("FERROW/TICKS.LOG");
  for (const char* note : {": Replaced", ": Duplicate", ": File exists in area",
                           ": Long name LongFileName-Tools-1.2.zip"}) {
    EXPECT_NE(log.find(note), std::string::npos) << note;
  }
}

}  // namespace
}  // namespace ferrow
