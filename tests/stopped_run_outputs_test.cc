// End-to-end runs stopped after placing a file, by a kill or by a fatal
// stop: the bulletin and the scan list are the earlier run's, byte for byte;
// fermsg.bat is whole, the batch of a run that placed nothing, so that the
// BBS runs no earlier run's lines again; and the next run announces what
// the stopped run placed, its batch holding the lines for it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "run/run_sequence.h"
#include "testing/faulty_file_system.h"
#include "testing/ferrow_run.h"
#include "testing/fixed_clock.h"
#include "testing/kept_packets.h"
#include "testing/temp_tree.h"

namespace ferrow {
namespace {

using Call = FaultyFileSystem::Call;
using Files = std::vector<std::string>;

// The status of a child run ended as a kill ends it.
constexpr int kKilled = 99;

const std::string kBatchOpening = "@echo off\r\nC:\r\ncd\\wildcat\r\n";
const std::string kBatchClosing =
    "CLS\r\nC:\r\nCD C:\\FERROW               \r\n";
const std::string kMailCommand = "WCMAIL Sysop /UPLOAD\r\n";
const std::string kUtilsCommand =
    "WCFILE /A:ADD /D:C:\\FILES\\UTIL\\UTILS.BBS /P:1,12,14,78 /F:12 /N:Sysop "
    "/G /K /T /E\r\n";
const std::string kGamesCommand =
    "WCFILE /A:ADD /D:C:\\FILES\\GAMES\\GAMES.BBS /P:1,12,14,78 /F:14 "
    "/N:Sysop /G /K /T /E\r\n";

// The three outputs a stop must leave whole.
struct Outputs {
  std::string bulletin;
  std::string scanList;
  std::string batch;
};

Outputs ReadOutputs(const TempTree& tree) {
  return {tree.Read("FERROW/NEWFILES.BBS"), tree.Read("FERROW/runlater.txt"),
          tree.Read("FERROW/fermsg.bat")};
}

void WriteTicketAndFile(const TempTree& tree, const std::string& stem,
                        const std::string& area) {
  WriteTicket(tree, stem + ".TIC", area, stem + ".ZIP", "file " + stem);
  tree.Write("IN/" + stem + ".ZIP", stem + " bytes");
}

// One run in a child process on a file system armed by arm; gives the
// child's exit status (kKilled when it was ended as a kill ends it).
int RunInChild(const TempTree& tree,
               const std::function<void(FaultyFileSystem&)>& arm) {
  const pid_t child = fork();
  if (child == 0) {
    PosixFileSystem posix;
    FaultyFileSystem faulty{posix};
    FixedClock clock{{2026, 3, 7, 14, 5, 9, 0}};
    ShellCommandRunner commands;
    arm(faulty);
    tree.Enter("FERROW");
    ferrow::Run run(clock, commands, faulty);
    run.files.MapDrives();
    _exit(RunUnderDispatch(run));
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(StoppedRunOutputs,
     KillOrFatalStopLeavesWholeOutputsAndTheNextRunAnnounces) {
  struct Case {
    const char* name;
    // Ends the second run once BBB.ZIP (B.TIC, UTILS) is placed and before
    // CCC.ZIP (C.TIC, GAMES) is.
    std::function<void(FaultyFileSystem&)> arm;
    int status;
  };
  const Case cases[] = {
      {"killed before the second file's move",
       [](FaultyFileSystem& f) {
         f.Before(Call::kRenameAt, "CCC.ZIP", [] { _exit(kKilled); });
       },
       kKilled},
      // The log is written out at the end of each ticket: the first ticket
      // is placed, then the run stops.
      {"the activity log fails after the first ticket",
       [](FaultyFileSystem& f) { f.FailOn(Call::kAppend, "TICKS.LOG", EIO); },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree, "BULL=C:\\FERROW\\NEWFILES.BBS\r\n");
    WriteTicketAndFile(tree, "AAA", "UTILS");
    const FerrowResult first = RunFerrow(tree);
    ASSERT_EQ(first.status, 0) << first.err;
    const Outputs earlier = ReadOutputs(tree);
    ASSERT_EQ(earlier.batch,
              kBatchOpening + kMailCommand + kUtilsCommand + kBatchClosing);
    ASSERT_NE(earlier.bulletin.find("AAA.ZIP"), std::string::npos);
    ASSERT_EQ(earlier.scanList, "C:\\FILES\\UTIL\\AAA.ZIP     \r\n");

    WriteTicketAndFile(tree, "BBB", "UTILS");
    WriteTicketAndFile(tree, "CCC", "GAMES");
    EXPECT_EQ(RunInChild(tree, c.arm), c.status);
    ASSERT_EQ(tree.Read("FILES/UTIL/BBB.ZIP"), "BBB bytes") << "placed first";
    ASSERT_TRUE(tree.Exists("IN/CCC.ZIP")) << "the stop came before it";
    const Outputs left = ReadOutputs(tree);
    EXPECT_EQ(left.bulletin, earlier.bulletin);
    EXPECT_EQ(left.scanList, earlier.scanList);
    // Whole, and with no line of the first run's to be run again.
    EXPECT_EQ(left.batch, kBatchOpening + kBatchClosing);
    // No message cut short: the next run announces the stopped run's files.
    EXPECT_FALSE(tree.Exists("QWK/MYBBS.msg"));

    const FerrowResult next = RunFerrow(tree);
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(AnnouncedFiles(tree.Read("QWK/MYBBS.rep")),
              (Files{"BBB.ZIP", "CCC.ZIP"}));
    const Outputs after = ReadOutputs(tree);
    EXPECT_EQ(after.batch, kBatchOpening + kMailCommand + kUtilsCommand +
                               kGamesCommand + kBatchClosing);
    EXPECT_EQ(after.scanList,
              "C:\\FILES\\UTIL\\BBB.ZIP     \r\n"
              "C:\\FILES\\GAMES\\CCC.ZIP     \r\n");
    EXPECT_NE(after.bulletin.find("BBB.ZIP"), std::string::npos);
    EXPECT_NE(after.bulletin.find("CCC.ZIP"), std::string::npos);
    EXPECT_EQ(after.bulletin.find("AAA.ZIP"), std::string::npos);
  }
}

}  // namespace
}  // namespace ferrow
