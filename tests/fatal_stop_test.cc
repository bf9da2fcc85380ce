// End-to-end runs that stop: fatal stops, refused settings, the emergency
// stop, and the error log's header rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "testing/ferrow_command.h"
#include "testing/ferrow_run.h"
#include "testing/temp_tree.h"

namespace ferrow {
namespace {

const std::string kStars(80, '*');
const std::string kErrorLogHeader =
    "Ferrow v1.00 Error Log\r\n\r\n"
    "Date      Time         Description\r\n" +
    kStars + "\r\n";
// An entry with its cause under the message, or an empty line for none.
std::string ErrorEntry(const std::string& message,
                       const std::string& cause = "") {
  return "\r\n03-07-26  14:05:09     " + message + "\r\n" +
         (cause.empty() ? "" : std::string(23, ' ') + cause) + "\r\n" + kStars +
         "\r\n";
}
const char kUnexpected[] = "An unexpected FATAL error has occurred.";

TEST(FatalStopRun, MissingInboundDirectoryIsRecordedAndExitsOne) {
  TempTree tree;
  WriteStandardSetup(tree, "INBOUND=C:\\NOWHERE\r\n");
  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 1);
  const std::string cause = "cannot change directory to C:\\NOWHERE (" +
                            tree.Path("NOWHERE") +
                            "): No such file or directory";
  EXPECT_EQ(tree.Read("FERROW/ferrow.err"),
            kErrorLogHeader + ErrorEntry(kUnexpected, cause));
  EXPECT_EQ(r.err, "ferrow: " + std::string(kUnexpected) +
                       "\nferrow: Cannot continue.\nferrow: " + cause + "\n");
  EXPECT_EQ(r.out, "") << "no screen output without a terminal";
  // The log keeps what was written; the batch, stopped before it was whole,
  // never takes its name.
  EXPECT_EQ(tree.Read("FERROW/TICKS.LOG"), "03-07-26  14:05:09\r\n");
  EXPECT_FALSE(tree.Exists("FERROW/fermsg.bat"));
}

TEST(FatalStopRun, ReportInMissingDirectoryLeavesErrorLogUntouched) {
  TempTree tree;
  WriteStandardSetup(tree, "REPORT=C:\\NOLOGS\\TICKS.LOG\r\n");
  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(tree.Exists("FERROW/ferrow.err"));
  EXPECT_FALSE(tree.Exists("FERROW/fermsg.bat"));
  EXPECT_EQ(r.err, "ferrow: " + std::string(kUnexpected) +
                       "\nferrow: Cannot continue.\n"
                       "ferrow: cannot open C:\\NOLOGS\\TICKS.LOG (" +
                       tree.Path("NOLOGS/TICKS.LOG") +
                       "): No such file or directory\n");
}

// A stop caused by a failing file, directory or drive operation adds one
// line that says which and why; the screen's text keeps the stop's own
// message, and the error log keeps both.
TEST(FatalStopRun, AFailingOperationNamesItsFileAndTheReason) {
  struct Case {
    const char* name;
    std::string settings;
    std::function<void(const TempTree&)> prepare;
    const char* message;
    std::string line;  // after "ferrow: "; ROOT stands for the tree's root
    bool errorLogged;  // the error log was ready when the stop came
  };
  const Case cases[] = {
      {"a missing directory on the way to the scan list",
       "SCANLIST=C:\\LISTS\\SCAN.TXT\r\n", [](const TempTree&) {}, kUnexpected,
       "cannot open C:\\LISTS\\SCAN.TXT (ROOT/LISTS/SCAN.TXT): No such file "
       "or directory",
       true},
      {"a read-only activity log", "",
       [](const TempTree& tree) {
         tree.Write("FERROW/TICKS.LOG", "earlier\r\n");
         std::filesystem::permissions(tree.Path("FERROW/TICKS.LOG"),
                                      std::filesystem::perms(0444));
       },
       kUnexpected,
       "cannot open TICKS.LOG (ROOT/FERROW/TICKS.LOG): Permission denied",
       false},
      {"the scan list named as the activity log", "SCANLIST=TICKS.LOG\r\n",
       [](const TempTree&) {}, kUnexpected,
       "cannot open TICKS.LOG (ROOT/FERROW/TICKS.LOG): the run has it open "
       "already as another of its files",
       true},
      {"an inbound directory on an unmapped drive", "INBOUND=Q:\\IN\r\n",
       [](const TempTree&) {}, "The drive you named is unavailable.",
       "drive Q: is not mapped; set FERROW_DRIVE_Q", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree, c.settings);
    c.prepare(tree);
    const FerrowResult r = RunFerrow(tree);
    EXPECT_EQ(r.status, 1);
    const std::string line = tree.Rooted(c.line);
    EXPECT_EQ(r.err, "ferrow: " + std::string(c.message) +
                         "\nferrow: Cannot continue.\nferrow: " + line + "\n");
    EXPECT_EQ(r.out, "");
    if (c.errorLogged) {
      EXPECT_EQ(tree.Read("FERROW/ferrow.err"),
                kErrorLogHeader + ErrorEntry(c.message, line));
    } else {
      EXPECT_FALSE(tree.Exists("FERROW/ferrow.err"));
    }
  }
}

// Missing configuration files and settings that cannot work stop the run
// before any output is opened.
TEST(FatalStopRun, RefusedBeforeAnyOutput) {
  struct Case {
    const char* name;
    const char* missing;   // a file removed from the standard setup, or ""
    const char* settings;  // settings added to it
    const char* message;
    bool looked = false;  // the cause names where the file was looked for
  };
  const Case cases[] = {
      {"settings file", "FERROW/ferrow.cfg", "", "File not found: ferrow.cfg",
       true},
      {"area table", "FERROW/ferrow.bbs", "", "File not found: ferrow.bbs",
       true},
      {"blank BBSID", "", "BBSID=\r\n", "BBSID is not set in ferrow.cfg."},
      {"BBSID of blanks", "", "BBSID=    \r\n",
       "BBSID is not set in ferrow.cfg."},
      {"blank INBOUND", "", "INBOUND=\r\n",
       "INBOUND is not set in ferrow.cfg."},
      {"blank REPORT", "", "REPORT=\r\n", "REPORT is not set in ferrow.cfg."},
      {"BBSID checked first", "", "BBSID=\r\nREPORT=\r\n",
       "BBSID is not set in ferrow.cfg."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree, c.settings);
    if (*c.missing != '\0') std::remove(tree.Path(c.missing).c_str());
    const FerrowResult r = RunFerrow(tree);
    EXPECT_EQ(r.status, 1);
    const std::string looked =
        c.looked ? "ferrow: " + std::string(c.missing).substr(7) +
                       " was looked for in C:\\FERROW (" + tree.Path("FERROW") +
                       ")\n"
                 : "";
    EXPECT_EQ(r.err, "ferrow: " + std::string(c.message) +
                         "\nferrow: Cannot continue.\n" + looked);
    EXPECT_FALSE(tree.Exists("FERROW/ferrow.err"));
    EXPECT_FALSE(tree.Exists("FERROW/TICKS.LOG"));
    EXPECT_FALSE(tree.Exists("FERROW/fermsg.bat"));
    EXPECT_FALSE(tree.Exists("FERROW/runlater.txt"));
  }
}

// A value a run cannot use stops it with its fixed message, as the DOS tools
// reading ferrow.err know it, and the cause under it names the key's file
// and line with the value's control bytes escaped, in the line --check gives;
// a drive nothing maps names the variable that maps it.
TEST(FatalStopRun, AValueItCannotUseIsNamedByItsKeyFileAndLine) {
  const char kBadName[] = "The drive name you specified was not correct.";
  struct Case {
    const char* name;
    std::string settings;  // ferrow.cfg line 8 on
    std::string areas;     // ferrow.bbs line 9 on
    std::string message;
    std::string cause;
    bool logged;          // the stop comes after the error log is opened
    bool checked = true;  // --check gives the cause as its finding
  };
  const Case cases[] = {
      {"INBOUND of a blank and a tab", "INBOUND= \t\r\n", "", kBadName,
       "ferrow.cfg line 8: INBOUND \" \\t\": Bad file name. A run stops on "
       "it.",
       true, false},
      {"INBOUND with a control byte", "INBOUND=C:\\I\x01N\r\n", "", kBadName,
       "ferrow.cfg line 8: INBOUND \"C:\\I\\x01N\": Bad file name. A run "
       "stops on it.",
       true},
      {"REPORT with a control byte", "REPORT=T\x02.LOG\r\n", "", kBadName,
       "ferrow.cfg line 8: REPORT \"T\\x02.LOG\": Bad file name. A run stops "
       "on it.",
       false},
      {"SCANLIST with a tab", "SCANLIST=S\tL.TXT\r\n", "", kBadName,
       "ferrow.cfg line 8: SCANLIST \"S\\tL.TXT\": Bad file name. A run stops "
       "on it.",
       true},
      {"a number out of range", "WAITDAYS=0\r\n", "",
       "WAITDAYS in ferrow.cfg is not a number from 1 to 9999.",
       "ferrow.cfg line 8: WAITDAYS \"0\" is not a number from 1 to 9999, and "
       "a run stops on it. Give it a number from 1 to 9999.",
       false},
      {"an area number with a tab", "", "File Area 2=1\t4\r\n",
       "File Area 2 in ferrow.bbs is not a number.",
       "ferrow.bbs line 9: File Area 2 \"1\\t4\" is not a number, and a run "
       "stops on it. Give it 1 to 3 digits.",
       false},
      {"an area path too long", "",
       "Path 2=C:\\" + std::string(23, 'P') + "\r\n",
       "Path 2 in ferrow.bbs is longer than 25 characters.",
       "ferrow.bbs line 9: Path 2 is 26 characters long, longer than the 25 it "
       "may have, and a run stops on it. Shorten it to 25 characters.",
       false},
      {"an area on a drive nothing maps", "", "Path 2=D:\\GAMES\\\r\n",
       "The drive you named is unavailable.",
       "drive D: is not mapped; set FERROW_DRIVE_D", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree, c.settings, c.areas);
    WriteTicket(tree, "A.TIC", "GAMES", "FOO.ZIP", "A file");
    tree.Write("IN/FOO.ZIP", "foo");
    const FerrowResult r = RunFerrow(tree);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ferrow: " + c.message +
                         "\nferrow: Cannot continue.\nferrow: " + c.cause +
                         "\n");
    if (c.logged) {
      EXPECT_EQ(tree.Read("FERROW/ferrow.err"),
                kErrorLogHeader + ErrorEntry(c.message, c.cause));
    } else {
      EXPECT_FALSE(tree.Exists("FERROW/ferrow.err"));
    }
    const FerrowResult check = RunFerrowWith(tree, {"--check"}, {});
    EXPECT_EQ(check.out.find(c.cause + "\n") != std::string::npos, c.checked)
        << check.out;
  }
}

