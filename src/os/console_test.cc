/*
 * Checks the rules of the console's screen model: where written items land, what control bytes do,
 * when rows scroll and which changes are reported. The tests drive a new Console through its
 * public calls and read back cells, row texts and the cursor, counting rows and columns from 1.
 * Tests about reports attach a ShadowListener before the first write, because changes made earlier
 * would not reach it. Its copy of the screen and its counters are then compared with the model.
 */
#include "os/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ferrow {
namespace {

// Keeps its own copy of the screen from the change reports alone, so that a
// change the console makes without reporting it shows as a difference.
class ShadowListener : public ConsoleListener {
 public:
  // Only keeps the reference; reports arrive once the test passes the listener to SetListener. The
  // console must outlive it, since a scroll reads from it.
  explicit ShadowListener(const Console& console) : console_(console) {}
  void CellChanged(int row, int column, const Cell& cell) override {
    // Reports count rows and columns from 1, the arrays from 0.
    cells[row - 1][column - 1] = cell;
    ++changes;
  }
  // The console reports a scroll after it has moved its rows and blanked row 24, so the copy gets
  // the finished state. Row 25 is left out because a scroll does not touch it.
  void Scrolled() override {
    // The report only says that rows moved; copy the model's rows as a
    // renderer repaints them.
    for (int row = 1; row <= kTextRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        cells[row - 1][column - 1] = console_.At(row, column);
      }
    }
    ++scrolls;
  }
  void Beep() override { ++beeps; }
  void FrameEnded() override { ++frames; }

  const Console& console_;
  // Starts with the same default cells as a new console, so that cells without a report compare
  // equal too.
  std::array<std::array<Cell, kScreenColumns>, kScreenRows> cells{};
  // Counts single-cell reports only; the cells a scroll moves are not in it.
  int changes = 0;
  int scrolls = 0;
  int beeps = 0;
  int frames = 0;
};

void ExpectCursor(const Console& console, int row, int column) {
  EXPECT_EQ(console.row(), row);
  EXPECT_EQ(console.column(), column);
}

TEST(ConsoleStart, IsBlankLightGreyOnBlackWithCursorHome) {
  Console console;
  ExpectCursor(console, 1, 1);
  EXPECT_EQ(console.foreground(), 7);
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      // An assertion, so that a wrong start stops at its first cell and does not report up to 2000
      // of them.
      ASSERT_EQ(console.At(row, column), (Cell{' ', 7, 0}));
    }
  }
}

// A console nobody sees keeps what it had and draws nothing more, however
// it is written to.
TEST(ConsoleUnseen, KeepsItsModelAndDrawsNothing) {
  Console console;
  console.Write("seen");
  console.SetUnseen();
  EXPECT_TRUE(console.unseen());
  // Moving still works on an unseen console. The cursor staying at 3,5 to the end shows that no
  // later call moved it: the form feed or the clearing would have sent it to 1,1.
  console.MoveCursor(3, 5);
  console.Write("unseen\x0c");
  console.WriteNumber(42);
  console.EndLine();
  console.ClearScreen();
  EXPECT_EQ(console.RowText(1), "seen" + std::string(76, ' '));
  EXPECT_EQ(console.RowText(3), std::string(80, ' '));
  ExpectCursor(console, 3, 5);
}

