// End-to-end runs over tickets that the system must refuse rather than trust:
// a received file that disagrees with the ticket's Size or Crc line, and Area
// or File values longer than their fields. Each refused ticket is set aside
// as .bad with a note in the activity log and a line on the standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "testing/expected_lines.h"
#include "testing/ferrow_command.h"
#include "testing/ferrow_run.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"
#include "text/text_ops.h"

namespace ferrow {
namespace {

// A ticket of the given lines, each ended by CR LF.
std::string TicketBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// Every file below the tree's root by its path, with its bytes.
std::map<std::string, std::string> Snapshot(const TempTree& tree) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(tree.root())) {
    if (!entry.is_regular_file()) continue;
    const std::string relative =
        fs::relative(entry.path(), tree.root()).generic_string();
    files[relative] = tree.Read(relative);
  }
  return files;
}

// A packer that makes the reply packet as a copy of the message, so that a
// run that places files ends without a word on the standard error.
const char kCopyPacker[] = "PACKER=sh -c 'cp \"$1\" \"$0\"'\r\n";

std::vector<std::string> OneTicketLines(const std::string& area,
                                        const std::vector<std::string>& more) {
  std::vector<std::string> lines = {"Area " + area, "File FOO.ZIP",
                                    "Desc A file"};
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// Runs one ticket A.TIC for FOO.ZIP in the area with the given extra lines,
// over a received file of the given bytes; gives every file the run leaves.
std::map<std::string, std::string> RunOneTicket(
    const std::string& area, const std::vector<std::string>& extraLines,
    const std::string& received, FerrowResult& result,
    const std::vector<std::string>& arguments = {}) {
  TempTree tree;
  WriteStandardSetup(tree, kCopyPacker);
  tree.Write("IN/A.TIC", TicketBytes(OneTicketLines(area, extraLines)));
  tree.Write("IN/FOO.ZIP", received);
  result = RunFerrowWith(tree, arguments);
  return Snapshot(tree);
}

TEST(TicketIntegrity, SizeAndCrcClaimsAreCheckedBeforeTheFileIsPlaced) {
  struct Case {
    const char* name;
    std::vector<std::string> claims;  // lines after Area, File and Desc
    std::string received;             // the received file's bytes
    std::string note;  // the activity log's note; empty: the file is placed
    // What the standard error says after "A.bad: "; a file shorter than its
    // size waits, told only by a verbose run, which says this before "; its
    // ticket waits".
    std::string reason;
  };
  // CRC-32 of "foo" is 8C736521, of "fob" F2C2199C, of "file 328" 00015067.
  const Case cases[] = {
      {"good size and CRC", {"Size 3", "Crc 8C736521"}, "foo", "", ""},
      {"lower-case hex", {"Crc 8c736521"}, "foo", "", ""},
      {"lower-case keywords", {"size 3", "crc 8C736521"}, "foo", "", ""},
      {"fewer than 8 digits", {"Crc 15067"}, "file 328", "", ""},
      {"leading zeros", {"Crc 00015067", "Size 0008"}, "file 328", "", ""},
      {"blanks and tabs around the value",
       {"Size \t3 ", "Crc\t 8C736521\t"},
       "foo",
       "",
       ""},
      {"shorter than its size",
       {"Size 4"},
       "foo",
       ": Still arriving",
       "still arriving (3 of 4 bytes)"},
      {"longer than its size",
       {"Size 2"},
       "foo",
       ": Bad size",
       "bad size (ticket 2 bytes, file 3 bytes)"},
      {"CRC mismatch",
       {"Crc 12345678"},
       "foo",
       ": Bad CRC",
       "bad CRC (ticket 12345678, file 8C736521)"},
      {"damaged file of the right size",
       {"Size 3", "Crc 8C736521"},
       "fob",
       ": Bad CRC",
       "bad CRC (ticket 8C736521, file F2C2199C)"},
      {"both wrong: the size first",
       {"Crc 12345678", "Size 9"},
       "foo",
       ": Still arriving",
       "still arriving (3 of 9 bytes)"},
      {"both wrong, longer: the size first",
       {"Crc 12345678", "Size 1"},
       "foo",
       ": Bad size",
       "bad size (ticket 1 bytes, file 3 bytes)"},
      {"CRC claim of fewer digits that differs",
       {"Crc 5067"},
       "file 328",
       ": Bad CRC",
       "bad CRC (ticket 00005067, file 00015067)"},
      {"empty file", {"Size 0", "Crc 0"}, "", "", ""},
      {"empty file claimed longer",
       {"Size 1"},
       "",
       ": Still arriving",
       "still arriving (0 of 1 bytes)"},
      {"values that make no claim",
       {"Size three", "Crc 8C7365210", "Crc 0x8C736521", "Size -3"},
       "anything",
       "",
       ""},
      {"blank claims", {"Size", "Crc   "}, "foo", "", ""},
      {"the last CRC line wins",
       {"Crc 12345678", "Crc 8C736521"},
       "foo",
       "",
       ""},
      {"the last CRC line wins over a good one",
       {"Crc 8C736521", "Crc 1"},
       "foo",
       ": Bad CRC",
       "bad CRC (ticket 00000001, file 8C736521)"},
      {"the last line wins without a claim",
       {"Size 4", "Crc 12345678", "Size 3 bytes", "Crc none"},
       "foo",
       "",
       ""},
      {"the last size line wins",
       {"Size 3", "Size 30"},
       "foo",
       ": Still arriving",
       "still arriving (3 of 30 bytes)"},
      {"the last size line wins, longer",
       {"Size 3", "Size 2"},
       "foo",
       ": Bad size",
       "bad size (ticket 2 bytes, file 3 bytes)"},
  };
  // What a run gives for the same ticket without any claim.
  FerrowResult plainResult;
  const std::map<std::string, std::string> plain =
      RunOneTicket("UTILS", {}, "foo", plainResult);
  ASSERT_EQ(plainResult.status, 0) << plainResult.err;
  ASSERT_EQ(plainResult.err, "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FerrowResult r;
    std::map<std::string, std::string> after =
        RunOneTicket("UTILS", c.claims, c.received, r);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    if (c.note.empty()) {
      // Placed exactly as the ticket without claims is.
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(after["FILES/UTIL/FOO.ZIP"], c.received);
      after["FILES/UTIL/FOO.ZIP"] = "foo";
      EXPECT_EQ(after, plain);
      continue;
    }
    const bool waits = c.note == ": Still arriving";
    if (waits) {
      // The rest of the file may still come: the ticket stays as it is, and
      // the run, which needs no sysop for it, says nothing unless verbose.
      EXPECT_EQ(r.err, "");
      FerrowResult verbose;
      RunOneTicket("UTILS", c.claims, c.received, verbose, {"-v"});
      EXPECT_TRUE(verbose.err.starts_with("ferrow: cannot place FOO.ZIP ("))
          << verbose.err;
      // Its line, then the verbose run's totals.
      EXPECT_NE(verbose.err.find("/IN/FOO.ZIP): " + c.reason +
                                 "; its ticket waits for a later run\n"),
                std::string::npos)
          << verbose.err;
      EXPECT_EQ(after["IN/A.TIC"],
                TicketBytes(OneTicketLines("UTILS", c.claims)));
      EXPECT_EQ(after.count("IN/A.bad"), 0u);
    } else {
      EXPECT_EQ(r.err,
                "ferrow: set aside C:\\IN\\A.TIC as A.bad: " + c.reason + "\n");
      EXPECT_EQ(after["IN/A.bad"],
                TicketBytes(OneTicketLines("UTILS", c.claims)));
    }
    EXPECT_EQ(after["IN/FOO.ZIP"], c.received);
    EXPECT_EQ(after["FERROW/TICKS.LOG"],
              kLogStart + LogLine("UTILS", "FOO.ZIP", "A file") +
                  NoteLine("FOO.ZIP", c.note) + kLogRule);
    // Every other file is what the same ticket with an unknown area leaves.
    FerrowResult unknownResult;
    std::map<std::string, std::string> unknown =
        RunOneTicket("NOSUCH", c.claims, c.received, unknownResult);
    EXPECT_EQ(unknownResult.status, 0);
    // ferrow.bad keeps the reason of a ticket set aside, which differs too.
    if (!waits) {
      EXPECT_EQ(after["FERROW/ferrow.bad"],
                "A.bad\tA.TIC\t03-07-2026 14:05:09\t" + c.reason + "\r\n");
    }
    for (const char* differs :
         {"IN/A.bad", "IN/A.TIC", "FERROW/TICKS.LOG", "FERROW/ferrow.bad"}) {
      after.erase(differs);
      unknown.erase(differs);
    }
    EXPECT_EQ(after, unknown);
  }
}

TEST(TicketIntegrity, DamagedFileBesideGoodOnesIsTheOnlyOneSetAside) {
  TempTree tree;
  WriteStandardSetup(tree, kCopyPacker);
  tree.Write("IN/A.TIC", TicketBytes({"Area UTILS", "File A.ZIP", "Desc a",
                                      "Size 3", "Crc 8C736521"}));
  tree.Write("IN/A.ZIP", "foo");
  tree.Write("IN/B.TIC", TicketBytes({"Area GAMES", "File B.ZIP", "Desc b",
                                      "Size 3", "Crc 8C736521"}));
  tree.Write("IN/B.ZIP", "fob");
  tree.Write("IN/C.TIC", TicketBytes({"Area GAMES", "File C.ZIP", "Desc c"}));
  tree.Write("IN/C.ZIP", "ccc");
  tree.Write("IN/D.TIC",
             TicketBytes({"Area UTILS", "File D.ZIP", "Desc d", "Size 2"}));
  tree.Write("IN/D.ZIP", "ddd");
  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "ferrow: set aside C:\\IN\\B.TIC as B.bad: bad CRC (ticket "
            "8C736521, file F2C2199C)\n"
            "ferrow: set aside C:\\IN\\D.TIC as D.bad: bad size (ticket 2 "
            "bytes, file 3 bytes)\n");
  EXPECT_EQ(
      tree.Read("FERROW/TICKS.LOG"),
      kLogStart + LogLine("UTILS", "A.ZIP", "a") +
          LogLine("GAMES", "B.ZIP", "b") + NoteLine("B.ZIP", ": Bad CRC") +
          LogLine("GAMES", "C.ZIP", "c") + LogLine("UTILS", "D.ZIP", "d") +
          NoteLine("D.ZIP", ": Bad size") + kLogRule);
  EXPECT_EQ(tree.Read("IN/B.ZIP"), "fob");
  EXPECT_EQ(tree.Read("IN/D.ZIP"), "ddd");
  EXPECT_TRUE(tree.Exists("IN/B.bad"));
  EXPECT_TRUE(tree.Exists("IN/D.bad"));
  EXPECT_EQ(tree.Read("FERROW/ferrow.bad"),
            "B.bad\tB.TIC\t03-07-2026 14:05:09\tbad CRC (ticket 8C736521, "
            "file F2C2199C)\r\n"
            "D.bad\tD.TIC\t03-07-2026 14:05:09\tbad size (ticket 2 bytes, "
            "file 3 bytes)\r\n");

  // Every other file is what the good tickets alone give.
  TempTree good;
  WriteStandardSetup(good, kCopyPacker);
  good.Write("IN/A.TIC", TicketBytes({"Area UTILS", "File A.ZIP", "Desc a"}));
  good.Write("IN/A.ZIP", "foo");
  good.Write("IN/C.TIC", TicketBytes({"Area GAMES", "File C.ZIP", "Desc c"}));
  good.Write("IN/C.ZIP", "ccc");
  ASSERT_EQ(RunFerrow(good).status, 0);
  std::map<std::string, std::string> after = Snapshot(tree);
  for (const char* kept : {"FERROW/TICKS.LOG", "FERROW/ferrow.bad", "IN/B.ZIP",
                           "IN/D.ZIP", "IN/B.bad", "IN/D.bad"}) {
    after.erase(kept);
  }
  std::map<std::string, std::string> expected = Snapshot(good);
  expected.erase("FERROW/TICKS.LOG");
  EXPECT_EQ(after, expected);
}

