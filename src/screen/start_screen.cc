#include "screen/start_screen.h"

#include <string>

#include "platform/console.h"
#include "run/run_state.h"
#include "text/text_ops.h"

namespace ferrow {

namespace {

constexpr int kFrameColour = 9;

// The frame's box-drawing bytes of the PC character set.
constexpr unsigned char kTopLeft = 201;
constexpr unsigned char kTopRight = 187;
constexpr unsigned char kBottomLeft = 200;
constexpr unsigned char kBottomRight = 188;
constexpr unsigned char kHorizontal = 205;
constexpr unsigned char kVertical = 186;
constexpr unsigned char kTeeLeft = 185;   // vertical and left
constexpr unsigned char kTeeRight = 204;  // vertical and right
constexpr unsigned char kTeeDown = 203;   // down and horizontal
constexpr unsigned char kTeeUp = 202;     // up and horizontal
constexpr unsigned char kCross = 206;

std::string Byte(unsigned char byte) { return RepeatByte(1, byte); }

// A full-width rule: left end, 78 horizontals, right end.
std::string Rule(unsigned char left, unsigned char right) {
  return Byte(left) + RepeatByte(78, kHorizontal) + Byte(right);
}

// A full-width rule split at column 16 by a junction.
std::string SplitRule(unsigned char left, unsigned char middle,
                      unsigned char right) {
  return Byte(left) + RepeatByte(14, kHorizontal) + Byte(middle) +
         RepeatByte(63, kHorizontal) + Byte(right);
}

// One byte at a place, then a line end.
void PutByteLine(int row, int column, unsigned char byte) {
  MoveCursor(row, column);
  ConsoleWrite(Byte(byte));
  ConsoleEndLine();
}

}  // namespace

void DrawStartScreen() {
  SetColour(kFrameColour);
  MoveCursor(1, 1);
  ConsoleWrite(Rule(kTopLeft, kTopRight));
  ConsoleEndLine();

  ConsoleWrite(Byte(kVertical));
  ConsoleEndLine();
  PutByteLine(2, 80, kVertical);

  ConsoleWrite(SplitRule(kTeeRight, kTeeDown, kTeeLeft));
  ConsoleEndLine();

  PutByteLine(4, 16, kVertical);
  PutByteLine(5, 16, kCross);
  PutByteLine(4, 1, kVertical);
  MoveCursor(5, 1);
  ConsoleWrite(Byte(kTeeRight) + RepeatByte(14, kHorizontal));
  ConsoleEndLine();
  MoveCursor(5, 17);
  ConsoleWrite(RepeatByte(63, kHorizontal) + Byte(kTeeLeft));
  ConsoleEndLine();
  PutByteLine(4, 80, kVertical);

  for (int row = 6; row <= 15; ++row) PutByteLine(row, 16, kVertical);

  MoveCursor(2, 3);
  SetColour(4);
  ConsoleWrite("-= ");
  SetColour(14);
  ConsoleWrite("VORN Software");
  SetColour(4);
  ConsoleWrite(" =-");
  ConsoleEndLine();

  SetColour(3);
  MoveCursor(2, 42);
  ConsoleWrite("Ferrow version 1.0");
  ConsoleEndLine();

  SetColour(kFrameColour);
  for (int row = 6; row <= 15; ++row) PutByteLine(row, 1, kVertical);
  for (int row = 6; row <= 15; ++row) PutByteLine(row, 80, kVertical);

  MoveCursor(4, 3);
  SetColour(15);
  ConsoleWrite("Tic's: ");
  SetColour(14);
  ConsoleWriteNumber(TheRunState().ticCount);
  ConsoleEndLine();

  SetColour(15);
  MoveCursor(4, 18);
  ConsoleWrite("File Name      Description");
  ConsoleEndLine();

  MoveCursor(16, 1);
  SetColour(kFrameColour);
  ConsoleWrite(SplitRule(kBottomLeft, kTeeUp, kBottomRight));
  ConsoleEndLine();
  ConsoleWrite(Rule(kTopLeft, kTopRight));
  ConsoleEndLine();
  ConsoleWrite(Byte(kVertical));
  ConsoleEndLine();

  // The cursor stays beyond the end of row 18, so the bottom rule does not
  // fit there and lands on row 19 from column 1.
  MoveCursor(18, 80);
  ConsoleWrite(Byte(kVertical));
  ConsoleWrite(Rule(kBottomLeft, kBottomRight));
  ConsoleEndLine();

  MoveCursor(18, 3);
  SetColour(15);
  ConsoleWrite("Moving: ");
  ConsoleEndLine();
  MoveCursor(18, 26);
  ConsoleWrite(" To: ");
  ConsoleEndLine();

  SetColour(7);
}

}  // namespace ferrow