TEST(ConsoleWrite, ItemFitRule) {
  struct Case {
    const char* name;
    int column;    // where the cursor stands on row 5
    int length;    // bytes written
    int firstRow;  // where the first byte lands
    int firstColumn;
    int endRow;  // the cursor afterwards
    int endColumn;
  };
  // From column 20 there is room for 80 - 19 = 61 bytes: 61 stay on row 5, 62 go to row 6 whole.
  // From column 30 the room is 51, so 90 bytes start on row 6, fill it and put 10 on row 7, which
  // leaves the cursor in column 11. In column 1 the row counts as empty and the item is not moved
  // first: 100 bytes fill row 5 and put 20 on row 6.
  const Case cases[] = {
      {"63 from column 20 ends the line first", 20, 63, 6, 1, 6, 64},
      {"61 from column 20 fits exactly", 20, 61, 5, 20, 5, 81},
      {"62 from column 20 does not fit", 20, 62, 6, 1, 6, 63},
      {"longer than a row from column 1 wraps", 1, 100, 5, 1, 6, 21},
      {"longer than a row from column 30 starts anew then wraps", 30, 90, 6, 1,
       7, 11},
      {"one byte in column 80 fits", 80, 1, 5, 80, 5, 81},
      {"an empty item moves nothing", 50, 0, 5, 50, 5, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Console console;
    console.MoveCursor(5, c.column);
    console.Write(std::string(static_cast<std::size_t>(c.length), 'x'));
    ExpectCursor(console, c.endRow, c.endColumn);
    // An empty item lands nowhere; its first row and column only repeat the cursor's place.
    if (c.length > 0) {
      EXPECT_EQ(console.At(c.firstRow, c.firstColumn).byte, 'x');
      // The cell before the item must still be blank, which shows that the item starts here and
      // not earlier.
      if (c.firstColumn > 1) {
        EXPECT_EQ(console.At(c.firstRow, c.firstColumn - 1).byte, ' ');
      }
    }
    // An item that is moved down goes as a whole and leaves nothing on the row it came from.
    if (c.firstRow == 6) {
      EXPECT_EQ(console.RowText(5), std::string(80, ' '));
    }
  }
}

TEST(ConsoleWrite, ColumnEightyThenLineEndLeavesNoEmptyRow) {
  Console console;
  console.MoveCursor(3, 2);
  // Fills columns 2 to 80. The cursor waits in column 81 and does not wrap yet; if it did, the
  // line end below would go on to row 5 and leave row 4 empty.
  console.Write(std::string(79, 'y'));
  ExpectCursor(console, 3, 81);
  EXPECT_EQ(console.At(3, 80).byte, 'y');
  console.EndLine();
  ExpectCursor(console, 4, 1);
}

TEST(ConsoleWrite, AfterColumnEightyTheNextByteStartsTheNextRow) {
  Console console;
  console.MoveCursor(3, 80);
  console.Write("a");
  ExpectCursor(console, 3, 81);
  // Fits nowhere on row 3 now, so it is moved down whole.
  console.Write("bc");
  // The room in column 81 is 80 - 80 = 0, so the fit rule moves the item before its first byte is
  // put.
  EXPECT_EQ(console.At(3, 80).byte, 'a');
  EXPECT_EQ(console.RowText(4).substr(0, 3), "bc ");
  ExpectCursor(console, 4, 3);
}

TEST(ConsoleWrite, TabFillsBlanksToTheNextTabColumn) {
  struct Case {
    const char* name;
    int column;
    int endColumn;
  };
  // Tab columns are 1, 9, 17 and so on. A tab writes at least one blank, so from column 9 it goes
  // on to 17. From 74 it writes seven blanks and leaves the cursor at 81, waiting past the row's
  // end.
  const Case cases[] = {
      {"from column 1", 1, 9},      {"from column 5", 5, 9},
      {"from a tab column", 9, 17}, {"from column 16", 16, 17},
      {"from column 74", 74, 81},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Console console;
    console.MoveCursor(2, 1);
    // Filling the row first tells the blanks a tab writes from cells that were blank already.
    console.Write(std::string(80, '#'));
    console.MoveCursor(2, c.column);
    console.Write("\t");
    ExpectCursor(console, 2, c.endColumn);
    for (int column = c.column; column < c.endColumn; ++column) {
      EXPECT_EQ(console.At(2, column).byte, ' ') << "column " << column;
    }
    // The tab column itself must keep its old byte; column 81 has no cell to look at.
    if (c.endColumn <= 80) {
      EXPECT_EQ(console.At(2, c.endColumn).byte, '#');
    }
  }
}

TEST(ConsoleWrite, ControlBytesMoveTheCursor) {
  struct Case {
    const char* name;
    int row;
    int column;
    std::string text;
    int endRow;
    int endColumn;
  };
  // After a line end the c lands in column 1 of the new row, so the cursor ends in column 2. CR
  // and LF each end a line, so the pair leaves row 6 empty and puts the c on row 7.
  const Case cases[] = {
      {"CR is a line end", 5, 10, "ab\rc", 6, 2},
      {"LF is a line end", 5, 10, "ab\nc", 6, 2},
      {"CR LF is two line ends", 5, 10, "ab\r\nc", 7, 2},
      {"11 goes home", 5, 10, "ab\x0b", 1, 1},
      {"28 goes right", 5, 10, "\x1c", 5, 11},
      {"29 goes left", 5, 10, "\x1d", 5, 9},
      {"30 goes up", 5, 10, "\x1e", 4, 10},
      {"31 goes down", 5, 10, "\x1f", 6, 10},
      {"29 stops at column 1", 5, 1, "\x1d", 5, 1},
      {"30 stops at row 1", 1, 10, "\x1e", 1, 10},
      {"31 stops at row 24", 24, 10, "\x1f", 24, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Console console;
    console.MoveCursor(c.row, c.column);
    console.Write(c.text);
    ExpectCursor(console, c.endRow, c.endColumn);
    for (char byte : c.text) {
      // Bytes from 32 up are the letters of the cases, which do appear on the screen.
      if (byte >= 32) continue;
      // Controls are never shown.
      for (int column = 1; column <= kScreenColumns; ++column) {
        EXPECT_NE(console.At(c.row, column).byte,
                  static_cast<unsigned char>(byte));
      }
    }
  }
}

TEST(ConsoleWrite, LineEndsPutTheRestOnTheNextRow) {
  Console console;
  console.MoveCursor(5, 10);
  console.Write("ab\rcd");
  // Offsets into the row text start at 0, so column 10 is at offset 9.
  EXPECT_EQ(console.RowText(5).substr(9, 3), "ab ");
  EXPECT_EQ(console.RowText(6).substr(0, 3), "cd ");
}

TEST(ConsoleWrite, FormFeedClearsInTheCurrentColoursAndGoesHome) {
  Console console;
  console.MoveCursor(10, 10);
  console.Write("before");
  console.SetColour(9);
  // The hex escape ends at the y; a following digit or a letter from a to f would be read as part
  // of it.
  console.Write("x\x0cy");
  EXPECT_EQ(console.At(1, 1), (Cell{'y', 9, 0}));
  // Held the b of "before" in colour 7; a blank in colour 9 shows that clearing both erased and
  // recoloured it.
  EXPECT_EQ(console.At(10, 10), (Cell{' ', 9, 0}));
  // The last cell of the text area was not written before, yet takes the new colour too.
  EXPECT_EQ(console.At(24, 80), (Cell{' ', 9, 0}));
  ExpectCursor(console, 1, 2);
}

TEST(ConsoleWrite, OtherLowBytesAreShownAsCharacters) {
  Console console;
  // The length is given because the first byte is zero and would otherwise end the text at once.
  // The values lie close to the control bytes: 6 and 8 beside 7, 14 after 13, 27 before 28.
  const std::string shown("\x00\x01\x06\x08\x0e\x1b", 6);
  console.Write(shown);
  EXPECT_EQ(console.RowText(1).substr(0, 6), shown);
  ExpectCursor(console, 1, 7);
}

TEST(ConsoleWrite, BelBeepsAndShowsNothing) {
  Console console;
  ShadowListener listener(console);
  console.SetListener(&listener);
  // Three bytes: a, the bell and b. The b goes to column 2, so the bell takes up no cell.
  console.Write("a\ab");
  EXPECT_EQ(listener.beeps, 1);
  EXPECT_EQ(console.RowText(1).substr(0, 3), "ab ");
}

TEST(ConsoleWrite, EachCellTakesTheCurrentColours) {
  Console console;
  console.SetColour(14);
  console.Write("a");
  // Values from 16 to 31 are kept as they are, not reduced to the lower half.
  console.SetColour(23);
  console.Write("b");
  EXPECT_EQ(console.At(1, 1), (Cell{'a', 14, 0}));
  EXPECT_EQ(console.At(1, 2), (Cell{'b', 23, 0}));
  EXPECT_EQ(console.foreground(), 23);
}

TEST(ConsoleClearScreen, FillsTheTextRowsInTheCurrentColours) {
  Console console;
  console.MoveCursor(12, 40);
  console.Write("text");
  // Differs from the starting colour 7, so that cells without text also show whether the clearing
  // reached them.
  console.SetColour(0);
  console.ClearScreen();
  ExpectCursor(console, 1, 1);
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      ASSERT_EQ(console.At(row, column), (Cell{' ', 0, 0}));
    }
  }
  // Row 25 lies outside the text area.
  EXPECT_EQ(console.At(25, 1), (Cell{' ', 7, 0}));
}

