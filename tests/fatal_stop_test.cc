// End-to-end runs that stop: fatal stops, refused settings, the emergency
// stop, and the error log's header rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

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

// A ticket routed to an area whose directory cannot take its file stops the
// run with the ticket and its file untouched; standard error and the error
// log say why, and nothing is set aside.
TEST(FatalStopRun, AnAreaThatCannotTakeItsFileNamesTheCause) {
  const std::string noPath =
      " has no Path in ferrow.bbs (its \"Path N=\" line is missing, blank, "
      "or has a blank before or after \"=\"), so its files have no directory "
      "to go to";
  struct Case {
    const char* name;
    std::string areas;  // slot 3, whose tag the ticket names
    std::string cause;  // ROOT stands for the tree's root
  };
  const Case cases[] = {
      {"a missing area directory", "Area 3=LOST\r\nPath 3=C:\\NOWHERE\\\r\n",
       "cannot move into C:\\NOWHERE\\ (ROOT/NOWHERE): No such file or "
       "directory"},
      {"a missing directory further up",
       "Area 3=LOST\r\nPath 3=C:\\NO\\WHERE\\\r\n",
       "cannot move into C:\\NO\\WHERE\\ (ROOT/NO/WHERE): No such file or "
       "directory"},
      {"an area path that is a file", "Area 3=LOST\r\nPath 3=C:\\FLAT\\\r\n",
       "cannot move into C:\\FLAT\\ (ROOT/FLAT): Not a directory"},
      {"a file further up the area path",
       "Area 3=LOST\r\nPath 3=C:\\FLAT\\SUB\\\r\n",
       "cannot move into C:\\FLAT\\SUB\\ (ROOT/FLAT/SUB): Not a directory"},
      {"a Path line missing", "Area 3=LOST\r\n", "area LOST" + noPath},
      {"blanks around =", "Area 3=LOST\r\nPath 3 = C:\\FILES\\UTIL\\\r\n",
       "area LOST" + noPath},
      {"a blank after =", "Area 3=LOST\r\nPath 3= C:\\FILES\\UTIL\\\r\n",
       "area LOST" + noPath},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree, "", c.areas);
    tree.Write("FLAT", "a file");
    tree.MakeDirectory("OTHER");
    WriteTicket(tree, "A.TIC", "LOST", "FOO.ZIP", "lost");
    tree.Write("IN/FOO.ZIP", "f");
    FerrowOptions options;
    options.environment = "FERROW_DRIVE_D=" + tree.Path("OTHER");
    const FerrowResult r = RunFerrow(tree, options);
    const std::string cause = tree.Rooted(c.cause);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ferrow: " + std::string(kUnexpected) +
                         "\nferrow: Cannot continue.\nferrow: " + cause + "\n");
    EXPECT_EQ(tree.Read("FERROW/ferrow.err"),
              kErrorLogHeader + ErrorEntry(kUnexpected, cause));
    EXPECT_EQ(tree.Read("IN/A.TIC"),
              "Area LOST\r\nFile FOO.ZIP\r\nDesc lost\r\n");
    EXPECT_EQ(tree.Read("IN/FOO.ZIP"), "f");
    EXPECT_FALSE(tree.Exists("IN/A.bad"));
    EXPECT_FALSE(tree.Exists("OTHER/FOO.ZIP"));
    EXPECT_FALSE(tree.Exists("FERROW/ferrow.jnl"));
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
       "INBOUND in ferrow.cfg is longer than 30 characters."},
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
                         "\nferrow: Cannot continue.\n");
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