// A long file name is no longer refused: its file takes its DOS alias.
TEST(TicketIntegrity, AreaValuesLongerThanATagAreRefusedLongFileNamesAliased) {
  struct Case {
    const char* name;
    std::string area;
    std::string file;
    std::string placed;  // where the file lands; empty: set aside
    std::string note;    // the activity log's note, under the placed name
    std::string reason;  // what the standard error says after "A.bad: "
  };
  const Case cases[] = {
      {"tag of 8", "HAMRADIO", "FOO.ZIP", "FILES/HAM/FOO.ZIP", "", ""},
      {"tag of 8 and trailing blanks", "HAMRADIO   ", "FOO.ZIP",
       "FILES/HAM/FOO.ZIP", "", ""},
      {"tag of 9 whose first 8 are a slot's", "HAMRADIO_", "FOO.ZIP", "",
       ": Unknown area HAMRADIO_",
       "unknown area HAMRADIO_ (longer than 8 characters)"},
      {"another echo alike in its first 8", "HAMRADIO_SW", "FOO.ZIP", "",
       ": Unknown area HAMRADIO_SW",
       "unknown area HAMRADIO_SW (longer than 8 characters)"},
      {"a leading blank counts", " HAMRADIO", "FOO.ZIP", "",
       ": Unknown area  HAMRADIO",
       "unknown area  HAMRADIO (longer than 8 characters)"},
      {"file name of 12", "UTILS", "ABCDEFGH.ZIP", "FILES/UTIL/ABCDEFGH.ZIP",
       "", ""},
      {"file name of 12 and trailing blanks", "UTILS", "ABCDEFGH.ZIP  ",
       "FILES/UTIL/ABCDEFGH.ZIP", "", ""},
      {"file name of 13", "UTILS", "ABCDEFGHI.ZIP", "FILES/UTIL/ABCDEF~1.ZIP",
       ": Long name ABCDEFGHI.ZIP", ""},
      {"long file name whose cut is a received file", "UTILS",
       "freedos-1.3-lite.zip", "FILES/UTIL/FREEDO~1.ZIP",
       ": Long name freedos-1.3-lite.zip", ""},
      {"long tag checked before long file name", "HAMRADIO_SW",
       "freedos-1.3-lite.zip", "", ": Unknown area HAMRADIO_SW",
       "unknown area HAMRADIO_SW (longer than 8 characters)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree, kCopyPacker,
                       "Area 3=HAMRADIO\r\nPath 3=C:\\FILES\\HAM\\\r\n"
                       "File Area 3=20\r\n");
    tree.MakeDirectory("FILES/HAM");
    WriteTicket(tree, "A.TIC", c.area, c.file, "desc");
    // The received file under its name as given, and one under the name cut
    // to 12, which must not be taken for it.
    const std::string given = TrimRight(c.file);
    tree.Write("IN/" + given, "given");
    const std::string cut = given.substr(0, 12);
    if (cut != given) tree.Write("IN/" + cut, "cut");
    const FerrowResult r = RunFerrow(tree);
    EXPECT_EQ(r.status, 0) << r.err;
    std::string log = kLogStart + LogLine(c.area, c.file, "desc");
    if (c.placed.empty()) {
      log += NoteLine(c.file, c.note);
      EXPECT_EQ(r.err,
                "ferrow: set aside C:\\IN\\A.TIC as A.bad: " + c.reason + "\n");
      EXPECT_FALSE(tree.Exists("IN/A.TIC"));
      EXPECT_EQ(tree.Read("IN/A.bad"),
                "Area " + c.area + "\r\nFile " + c.file + "\r\nDesc desc\r\n");
      EXPECT_EQ(tree.Read("IN/" + given), "given");
      if (cut != given) {
        EXPECT_EQ(tree.Read("IN/" + cut), "cut");
      }
      EXPECT_EQ(tree.Read("FERROW/fermsg.bat"), kBatchOpening + kBatchClosing);
      EXPECT_EQ(tree.Read("FERROW/runlater.txt"), "");
    } else {
      EXPECT_EQ(r.err, "");
      EXPECT_FALSE(tree.Exists("IN/A.TIC"));
      EXPECT_FALSE(tree.Exists("IN/A.bad"));
      EXPECT_EQ(tree.Read(c.placed), "given");
      if (!c.note.empty()) {
        log += NoteLine(c.placed.substr(c.placed.rfind('/') + 1), c.note);
      }
      if (cut != given) {
        EXPECT_EQ(tree.Read("IN/" + cut), "cut");
      }
    }
    EXPECT_EQ(tree.Read("FERROW/TICKS.LOG"), log + kLogRule);
  }
}