TEST(ConsoleEndLine, OnRow24ScrollsTheTextRows) {
  Console console;
  ShadowListener listener(console);
  console.SetListener(&listener);
  console.MoveCursor(1, 1);
  console.Write("first");
  console.MoveCursor(2, 1);
  console.Write("second");
  console.MoveCursor(24, 1);
  console.Write("last");
  // Set just before the scroll: the new row 24 takes the colour that holds at that moment, not the
  // one its text was written in.
  console.SetColour(3);
  console.EndLine();
  ExpectCursor(console, 24, 1);
  EXPECT_EQ(listener.scrolls, 1);
  // Row 1 has gone off the top, and each later text row stands one higher.
  EXPECT_EQ(console.RowText(1).substr(0, 6), "second");
  EXPECT_EQ(console.RowText(23).substr(0, 4), "last");
  for (int column = 1; column <= kScreenColumns; ++column) {
    ASSERT_EQ(console.At(24, column), (Cell{' ', 3, 0}));
  }
}

TEST(ConsoleEndLine, BelowRow24TheWrapScrollsToo) {
  Console console;
  console.MoveCursor(24, 1);
  // The row counts as empty in column 1, so the 81 bytes are not moved first. Eighty fill row 24
  // and leave the cursor at 81; putting the b then scrolls before it is written.
  console.Write(std::string(80, 'a') + "b");
  EXPECT_EQ(console.RowText(23), std::string(80, 'a'));
  EXPECT_EQ(console.RowText(24).substr(0, 2), "b ");
  ExpectCursor(console, 24, 2);
}

