// TerminalRenderer: draws the console model on an ANSI/VT terminal as it
// changes, cell by cell; the only code that writes escape codes.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace ferrow {

// The UTF-8 text of a byte of the PC character set (code page 437), the
// glyphs of bytes 0 to 31 and 127 included; byte 0 shows as a blank.
std::string GlyphText(unsigned char byte);

// The SGR sequence for a cell's colours: the PC colour as its ANSI colour
// (8 to 15 bright), a foreground of 16 to 31 as the colour 16 lower, blinking.
std::string ColourSequence(int foreground, int background);

class TerminalRenderer : public ConsoleListener {
 public:
  // Receives the terminal's bytes at each flush.
  using Sink = std::function<void(std::string_view)>;

  // Draws console through sink; console is read for the full redraws.
  TerminalRenderer(const Console& console, Sink sink);

  // Hides the cursor, clears the terminal in the blank colours and draws every
  // cell of the model that is not blank, then flushes.
  void Start();

  // Moves the terminal cursor only when it is not already there, sets the
  // colours only when they differ from the last ones sent, then the glyph.
  void CellChanged(int row, int column, const Cell& cell) override;
  // Repaints rows 1 to 24 from the model.
  void Scrolled() override;
  // Sends BEL.
  void Beep() override;
  // Hands what is buffered to the sink.
  void Flush() override;

  // Another writer has touched the terminal: the next output hides the cursor
  // again and sends cursor place and colours afresh. Only stores a flag, so
  // it may be called from a signal handler.
  void MarkStale() { stale_.store(true); }
  const Console& console() const { return console_; }

 private:
  void Resync();
  void Draw(int row, int column, const Cell& cell);

  const Console& console_;
  Sink sink_;
  std::string buffer_;
  // Where the terminal cursor stands; 0 when unknown.
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  // The colours last sent; -1 when unknown.
  int foreground_ = -1;
  int background_ = -1;
  std::atomic<bool> stale_{false};
};

}  // namespace ferrow
