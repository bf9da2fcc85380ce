// Runs ended as a kill would end them at every host call of a replacement
// and of what follows it up to the next ticket (in one case up to the
// finish stage, the next ticket's plain placement and delete among them),
// each followed by a run to the end: the new file takes the old one's place
// once, the listing holds its line once and the old line no more, the file is
// announced and logged once, and no hidden file is left beside the area's
// files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "run/journal_replay.h"
#include "run/run_sequence.h"
#include "testing/expected_lines.h"
#include "testing/faulty_file_system.h"
#include "testing/ferrow_run.h"
#include "testing/fixed_clock.h"
#include "testing/kept_packets.h"
#include "testing/temp_tree.h"
#include "text/crc32.h"

namespace ferrow {
namespace {

using Call = FaultyFileSystem::Call;
using Files = std::vector<std::string>;

// The status a run ended as a kill would end it exits with.
constexpr int kKilled = 99;

const std::string kOldLine = ListingLine("FOO.ZIP", "the old one");
const std::string kOtherLine = ListingLine("OTHER.ZIP", "another file");
const std::string kNewLine = ListingLine("FOO.ZIP", "First file");
const std::string kBarLine = ListingLine("BAR.ZIP", "Second file");

// A.TIC sends FOO.ZIP to UTILS, whose slot replaces an old FOO.ZIP; B.TIC
// sends BAR.ZIP to GAMES. Every run that gets as far as its reply packet
// keeps it. With renamedCopy, a mailer has stored FOO.ZIP as FOO.ZI0, which
// the ticket's Crc line tells.
struct ReplacingRun {
  ReplacingRun(const std::string& listing, bool renamedCopy) {
    // Every received file is newer than the last sync's start, so each gets
    // its sync (and the tickets before it their deletes) before it is
    // placed, however fast the run: the calls come in one order.
    faulty.StopCoarseClock({});
    WriteStandardSetup(tree, WriteKeepingPacker(tree));
    tree.Write("FERROW/ferrow.bbs",
               tree.Read("FERROW/ferrow.bbs") + "Replace 1=Y\r\n");
    WriteTicket(tree, "A.TIC", "UTILS", "FOO.ZIP", "First file");
    WriteTicket(tree, "B.TIC", "GAMES", "BAR.ZIP", "Second file");
    tree.Write("IN/FOO.ZIP", "foo bytes");
    tree.Write("IN/BAR.ZIP", "bar bytes");
    tree.Write("FILES/UTIL/FOO.ZIP", "old bytes");
    tree.Write("FILES/UTIL/UTILS.bbs", listing);
    if (renamedCopy) {
      char crc[16];
      std::snprintf(crc, sizeof crc, "%08X", Crc32Of("foo bytes"));
      tree.Write("IN/A.TIC", tree.Read("IN/A.TIC") + "Crc " + crc + "\r\n");
      std::filesystem::rename(tree.Path("IN/FOO.ZIP"), tree.Path("IN/FOO.ZI0"));
    }
  }

