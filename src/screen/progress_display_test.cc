#include "screen/progress_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/console.h"
#include "screen/start_screen.h"
#include "testing/test_text.h"
#include "text/fixed_field.h"
#include "tic/route_target.h"
#include "tic/tic_record.h"

namespace ferrow {
namespace {

using Screen = std::vector<std::vector<Cell>>;

Screen Snapshot(const Console& console) {
  Screen screen(kScreenRows, std::vector<Cell>(kScreenColumns));
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      screen[row - 1][column - 1] = console.At(row, column);
    }
  }
  return screen;
}

// The progress display is drawn over the start screen, as in a run.
class ProgressDisplayTest : public testing::Test {
 protected:
  void SetUp() override {
    console_.Reset();
    DrawStartScreen(console_, 0);
    progress_.Restart();
    expected_ = Snapshot(console_);
  }

  // One pass of the ticket loop as far as the screen goes: the name, the
  // entry, the target when the area has a slot, then the row advance.
  void ShowTicket(const std::string& name, const std::string& fileName,
                  const std::string& description, const char* path) {
    progress_.ShowTicName(name);
    TicRecord tic;
    tic.fileName.Store(fileName);
    tic.description.Store(description);
    progress_.ShowTicEntry(tic);
    if (path != nullptr) {
      RouteTarget target;
      target.path.Store(path);
      progress_.ShowTarget(target, tic);
    }
    progress_.AdvanceRow();
  }

  // What a write of bytes from a place in a colour should leave.
  void Expect(int row, int column, const std::string& bytes, int colour) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      expected_[row - 1][column - 1 + i] =
          Cell{static_cast<unsigned char>(bytes[i]), colour, 0};
    }
  }

  void ExpectScreen() {
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        const Cell& want = expected_[row - 1][column - 1];
        const Cell& got = console_.At(row, column);
        ASSERT_EQ(got.byte, want.byte) << "row " << row << " column " << column;
        ASSERT_EQ(got.foreground, want.foreground)
            << "row " << row << " column " << column;
      }
    }
  }

  Console console_;
  ProgressDisplay progress_{console_};
  Screen expected_;
};

TEST_F(ProgressDisplayTest, OneTicketOfAConfiguredArea) {
  progress_.ShowTicCount(1);
  ShowTicket("FOO00001.TIC", "foo.zip", "A fine file for everyone",
             "c:\\files\\");

  Expect(4, 11, " 1 ", 14);
  Expect(6, 3, "FOO00001.TIC", 14);
  Expect(6, 18, "foo.zip     :  " + Pad("A fine file for everyone", 46), 14);
  Expect(18, 12, "foo.zip     ", 14);
  // The path is upper-cased, the file name is not.
  Expect(18, 32, Pad("C:\\FILES\\foo.zip     ", 42), 14);
  ExpectScreen();
  EXPECT_EQ(console_.foreground(), 14);
}

TEST_F(ProgressDisplayTest, TheEntryIsCutToFortySixCharactersOfDescription) {
  const std::string description(60, 'd');
  ShowTicket("LONG.TIC", "LONG.ZIP", description, nullptr);
  Expect(6, 3, "LONG.TIC", 14);
  Expect(6, 18, "LONG.ZIP    :  " + std::string(46, 'd'), 14);
  Expect(18, 12, "LONG.ZIP    ", 14);
  Expect(18, 32, std::string(42, ' '), 14);
  ExpectScreen();
}