// An area table with no tag set would set every ticket aside: the run stops
// before anything is opened, after the checks of ferrow.cfg and before the
// lengths of ferrow.bbs are measured.
TEST(FatalStopRun, AnAreaTableWithoutATagStopsBeforeAnyOutput) {
  const char kNoArea[] = "No area is set in ferrow.bbs.";
  struct Case {
    const char* name;
    std::string areas;     // the whole of ferrow.bbs
    std::string settings;  // added to the standard ferrow.cfg
    std::string message;   // empty: the run goes on
    std::string cause{};   // the line under it on the standard error
  };
  const Case cases[] = {
      {"an empty table", "", "", kNoArea},
      {"binary bytes", std::string("\x00\x01\xFE\x80", 4) + "Area 1\r\n\xFF",
       "", kNoArea},
      {"keys misspelt",
       "area 1=UTILS\r\nArea1=UTILS\r\nAREA 1=UTILS\r\n"
       "Path 1=C:\\FILES\\UTIL\\\r\nFile Area 1=12\r\n",
       "", kNoArea},
      {"tags of blanks", "Area 1=    \r\nArea 2=\r\nComment 2=Games\r\n", "",
       kNoArea},
      {"after a blank REPORT", "", "REPORT=\r\n",
       "REPORT is not set in ferrow.cfg."},
      {"after a ferrow.cfg value too long", "",
       "INBOUND=C:\\" + std::string(28, 'I') + "\r\n",
       "INBOUND in ferrow.cfg is longer than 30 characters.",
       "ferrow.cfg line 8: INBOUND is 31 characters long, longer than the 30 "
       "it may have, and a run stops on it. Shorten it to 30 characters."},
      {"before a ferrow.bbs value too long",
       "Path 1=C:\\" + std::string(23, 'P') + "\r\n", "", kNoArea},
      {"a tag in slot 5 only",
       "Area 5=UTILS\r\nPath 5=C:\\FILES\\UTIL\\\r\nFile Area 5=12\r\n", "",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree, c.settings);
    tree.Write("FERROW/ferrow.bbs", c.areas);
    WriteTicket(tree, "A.TIC", "UTILS", "FOO.ZIP", "A file");
    tree.Write("IN/FOO.ZIP", "foo");
    const FerrowResult r = RunFerrow(tree);
    if (c.message.empty()) {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(tree.Read("FILES/UTIL/FOO.ZIP"), "foo");
      EXPECT_FALSE(tree.Exists("IN/A.TIC"));
      continue;
    }
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ferrow: " + std::string(c.message) +
                         "\nferrow: Cannot continue.\n" +
                         (c.cause.empty() ? "" : "ferrow: " + c.cause + "\n"));
    EXPECT_EQ(r.out, "");
    // Nothing is written and the ticket is not set aside.
    EXPECT_FALSE(tree.Exists("FERROW/ferrow.err"));
    EXPECT_FALSE(tree.Exists("FERROW/TICKS.LOG"));
    EXPECT_FALSE(tree.Exists("FERROW/fermsg.bat"));
    EXPECT_FALSE(tree.Exists("QWK/MYBBS.msg"));
    EXPECT_EQ(tree.Read("IN/A.TIC"),
              "Area UTILS\r\nFile FOO.ZIP\r\nDesc A file\r\n");
    EXPECT_EQ(tree.Read("IN/FOO.ZIP"), "foo");
    EXPECT_FALSE(tree.Exists("IN/A.bad"));
  }
}