  // One run here on the file system given; gives its exit status.
  int RunOn(FileSystem& system) {
    tree.Enter("FERROW");
    ferrow::Run run(clock, commands, system);
    run.files.MapDrives();
    testing::internal::CaptureStderr();
    const int status = RunUnderDispatch(run);
    err = testing::internal::GetCapturedStderr();
    return status;
  }
  // One run in a child process that ends at once, its buffers unwritten,
  // just before its nth host call. Gives true when it got there.
  bool RunKilledAtCall(long n) {
    const pid_t child = fork();
    if (child == 0) {
      faulty.BeforeNthCall(n, [] { _exit(kKilled); });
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

  // How often the activity log holds the line.
  int Logged(const std::string& line) const {
    const std::string log = tree.Read("FERROW/TICKS.LOG");
    int count = 0;
    for (std::size_t at = log.find(line); at != std::string::npos;
         at = log.find(line, at + 1)) {
      ++count;
    }
    return count;
  }

  TempTree tree;
  PosixFileSystem posix;
  FaultyFileSystem faulty{posix};
  FixedClock clock{{2026, 3, 7, 14, 5, 9, 0}};
  ShellCommandRunner commands;
  std::string err;
};

// Where the first ticket's open, its delete and the second ticket's listing
// line (or the message's first write) stand among the host calls of a run
// that is not ended.
struct CallRange {
  long first = 0;
  long last = 0;
  // The first ticket's delete.
  long firstDelete = 0;
};

CallRange ReplacementCalls(const std::string& listing, bool renamedCopy,
                           const std::function<void(FaultyFileSystem&)>& how,
                           bool throughSecond) {
  ReplacingRun t(listing, renamedCopy);
  how(t.faulty);
  CallRange range;
  // From the first ticket's open, so that every step of its replacement
  // and what follows its delete are within.
  t.faulty.Before(Call::kOpenAt, "A.TIC",
                  [&] { range.first = t.faulty.Total(); });
  // To the second ticket's listing line (the first ticket's check for a
  // renamed copy opens the second ticket), or to the finish stage's first
  // write of the message, so that the second ticket's placement and delete
  // are within.
  t.faulty.Before(throughSecond ? Call::kWrite : Call::kAppend,
                  throughSecond ? ".ferrow-new-MYBBS.msg" : "GAMES.bbs",
                  [&] { range.last = t.faulty.Total(); });
  t.faulty.Before(Call::kUnlinkAt, "A.TIC",
                  [&] { range.firstDelete = t.faulty.Total(); });
  EXPECT_EQ(t.RunOn(t.faulty), kExitDone) << t.err;
  return range;
}

TEST(KilledReplacement, EveryKillPointIsFinishedOrUndoneAndDoneOnce) {
  struct Case {
    const char* name;
    std::string listing;
    bool renamedCopy;
    std::function<void(FaultyFileSystem&)> how;
    // The plain placement of the second ticket is ended at every call too.
    bool throughSecond = false;
  };
  const Case cases[] = {
      {"the listing rewritten, the file exchanged", kOldLine + kOtherLine,
       false, [](FaultyFileSystem&) {}, true},
      {"the line appended, the file exchanged", kOtherLine, false,
       [](FaultyFileSystem&) {}},
      {"a copy the mailer renamed, exchanged", kOldLine + kOtherLine, true,
       [](FaultyFileSystem&) {}},
      {"the file renamed over the old one", kOldLine + kOtherLine, false,
       [](FaultyFileSystem& f) {
         f.FailOn(Call::kExchangeAt, "FOO.ZIP", EINVAL);
       }},
      {"the file copied across mounts", kOldLine + kOtherLine, false,
       [](FaultyFileSystem& f) {
         f.FailOn(Call::kExchangeAt, "FOO.ZIP", EXDEV);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CallRange range =
        ReplacementCalls(c.listing, c.renamedCopy, c.how, c.throughSecond);
    ASSERT_GT(range.first, 0);
    ASSERT_GT(range.firstDelete, range.first);
    ASSERT_GT(range.last, range.firstDelete);
    for (long n = range.first; n <= range.last; ++n) {
      SCOPED_TRACE("ended before call " + std::to_string(n));
      ReplacingRun t(c.listing, c.renamedCopy);
      c.how(t.faulty);
      ASSERT_TRUE(t.RunKilledAtCall(n)) << "the run was not ended";
      EXPECT_EQ(t.RunOn(t.posix), kExitDone) << t.err;
      EXPECT_EQ(t.err.find("not announced"), std::string::npos) << t.err;
      EXPECT_EQ(t.tree.Read("FILES/UTIL/FOO.ZIP"), "foo bytes");
      EXPECT_EQ(t.tree.Read("FILES/UTIL/UTILS.bbs"), kOtherLine + kNewLine);
      EXPECT_EQ(t.tree.Read("FILES/GAMES/GAMES.bbs"), kBarLine);
      EXPECT_EQ(t.tree.Entries("FILES/UTIL"), (Files{"FOO.ZIP", "UTILS.bbs"}));
      EXPECT_EQ(t.tree.Entries("FILES/GAMES"), (Files{"BAR.ZIP", "GAMES.bbs"}));
      EXPECT_EQ(t.tree.Entries("IN"), Files{});
      EXPECT_FALSE(t.tree.Exists("FERROW/ferrow.jnl"));
      const std::vector<KeptPacket> packets = KeptPackets(t.tree);
      ASSERT_EQ(packets.size(), 1u) << "the ended run made no packet";
      EXPECT_EQ(AnnouncedFiles(packets[0].message),
                (Files{"FOO.ZIP", "BAR.ZIP"}));
      EXPECT_EQ(t.Logged("UTILS     FOO.ZIP     : First file"), 1);
      EXPECT_EQ(t.Logged("GAMES     BAR.ZIP     : Second file"), 1);
    }
  }
}

}  // namespace
}  // namespace ferrow
