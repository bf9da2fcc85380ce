/*
 * Draws the fixed picture that the progress display later writes over, as a series of cursor
 * moves, colour changes and writes on the console. Small helpers build the frame's rules as
 * strings of 80 bytes or put down a single frame byte. The order of the calls matters: a colour
 * holds until the next SetColour, and several writes have no cursor move of their own but start
 * where the EndLine before them left the cursor.
 */
#include "screen/start_screen.h"

#include <string>

#include "os/console.h"
#include "text/box_bytes.h"
#include "text/text_ops.h"

namespace ferrow {

namespace {

constexpr int kFrameColour = 9;

std::string Byte(unsigned char byte) { return RepeatByte(1, byte); }

// A full-width rule: left end, 78 horizontals, right end.
std::string Rule(unsigned char left, unsigned char right) {
  return Byte(left) + RepeatByte(78, kBoxHorizontal) + Byte(right);
}

// A full-width rule split at column 16 by a junction.
std::string SplitRule(unsigned char left, unsigned char middle,
                      unsigned char right) {
  // 1 + 14 + 1 + 63 + 1 makes 80 bytes, with the junction in column 16, in line with the vertical
  // bytes put on the rows between the rules.
  return Byte(left) + RepeatByte(14, kBoxHorizontal) + Byte(middle) +
         RepeatByte(63, kBoxHorizontal) + Byte(right);
}

// One byte at a place, then a line end.
void PutByteLine(Console& console, int row, int column, unsigned char byte) {
  console.MoveCursor(row, column);
  console.Write(Byte(byte));
  console.EndLine();
}

}  // namespace

void DrawStartScreen(Console& console, long long ticCount) {
  console.SetColour(kFrameColour);
  console.MoveCursor(1, 1);
  console.Write(Rule(kBoxTopLeft, kBoxTopRight));
  console.EndLine();

  // No cursor move is needed: the EndLine after the top rule leads to row 2, column 1. The split
  // rule below reaches row 3 in the same way, from the line end in PutByteLine.
  console.Write(Byte(kBoxVertical));
  console.EndLine();
  PutByteLine(console, 2, 80, kBoxVertical);

  console.Write(SplitRule(kBoxTeeRight, kBoxTeeDown, kBoxTeeLeft));
  console.EndLine();

  PutByteLine(console, 4, 16, kBoxVertical);
  PutByteLine(console, 5, 16, kBoxCross);
  PutByteLine(console, 4, 1, kBoxVertical);
  console.MoveCursor(5, 1);
  console.Write(Byte(kBoxTeeRight) + RepeatByte(14, kBoxHorizontal));
  console.EndLine();
  // Starts at 17 to keep the cross already put in column 16; 63 horizontals and the end byte fill
  // columns 17 to 80.
  console.MoveCursor(5, 17);
  console.Write(RepeatByte(63, kBoxHorizontal) + Byte(kBoxTeeLeft));
  console.EndLine();
  PutByteLine(console, 4, 80, kBoxVertical);

  for (int row = 6; row <= 15; ++row) PutByteLine(console, row, 16, kBoxVertical);

  console.MoveCursor(2, 3);
  console.SetColour(4);
  console.Write("-= ");
  console.SetColour(14);
  console.Write("VORN Software");
  console.SetColour(4);
  console.Write(" =-");
  console.EndLine();

  console.SetColour(3);
  console.MoveCursor(2, 42);
  console.Write("Ferrow version 1.0");
  console.EndLine();

  console.SetColour(kFrameColour);
  for (int row = 6; row <= 15; ++row) PutByteLine(console, row, 1, kBoxVertical);
  for (int row = 6; row <= 15; ++row) PutByteLine(console, row, 80, kBoxVertical);

  console.MoveCursor(4, 3);
  console.SetColour(15);
  console.Write("Tic's: ");
  console.SetColour(14);
  // The label fills columns 3 to 9, so the number's sign blank falls in column 10 and its digits
  // start in column 11.
  console.WriteNumber(ticCount);
  console.EndLine();

  console.SetColour(15);
  console.MoveCursor(4, 18);
  console.Write("File Name      Description");
  console.EndLine();

  console.MoveCursor(16, 1);
  console.SetColour(kFrameColour);
  console.Write(SplitRule(kBoxBottomLeft, kBoxTeeUp, kBoxBottomRight));
  console.EndLine();
  console.Write(Rule(kBoxTopLeft, kBoxTopRight));
  console.EndLine();
  console.Write(Byte(kBoxVertical));
  console.EndLine();

  // The cursor stays beyond the end of row 18, so the bottom rule does not
  // fit there and lands on row 19 from column 1.
  console.MoveCursor(18, 80);
  console.Write(Byte(kBoxVertical));
  console.Write(Rule(kBoxBottomLeft, kBoxBottomRight));
  console.EndLine();

  // The labels end in columns 10 and 30, short of columns 12 and 32, where ProgressDisplay writes
  // the file name and the target.
  console.MoveCursor(18, 3);
  console.SetColour(15);
  console.Write("Moving: ");
  console.EndLine();
  console.MoveCursor(18, 26);
  console.Write(" To: ");
  console.EndLine();

  console.SetColour(7);
  console.EndFrame();
}

}  // namespace ferrow
