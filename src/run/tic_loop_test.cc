// Whole runs in the test process on a file system that fails chosen host
// calls, and that counts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "run/run_sequence.h"
#include "testing/archive_bytes.h"
#include "testing/expected_lines.h"
#include "testing/faulty_file_system.h"
#include "testing/ferrow_run.h"
#include "testing/fixed_clock.h"
#include "testing/other_mount.h"
#include "testing/recording_command_runner.h"
#include "testing/temp_tree.h"
#include "testing/test_run.h"
#include "testing/test_text.h"
#include "text/crc32.h"

namespace ferrow {
namespace {

using Call = FaultyFileSystem::Call;

const char kUnexpected[] = "An unexpected FATAL error has occurred.";

// Two tickets: A.TIC sends FOO.ZIP to UTILS, B.TIC sends BAR.ZIP to GAMES;
// the run's file system fails what a test asks it to.
struct TwoTicketRun {
  TwoTicketRun() {
    WriteStandardSetup(tree);
    WriteTicket(tree, "A.TIC", "UTILS", "FOO.ZIP", "First file");
    WriteTicket(tree, "B.TIC", "GAMES", "BAR.ZIP", "Second file");
    tree.Write("IN/FOO.ZIP", "foo bytes");
    tree.Write("IN/BAR.ZIP", "bar bytes");
    ticketA = tree.Read("IN/A.TIC");
    ticketB = tree.Read("IN/B.TIC");
    // Every received file is newer than the last sync's start, so each gets
    // its sync (and the tickets before it their deletes) before it is
    // placed, however fast the machine: the steps come in one order.
    faulty.StopCoarseClock({});
  }

  int RunIt() {
    tree.Enter("FERROW");
    run.files.MapDrives();
    return RunUnderDispatch(run);
  }

  bool NoMoveLeftovers(const std::string& directory) {
    for (const auto& entry :
         std::filesystem::directory_iterator(tree.Path(directory))) {
      if (entry.path().filename().string().starts_with(".ferrow-move-")) {
        return false;
      }
    }
    return true;
  }

  // The first ticket and its file wait where they arrived, nothing of them
  // in the area; the second ticket was never reached.
  void ExpectBothTicketsWaiting() {
    EXPECT_EQ(tree.Read("IN/A.TIC"), ticketA);
    EXPECT_EQ(tree.Read("IN/FOO.ZIP"), "foo bytes");
    EXPECT_FALSE(tree.Exists("FILES/UTIL/FOO.ZIP"));
    EXPECT_EQ(tree.Read("IN/B.TIC"), ticketB);
    EXPECT_EQ(tree.Read("IN/BAR.ZIP"), "bar bytes");
    EXPECT_FALSE(tree.Exists("FILES/GAMES/BAR.ZIP"));
  }

  // The first ticket and its file wait where they arrived, its note in the
  // activity log and its area named on standard
  // error; the second ticket, of another area, is placed.
  void ExpectOnlyTheFirstAreaWaiting(const std::string& err) {
    EXPECT_EQ(tree.Read("IN/A.TIC"), ticketA);
    EXPECT_EQ(tree.Read("IN/FOO.ZIP"), "foo bytes");
    EXPECT_NE(
        tree.Read("FERROW/TICKS.LOG").find("FOO.ZIP     : Area not usable: "),
        std::string::npos);
    EXPECT_NE(err.find("ferrow: area UTILS is not usable: "), std::string::npos)
        << err;
    EXPECT_FALSE(tree.Exists("IN/B.TIC"));
    EXPECT_EQ(tree.Read("FILES/GAMES/BAR.ZIP"), "bar bytes");
  }

