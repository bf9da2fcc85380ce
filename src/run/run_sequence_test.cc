// A whole run inside the test process, so that the screen model, the command
// runner and the clock can be read and pinned.
#include "run/run_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channels/channels.h"
#include "os/console.h"
#include "testing/ferrow_run.h"
#include "testing/temp_tree.h"
#include "testing/test_run.h"
#include "text/text_ops.h"

namespace ferrow {
namespace {

// Keeps, for every cell, the last character written into it that was not a
// blank, so that what a run showed can be read after the finish stage has
// cleared the screen.
class InkListener : public ConsoleListener {
 public:
  void CellChanged(int row, int column, const Cell& cell) override {
    if (cell.byte != ' ') ink_[row - 1][column - 1] = cell;
  }
  void Scrolled() override {}
  void Beep() override {}
  void FrameEnded() override {}

  const Cell& At(int row, int column) const {
    return ink_[row - 1][column - 1];
  }
  std::string Text(int row, int column, std::size_t length) const {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
      text += static_cast<char>(At(row, column + static_cast<int>(i)).byte);
    }
    return text;
  }

 private:
  Cell ink_[kScreenRows][kScreenColumns];
};

class RunSequence : public testing::Test {
 protected:
  void SetUp() override { console().SetListener(&ink_); }
  void TearDown() override { console().SetListener(nullptr); }

  // Runs with the tree's C:\FERROW as the start directory and gives the exit
  // status.
  int Run() {
    tree_.Enter("FERROW");
    test_.run.files.MapDrives();
    return RunUnderDispatch(test_.run);
  }

  Console& console() { return test_.run.console; }
  const std::vector<std::string>& commands() { return test_.commands.commands; }
  std::string ScreenText(int row, int column, std::size_t length) {
    return console().RowText(row).substr(column - 1, length);
  }

  InkListener ink_;
  TempTree tree_;
  TestRun test_;
};

TEST_F(RunSequence, MissingFileNoticeStandsOnTheTicketsOwnRow) {
  WriteStandardSetup(tree_);
  // The tenth ticket uses progress row 15; its file has not arrived.
  for (int i = 0; i < 10; ++i) {
    const std::string n = std::to_string(i);
    WriteTicket(tree_, "T" + n + ".TIC", "UTILS", "F" + n + ".ZIP", "file");
    if (i != 9) tree_.Write("IN/F" + n + ".ZIP", n);
  }
  // The recording packer makes no reply packet.
  ASSERT_EQ(Run(), kExitNoPacket);
  // The finish stage clears the screen; the ink shows what stood there.
  EXPECT_EQ(ink_.Text(15, 33, 25), "File not yet recieved....");
  EXPECT_EQ(ink_.At(15, 33).foreground, 12);
  EXPECT_EQ(ink_.Text(14, 33, 4), "file") << "no notice on the row before";
  EXPECT_EQ(ink_.At(14, 33).foreground, 14);
  EXPECT_EQ(ink_.Text(22, 2, 22), "Please Check TICKS.LOG");
  EXPECT_EQ(ink_.At(22, 2).foreground, 12);
}

TEST_F(RunSequence, FinishStageRunsThePackCommandWithQuotedHostPaths) {
  WriteStandardSetup(tree_, "PACKER=zip -j -q\r\nQWKDIR=C:\\MY QWK\\\r\n");
  tree_.MakeDirectory("MY QWK");
  WriteTicket(tree_, "A.TIC", "UTILS", "FOO.ZIP", "file");
  tree_.Write("IN/FOO.ZIP", "f");
  ASSERT_EQ(Run(), kExitNoPacket);
  ASSERT_EQ(commands().size(), 1u);
  const std::string qwk = tree_.Path("MY QWK");
  EXPECT_EQ(commands()[0],
            "zip -j -q '" + qwk + "/MYBBS.rep' '" + qwk + "/MYBBS.msg'");
  // The recording packer made no reply packet, so the message stays.
  EXPECT_TRUE(tree_.Exists("MY QWK/MYBBS.msg"));
  // The finish stage leaves the screen cleared, in colour 7.
  EXPECT_EQ(console().RowText(1), std::string(80, ' '));
  EXPECT_EQ(console().foreground(), 7);
}

TEST_F(RunSequence, FatalStopShowsItsMessageFromRowOne) {
  WriteStandardSetup(tree_, "INBOUND=C:\\NOWHERE\r\n");
  ASSERT_EQ(Run(), kExitFatal);
  EXPECT_EQ(TrimRight(console().RowText(1)),
            "An unexpected FATAL error has occurred.");
  EXPECT_EQ(TrimRight(console().RowText(2)), "Cannot continue.");
  EXPECT_EQ(TrimRight(console().RowText(3)), "");
  EXPECT_EQ(TrimRight(console().RowText(4)), "Press any key to exit.");
  EXPECT_FALSE(test_.run.channels.IsOpen(kErrorLogChannel));
  EXPECT_TRUE(commands().empty());
}

TEST_F(RunSequence, NothingToDoBlinksOnRowNineAndReturnsToTheStart) {
  WriteStandardSetup(tree_);
  ASSERT_EQ(Run(), kExitDone);
  EXPECT_EQ(ScreenText(9, 33, 17), "Nothing to do!...");
  EXPECT_EQ(console().At(9, 33).foreground, 23);
  EXPECT_EQ(ScreenText(4, 10, 3), " 0 ");
  EXPECT_TRUE(commands().empty());
  for (int channel = 1; channel <= 8; ++channel) {
    EXPECT_FALSE(test_.run.channels.IsOpen(channel)) << channel;
  }
}

}  // namespace
}  // namespace ferrow
