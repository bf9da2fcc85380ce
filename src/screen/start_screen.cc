#include "screen/start_screen.h"

#include <string>

#include "platform/console.h"
#include "run/run_state.h"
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
  return Byte(left) + RepeatByte(14, kBoxHorizontal) + Byte(middle) +
         RepeatByte(63, kBoxHorizontal) + Byte(right);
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
  ConsoleWrite(Rule(kBoxTopLeft, kBoxTopRight));
  ConsoleEndLine();

  ConsoleWrite(Byte(kBoxVertical));
  ConsoleEndLine();
  PutByteLine(2, 80, kBoxVertical);

  ConsoleWrite(SplitRule(kBoxTeeRight, kBoxTeeDown, kBoxTeeLeft));
  ConsoleEndLine();

  PutByteLine(4, 16, kBoxVertical);
  PutByteLine(5, 16, kBoxCross);
  PutByteLine(4, 1, kBoxVertical);
  MoveCursor(5, 1);
  ConsoleWrite(Byte(kBoxTeeRight) + RepeatByte(14, kBoxHorizontal));
  ConsoleEndLine();
  MoveCursor(5, 17);
  ConsoleWrite(RepeatByte(63, kBoxHorizontal) + Byte(kBoxTeeLeft));
  ConsoleEndLine();
  PutByteLine(4, 80, kBoxVertical);

  for (int row = 6; row <= 15; ++row) PutByteLine(row, 16, kBoxVertical);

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
  for (int row = 6; row <= 15; ++row) PutByteLine(row, 1, kBoxVertical);
  for (int row = 6; row <= 15; ++row) PutByteLine(row, 80, kBoxVertical);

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
  ConsoleWrite(SplitRule(kBoxBottomLeft, kBoxTeeUp, kBoxBottomRight));
  ConsoleEndLine();
  ConsoleWrite(Rule(kBoxTopLeft, kBoxTopRight));
  ConsoleEndLine();
  ConsoleWrite(Byte(kBoxVertical));
  ConsoleEndLine();

  // The cursor stays beyond the end of row 18, so the bottom rule does not
  // fit there and lands on row 19 from column 1.
  MoveCursor(18, 80);
  ConsoleWrite(Byte(kBoxVertical));
  ConsoleWrite(Rule(kBoxBottomLeft, kBoxBottomRight));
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