  TempTree tree;
  std::string ticketA;
  std::string ticketB;
  PosixFileSystem posix;
  FaultyFileSystem faulty{posix};
  FixedClock clock{{2026, 3, 7, 14, 5, 9, 0}};
  RecordingCommandRunner commands;
  ferrow::Run run{clock, commands, faulty};
};

class FaultyRun : public testing::Test, public TwoTicketRun {};

// A full disk under one area's listing stops only that area: its ticket and
// file wait, the new listing holds nothing, the other area's file is placed
// and the run finishes (the packer runs; the recording one makes no packet).
TEST_F(FaultyRun, AFullDiskUnderTheListingStopsOnlyItsArea) {
  faulty.FailOn(Call::kAppend, "UTILS.bbs", ENOSPC);
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunIt(), kExitNoPacket);
  ExpectOnlyTheFirstAreaWaiting(testing::internal::GetCapturedStderr());
  EXPECT_FALSE(tree.Exists("FILES/UTIL/FOO.ZIP"));
  EXPECT_EQ(tree.Read("FERROW/ferrow.err").find(kUnexpected),
            std::string::npos);
  EXPECT_EQ(tree.Read("FILES/UTIL/UTILS.bbs"), "");
  EXPECT_EQ(commands.commands.size(), 1u);
}

TEST(FaultyListing, AFailedAppendLeavesTheListingAtItsEarlierLength) {
  const std::string old = ListingLine("OLD.ZIP", "an older file");
  struct Case {
    const char* name;
    int error;
    std::uint64_t room;   // bytes the listing's file still takes
    std::string earlier;  // the listing before the run; empty: none
  };
  const Case cases[] = {
      {"full disk in the middle of the line", ENOSPC, 10, old},
      {"file-size limit in the middle of the line", EFBIG, 10, old},
      {"full disk before the first byte", ENOSPC, 0, old},
      {"over an end-of-text mark", ENOSPC, 10, old + "\x1A"},
      {"over an end-of-text mark and what follows it", EFBIG, 40,
       old + "\x1A" + "left after the mark"},
      {"a listing made by the run", ENOSPC, 30, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoTicketRun t;
    if (!c.earlier.empty()) t.tree.Write("FILES/UTIL/UTILS.bbs", c.earlier);
    t.faulty.LimitRoom("UTILS.bbs", c.room, c.error);
    testing::internal::CaptureStderr();
    EXPECT_EQ(t.RunIt(), kExitNoPacket);
    t.ExpectOnlyTheFirstAreaWaiting(testing::internal::GetCapturedStderr());
    EXPECT_FALSE(t.tree.Exists("FILES/UTIL/FOO.ZIP"));
    EXPECT_EQ(t.tree.Read("FILES/UTIL/UTILS.bbs"), c.earlier);
  }
}

TEST(FaultyMove, AFailedMoveTakesTheListingLineBack) {
  const std::string old = ListingLine("OLD.ZIP", "an older file");
  struct Case {
    const char* name;
    int error;
    std::string earlier;  // the listing before the run
  };
  const Case cases[] = {
      {"read-only area", EROFS, old},
      {"area without write permission", EACCES, old},
      {"listing ending in an end-of-text mark", EACCES, old + "\x1A"},
      {"a listing made by the run", EROFS, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoTicketRun t;
    if (!c.earlier.empty()) t.tree.Write("FILES/UTIL/UTILS.bbs", c.earlier);
    t.faulty.FailOn(Call::kRenameAt, "FOO.ZIP", c.error);
    EXPECT_EQ(t.RunIt(), kExitFatal);
    EXPECT_NE(t.tree.Read("FERROW/ferrow.err").find(kUnexpected),
              std::string::npos);
    EXPECT_EQ(t.tree.Read("FILES/UTIL/UTILS.bbs"), c.earlier);
    t.ExpectBothTicketsWaiting();
    // A stopped run leaves the scan list it found: here none.
    EXPECT_FALSE(t.tree.Exists("FERROW/runlater.txt"));
  }
}

// The received file changes between its checks and its move: one written
// meanwhile waits for a later run, one whose name came to hold another
// entry sets its ticket aside with that entry put back. Either way its
// listing line is taken back, and the next ticket is placed.
TEST(FaultyMove, AFileThatChangedSinceItsChecksIsNotPlaced) {
  struct Case {
    const char* name;
    Call before;
    const char* on;
    std::function<void(const TempTree&)> change;
    const char* note;
    std::string err;  // ROOT for the tree
    bool setAside;
  };
  const Case cases[] = {
      {"written meanwhile", Call::kAppend, "UTILS.bbs",
       [](const TempTree& tree) { tree.Write("IN/FOO.ZIP", "foo bytes+"); },
       ": Still being written",
       "ferrow: cannot move FOO.ZIP (ROOT/IN/FOO.ZIP) to "
       "C:\\FILES\\UTIL\\FOO.ZIP (ROOT/FILES/UTIL/FOO.ZIP): still being "
       "written; its ticket waits for a later run\n",
       false},
      {"its name taken by another entry", Call::kRenameAt, "FOO.ZIP",
       [](const TempTree& tree) {
         std::filesystem::rename(tree.Path("IN/FOO.ZIP"),
                                 tree.Path("IN/KEPT.ZIP"));
         tree.Write("IN/FOO.ZIP", "another file");
       },
       ": Changed while checked",
       "ferrow: set aside C:\\IN\\A.TIC as A.bad: changed while checked "
       "(FOO.ZIP was another entry when it was moved)\n",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoTicketRun t;
    t.tree.Write("FILES/UTIL/UTILS.bbs", ListingLine("OLD.ZIP", "old"));
    // A real lease would hold the test's own write up until the move is
    // done; the checks after the lease are what this test is about.
    t.faulty.GrantLeasesUnheld();
    t.faulty.Before(c.before, c.on, [&] { c.change(t.tree); });
    // A file still being written is told only by a verbose run.
    t.run.verbose = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(t.RunIt(), kExitNoPacket);
    std::string err = c.err;
    for (std::size_t at; (at = err.find("ROOT")) != std::string::npos;) {
      err.replace(at, 4, t.tree.root());
    }
    // Then the packer's line: the recording runner makes no packet.
    const std::string captured = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(captured.starts_with(err)) << captured;
    EXPECT_EQ(t.tree.Read("FILES/UTIL/UTILS.bbs"),
              ListingLine("OLD.ZIP", "old"));
    if (c.setAside) {
      EXPECT_EQ(t.tree.Read("IN/FOO.ZIP"), "another file");
      EXPECT_EQ(t.tree.Read("IN/KEPT.ZIP"), "foo bytes");
    }
    EXPECT_FALSE(t.tree.Exists("FILES/UTIL/FOO.ZIP"));
    EXPECT_EQ(t.tree.Exists("IN/A.TIC"), !c.setAside);
    EXPECT_EQ(t.tree.Exists("IN/A.bad"), c.setAside);
    EXPECT_NE(t.tree.Read("FERROW/TICKS.LOG").find(NoteLine("FOO.ZIP", c.note)),
              std::string::npos);
    EXPECT_EQ(t.tree.Read("FILES/GAMES/BAR.ZIP"), "bar bytes");
  }
}

// A move that fails after another program appended to the listing: the
// run's line is not cut out from under the other program's, and the sysop
// is told it stays.
TEST_F(FaultyRun, ALineAnotherProgramWroteAfterStaysAndIsTold) {
  const std::string old = ListingLine("OLD.ZIP", "old");
  const std::string theirs = "another program's line\r\n";
  tree.Write("FILES/UTIL/UTILS.bbs", old);
  faulty.Before(Call::kRenameAt, "FOO.ZIP", [this, &theirs] {
    std::ofstream(tree.Path("FILES/UTIL/UTILS.bbs"),
                  std::ios::binary | std::ios::app)
        << theirs;
    std::filesystem::remove(tree.Path("IN/FOO.ZIP"));
  });
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunIt(), kExitNoPacket);
  EXPECT_TRUE(testing::internal::GetCapturedStderr().starts_with(
      "ferrow: the line of FOO.ZIP stays in C:\\FILES\\UTIL\\UTILS.bbs: "
      "another program wrote after it\n"));
  EXPECT_EQ(tree.Read("FILES/UTIL/UTILS.bbs"),
            old + ListingLine("FOO.ZIP", "First file") + theirs);
  EXPECT_EQ(tree.Read("IN/A.TIC"), ticketA);
  EXPECT_EQ(tree.Read("FILES/GAMES/BAR.ZIP"), "bar bytes");
}

TEST_F(FaultyRun, AFileThatVanishesBeforeItsMoveLeavesItsTicketWaiting) {
  tree.Write("FILES/UTIL/UTILS.bbs", ListingLine("OLD.ZIP", "old"));
  faulty.Before(Call::kRenameAt, "FOO.ZIP",
                [this] { std::filesystem::remove(tree.Path("IN/FOO.ZIP")); });
  EXPECT_EQ(RunIt(), kExitNoPacket);
  // Reported as not found, as a file that never came is; the next ticket
  // is placed.
  EXPECT_EQ(tree.Read("IN/A.TIC"), ticketA);
  EXPECT_EQ(tree.Read("FILES/UTIL/UTILS.bbs"), ListingLine("OLD.ZIP", "old"));
  EXPECT_NE(tree.Read("FERROW/TICKS.LOG")
                .find("FOO.ZIP     : Not found in C:\\IN\r\n"),
            std::string::npos);
  EXPECT_EQ(tree.Read("FILES/GAMES/BAR.ZIP"), "bar bytes");
  EXPECT_FALSE(tree.Exists("IN/B.TIC"));
  EXPECT_EQ(tree.Read("FERROW/runlater.txt"),
            "C:\\FILES\\GAMES\\BAR.ZIP     \r\n");
}

TEST_F(FaultyRun, ATicketWhoseDeleteFailsStaysWithItsFilePlacedOnce) {
  faulty.FailOn(Call::kUnlinkAt, "A.TIC", EIO);
  EXPECT_EQ(RunIt(), kExitFatal);
  EXPECT_NE(tree.Read("FERROW/ferrow.err")
                .find("You should probably format the diskette."),
            std::string::npos);
  // Placed in full before the ticket was to go: nothing is lost, the ticket
  // only stays.
  EXPECT_EQ(tree.Read("FILES/UTIL/FOO.ZIP"), "foo bytes");
  EXPECT_FALSE(tree.Exists("IN/FOO.ZIP"));
  EXPECT_EQ(tree.Read("FILES/UTIL/UTILS.bbs"),
            ListingLine("FOO.ZIP", "First file"));
  // The stopped run leaves the scan list it found (none); the next run
  // names the file.
  EXPECT_FALSE(tree.Exists("FERROW/runlater.txt"));
  EXPECT_EQ(tree.Read("IN/A.TIC"), ticketA);
  EXPECT_EQ(tree.Read("IN/B.TIC"), ticketB);
  EXPECT_EQ(tree.Read("IN/BAR.ZIP"), "bar bytes");

  // The next run finishes the ticket without listing its file again.
  TestRun next;
  tree.Enter("FERROW");
  next.run.files.MapDrives();
  EXPECT_EQ(RunUnderDispatch(next.run), kExitNoPacket);
  EXPECT_FALSE(tree.Exists("IN/A.TIC"));
  EXPECT_EQ(tree.Read("FILES/UTIL/UTILS.bbs"),
            ListingLine("FOO.ZIP", "First file"));
  EXPECT_EQ(tree.Read("FERROW/runlater.txt"),
            "C:\\FILES\\UTIL\\FOO.ZIP     \r\n"
            "C:\\FILES\\GAMES\\BAR.ZIP     \r\n");
}

// A ticket that cannot be deleted would be placed and then stay: it stops
// the run before anything of it is written.
TEST_F(FaultyRun, AReadOnlyTicketStopsTheRunBeforeItsFileIsPlaced) {
  std::filesystem::permissions(tree.Path("IN/A.TIC"),
                               std::filesystem::perms(0444));
  EXPECT_EQ(RunIt(), kExitFatal);
  ExpectBothTicketsWaiting();
  EXPECT_FALSE(tree.Exists("FILES/UTIL/UTILS.bbs"));
  EXPECT_FALSE(tree.Exists("FERROW/runlater.txt"));
}

TEST_F(FaultyRun, EachStepIsOnTheDiskBeforeTheNextBegins) {
  const std::string line = ListingLine("FOO.ZIP", "First file");
  int steps = 0;
  // The listing line is in its file before the file moves.
  faulty.Before(Call::kRenameAt, "FOO.ZIP", [&] {
    ++steps;
    EXPECT_EQ(tree.Read("FILES/UTIL/UTILS.bbs"), line);
    EXPECT_TRUE(tree.Exists("IN/A.TIC"));
  });
  // The ticket goes only once its file is in the area.
  faulty.Before(Call::kUnlinkAt, "A.TIC", [&] {
    ++steps;
    EXPECT_EQ(tree.Read("FILES/UTIL/FOO.ZIP"), "foo bytes");
    EXPECT_EQ(tree.Read("FILES/UTIL/UTILS.bbs"), line);
  });
  // The activity log holds the first ticket's line before the second ticket
  // is opened.
  faulty.Before(Call::kOpenAt, "B.TIC", [&] {
    ++steps;
    EXPECT_NE(tree.Read("FERROW/TICKS.LOG").find("UTILS     FOO.ZIP     : "),
              std::string::npos);
  });
  EXPECT_EQ(RunIt(), kExitNoPacket);
  EXPECT_EQ(steps, 3);
  EXPECT_FALSE(tree.Exists("IN/A.TIC"));
  EXPECT_FALSE(tree.Exists("IN/B.TIC"));
}

// What a listing ends with is no sign of a stopped run: the run journal
// says which files a stopped run placed. A file sent again with the same
// description gets its line again.
TEST(ListingLine, IsAppendedWhateverTheListingEndsWith) {
  const std::string foo = ListingLine("FOO.ZIP", "First file");
  const std::string old = ListingLine("OLD.ZIP", "old");
  struct Case {
    const char* name;
    std::string earlier;  // the listing before the run
    std::string expected;
  };
  const Case cases[] = {
      {"the same line last", old + foo, old + foo + foo},
      {"the line alone", foo, foo + foo},
      {"the line earlier, not last", foo + old, foo + old + foo},
      {"a last line that only ends with the same text", "X" + foo,
       "X" + foo + foo},
      {"the line without its line end", old + foo.substr(0, foo.size() - 2),
       old + foo.substr(0, foo.size() - 2) + foo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoTicketRun t;
    t.tree.Write("FILES/UTIL/UTILS.bbs", c.earlier);
    EXPECT_EQ(t.RunIt(), kExitNoPacket);
    EXPECT_EQ(t.tree.Read("FILES/UTIL/UTILS.bbs"), c.expected);
    EXPECT_EQ(t.tree.Read("FILES/UTIL/FOO.ZIP"), "foo bytes");
    EXPECT_FALSE(t.tree.Exists("IN/A.TIC"));
  }
}

TEST_F(FaultyRun, AFullDiskUnderTheActivityLogStopsAfterTheTicketInHand) {
  faulty.FailOn(Call::kAppend, "TICKS.LOG", ENOSPC);
  // The log is written out at the end of the first ticket: that ticket is
  // placed in full, the second one waits.
  EXPECT_EQ(RunIt(), kExitFatal);
  EXPECT_EQ(tree.Read("FILES/UTIL/FOO.ZIP"), "foo bytes");
  EXPECT_FALSE(tree.Exists("IN/FOO.ZIP"));
  EXPECT_FALSE(tree.Exists("IN/A.TIC"));
  EXPECT_EQ(tree.Read("FILES/UTIL/UTILS.bbs"),
            ListingLine("FOO.ZIP", "First file"));
  EXPECT_EQ(tree.Read("IN/B.TIC"), ticketB);
  EXPECT_EQ(tree.Read("IN/BAR.ZIP"), "bar bytes");
  EXPECT_FALSE(tree.Exists("FILES/GAMES/BAR.ZIP"));
  EXPECT_TRUE(commands.commands.empty());
}

TEST_F(FaultyRun, AFullDiskUnderTheMessageEndsInTheEmergencyStop) {
  // The message is written under its hidden name until its close.
  faulty.FailOn(Call::kWrite, ".ferrow-new-MYBBS.msg", ENOSPC);
  EXPECT_EQ(RunIt(), kExitEmergency);
  EXPECT_EQ(tree.Read("FILES/UTIL/FOO.ZIP"), "foo bytes");
  EXPECT_EQ(tree.Read("FILES/GAMES/BAR.ZIP"), "bar bytes");
  // The stop came before the finish completed the outputs: the batch is the
  // complete one of a run that placed nothing, since the journal stays and
  // the next run announces both files, batch lines included.
  const std::string batch = tree.Read("FERROW/fermsg.bat");
  EXPECT_EQ(batch.find("WCFILE"), std::string::npos);
  EXPECT_EQ(batch,
            "@echo off\r\nC:\r\ncd\\wildcat\r\nCLS\r\nC:\r\nCD C:\\FERROW      "
            "         \r\n");
  EXPECT_TRUE(tree.Exists("FERROW/ferrow.jnl"));
  EXPECT_FALSE(tree.Exists("QWK/MYBBS.msg"));
  EXPECT_TRUE(commands.commands.empty());
}

TEST_F(FaultyRun, ARenameAcrossMountsCopiesTheFile) {
  faulty.FailNth(Call::kRenameAt, 1, EXDEV);
  EXPECT_EQ(RunIt(), kExitNoPacket);
  EXPECT_EQ(tree.Read("FILES/UTIL/FOO.ZIP"), "foo bytes");
  EXPECT_FALSE(tree.Exists("IN/FOO.ZIP"));
  EXPECT_EQ(tree.Read("FILES/GAMES/BAR.ZIP"), "bar bytes");
  EXPECT_TRUE(NoMoveLeftovers("FILES/UTIL"));
  EXPECT_EQ(faulty.Count(Call::kSync), 1);
}

TEST_F(FaultyRun, ACopyThatFailsLeavesNoPartialCopyAndTheSourceInPlace) {
  faulty.FailNth(Call::kRenameAt, 1, EXDEV);
  faulty.FailNth(Call::kSync, 1, EIO);
  EXPECT_EQ(RunIt(), kExitFatal);
  EXPECT_EQ(tree.Read("IN/FOO.ZIP"), "foo bytes");
  EXPECT_FALSE(tree.Exists("FILES/UTIL/FOO.ZIP"));
  EXPECT_TRUE(NoMoveLeftovers("FILES/UTIL"));
  // The ticket waits with its file, and the listing names neither.
  EXPECT_EQ(tree.Read("IN/A.TIC"), ticketA);
  EXPECT_EQ(tree.Read("FILES/UTIL/UTILS.bbs"), "");
}

TEST_F(FaultyRun, ARenameThatFailsWithAnIoErrorStopsTheRunWithTheFileKept) {
  faulty.FailNth(Call::kRenameAt, 1, EIO);
  EXPECT_EQ(RunIt(), kExitFatal);
  EXPECT_NE(tree.Read("FERROW/ferrow.err")
                .find("You should probably format the diskette."),
            std::string::npos);
  ExpectBothTicketsWaiting();
  EXPECT_EQ(tree.Read("FILES/UTIL/UTILS.bbs"), "");
}

// Another program takes the file's name in its area after the run looked
// for it: the move, which never replaces, leaves that file, the listing line
// is taken back, and the ticket waits with its file; the run goes on.
TEST_F(FaultyRun, ANameTakenAfterItWasLookedForLeavesTheTicketWaiting) {
  faulty.Before(Call::kRenameAt, "FOO.ZIP",
                [this] { tree.Write("FILES/UTIL/FOO.ZIP", "theirs"); });
  EXPECT_EQ(RunIt(), kExitNoPacket);
  EXPECT_EQ(tree.Read("FILES/UTIL/FOO.ZIP"), "theirs");
  EXPECT_EQ(tree.Read("IN/A.TIC"), ticketA);
  EXPECT_EQ(tree.Read("IN/FOO.ZIP"), "foo bytes");
  EXPECT_EQ(tree.Read("FILES/UTIL/UTILS.bbs"), "");
  EXPECT_NE(
      tree.Read("FERROW/TICKS.LOG").find("FOO.ZIP     : Name taken meanwhile"),
      std::string::npos);
  // The next ticket is placed.
  EXPECT_EQ(tree.Read("FILES/GAMES/BAR.ZIP"), "bar bytes");
}

TEST_F(FaultyRun, AnAreaDirectoryRemovedBetweenTwoTicketsIsNoticed) {
  faulty.Before(Call::kOpenAt, "B.TIC", [this] {
    std::filesystem::remove_all(tree.Path("FILES/GAMES"));
  });
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunIt(), kExitNoPacket);
  const std::string err = testing::internal::GetCapturedStderr();
  // The first ticket is placed; the second waits with nothing of it changed,
  // and the log says why.
  EXPECT_EQ(tree.Read("FILES/UTIL/FOO.ZIP"), "foo bytes");
  EXPECT_EQ(tree.Read("IN/B.TIC"), ticketB);
  EXPECT_EQ(tree.Read("IN/BAR.ZIP"), "bar bytes");
  const std::string log = tree.Read("FERROW/TICKS.LOG");
  EXPECT_NE(log.find("GAMES     BAR.ZIP"), std::string::npos);
  EXPECT_NE(log.find("BAR.ZIP     : Area not usable: No such file or "
                     "directory"),
            std::string::npos)
      << log;
  EXPECT_NE(err.find("ferrow: area GAMES is not usable: cannot move into "
                     "C:\\FILES\\GAMES\\"),
            std::string::npos)
      << err;
}

// Counts the host calls with the file system's clocks standing far ahead of
// every date on the disk: a directory is never taken for changed by another
// program, nor looked at again because a run crossed a tick or a second, so
// the count is the tickets' own.
class SteadyCounting : public FaultyFileSystem {
 public:
  using FaultyFileSystem::FaultyFileSystem;
  FileTime CoarseNow() override { return kFarAhead; }
  FileTime FineNow() override { return kFarAhead; }

 private:
  static constexpr FileTime kFarAhead{4102444800, 0};  // 2100-01-01
};

// The host calls of a run with n tickets of one area, each with its file;
// checked tickets carry Size and Crc lines.
long CallsForTickets(int n, bool checked) {
  TempTree tree;
  WriteStandardSetup(tree);
  for (int i = 0; i < n; ++i) {
    const std::string id = std::to_string(i);
    const std::string file = "F" + id + ".ZIP";
    std::string ticket = "Area UTILS\r\nFile " + file + "\r\nDesc file\r\n";
    if (checked) {
      char crc[16];
      std::snprintf(crc, sizeof crc, "%08X", Crc32Of(id));
      ticket += "Size " + std::to_string(id.size()) + "\r\nCrc " + crc + "\r\n";
    }
    tree.Write("IN/T" + id + ".TIC", ticket);
    tree.Write("IN/" + file, id);
  }
  PosixFileSystem posix;
  SteadyCounting counting(posix);
  FixedClock clock({2026, 3, 7, 14, 5, 9, 0});
  RecordingCommandRunner commands;
  ferrow::Run run(clock, commands, counting);
  tree.Enter("FERROW");
  run.files.MapDrives();
  EXPECT_EQ(RunUnderDispatch(run), kExitNoPacket);
  return counting.Total();
}

// A plain ticket: opened by its entry and looked at, read and closed; its
// file opened by its entry, leased (so that a file another program is
// writing waits), looked at and closed; the journal's record written; the
// listing found, its line written and its name looked at again (so that a line
// written into a listing another program replaced meanwhile goes into the
// one standing there); the file moved and its moved entry looked
// at, given to its area's owner and looked at again (a run as root, as
// tests run; one that may not give it away makes one call); the ticket's
// activity-log lines written to the journal; the ticket deleted with its
// batch; the activity log's lines written out. A checked ticket's file is
// read besides.
// A walk of a path per ticket, or a listing file opened per ticket, shows
// here.
TEST(TicketCalls, OneMoreTicketCostsTwentyHostCallsAndTwentyOneChecked) {
  struct Case {
    const char* name;
    bool checked;
    long most;
  };
  const Case cases[] = {{"plain", false, 20}, {"with Size and Crc", true, 21}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const long calls =
        CallsForTickets(4, c.checked) - CallsForTickets(3, c.checked);
    EXPECT_LE(calls, c.most);
    EXPECT_GE(calls, 8);
  }
}

// A ticket whose area lies on another file system (/dev/shm, through a
// link in the tree), its file of a few copy pieces with the ticket's Size
// and, when given, a Crc line; the run counts the host calls.
struct AcrossMountsRun {
  static constexpr std::size_t kBytes = 5 * 65536 + 100;

  explicit AcrossMountsRun(const std::optional<std::uint32_t>& crc) {
    if (mount.path().empty()) return;
    WriteStandardSetup(tree, "",
                       "Area 3=SHM\r\nPath 3=C:\\FILES\\SHM\\\r\n"
                       "File Area 3=9\r\n");
    std::filesystem::create_directory_symlink(mount.path(),
                                              tree.Path("FILES/SHM"));
    std::string ticket = "Area SHM\r\nFile BIG.BIN\r\nDesc big\r\nSize " +
                         std::to_string(kBytes) + "\r\n";
    if (crc) {
      char text[16];
      std::snprintf(text, sizeof text, "%08X", *crc);
      ticket += "Crc " + std::string(text) + "\r\n";
    }
    tree.Write("IN/A.TIC", ticket);
    tree.Write("IN/BIG.BIN", bytes);
  }

  int RunIt() {
    tree.Enter("FERROW");
    run.files.MapDrives();
    return RunUnderDispatch(run);
  }

  bool NoHiddenCopy() const {
    for (const auto& entry :
         std::filesystem::directory_iterator(mount.path())) {
      if (entry.path().filename().string().starts_with(".ferrow-")) {
        return false;
      }
    }
    return true;
  }

  TempTree tree;
  OtherMount mount{tree};
  std::string bytes =
      std::string(kBytes / 2, 'a') + std::string(kBytes - kBytes / 2, 'b');
  PosixFileSystem posix;
  FaultyFileSystem faulty{posix};
  FixedClock clock{{2026, 3, 7, 14, 5, 9, 0}};
  RecordingCommandRunner commands;
  ferrow::Run run{clock, commands, faulty};
};

// The reads of the received file alone: the run with a Crc line against the
// same run without one, in which only the copy reads the file.
TEST(CrcAcrossMounts, AFileIsReadOnceByItsCopyWhichTakesItsCrc) {
  long reads[2] = {};
  for (const bool withCrc : {false, true}) {
    SCOPED_TRACE(withCrc ? "with a Crc line" : "without one");
    const std::string whole =
        std::string(AcrossMountsRun::kBytes / 2, 'a') +
        std::string(AcrossMountsRun::kBytes - AcrossMountsRun::kBytes / 2, 'b');
    AcrossMountsRun t(withCrc ? std::optional(Crc32Of(whole)) : std::nullopt);
    if (t.mount.path().empty()) {
      GTEST_SKIP() << "/dev/shm is not another file system here";
    }
    EXPECT_EQ(t.RunIt(), kExitNoPacket);
    EXPECT_EQ(t.tree.Read("FILES/SHM/BIG.BIN"), whole);
    EXPECT_FALSE(t.tree.Exists("IN/BIG.BIN"));
    EXPECT_FALSE(t.tree.Exists("IN/A.TIC"));
    EXPECT_EQ(t.tree.Read("FILES/SHM/SHM.bbs"), ListingLine("BIG.BIN", "big"));
    EXPECT_TRUE(t.NoHiddenCopy());
    reads[withCrc] = t.faulty.Count(Call::kReadAt);
  }
  // The copy reads the file in its six pieces; the check adds none.
  EXPECT_GE(reads[false], 6);
  EXPECT_EQ(reads[true], reads[false]);
}

// A copy whose bytes are not what the ticket claims is removed before it
// takes its name: the ticket is set aside as a bad CRC naming the file's
// CRC, the file stays where it was received, the listing and the journal
// take nothing of it.
TEST(CrcAcrossMounts, AWrongCrcSetsTheTicketAsideAndPlacesNothing) {
  AcrossMountsRun t(0x12345678u);
  if (t.mount.path().empty()) {
    GTEST_SKIP() << "/dev/shm is not another file system here";
  }
  testing::internal::CaptureStderr();
  // Nothing placed, nothing to pack.
  EXPECT_EQ(t.RunIt(), kExitDone);
  const std::string err = testing::internal::GetCapturedStderr();
  char fileCrc[16];
  std::snprintf(fileCrc, sizeof fileCrc, "%08X", Crc32Of(t.bytes));
  EXPECT_NE(
      err.find("bad CRC (ticket 12345678, file " + std::string(fileCrc) + ")"),
      std::string::npos)
      << err;
  EXPECT_TRUE(t.tree.Exists("IN/A.bad"));
  EXPECT_FALSE(t.tree.Exists("IN/A.TIC"));
  EXPECT_EQ(t.tree.Read("IN/BIG.BIN"), t.bytes);
  EXPECT_FALSE(t.tree.Exists("FILES/SHM/BIG.BIN"));
  EXPECT_TRUE(t.NoHiddenCopy());
  EXPECT_EQ(t.tree.Read("FILES/SHM/SHM.bbs"), "");
  EXPECT_FALSE(t.tree.Exists("FERROW/ferrow.jnl"));
  EXPECT_NE(t.tree.Read("FERROW/TICKS.LOG").find("BIG.BIN     : Bad CRC"),
            std::string::npos);
}

// A file that replaces an older one of its name: whichever step of the
// replacement fails, the old file, the old listing and the ticket stay as
// they were, and no hidden file is left beside them.
TEST(FaultyReplacement, AFailedStepLeavesTheOldFileTheListingAndTheTicket) {
  const std::string oldLine = ListingLine("FOO.ZIP", "the old one");
  const std::string otherLine = ListingLine("OTHER.ZIP", "another file");
  struct Case {
    const char* name;
    std::string listing;
    std::function<void(FaultyFileSystem&)> fail;
    // The area's own failure (no room there) makes only its ticket wait; a
    // device's fault, or a refusal while the area directory takes files, is
    // no area's and stops the run.
    int status;
  };
  const Case cases[] = {
      {"the rewritten listing cannot be written", oldLine + otherLine,
       [](FaultyFileSystem& f) {
         f.FailOn(Call::kWrite, ".ferrow-list-UTILS.bbs", ENOSPC);
       },
       kExitNoPacket},
      {"its copy cannot be synced", oldLine + otherLine,
       [](FaultyFileSystem& f) { f.FailNth(Call::kSync, 2, EIO); }, kExitFatal},
      {"the rewritten listing cannot be renamed over it", oldLine + otherLine,
       [](FaultyFileSystem& f) {
         f.FailOn(Call::kReplaceAt, ".ferrow-list-UTILS.bbs", EIO);
       },
       kExitFatal},
      {"the file cannot take the old one's place", oldLine + otherLine,
       [](FaultyFileSystem& f) {
         f.FailOn(Call::kExchangeAt, "FOO.ZIP", EACCES);
       },
       kExitFatal},
      {"the appended line's file cannot take the old one's place", otherLine,
       [](FaultyFileSystem& f) {
         f.FailOn(Call::kExchangeAt, "FOO.ZIP", EACCES);
       },
       kExitFatal},
      {"the copy across mounts fails", oldLine + otherLine,
       [](FaultyFileSystem& f) {
         f.FailOn(Call::kExchangeAt, "FOO.ZIP", EXDEV);
         f.FailOn(Call::kWrite, ".ferrow-move-FOO.ZIP", ENOSPC);
       },
       kExitNoPacket},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoTicketRun t;
    t.tree.Write("FERROW/ferrow.bbs",
                 t.tree.Read("FERROW/ferrow.bbs") + "Replace 1=Y\r\n");
    t.tree.Write("FILES/UTIL/FOO.ZIP", "old bytes");
    t.tree.Write("FILES/UTIL/UTILS.bbs", c.listing);
    c.fail(t.faulty);
    testing::internal::CaptureStderr();
    EXPECT_EQ(t.RunIt(), c.status);
    const std::string err = testing::internal::GetCapturedStderr();
    if (c.status == kExitFatal) {
      EXPECT_TRUE(t.tree.Exists("IN/B.TIC"));
    } else {
      t.ExpectOnlyTheFirstAreaWaiting(err);
    }
    EXPECT_EQ(t.tree.Read("FILES/UTIL/FOO.ZIP"), "old bytes");
    EXPECT_EQ(t.tree.Read("FILES/UTIL/UTILS.bbs"), c.listing);
    EXPECT_EQ(t.tree.Entries("FILES/UTIL"),
              (std::vector<std::string>{"FOO.ZIP", "UTILS.bbs"}));
    EXPECT_EQ(t.tree.Read("IN/A.TIC"), t.ticketA);
    EXPECT_EQ(t.tree.Read("IN/FOO.ZIP"), "foo bytes");
  }
}

}  // namespace
}  // namespace ferrow

namespace ferrow {
namespace {

// One ticket for FOO.ZIP of UTILS, a ZIP archive that carries a
// FILE_ID.DIZ, with the ticket's lines and the area's Diz key a case gives.
struct DizRun : TwoTicketRun {
  DizRun(const std::string& ticketLines, const std::string& areaLines) {
    WriteStandardSetup(tree, "BULL=C:\\FERROW\\NEWFILES.BBS\r\n", areaLines);
    std::filesystem::remove(tree.Path("IN/B.TIC"));
    std::filesystem::remove(tree.Path("IN/BAR.ZIP"));
    tree.Write("IN/A.TIC", "Area UTILS\r\nFile FOO.ZIP\r\n" + ticketLines);
    tree.Write("IN/FOO.ZIP", MakeArchive(ArchiveKind::kZip,
                                         {{"README.TXT", "read me\r\n"},
                                          {"FILE_ID.DIZ",
                                           "\x1b[1;33m\r\n Cool Util 2.0 "
                                           "\x1b[0m\xb3 tools\r\nmore\r\n"}}));
  }
};

TEST(ArchiveDescriptionRun, EveryOutputCarriesTheDescriptionOfTheDizOnly) {
  const std::string diz = "Cool Util 2.0 \xb3 tools";
  struct Case {
    const char* name;
    std::string ticketLines;
    std::string areaLines;
    std::string expected;  // the description every output carries
    bool readable;         // false: the file cannot be opened or read
  } const cases[] = {
      {"no Desc line", "", "", diz, true},
      {"a blank Desc line", "Desc   \r\n", "Diz 1=Y\r\n", diz, true},
      {"Diz 1=N", "", "Diz 1=N\r\n", "", false},
      {"Diz 1=n", "Desc\r\n", "Diz 1=n\r\n", "", false},
      {"a Desc line", "Desc From the ticket\r\n", "", "From the ticket", false},
      {"an LDesc line only", "LDesc Long one\r\n", "", "Long one", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DizRun t(c.ticketLines, c.areaLines);
    if (!c.readable) {
      // A file that is not to be read fails the run if it is.
      // It is opened once, for its check and its lease, and never again.
      t.faulty.Before(Call::kOpenAt, "FOO.ZIP", [&faulty = t.faulty] {
        faulty.FailOn(Call::kOpenAt, "FOO.ZIP", EIO);
      });
      t.faulty.FailOn(Call::kReadAt, "FOO.ZIP", EIO);
    }
    EXPECT_EQ(t.RunIt(), kExitNoPacket);
    EXPECT_TRUE(t.tree.Exists("FILES/UTIL/FOO.ZIP"));
    EXPECT_EQ(t.tree.Read("FILES/UTIL/UTILS.bbs"),
              ListingLine("FOO.ZIP", c.expected));
    EXPECT_EQ(t.tree.Read("FERROW/TICKS.LOG"),
              kLogStart + LogLine("UTILS", "FOO.ZIP", c.expected) + kLogRule);
    if (!c.expected.empty()) {
      EXPECT_NE(t.tree.Read("FERROW/NEWFILES.BBS").find(c.expected),
                std::string::npos);
    }
  }
}

TEST(ArchiveDescriptionRun, AFileThatIsNoArchiveIsPlacedWithoutOne) {
  DizRun t("", "");
  t.tree.Write("IN/FOO.ZIP", "PK\x03\x04 not really a zip");
  EXPECT_EQ(t.RunIt(), kExitNoPacket);
  EXPECT_EQ(t.tree.Read("FILES/UTIL/UTILS.bbs"), ListingLine("FOO.ZIP", ""));
  EXPECT_EQ(t.tree.Read("FERROW/TICKS.LOG"),
            kLogStart + LogLine("UTILS", "FOO.ZIP", "") + kLogRule);
}

// A ticket logged late is still logged before the note of its outcome.
TEST(ArchiveDescriptionRun, ATicketSetAsideIsLoggedBeforeItsNote) {
  DizRun t("", "");
  t.tree.Write("IN/A.TIC", "Area NOSUCH\r\nFile FOO.ZIP\r\n");
  EXPECT_EQ(t.RunIt(), kExitDone);
  const std::string log = t.tree.Read("FERROW/TICKS.LOG");
  const std::size_t line = log.find(LogLine("NOSUCH", "FOO.ZIP", ""));
  ASSERT_NE(line, std::string::npos);
  EXPECT_NE(log.find(NoteLine("FOO.ZIP", ": Unknown area NOSUCH"), line),
            std::string::npos);
}

}  // namespace
}  // namespace ferrow