TEST(ConsoleWriteNumber, WritesTheNumberFormAsOneItem) {
  struct Case {
    const char* name;
    long long n;
    std::string expected;
  };
  // A number that is not negative has a blank in place of the sign, and each form ends with a
  // blank. So 12345 takes seven columns and moves the cursor from 11 to 18.
  const Case cases[] = {
      {"zero", 0, " 0 "},
      {"positive", 5, " 5 "},
      {"negative", -12, "-12 "},
      {"five digits", 12345, " 12345 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Console console;
    console.MoveCursor(4, 11);
    console.WriteNumber(c.n);
    EXPECT_EQ(console.RowText(4).substr(10, c.expected.size()), c.expected);
    ExpectCursor(console, 4, 11 + static_cast<int>(c.expected.size()));
  }
  // With the trailing blank the number no longer fits into columns 79 and 80.
  Console console;
  console.MoveCursor(4, 79);
  console.WriteNumber(7);
  EXPECT_EQ(console.RowText(5).substr(0, 3), " 7 ");
}

TEST(ConsoleMoveCursor, PullsPlacesOntoTheTextArea) {
  struct Case {
    const char* name;
    int row;
    int column;
    int endRow;
    int endColumn;
  };
  // Row 25 is part of the model, but the cursor is held to row 24. Column 81 comes about only by
  // writing into column 80; a move to it ends in column 80.
  const Case cases[] = {
      {"inside", 18, 80, 18, 80}, {"row 25", 25, 1, 24, 1},
      {"row 0", 0, 5, 1, 5},      {"column 81", 3, 81, 3, 80},
      {"column 0", 3, 0, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Console console;
    console.MoveCursor(c.row, c.column);
    ExpectCursor(console, c.endRow, c.endColumn);
  }
}

TEST(ConsoleListener, IsToldOfEveryChange) {
  Console console;
  ShadowListener listener(console);
  console.SetListener(&listener);
  console.SetColour(9);
  console.MoveCursor(3, 70);
  // Eleven columns are left from column 70, so the 20 bytes go to row 4 as a whole.
  console.Write(std::string(20, '\xcd'));
  console.Write("\tx\x0cy");
  console.SetColour(12);
  console.MoveCursor(24, 75);
  // Six columns are left for 23 bytes, so the item scrolls the screen before it is written; the
  // line end then scrolls it a second time.
  console.Write("scroll me over the edge");
  console.EndLine();
  console.MoveCursor(10, 1);
  console.Write("\x01\x1b");
  // Reset keeps the listener, so the blanked cells and the text written afterwards are still
  // reported.
  console.Reset();
  console.Write("after reset");
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      // Row 25 is compared as well, so a stray change there would show.
      ASSERT_EQ(listener.cells[row - 1][column - 1], console.At(row, column))
          << "row " << row << " column " << column;
    }
  }
}

