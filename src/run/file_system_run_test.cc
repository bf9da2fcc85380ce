// Whole runs in the test process on a file system that fails chosen host
// calls, and that counts them.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "run/run_sequence.h"
#include "testing/faulty_file_system.h"
#include "testing/ferrow_run.h"
#include "testing/fixed_clock.h"
#include "testing/recording_command_runner.h"
#include "testing/temp_tree.h"

namespace ferrow {
namespace {

using Call = FaultyFileSystem::Call;

// Two tickets: A.TIC sends FOO.ZIP to UTILS, B.TIC sends BAR.ZIP to GAMES;
// the run's file system fails what a test asks it to.
class FaultyRun : public testing::Test {
 protected:
  void SetUp() override {
    WriteStandardSetup(tree_);
    WriteTicket(tree_, "A.TIC", "UTILS", "FOO.ZIP", "First file");
    WriteTicket(tree_, "B.TIC", "GAMES", "BAR.ZIP", "Second file");
    tree_.Write("IN/FOO.ZIP", "foo bytes");
    tree_.Write("IN/BAR.ZIP", "bar bytes");
  }

  int RunIt() {
    tree_.Enter("FERROW");
    run_.files.MapDrives();
    return RunUnderDispatch(run_);
  }

  bool NoMoveLeftovers(const std::string& directory) {
    for (const auto& entry :
         std::filesystem::directory_iterator(tree_.Path(directory))) {
      if (entry.path().filename().string().starts_with(".ferrow-move-")) {
        return false;
      }
    }
    return true;
  }

