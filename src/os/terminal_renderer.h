// TerminalRenderer: draws the console model on an ANSI/VT terminal; the only
// code that writes escape codes. It notes the changes as they come and sends,
// in one write, only the cells that the terminal shows otherwise.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "os/console.h"

namespace ferrow {

// The UTF-8 text of a byte of the PC character set (code page 437), the
// glyphs of bytes 0 to 31 and 127 included; byte 0 shows as a blank.
std::string GlyphText(unsigned char byte);

// The SGR sequence for a cell's colours: the PC colour as its ANSI colour
// (8 to 15 bright), a foreground of 16 to 31 as the colour 16 lower, blinking.
std::string ColourSequence(int foreground, int background);

class TerminalRenderer : public ConsoleListener {
 public:
  // Receives the terminal's bytes, once per write.
  using Sink = std::function<void(std::string_view)>;
  // The time that spaces the frames.
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  // Frames are written at most this often; a frame that ends sooner waits to
  // be written with a later one.
  static constexpr std::chrono::milliseconds kFrameInterval{50};

  // Draws console through sink; console is read for the full redraws.
  TerminalRenderer(const Console& console, Sink sink,
                   Clock now = std::chrono::steady_clock::now);

  // Hides the cursor, clears the terminal in the blank colours and draws every
  // cell of the model that is not blank, in one write.
  void Start();

  // Notes the cell as the terminal is to show it; nothing is sent yet.
  void CellChanged(int row, int column, const Cell& cell) override;
  // Notes rows 1 to 24 as the model has them now.
  void Scrolled() override;
  // Notes a BEL for the next write.
  void Beep() override;
  // Writes as Flush does, unless a frame was written less than
  // kFrameInterval ago.
  void FrameEnded() override;
  // Writes at once what the terminal lacks: each cell noted otherwise than
  // the terminal shows it (moving the cursor only when it is not already
  // there, setting the colours only when they differ from the last ones
  // sent, then the glyph), then the BELs. Sends nothing when nothing differs.
  // Returns whether it wrote.
  bool Flush();

  // Another writer has touched the terminal: the next output hides the cursor
  // again and sends cursor place and colours afresh. Only stores a flag, so
  // it may be called from a signal handler.
  void MarkStale() { stale_.store(true); }
  const Console& console() const { return console_; }

 private:
  using Cells = std::array<std::array<Cell, kScreenColumns>, kScreenRows>;

  void Note(int row, int column, const Cell& cell);
  void Resync();
  void Draw(int row, int column, const Cell& cell);

  const Console& console_;
  Sink sink_;
  Clock now_;
  // The cells as the terminal is to show them, and as it shows them.
  Cells wanted_;
  Cells shown_;
  // The rows where wanted_ may differ from shown_.
  std::array<bool, kScreenRows> rowNoted_{};
  int beeps_ = 0;
  // When FrameEnded last wrote; nothing before the first frame.
  std::optional<std::chrono::steady_clock::time_point> lastFrame_;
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