TEST(TicketIntegrity, EverySetAsideTicketIsNamedOnTheStandardError) {
  struct Case {
    const char* name;
    std::string inbound;  // the INBOUND setting, and below the tree
    std::string directory;
    std::string area;
    std::string file;
    std::string line;
  };
  const Case cases[] = {
      {"unknown area", "C:\\IN", "IN/", "NOSUCH", "FOO.ZIP",
       "ferrow: set aside C:\\IN\\A.TIC as A.bad: unknown area NOSUCH\n"},
      {"blank area", "C:\\IN", "IN/", "", "FOO.ZIP",
       "ferrow: set aside C:\\IN\\A.TIC as A.bad: no area tag\n"},
      {"not a bare name", "C:\\IN", "IN/", "UTILS", "..\\FOO.ZIP",
       "ferrow: set aside C:\\IN\\A.TIC as A.bad: bad file name "
       "..\\FOO.ZIP\n"},
      {"blank file name", "C:\\IN", "IN/", "UTILS", "",
       "ferrow: set aside C:\\IN\\A.TIC as A.bad: no file name\n"},
      {"inbound at the root", "C:\\", "", "NOSUCH", "FOO.ZIP",
       "ferrow: set aside C:\\A.TIC as A.bad: unknown area NOSUCH\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree, kCopyPacker + ("INBOUND=" + c.inbound + "\r\n"));
    tree.Write(c.directory + "A.TIC",
               "Area " + c.area + "\r\nFile " + c.file + "\r\nDesc desc\r\n");
    tree.Write(c.directory + "FOO.ZIP", "f");
    const FerrowResult r = RunFerrow(tree);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, c.line);
    EXPECT_TRUE(tree.Exists(c.directory + "A.bad"));
    EXPECT_EQ(tree.Read(c.directory + "FOO.ZIP"), "f");
  }
}

}  // namespace
}  // namespace ferrow