TEST_F(ProgressDisplayTest, TheEleventhTicketWritesOverRowSixInLightRed) {
  for (int i = 1; i <= 10; ++i) {
    ShowTicket("TICKET" + std::to_string(i % 10) + ".TIC",
               "FILE" + std::to_string(i % 10) + ".ZIP", "number", nullptr);
  }
  ASSERT_EQ(progress_.Row(), 6);
  ASSERT_EQ(progress_.rowColour(), 12);
  const std::string row7 = console_.RowText(7);
  ShowTicket("ELEVEN.TIC", "ELEVEN.ZIP", "the eleventh", nullptr);

  const Console& console = console_;
  EXPECT_EQ(console.RowText(6).substr(2, 12), "ELEVEN.TICC ");
  EXPECT_EQ(console.At(6, 3).foreground, 12);
  EXPECT_EQ(console.At(6, 12).foreground, 12);
  EXPECT_EQ(console.At(6, 13).foreground, 14);
  EXPECT_EQ(console.RowText(6).substr(17, 61),
            "ELEVEN.ZIP  :  " + Pad("the eleventh", 46));
  for (int column = 18; column <= 78; ++column) {
    EXPECT_EQ(console.At(6, column).foreground, 12) << "column " << column;
  }
  EXPECT_EQ(console.RowText(7), row7);
  EXPECT_EQ(console.At(7, 3).foreground, 14);
  // The moving line keeps its own colour.
  EXPECT_EQ(console.RowText(18).substr(11, 12), "ELEVEN.ZIP  ");
  EXPECT_EQ(console.At(18, 12).foreground, 14);
}

TEST_F(ProgressDisplayTest, AShorterNameLeavesTheEndOfTheEarlierOne) {
  ShowTicket("LONGNAME.TIC", "A.ZIP", "first", nullptr);
  for (int i = 2; i <= 10; ++i) ShowTicket("X.TIC", "X.ZIP", "", nullptr);
  ShowTicket("AB.TIC", "B.ZIP", "eleventh", nullptr);

  const Console& console = console_;
  EXPECT_EQ(console.RowText(6).substr(2, 12), "AB.TICME.TIC");
  for (int column = 3; column <= 8; ++column) {
    EXPECT_EQ(console.At(6, column).foreground, 12) << "column " << column;
  }
  for (int column = 9; column <= 14; ++column) {
    EXPECT_EQ(console.At(6, column).foreground, 14) << "column " << column;
  }
}

TEST_F(ProgressDisplayTest, AnUnmatchedTicketLeavesTheTargetBlank) {
  ShowTicket("ONE.TIC", "ONE.ZIP", "matched", "C:\\AREA\\");
  ASSERT_EQ(console_.RowText(18).substr(31, 16), "C:\\AREA\\ONE.ZIP ");
  ShowTicket("TWO.TIC", "TWO.ZIP", "no slot", nullptr);

  Expect(6, 3, "ONE.TIC", 14);
  Expect(6, 18, "ONE.ZIP     :  " + Pad("matched", 46), 14);
  Expect(7, 3, "TWO.TIC", 14);
  Expect(7, 18, "TWO.ZIP     :  " + Pad("no slot", 46), 14);
  Expect(18, 12, "TWO.ZIP     ", 14);
  Expect(18, 32, std::string(42, ' '), 14);
  ExpectScreen();
}

TEST_F(ProgressDisplayTest, MissingFileNoticeStaysOnTheTicketsRow) {
  ShowTicket("ONE.TIC", "ONE.ZIP", "first", nullptr);
  ShowTicket("TWO.TIC", "TWO.ZIP", "not here yet", nullptr);
  // The row has moved on to row 8; the notice belongs to the ticket on row 7.
  ASSERT_EQ(progress_.Row(), 8);
  progress_.ShowMissingFile();
  FixedField report(30);
  report.Store("C:\\FERROW\\TICKS.LOG");
  progress_.ShowReportHint(report);

  Expect(6, 3, "ONE.TIC", 14);
  Expect(6, 18, "ONE.ZIP     :  " + Pad("first", 46), 14);
  Expect(7, 3, "TWO.TIC", 14);
  Expect(7, 18, "TWO.ZIP     :  " + Pad("not here yet", 46), 14);
  Expect(7, 33, "File not yet recieved...." + std::string(20, ' '), 12);
  Expect(18, 12, "TWO.ZIP     ", 14);
  Expect(18, 32, std::string(42, ' '), 14);
  // The hint follows in the notice's colour, the report name trimmed.
  Expect(22, 2, "Please Check C:\\FERROW\\TICKS.LOG", 12);
  ExpectScreen();
}

