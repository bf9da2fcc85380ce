/*
 * Checks the start screen against a map of coloured spans written out by hand, then the count on
 * the status line, then that the drawing does not depend on where the cursor stood. The expected
 * frame bytes are given as numbers instead of through the constants the drawing code uses, so a
 * changed constant shows up as a difference.
 */
#include "screen/start_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/console.h"

namespace ferrow {
namespace {

constexpr int kFrame = 9;

// A run of cells with the same colour, from a first column on.
struct Span {
  // Row and column count from 1, as in Console::At; the tests subtract 1 where they index their
  // own vectors.
  int row;
  int column;
  std::string bytes;
  int colour;
};

// The cast to char may make values above 127 negative; the cell comparison casts back to unsigned
// char, so the byte comes out unchanged.
std::string Bytes(unsigned char byte, int count = 1) {
  return std::string(static_cast<std::size_t>(count), static_cast<char>(byte));
}

std::string Rule(unsigned char left, unsigned char right) {
  return Bytes(left) + Bytes(205, 78) + Bytes(right);
}

std::string SplitRule(unsigned char left, unsigned char middle,
                      unsigned char right) {
  return Bytes(left) + Bytes(205, 14) + Bytes(middle) + Bytes(205, 63) +
         Bytes(right);
}

// The screen map after the start screen, row by row.
std::vector<Span> StartScreenMap() {
  // No two spans share a cell, so their order has no effect on the expected screen. A new span
  // should keep to that, or the later one wins.
  std::vector<Span> map = {
      {1, 1, Rule(201, 187), kFrame},
      {2, 1, Bytes(186), kFrame},
      {2, 80, Bytes(186), kFrame},
      {2, 3, "-= ", 4},
      {2, 6, "VORN Software", 14},
      {2, 19, " =-", 4},
      {2, 42, "Ferrow version 1.0", 3},
      {3, 1, SplitRule(204, 203, 185), kFrame},
      {4, 1, Bytes(186), kFrame},
      {4, 16, Bytes(186), kFrame},
      {4, 80, Bytes(186), kFrame},
      {4, 3, "Tic's: ", 15},
      {4, 10, " 0 ", 14},
      {4, 18, "File Name      Description", 15},
      {5, 1, SplitRule(204, 206, 185), kFrame},
      {16, 1, SplitRule(200, 202, 188), kFrame},
      {17, 1, Rule(201, 187), kFrame},
      {18, 1, Bytes(186), kFrame},
      {18, 80, Bytes(186), kFrame},
      {18, 3, "Moving: ", 15},
      {18, 26, " To: ", 15},
      {19, 1, Rule(200, 188), kFrame},
  };
  // The ten rows that the progress display fills have just three frame bytes each, which adds 30
  // spans.
  for (int row = 6; row <= 15; ++row) {
    for (int column : {1, 16, 80})
      map.push_back({row, column, Bytes(186), kFrame});
  }
  return map;
}

TEST(DrawStartScreen, DrawsTheMapCellByCell) {
  Console console;
  DrawStartScreen(console, 0);

  // Everything the map does not name stays blank from the cleared screen.
  std::vector<std::vector<Cell>> expected(
      kScreenRows, std::vector<Cell>(kScreenColumns, Cell{' ', 7, 0}));
  for (const Span& span : StartScreenMap()) {
    for (std::size_t i = 0; i < span.bytes.size(); ++i) {
      const int column = span.column + static_cast<int>(i);
      // Stops the test before a span that is too long would write past the end of its row's
      // vector.
      ASSERT_LE(column, kScreenColumns);
      expected[span.row - 1][column - 1] =
          Cell{static_cast<unsigned char>(span.bytes[i]), span.colour, 0};
    }
  }
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& want = expected[row - 1][column - 1];
      const Cell& got = console.At(row, column);
      // EXPECT instead of ASSERT lets the loop go on, so one run reports each cell that differs.
      EXPECT_EQ(got.byte, want.byte) << "row " << row << " column " << column;
      EXPECT_EQ(got.foreground, want.foreground)
          << "row " << row << " column " << column;
      EXPECT_EQ(got.background, 0) << "row " << row << " column " << column;
    }
  }
  EXPECT_EQ(console.foreground(), 7);
}

TEST(DrawStartScreen, ShowsTheCountItIsGiven) {
  Console console;
  DrawStartScreen(console, 37);
  // The sign blank stands in column 10, the digits from column 11.
  EXPECT_EQ(console.RowText(4).substr(9, 4), " 37 ");
  // The two digits with a blank on both sides take columns 10 to 13, and the blanks carry the
  // number's colour too.
  for (int column = 10; column <= 13; ++column) {
    EXPECT_EQ(console.At(4, column).foreground, 14) << "column " << column;
  }
  EXPECT_EQ(console.At(4, 16).byte, 186);
}

TEST(DrawStartScreen, StartsFromTheTopWhereverTheCursorWas) {
  Console console;
  DrawStartScreen(console, 0);
  // Row 19 holds the bottom rule, the last row drawn, and row 20 is the one below it; together
  // they show whether the picture has slipped downwards.
  const std::string row19 = console.RowText(19);
  const std::string row20 = console.RowText(20);
  console.Reset();
  // Row 22 lies below the whole picture, so a drawing that began at the cursor would leave its top
  // rule there and fail the blank check at the end.
  console.MoveCursor(22, 40);
  DrawStartScreen(console, 0);
  EXPECT_EQ(console.RowText(1), Rule(201, 187));
  EXPECT_EQ(console.RowText(19), row19);
  EXPECT_EQ(console.RowText(20), row20);
  EXPECT_EQ(console.RowText(22), std::string(80, ' '));
}

}  // namespace
}  // namespace ferrow