  TempTree tree_;
  PosixFileSystem posix_;
  FaultyFileSystem faulty_{posix_};
  FixedClock clock_{{2026, 3, 7, 14, 5, 9, 0}};
  RecordingCommandRunner commands_;
  ferrow::Run run_{clock_, commands_, faulty_};
};

TEST_F(FaultyRun, AFullDiskUnderTheListingStopsTheRunWithTheFileKept) {
  faulty_.FailOn(Call::kWrite, "UTILS.bbs", ENOSPC);
  EXPECT_EQ(RunIt(), kExitFatal);
  EXPECT_NE(tree_.Read("FERROW/ferrow.err")
                .find("An unexpected FATAL error has occurred."),
            std::string::npos);
  // The received file stays where it arrived; the next ticket is untouched.
  EXPECT_EQ(tree_.Read("IN/FOO.ZIP"), "foo bytes");
  EXPECT_FALSE(tree_.Exists("FILES/UTIL/FOO.ZIP"));
  EXPECT_TRUE(tree_.Exists("IN/B.TIC"));
  EXPECT_EQ(tree_.Read("IN/BAR.ZIP"), "bar bytes");
  EXPECT_TRUE(commands_.commands.empty());
}

TEST_F(FaultyRun, AFullDiskUnderTheActivityLogEndsInTheEmergencyStop) {
  faulty_.FailOn(Call::kWrite, "TICKS.LOG", ENOSPC);
  // The run-long outputs are written out by the finish stage, whose failure
  // is a failure during a reaction.
  EXPECT_EQ(RunIt(), kExitEmergency);
  // Every ticket is placed in full, and the message is not packed away.
  EXPECT_EQ(tree_.Read("FILES/UTIL/FOO.ZIP"), "foo bytes");
  EXPECT_EQ(tree_.Read("FILES/GAMES/BAR.ZIP"), "bar bytes");
  EXPECT_FALSE(tree_.Exists("IN/FOO.ZIP"));
  EXPECT_NE(tree_.Read("FILES/UTIL/UTILS.bbs").find("FOO.ZIP"),
            std::string::npos);
  EXPECT_TRUE(tree_.Exists("QWK/MYBBS.msg"));
  EXPECT_TRUE(commands_.commands.empty());
}

TEST_F(FaultyRun, AFullDiskUnderTheMessageEndsInTheEmergencyStop) {
  faulty_.FailOn(Call::kWrite, "MYBBS.msg", ENOSPC);
  EXPECT_EQ(RunIt(), kExitEmergency);
  EXPECT_EQ(tree_.Read("FILES/UTIL/FOO.ZIP"), "foo bytes");
  EXPECT_EQ(tree_.Read("FILES/GAMES/BAR.ZIP"), "bar bytes");
  // The other outputs are complete: the batch ends with its closing lines.
  const std::string batch = tree_.Read("FERROW/fermsg.bat");
  EXPECT_NE(batch.find("WCFILE"), std::string::npos);
  EXPECT_NE(batch.find("CLS\r\n"), std::string::npos);
  EXPECT_TRUE(commands_.commands.empty());
}

TEST_F(FaultyRun, ARenameAcrossMountsCopiesTheFile) {
  faulty_.FailNth(Call::kRenameAt, 1, EXDEV);
  EXPECT_EQ(RunIt(), kExitNoPacket);
  EXPECT_EQ(tree_.Read("FILES/UTIL/FOO.ZIP"), "foo bytes");
  EXPECT_FALSE(tree_.Exists("IN/FOO.ZIP"));
  EXPECT_EQ(tree_.Read("FILES/GAMES/BAR.ZIP"), "bar bytes");
  EXPECT_TRUE(NoMoveLeftovers("FILES/UTIL"));
  EXPECT_EQ(faulty_.Count(Call::kSync), 1);
}

TEST_F(FaultyRun, ACopyThatFailsLeavesNoPartialCopyAndTheSourceInPlace) {
  faulty_.FailNth(Call::kRenameAt, 1, EXDEV);
  faulty_.FailNth(Call::kSync, 1, EIO);
  EXPECT_EQ(RunIt(), kExitFatal);
  EXPECT_EQ(tree_.Read("IN/FOO.ZIP"), "foo bytes");
  EXPECT_FALSE(tree_.Exists("FILES/UTIL/FOO.ZIP"));
  EXPECT_TRUE(NoMoveLeftovers("FILES/UTIL"));
}

TEST_F(FaultyRun, ARenameThatFailsWithAnIoErrorStopsTheRunWithTheFileKept) {
  faulty_.FailNth(Call::kRenameAt, 1, EIO);
  EXPECT_EQ(RunIt(), kExitFatal);
  EXPECT_NE(tree_.Read("FERROW/ferrow.err")
                .find("You should probably format the diskette."),
            std::string::npos);
  EXPECT_EQ(tree_.Read("IN/FOO.ZIP"), "foo bytes");
  EXPECT_TRUE(tree_.Exists("IN/B.TIC"));
  EXPECT_EQ(tree_.Read("IN/BAR.ZIP"), "bar bytes");
}

TEST_F(FaultyRun, AnAreaDirectoryRemovedBetweenTwoTicketsIsNoticed) {
  faulty_.Before(Call::kOpenAt, "B.TIC", [this] {
    std::filesystem::remove_all(tree_.Path("FILES/GAMES"));
  });
  EXPECT_EQ(RunIt(), kExitFatal);
  // The first ticket is placed; the second stops the run before anything of
  // it is changed.
  EXPECT_EQ(tree_.Read("FILES/UTIL/FOO.ZIP"), "foo bytes");
  EXPECT_TRUE(tree_.Exists("IN/B.TIC"));
  EXPECT_EQ(tree_.Read("IN/BAR.ZIP"), "bar bytes");
  const std::string log = tree_.Read("FERROW/TICKS.LOG");
  EXPECT_NE(log.find("GAMES     BAR.ZIP"), std::string::npos);
}

// The host calls of a run with n tickets of one area, each with its file.
long CallsForTickets(int n) {
  TempTree tree;
  WriteStandardSetup(tree);
  for (int i = 0; i < n; ++i) {
    const std::string id = std::to_string(i);
    WriteTicket(tree, "T" + id + ".TIC", "UTILS", "F" + id + ".ZIP", "file");
    tree.Write("IN/F" + id + ".ZIP", id);
  }
  PosixFileSystem posix;
  FaultyFileSystem counting(posix);
  FixedClock clock({2026, 3, 7, 14, 5, 9, 0});
  RecordingCommandRunner commands;
  ferrow::Run run(clock, commands, counting);
  tree.Enter("FERROW");
  run.files.MapDrives();
  EXPECT_EQ(RunUnderDispatch(run), kExitNoPacket);
  return counting.Total();
}

TEST(TicketCalls, OneMoreTicketCostsElevenHostCalls) {
  // Found by name, opened, read and closed; its file found; the target's name
  // looked for, in any case; the listing found and its line written; the
  // ticket deleted and the file moved. A walk of a path per ticket, or a
  // listing file opened per ticket, shows here.
  const long calls = CallsForTickets(4) - CallsForTickets(3);
  EXPECT_LE(calls, 11);
  EXPECT_GE(calls, 8);
}

}  // namespace
}  // namespace ferrow
