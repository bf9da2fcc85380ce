// Runs in the test process, some on a file system that fails chosen host
// calls and some ended at a chosen call as a kill would end them, each
// followed by a run to the end: every placed file is announced once, in the
// reply message of the run that finished.
#include "run/journal_replay.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "run/run_sequence.h"
#include "testing/expected_lines.h"
#include "testing/faulty_file_system.h"
#include "testing/ferrow_run.h"
#include "testing/fixed_clock.h"
#include "testing/kept_packets.h"
#include "testing/temp_tree.h"

namespace ferrow {
namespace {

using Call = FaultyFileSystem::Call;
using Files = std::vector<std::string>;

// The status a run ended as a kill would end it exits with.
constexpr int kKilled = 99;

const std::string kFoo = ListingLine("FOO.ZIP", "First file");
const std::string kBar = ListingLine("BAR.ZIP", "Second file");

// A.TIC sends FOO.ZIP to UTILS, B.TIC sends BAR.ZIP to GAMES; every run
// that gets as far as its reply packet keeps it (see WriteKeepingPacker).
struct TwoTicketJournal {
  TwoTicketJournal() {
    WriteStandardSetup(tree, WriteKeepingPacker(tree));
    WriteTicket(tree, "A.TIC", "UTILS", "FOO.ZIP", "First file");
    WriteTicket(tree, "B.TIC", "GAMES", "BAR.ZIP", "Second file");
    tree.Write("IN/FOO.ZIP", "foo bytes");
    tree.Write("IN/BAR.ZIP", "bar bytes");
    // Every received file is newer than the last sync's start, so each gets
    // its sync before it is placed, however fast the run.
    faulty.StopCoarseClock({});
  }