TEST_F(ProgressDisplayTest, TenRowsPerColourDownToGreenThenYellowAgain) {
  const int colours[] = {14, 12, 10, 8, 6, 4, 2, 14};
  for (int colour : colours) {
    for (int row = 6; row <= 15; ++row) {
      ASSERT_EQ(progress_.Row(), row) << "colour " << colour;
      ASSERT_EQ(progress_.rowColour(), colour) << "row " << row;
      progress_.AdvanceRow();
    }
  }
  progress_.Restart();
  EXPECT_EQ(progress_.Row(), 6);
  EXPECT_EQ(progress_.rowColour(), 14);
}

TEST_F(ProgressDisplayTest, TheLongestTargetEndsInColumn68) {
  ShowTicket("T.TIC", "ABCDEFGH.ZIP", "", "c:\\a2345678\\b23456789\\c2\\");
  const std::string target = "C:\\A2345678\\B23456789\\C2\\ABCDEFGH.ZIP";
  ASSERT_EQ(target.size(), 37u);
  EXPECT_EQ(console_.RowText(18).substr(31, 42), Pad(target, 42));
  EXPECT_EQ(console_.At(18, 80).byte, 186);
}

TEST_F(ProgressDisplayTest, TheCountStandsFromColumn11) {
  struct Case {
    const char* name;
    long long count;
    std::string shown;  // from column 11
  };
  const Case cases[] = {
      {"one digit", 7, " 7 "},
      {"three digits", 250, " 250 "},
      {"four digits cover the frame with their blank", 1234, " 1234 "},
      {"five digits put their last digit on the frame", 12345, " 12345 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    progress_.ShowTicCount(c.count);
    Expect(4, 11, c.shown, 14);
    ExpectScreen();
    EXPECT_EQ(console_.RowText(4).substr(9, 1), " ");
    EXPECT_EQ(console_.row(), 5);
    EXPECT_EQ(console_.column(), 1);
  }
}

TEST_F(ProgressDisplayTest, ATabInTheDescriptionMovesOnToTheNextTabColumn) {
  ShowTicket("TAB.TIC", "TAB.ZIP", "A\tB", nullptr);
  const Console& console = console_;
  // File name in 18 to 29, ":  " to 32, A in 33; the tab fills 34 to 40.
  EXPECT_EQ(console.RowText(6).substr(17, 24), "TAB.ZIP     :  A       B");
  for (int column = 34; column <= 40; ++column) {
    EXPECT_EQ(console.At(6, column), (Cell{' ', 14, 0})) << column;
  }
  EXPECT_EQ(console.At(6, 41), (Cell{'B', 14, 0}));
  // The blanks the tab added push the padded tail past column 80, so its
  // last four blanks go to the start of the next row.
  EXPECT_EQ(console.At(6, 80), (Cell{' ', 14, 0}));
  for (int column = 1; column <= 4; ++column) {
    EXPECT_EQ(console.At(7, column), (Cell{' ', 14, 0})) << column;
  }
  EXPECT_EQ(console.At(7, 16).byte, 186);
}

// Counts the frames and the cell changes since the last one.
class FrameCounter : public ConsoleListener {
 public:
  void CellChanged(int, int, const Cell&) override { ++changesSinceFrame; }
  void Scrolled() override { ++changesSinceFrame; }
  void Beep() override {}
  void FrameEnded() override {
    ++frames;
    changesSinceFrame = 0;
  }
  int frames = 0;
  int changesSinceFrame = 0;
};

// A ticket's drawing is one frame, ended once all of it is drawn, so that a
// terminal shows each ticket whole; the start screen is a frame of its own.
TEST_F(ProgressDisplayTest, EachTicketEndsOneFrameAfterAllItsDrawing) {
  FrameCounter counter;
  console_.SetListener(&counter);
  console_.Reset();
  DrawStartScreen(console_, 0);
  EXPECT_EQ(counter.frames, 1);
  EXPECT_EQ(counter.changesSinceFrame, 0);
  ShowTicket("ONE.TIC", "ONE.ZIP", "first", "C:\\FILES\\");
  ShowTicket("TWO.TIC", "TWO.ZIP", "second", nullptr);
  EXPECT_EQ(counter.frames, 3);
  EXPECT_EQ(counter.changesSinceFrame, 0);
  console_.SetListener(nullptr);
}

}  // namespace
}  // namespace ferrow
