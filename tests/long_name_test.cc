// End-to-end runs over tickets that name their files by long names: each
// file is placed under its DOS alias, which every output names, the log
// notes the long name, ferrow.lfn keeps the alias, and a long name sent
// again meets its alias and is replaced, a duplicate or existing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/expected_lines.h"
#include "testing/ferrow_run.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"

namespace ferrow {
namespace {

// Its first twelve bytes are LongFileName, the part the log's ticket line shows, and its alias is
// LONGFI~1.ZIP.
const std::string kLongName = "LongFileName-Tools-1.2.zip";
// The whole of ferrow.lfn once this one name has its alias: listing path, alias and long name,
// parted by tabs. Tests compare the full file with it, so a second line for the same name fails
// them.
const std::string kAliasLines =
    "C:\\FILES\\UTIL\\UTILS.bbs\tLONGFI~1.ZIP\t" + kLongName + "\r\n";

// Each line in fileLines must bring its own CR LF, or the Desc line would run on from it.
std::string LongNameTicket(const std::string& fileLines) {
  return "Area UTILS\r\n" + fileLines + "Desc Long tools\r\n";
}

TEST(LongNameRun, FileIsPlacedUnderItsAliasInEveryOutput) {
  struct Case {
    const char* name;
    std::string fileLines;  // the ticket's lines that name its file
    std::string longName;   // the received file's name in C:\IN
    std::string oldFiles;   // names FILES/UTIL holds before the run
    std::string alias;
  };
  // The expected alias is six characters, a tilde and number, and up to three characters of the
  // last extension. Tools [v1], a+b=c;d.tar.gz loses its blank and bracket, which leaves TOOLSV,
  // and gz follows its last dot: TOOLSV~1.GZ. In the second case a lower-case longfi~1.zip already
  // holds number 1, so the new file gets LONGFI~2.ZIP.
  const Case cases[] = {
      {"a long File value", "File " + kLongName + "\r\n", kLongName, "",
       "LONGFI~1.ZIP"},
      {"~1 taken in the area, in another case", "File " + kLongName + "\r\n",
       kLongName, "longfi~1.zip", "LONGFI~2.ZIP"},
      {"bytes DOS names refuse", "File Tools [v1], a+b=c;d.tar.gz\r\n",
       "Tools [v1], a+b=c;d.tar.gz", "", "TOOLSV~1.GZ"},
      {"a blank File line and an Lfile line",
       "File \r\nLfile " + kLongName + "\r\n", kLongName, "", "LONGFI~1.ZIP"},
      {"a Fullname line and no File line", "fullname " + kLongName + "\r\n",
       kLongName, "", "LONGFI~1.ZIP"},
      {"a File value wins over Lfile",
       "Lfile Other-Long-Name.zip\r\nFile " + kLongName + "\r\n", kLongName, "",
       "LONGFI~1.ZIP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree);
    tree.Write("IN/A.TIC", LongNameTicket(c.fileLines));
    tree.Write("IN/" + c.longName, "long");
    // The old file is put in the area without a listing line, so the listing expected below holds
    // the new file alone.
    if (!c.oldFiles.empty()) tree.Write("FILES/UTIL/" + c.oldFiles, "old");
    const FerrowResult r = RunFerrow(tree);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(tree.Exists("IN/A.TIC"));
    EXPECT_FALSE(tree.Exists("IN/" + c.longName));
    EXPECT_EQ(tree.Read("FILES/UTIL/" + c.alias), "long");
    if (!c.oldFiles.empty()) {
      EXPECT_EQ(tree.Read("FILES/UTIL/" + c.oldFiles), "old");
    }
    EXPECT_EQ(tree.Read("FILES/UTIL/UTILS.bbs"),
              ListingLine(c.alias, "Long tools"));
    // The name column is 12 wide: LONGFI~1.ZIP fills it, while TOOLSV~1.GZ has 11 characters and
    // needs the padding.
    EXPECT_EQ(tree.Read("FERROW/runlater.txt"),
              "C:\\FILES\\UTIL\\" + Pad(c.alias, 12) + "\r\n");
    // The packet is searched as raw bytes. Finding the alias first shows that names can be read in
    // it, which gives the missing long name its meaning.
    const std::string message = tree.Read("QWK/MYBBS.rep");
    EXPECT_NE(message.find(c.alias), std::string::npos);
    EXPECT_EQ(message.find(c.longName), std::string::npos);
    // The ticket's line shows the long name cut to 12 bytes; the note below it goes by the alias
    // and gives the long name in full.
    EXPECT_EQ(tree.Read("FERROW/TICKS.LOG"),
              kLogStart +
                  LogLine("UTILS", c.longName.substr(0, 12), "Long tools") +
                  NoteLine(c.alias, ": Long name " + c.longName) + kLogRule);
    EXPECT_EQ(
        tree.Read("FERROW/ferrow.lfn"),
        "C:\\FILES\\UTIL\\UTILS.bbs\t" + c.alias + "\t" + c.longName + "\r\n");
  }
}

TEST(LongNameRun, LongNameSentAgainMeetsItsAlias) {
  struct Case {
    const char* name;
    std::string ticketExtra;
    std::string areaExtra;
    std::string bytes;  // the file sent again
    std::string note;   // the note of the second ticket
    std::string err;
    std::string placed;  // FILES/UTIL/LONGFI~1.ZIP after the second run
  };
  const std::string aside = "ferrow: set aside C:\\IN\\B.TIC as B.bad: ";
  // The pattern LongFileName-Tools-*.zip cannot match LONGFI~1.ZIP, so the first case passes only
  // if the long name is matched. Both replacing cases log a Replaced note and then the long name;
  // the two refused ones log a single note and set B.TIC aside, and the first file's bytes stay.
  const Case cases[] = {
      {"replaced by its Replaces line, which names the long name",
       "Replaces LongFileName-Tools-*.zip\r\n", "", "second",
       NoteLine("LONGFI~1.ZIP", ": Replaced") +
           NoteLine("LONGFI~1.ZIP", ": Long name " + kLongName),
       "", "second"},
      {"replaced by its slot", "", "Replace 1=Y\r\n", "second",
       NoteLine("LONGFI~1.ZIP", ": Replaced") +
           NoteLine("LONGFI~1.ZIP", ": Long name " + kLongName),
       "", "second"},
      {"the same bytes", "", "", "first",
       NoteLine("LONGFI~1.ZIP", ": Duplicate"),
       aside + "duplicate of C:\\FILES\\UTIL\\LONGFI~1.ZIP (the same size and "
               "CRC)\n",
       "first"},
      {"other bytes", "", "", "second",
       NoteLine("LONGFI~1.ZIP", ": File exists in area"),
       aside + "C:\\FILES\\UTIL\\LONGFI~1.ZIP exists already\n", "first"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree, "", c.areaExtra);
    tree.Write("IN/A.TIC", LongNameTicket("File " + kLongName + "\r\n"));
    tree.Write("IN/" + kLongName, "first");
    // The second run builds on the alias this one makes, so a failure here ends the test.
    ASSERT_EQ(RunFerrow(tree).status, 0);
    // The BBS takes the first run's packet.
    std::filesystem::remove(tree.Path("QWK/MYBBS.rep"));
    // Another long name of the same alias stem comes meanwhile.
    tree.Write("FILES/UTIL/LONGFI~2.ZIP", "other");
    // Emptied so that the comparison below sees the second run's lines alone.
    tree.Write("FERROW/TICKS.LOG", "");
    tree.Write("IN/B.TIC",
               LongNameTicket("File " + kLongName + "\r\n" + c.ticketExtra));
    tree.Write("IN/" + kLongName, c.bytes);
    const FerrowResult r = RunFerrow(tree);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(tree.Read("FILES/UTIL/LONGFI~1.ZIP"), c.placed);
    EXPECT_EQ(tree.Read("FILES/UTIL/LONGFI~2.ZIP"), "other");
    // With ~1 and ~2 both taken, an alias made afresh would be ~3; its absence shows that the kept
    // one was used.
    EXPECT_FALSE(tree.Exists("FILES/UTIL/LONGFI~3.ZIP"));
    EXPECT_EQ(tree.Read("FERROW/TICKS.LOG"),
              kLogStart +
                  LogLine("UTILS", kLongName.substr(0, 12), "Long tools") +
                  c.note + kLogRule);
    // Nothing new to keep: the alias was made once.
    EXPECT_EQ(tree.Read("FERROW/ferrow.lfn"), kAliasLines);
  }
}

// A.TIC takes the only copy of the file, so B.TIC finds none in the inbound directory. It must be
// set aside as a duplicate of what this run placed, not left waiting for a file.
TEST(LongNameRun, TwoTicketsOfOneLongNameInARunPlaceItOnce) {
  TempTree tree;
  WriteStandardSetup(tree);
  tree.Write("IN/A.TIC", LongNameTicket("File " + kLongName + "\r\n"));
  tree.Write("IN/B.TIC", LongNameTicket("File " + kLongName + "\r\n"));
  tree.Write("IN/" + kLongName, "first");
  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "ferrow: set aside C:\\IN\\B.TIC as B.bad: duplicate: LONGFI~1.ZIP "
            "is placed already\n");
  EXPECT_EQ(tree.Read("FILES/UTIL/UTILS.bbs"),
            ListingLine("LONGFI~1.ZIP", "Long tools"));
  EXPECT_EQ(tree.Read("FERROW/ferrow.lfn"), kAliasLines);
}

// A long name whose file has not come makes no alias: the ticket waits, and
// the alias is made when the file is there.
TEST(LongNameRun, ALongNameWhoseFileHasNotComeWaitsWithoutAnAlias) {
  TempTree tree;
  WriteStandardSetup(tree);
  tree.Write("IN/A.TIC", LongNameTicket("File " + kLongName + "\r\n"));
  FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(tree.Exists("IN/A.TIC"));
  EXPECT_FALSE(tree.Exists("FERROW/ferrow.lfn"));
  // Without an alias the note, too, falls back on the first 12 bytes of the long name.
  EXPECT_EQ(tree.Read("FERROW/TICKS.LOG"),
            kLogStart +
                LogLine("UTILS", kLongName.substr(0, 12), "Long tools") +
                NoteLine(kLongName.substr(0, 12), ": Not found in C:\\IN") +
                kLogRule);
  // The ticket still waits from the first run; only its file is added.
  tree.Write("IN/" + kLongName, "long");
  tree.Write("FERROW/TICKS.LOG", "");
  r = RunFerrow(tree);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(tree.Read("FILES/UTIL/LONGFI~1.ZIP"), "long");
  EXPECT_EQ(tree.Read("FERROW/ferrow.lfn"), kAliasLines);
}

// None of the named files is written to the inbound directory, so the name alone must cause the
// refusal; a ticket with an acceptable name would just wait.
TEST(LongNameRun, UnsafeLongNamesAreStillRefused) {
  struct Case {
    const char* name;
    std::string file;
    std::string reason;
  };
  // 252 letters and the 4 bytes of .zip make 256, one over the limit.
  const std::string tooLong = std::string(252, 'a') + ".zip";
  // The last name is harmless at full length, but its extension cut to three characters would give
  // an alias ending in .TIC.
  const Case cases[] = {
      {"a directory part", "..\\LongFileName-Tools.zip",
       "a drive or directory part"},
      {"a drive", "C:LongFileName-Tools.zip", "a drive or directory part"},
      {"a control byte", "LongFile\x1BName-Tools.zip", "a control byte"},
      {"over 255 bytes", tooLong, "longer than 255 bytes"},
      {"a ticket's name under its alias", "LongFileName-Tools.tickets",
       "a ticket's name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree);
    tree.Write("IN/A.TIC", LongNameTicket("File " + c.file + "\r\n"));
    const FerrowResult r = RunFerrow(tree);
    EXPECT_EQ(r.status, 0) << r.err;
    // If the phrase is missing, find returns npos and substr keeps the whole text, so the
    // comparison fails as it should.
    EXPECT_EQ(r.err.substr(0, r.err.find(": bad file name")),
              "ferrow: set aside C:\\IN\\A.TIC as A.bad");
    EXPECT_TRUE(r.err.ends_with(" (" + c.reason + ")\n")) << r.err;
    EXPECT_TRUE(tree.Exists("IN/A.bad"));
    // Not even a listing may have been started in the area.
    EXPECT_TRUE(tree.Entries("FILES/UTIL").empty());
    EXPECT_FALSE(tree.Exists("FERROW/ferrow.lfn"));
    EXPECT_NE(tree.Read("FERROW/TICKS.LOG").find(": Bad file name\r\n"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace ferrow