  // One run here, on the file system that fails what the test asks it to,
  // or on the real one; gives its exit status and keeps its standard error.
  int RunIt(bool faults = true) {
    tree.Enter("FERROW");
    ferrow::Run run(clock, commands,
                    faults ? static_cast<FileSystem&>(faulty)
                           : static_cast<FileSystem&>(posix));
    run.verbose = verbose;
    run.files.MapDrives();
    testing::internal::CaptureStderr();
    const int status = RunUnderDispatch(run);
    err = testing::internal::GetCapturedStderr();
    placed = run.state.placedCount;
    return status;
  }
  // One run in a child process that ends at once, its buffers unwritten,
  // just before the next call of the kind on the name. Gives true when it
  // got there.
  bool RunKilledBefore(Call call, const std::string& name) {
    const pid_t child = fork();
    if (child == 0) {
      faulty.Before(call, name, [] { _exit(kKilled); });
      tree.Enter("FERROW");
      ferrow::Run run(clock, commands, faulty);
      run.files.MapDrives();
      RunUnderDispatch(run);
      _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == kKilled;
  }

  // The files each kept reply message announces, in the order of the runs.
  std::vector<Files> Announced() const {
    std::vector<Files> announced;
    for (const KeptPacket& packet : KeptPackets(tree)) {
      announced.push_back(AnnouncedFiles(packet.message));
    }
    return announced;
  }

  // Both files placed and listed once, both tickets gone, no journal left.
  void ExpectBothPlacedOnce() const {
    EXPECT_EQ(tree.Read("FILES/UTIL/FOO.ZIP"), "foo bytes");
    EXPECT_EQ(tree.Read("FILES/GAMES/BAR.ZIP"), "bar bytes");
    EXPECT_EQ(tree.Read("FILES/UTIL/UTILS.bbs"), kFoo);
    EXPECT_EQ(tree.Read("FILES/GAMES/GAMES.bbs"), kBar);
    for (const char* gone : {"IN/A.TIC", "IN/B.TIC", "IN/FOO.ZIP", "IN/BAR.ZIP",
                             "FERROW/ferrow.jnl"}) {
      EXPECT_FALSE(tree.Exists(gone)) << gone;
    }
  }

  TempTree tree;
  PosixFileSystem posix;
  FaultyFileSystem faulty{posix};
  FixedClock clock{{2026, 3, 7, 14, 5, 9, 0}};
  ShellCommandRunner commands;
  std::string err;
  // Files the last run here counted as placed.
  long long placed = 0;
  // RunIt's run tells what a healthy run does too (-v).
  bool verbose = false;
};

// The batch of a run that placed both files.
const std::string kBothCommands =
    kBatchOpening + kMailLine +
    "WCFILE /A:ADD /D:C:\\FILES\\UTIL\\UTILS.BBS /P:1,12,14,78 /F:12 /N:Sysop "
    "/G /K /T /E\r\n"
    "WCFILE /A:ADD /D:C:\\FILES\\GAMES\\GAMES.BBS /P:1,12,14,78 /F:14 "
    "/N:Sysop /G /K /T /E\r\n" +
    kBatchClosing;
const Files kBoth = {"FOO.ZIP", "BAR.ZIP"};

const std::string kFinishedA =
    "ferrow: finished C:\\IN\\A.TIC: C:\\FILES\\UTIL\\FOO.ZIP was placed by a "
    "run that stopped before deleting the ticket\n";
// What a verbose run says of the second ticket when it places its file.
const std::string kPlacedBar = "ferrow: placed C:\\FILES\\GAMES\\BAR.ZIP\n";
const std::string kFinishedB =
    "ferrow: finished C:\\IN\\B.TIC: C:\\FILES\\GAMES\\BAR.ZIP was placed by a "
    "run that stopped before deleting the ticket\n";

// A run ended anywhere between a file's record and the end of the finish
// stage leaves the next run what it needs: the files are placed and listed
// once and announced in its message, in the order they were placed, with
// their areas' WCFILE lines in its batch; only a run ended after its packet
// and before the journal's removal has them packed twice, the second packet
// taking the first one's place, so that the BBS uploads them once.
TEST(JournalReplay, ARunEndedAtAnyStepIsFinishedByTheNext) {
  struct Case {
    const char* name;
    Call call;
    const char* file;
    std::vector<Files> announced;  // by every run, the ended one's first
    std::string finished;          // what the run to the end says
    bool acrossMounts = false;     // the first move copies onto another mount
  };
  const Case cases[] = {
      {"before the first listing line",
       Call::kAppend,
       "UTILS.bbs",
       {kBoth},
       kFinishedA + kPlacedBar},
      {"before the first move",
       Call::kRenameAt,
       "FOO.ZIP",
       {kBoth},
       kFinishedA + kPlacedBar},
      {"before the first ticket's delete",
       Call::kUnlinkAt,
       "A.TIC",
       {kBoth},
       kFinishedA + kPlacedBar},
      {"across mounts, after the copy took its name, before the source goes",
       Call::kUnlinkAt,
       "FOO.ZIP",
       {kBoth},
       kFinishedA + kPlacedBar,
       true},
      {"before the second listing line",
       Call::kAppend,
       "GAMES.bbs",
       {kBoth},
       kFinishedB},
      {"before the second ticket's delete",
       Call::kUnlinkAt,
       "B.TIC",
       {kBoth},
       kFinishedB},
      {"in the finish stage, before the message is written out",
       Call::kWrite,
       ".ferrow-new-MYBBS.msg",
       {kBoth},
       ""},
      {"after the packet, before the journal's removal",
       Call::kUnlinkAt,
       "ferrow.jnl",
       {kBoth, kBoth},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoTicketJournal t;
    // The line of a finished ticket is one a healthy run gives only when
    // asked; a quiet run says nothing of it.
    t.verbose = true;
    if (c.acrossMounts) t.faulty.FailNth(Call::kRenameAt, 1, EXDEV);
    ASSERT_TRUE(t.RunKilledBefore(c.call, c.file)) << "the run was not ended";
    EXPECT_TRUE(t.tree.Exists("FERROW/ferrow.jnl"));
    EXPECT_EQ(t.RunIt(false), kExitDone) << t.err;
    EXPECT_EQ(t.err, c.finished);
    // A packet the ended run made is this run's to replace, never one kept.
    EXPECT_FALSE(t.tree.Exists("QWK/MYBBS.r01"));
    EXPECT_EQ(t.placed, 2) << "the journal's files count as placed";
    t.ExpectBothPlacedOnce();
    EXPECT_EQ(t.Announced(), c.announced);
    for (const KeptPacket& packet : KeptPackets(t.tree)) {
      EXPECT_EQ(packet.batch, kBothCommands);
    }
  }
}

// A packet an earlier run left before a stopped run's journal was written
// holds other announcements: the run that finishes the journal keeps it.
TEST(JournalReplay, AnOlderPacketIsKeptByTheRunThatFinishesAJournal) {
  TwoTicketJournal t;
  t.tree.Write("QWK/MYBBS.rep", "an earlier run's packet");
  std::filesystem::last_write_time(
      t.tree.Path("QWK/MYBBS.rep"),
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  ASSERT_TRUE(t.RunKilledBefore(Call::kRenameAt, "FOO.ZIP"));
  ASSERT_TRUE(t.tree.Exists("FERROW/ferrow.jnl"));
  EXPECT_EQ(t.RunIt(false), kExitDone) << t.err;
  EXPECT_EQ(t.tree.Read("QWK/MYBBS.r01"), "an earlier run's packet");
  EXPECT_NE(t.err.find("kept the reply packet of an earlier run"),
            std::string::npos)
      << t.err;
  t.ExpectBothPlacedOnce();
}

// A run ended anywhere while it places a long name's file under its alias
// leaves the next run what it needs: it finds the received file under its
// long name, or the ticket finished, through the alias ferrow.lfn kept.
TEST(JournalReplay, ALongNamesFileIsPlacedOnceUnderItsAlias) {
  struct Case {
    const char* name;
    Call call;
    const char* file;
    std::string finished;  // what the run to the end says
  };
  const std::string longName = "LongFileName-Tools-1.2.zip";
  const std::string finished =
      "ferrow: finished C:\\IN\\L.TIC: C:\\FILES\\UTIL\\LONGFI~1.ZIP was "
      "placed by a run that stopped before deleting the ticket\n";
  const Case cases[] = {
      {"before the alias is kept", Call::kAppend, "ferrow.lfn",
       "ferrow: placed C:\\FILES\\UTIL\\LONGFI~1.ZIP\n"},
      {"before the listing line", Call::kAppend, "UTILS.bbs", finished},
      {"before the move", Call::kRenameAt, "LongFileName-Tools-1.2.zip",
       finished},
      {"before the ticket's delete", Call::kUnlinkAt, "L.TIC", finished},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoTicketJournal t;
    t.verbose = true;
    for (const char* other : {"IN/A.TIC", "IN/B.TIC"}) {
      std::filesystem::remove(t.tree.Path(other));
    }
    t.tree.Write("IN/L.TIC",
                 "Area UTILS\r\nFile " + longName + "\r\nDesc Long tools\r\n");
    t.tree.Write("IN/" + longName, "long bytes");
    ASSERT_TRUE(t.RunKilledBefore(c.call, c.file)) << "the run was not ended";
    EXPECT_EQ(t.RunIt(false), kExitDone) << t.err;
    EXPECT_EQ(t.err, c.finished);
    EXPECT_EQ(t.tree.Read("FILES/UTIL/LONGFI~1.ZIP"), "long bytes");
    EXPECT_EQ(t.tree.Read("FILES/UTIL/UTILS.bbs"),
              ListingLine("LONGFI~1.ZIP", "Long tools"));
    EXPECT_FALSE(t.tree.Exists("FERROW/ferrow.jnl"));
    EXPECT_FALSE(t.tree.Exists("FILES/UTIL/LONGFI~2.ZIP"));
    EXPECT_FALSE(t.tree.Exists("IN/L.TIC"));
    EXPECT_FALSE(t.tree.Exists("IN/" + longName));
    EXPECT_EQ(t.tree.Read("FERROW/ferrow.lfn"),
              "C:\\FILES\\UTIL\\UTILS.bbs\tLONGFI~1.ZIP\t" + longName + "\r\n");
    EXPECT_EQ(t.Announced(), std::vector<Files>{Files{"LONGFI~1.ZIP"}});
  }
}

// A fatal stop after a file was placed: the mended run announces it before
// its own tickets, in every output, and counts it.
TEST(JournalReplay, AFatalStopsFilesAreAnnouncedByTheMendedRun) {
  TwoTicketJournal t;
  // A device's fault under the second file's move.
  t.faulty.FailOn(Call::kRenameAt, "BAR.ZIP", EIO);
  EXPECT_EQ(t.RunIt(), kExitFatal);
  EXPECT_EQ(t.tree.Read("FILES/UTIL/FOO.ZIP"), "foo bytes");
  EXPECT_TRUE(t.tree.Exists("IN/B.TIC"));
  EXPECT_TRUE(KeptPackets(t.tree).empty());
  // The log tells of the file placed, never of the one the stop left.
  EXPECT_NE(t.tree.Read("FERROW/TICKS.LOG").find("FOO.ZIP"), std::string::npos);
  EXPECT_EQ(t.tree.Read("FERROW/TICKS.LOG").find("BAR.ZIP"), std::string::npos);

  WriteTicket(t.tree, "C.TIC", "UTILS", "NEW.ZIP", "Third file");
  t.tree.Write("IN/NEW.ZIP", "new bytes");
  EXPECT_EQ(t.RunIt(false), kExitDone) << t.err;
  EXPECT_EQ(t.err, "");
  EXPECT_EQ(t.placed, 3);
  EXPECT_EQ(t.tree.Read("FILES/UTIL/UTILS.bbs"),
            kFoo + ListingLine("NEW.ZIP", "Third file"));
  EXPECT_EQ(t.tree.Read("FILES/GAMES/GAMES.bbs"), kBar);
  EXPECT_EQ(t.tree.Read("FILES/GAMES/BAR.ZIP"), "bar bytes");
  EXPECT_FALSE(t.tree.Exists("FERROW/ferrow.jnl"));
  EXPECT_EQ(t.Announced(),
            (std::vector<Files>{{"FOO.ZIP", "BAR.ZIP", "NEW.ZIP"}}));
  EXPECT_EQ(t.tree.Read("FERROW/runlater.txt"),
            "C:\\FILES\\UTIL\\FOO.ZIP     \r\n"
            "C:\\FILES\\GAMES\\BAR.ZIP     \r\n"
            "C:\\FILES\\UTIL\\NEW.ZIP     \r\n");
  EXPECT_EQ(KeptPackets(t.tree).back().batch, kBothCommands);
  // Each file's ticket line once in the log, over both runs.
  const std::string log = t.tree.Read("FERROW/TICKS.LOG");
  for (const char* file : {"FOO.ZIP", "BAR.ZIP", "NEW.ZIP"}) {
    EXPECT_EQ(log.find(file), log.rfind(file)) << file << "\n" << log;
  }
}

// A record the disk does not take stops the run before anything else of
// its file changes: the ticket waits untouched, and the files placed before
// it are announced once, by the next run.
TEST(JournalReplay, AJournalWriteThatFailsLeavesTheTicketWaiting) {
  TwoTicketJournal t;
  // Room for the first line, the first record and its ticket's log lines,
  // and a little more.
  t.faulty.LimitRoom("ferrow.jnl", 280, ENOSPC);
  EXPECT_EQ(t.RunIt(), kExitFatal);
  EXPECT_NE(t.err.find("ferrow: cannot write C:\\FERROW\\ferrow.jnl"),
            std::string::npos)
      << t.err;
  EXPECT_EQ(t.tree.Read("FILES/UTIL/UTILS.bbs"), kFoo);
  EXPECT_FALSE(t.tree.Exists("IN/A.TIC"));
  EXPECT_EQ(t.tree.Read("IN/B.TIC"),
            "Area GAMES\r\nFile BAR.ZIP\r\nDesc Second file\r\n");
  EXPECT_EQ(t.tree.Read("IN/BAR.ZIP"), "bar bytes");
  EXPECT_EQ(t.tree.Read("FILES/GAMES/GAMES.bbs"), "");
  const std::string journal = t.tree.Read("FERROW/ferrow.jnl");
  EXPECT_EQ(journal.substr(0, 22), "Ferrow run journal 2\r\n");
  EXPECT_EQ(journal.find("B.TIC"), std::string::npos);
  EXPECT_NE(journal.find("A.TIC"), std::string::npos);

  EXPECT_EQ(t.RunIt(false), kExitDone) << t.err;
  t.ExpectBothPlacedOnce();
  EXPECT_EQ(t.Announced(), std::vector<Files>{kBoth});
}

// A run whose packer makes no reply packet keeps its journal, so the next
// run announces the files in a packet of its own.
TEST(JournalReplay, ARunWithoutAReplyPacketKeepsTheJournal) {
  TwoTicketJournal t;
  t.tree.Write("pack.sh", "exit 1\n");
  EXPECT_EQ(t.RunIt(), kExitNoPacket);
  EXPECT_TRUE(t.tree.Exists("FERROW/ferrow.jnl"));
  EXPECT_TRUE(t.tree.Exists("QWK/MYBBS.msg")) << "the message is kept";
  WriteKeepingPacker(t.tree);
  EXPECT_EQ(t.RunIt(), kExitDone) << t.err;
  EXPECT_EQ(t.err, "");
  t.ExpectBothPlacedOnce();
  // The next run's outputs hold the files of the run that made no packet:
  // its message, its batch and its scan list, so nothing of an exit 3 needs
  // handing over.
  EXPECT_EQ(t.Announced(), std::vector<Files>{kBoth});
  for (const KeptPacket& packet : KeptPackets(t.tree)) {
    EXPECT_EQ(packet.batch, kBothCommands);
  }
  EXPECT_EQ(t.tree.Read("FERROW/runlater.txt"),
            "C:\\FILES\\UTIL\\FOO.ZIP     \r\n"
            "C:\\FILES\\GAMES\\BAR.ZIP     \r\n");
}

// A record whose file has gone from both places since is not announced: the
// sysop is told, and its ticket waits for the file.
TEST(JournalReplay, ARecordWhoseFileHasGoneIsToldAndNotAnnounced) {
  TwoTicketJournal t;
  ASSERT_TRUE(t.RunKilledBefore(Call::kRenameAt, "FOO.ZIP"));
  std::filesystem::remove(t.tree.Path("IN/FOO.ZIP"));
  EXPECT_EQ(t.RunIt(), kExitDone) << t.err;
  EXPECT_EQ(t.err,
            "ferrow: the journal names C:\\FILES\\UTIL\\FOO.ZIP (ticket "
            "A.TIC), but the file is neither there nor in C:\\IN; it is not "
            "announced\n");
  EXPECT_TRUE(t.tree.Exists("IN/A.TIC"));
  EXPECT_EQ(t.Announced(), (std::vector<Files>{{"BAR.ZIP"}}));
  EXPECT_NE(t.tree.Read("FERROW/TICKS.LOG").find("FOO.ZIP     : Not found"),
            std::string::npos);
}

}  // namespace
}  // namespace ferrow