TEST(FatalStopRun, StartDirectoryUnderNoMappedDriveIsRefused) {
  TempTree tree;
  WriteStandardSetup(tree);
  FerrowOptions options;
  options.environment = "FERROW_DRIVE_C=" + tree.Path("QWK");
  const FerrowResult r = RunFerrow(tree, options);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no mapped drive"), std::string::npos) << r.err;
  EXPECT_FALSE(tree.Exists("FERROW/TICKS.LOG"));
}

TEST(ErrorLogRun, HeaderIsWrittenOnlyWhileTheLogHasNoContent) {
  const std::string other = "Something else\r\n";
  const std::string starsOnly = kStars + "\r\n**********x\r\n";
  struct Case {
    const char* name;
    bool present;
    std::string before;
    std::string after;
  };
  const Case cases[] = {
      {"missing", false, "", kErrorLogHeader},
      {"empty", true, "", kErrorLogHeader},
      {"only asterisk lines", true, starsOnly, starsOnly + kErrorLogHeader},
      {"other content", true, kErrorLogHeader + ErrorEntry("x"),
       kErrorLogHeader + ErrorEntry("x")},
      {"a short line", true, other, other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree);
    if (c.present) tree.Write("FERROW/ferrow.err", c.before);
    const FerrowResult r = RunFerrow(tree);  // no tickets: nothing to do
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(tree.Read("FERROW/ferrow.err"), c.after);
  }
}