TEST(ConsoleListener, RewritingTheSameCellReportsNothing) {
  Console console;
  ShadowListener listener(console);
  console.SetListener(&listener);
  console.Write("same");
  const int changes = listener.changes;
  // One report for each letter, since each replaces a blank.
  EXPECT_EQ(changes, 4);
  console.MoveCursor(1, 1);
  console.Write("same");
  EXPECT_EQ(listener.changes, changes);
  console.ClearScreen();
  // Only the four letters change; the other cells are already blank in the current colours.
  EXPECT_EQ(listener.changes, changes + 4);
}

// Drawing alone asks for nothing to be shown, so that a renderer can gather a
// whole frame into one write.
TEST(ConsoleListener, IsToldOfAFrameOnlyAtItsEnd) {
  Console console;
  ShadowListener listener(console);
  console.SetListener(&listener);
  console.Write("a");
  console.EndLine();
  console.WriteNumber(3);
  console.ClearScreen();
  // A line end on row 24 scrolls, and a scroll must not count as the end of a frame either.
  console.MoveCursor(24, 1);
  console.EndLine();
  EXPECT_EQ(listener.frames, 0);
  console.EndFrame();
  EXPECT_EQ(listener.frames, 1);
}

TEST(ConsoleReset, ReturnsToTheStart) {
  Console console;
  console.SetColour(12);
  console.MoveCursor(7, 7);
  console.Write("x");
  console.Reset();
  // Clearing the screen would have kept colour 12; a reset goes back to 7.
  EXPECT_EQ(console.foreground(), 7);
  ExpectCursor(console, 1, 1);
  EXPECT_EQ(console.At(7, 7), (Cell{' ', 7, 0}));
}

// Items written one after another share the line, in the colour set before
// them, until the line end; clearing keeps that colour.
TEST(ConsoleSequence, ItemsLineEndAndClearKeepTheColour) {
  Console console;
  console.SetColour(10);
  console.MoveCursor(8, 4);
  console.Write("free");
  console.WriteNumber(42);
  console.EndLine();
  // The text fills columns 4 to 7 and the number 8 to 11. The gap between them is the number's own
  // leading blank.
  EXPECT_EQ(console.RowText(8).substr(3, 8), "free 42 ");
  EXPECT_EQ(console.At(8, 4), (Cell{'f', 10, 0}));
  ExpectCursor(console, 9, 1);
  console.ClearScreen();
  EXPECT_EQ(console.At(8, 4), (Cell{' ', 10, 0}));
  ExpectCursor(console, 1, 1);
}

}  // namespace
}  // namespace ferrow