TEST(EmergencyStopRun, FailureInTheFinishStageWritesItsTextAndExits255) {
  TempTree tree;
  // The scan list goes to a device that takes no bytes, so closing it in the
  // finish stage fails with a full disk.
  WriteStandardSetup(tree, "SCANLIST=D:\\full\r\n");
  WriteTicket(tree, "A.TIC", "UTILS", "FOO.ZIP", "A file");
  tree.Write("IN/FOO.ZIP", "foo");
  FerrowOptions options;
  options.environment = "FERROW_DRIVE_D=/dev";
  const FerrowResult r = RunFerrow(tree, options);
  EXPECT_EQ(r.status, 255);
  EXPECT_TRUE(
      r.out.starts_with("\nDisk full in line 0 of module FERROW   at address "))
      << r.out;
  ASSERT_EQ(r.out.size(), std::string("\nDisk full in line 0 of module FERROW "
                                      "  at address XXXX:XXXX\n")
                              .size())
      << r.out;
  EXPECT_EQ(r.out.find("Hit any key"), std::string::npos);
  // Nothing is lost: the message stays, complete and unpacked.
  EXPECT_TRUE(tree.Exists("QWK/MYBBS.msg"));
  EXPECT_TRUE(tree.Exists("FILES/UTIL/FOO.ZIP"));
}

}  // namespace
}  // namespace ferrow
