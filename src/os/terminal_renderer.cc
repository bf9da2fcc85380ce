/*
 * Keeps an ANSI terminal in step with the console model by sending differences instead of whole
 * screens. Changes are noted in wanted_, and Flush compares the noted rows with shown_, the record
 * of what was sent, and passes the codes for differing cells to the sink in a single call. Start
 * has to run first, since it gives the terminal and both grids a common starting point. The
 * remembered cursor place and colours save codes between neighbouring cells, and MarkStale makes
 * the next output forget them.
 */
#include "os/terminal_renderer.h"

#include <array>
#include <utility>

namespace ferrow {

namespace {

// The glyphs the PC text screen shows for the bytes 0 to 31.
constexpr std::array<char16_t, 32> kLowGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// The glyphs of the bytes 127 to 255: house, accented letters, box drawing,
// blocks, Greek letters and mathematical signs.
constexpr std::array<char16_t, 129> kHighGlyphs = {
    0x2302,  // 127
    // 128
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  //
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    // 144
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  //
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
    // 160
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  //
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    // 176
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  //
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    // 192
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  //
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    // 208
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  //
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    // 224
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  //
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
    // 240
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  //
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  //
};

// ANSI colour numbers of the PC colours 0 to 7: the PC counts blue, green,
// red in its bits, ANSI red, green, blue.
constexpr std::array<int, 8> kAnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::string_view kHideCursor = "\x1b[?25l";

// The code's size decides between one, two and three bytes; for example 0x2554 becomes E2 95 94.
// Three bytes suffice because both glyph tables hold 16-bit codes outside the surrogate range.
void AppendUtf8(std::string& out, char16_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

std::string CursorSequence(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace

// Bytes 32 to 126 are ASCII and pass as they are; byte 127 is entry 0 of the high table and 255
// its last, entry 128. Control bytes turn into glyphs, so 27 comes out as an arrow and cannot
// start an escape sequence.
std::string GlyphText(unsigned char byte) {
  std::string text;
  if (byte < kLowGlyphs.size()) {
    AppendUtf8(text, kLowGlyphs[byte]);
  } else if (byte < 127) {
    text.push_back(static_cast<char>(byte));
  } else {
    AppendUtf8(text, kHighGlyphs[byte - 127]);
  }
  return text;
}

// The leading 0 resets all attributes, which ends an earlier blink without a code for it.
// Foreground 28, for example, blinks in colour 12, which is bright (90) plus ANSI red (1), and on
// background 0 gives 0;91;40;5. Only the low three bits of the background count.
std::string ColourSequence(int foreground, int background) {
  const bool blink = foreground >= 16;
  const int colour = foreground & 15;
  const int code = (colour >= 8 ? 90 : 30) + kAnsiColour[colour & 7];
  std::string text = "\x1b[0;" + std::to_string(code) + ";" +
                     std::to_string(40 + kAnsiColour[background & 7]);
  if (blink) text += ";5";
  text += "m";
  return text;
}

// The console is kept by reference and must outlive the renderer.
TerminalRenderer::TerminalRenderer(const Console& console, Sink sink, Clock now)
    : console_(console), sink_(std::move(sink)), now_(std::move(now)) {}

void TerminalRenderer::Start() {
  stale_.store(false);
  const Cell blank{};
  buffer_ += kHideCursor;
  // The colours go before the clear, because terminals may fill the cleared cells with the current
  // background.
  buffer_ += ColourSequence(blank.foreground, blank.background);
  buffer_ += "\x1b[2J\x1b[H";
  cursorRow_ = 1;
  cursorColumn_ = 1;
  foreground_ = blank.foreground;
  background_ = blank.background;
  for (auto& row : shown_) row.fill(blank);
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      // Notes the blank cells too, so that wanted_ holds the whole model; Flush then skips those
      // that match.
      Note(row, column, console_.At(row, column));
    }
  }
  Flush();
}

void TerminalRenderer::CellChanged(int row, int column, const Cell& cell) {
  Note(row, column, cell);
}

void TerminalRenderer::Scrolled() {
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      Note(row, column, console_.At(row, column));
    }
  }
}

void TerminalRenderer::Beep() { ++beeps_; }

void TerminalRenderer::FrameEnded() {
  const std::chrono::steady_clock::time_point now = now_();
  if (lastFrame_ && now - *lastFrame_ < kFrameInterval) return;
  // Only a frame that wrote something restarts the interval, so an idle frame does not delay the
  // next change.
  if (Flush()) lastFrame_ = now;
}

bool TerminalRenderer::Flush() {
  for (int row = 1; row <= kScreenRows; ++row) {
    if (!rowNoted_[row - 1]) continue;
    rowNoted_[row - 1] = false;
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = wanted_[row - 1][column - 1];
      Cell& shown = shown_[row - 1][column - 1];
      // A cell changed and changed back since the last write costs nothing.
      if (cell == shown) continue;
      // Asked only once something is to be drawn, so a stale terminal with nothing new gets no
      // codes.
      Resync();
      Draw(row, column, cell);
      shown = cell;
    }
  }
  if (beeps_ > 0) {
    Resync();
    buffer_.append(static_cast<std::size_t>(beeps_), '\a');
    beeps_ = 0;
  }
  if (buffer_.empty()) return false;
  sink_(buffer_);
  buffer_.clear();
  return true;
}

// Row and column count from 1, up to kScreenRows and kScreenColumns. A later note for the same
// cell replaces the earlier one.
void TerminalRenderer::Note(int row, int column, const Cell& cell) {
  wanted_[row - 1][column - 1] = cell;
  rowNoted_[row - 1] = true;
}

void TerminalRenderer::Resync() {
  if (!stale_.exchange(false)) return;
  buffer_ += kHideCursor;
  // 0 is no cursor place and -1 no colour, so the next Draw sends both codes.
  cursorRow_ = 0;
  cursorColumn_ = 0;
  foreground_ = -1;
  background_ = -1;
}

void TerminalRenderer::Draw(int row, int column, const Cell& cell) {
  if (row != cursorRow_ || column != cursorColumn_) {
    buffer_ += CursorSequence(row, column);
  }
  if (cell.foreground != foreground_ || cell.background != background_) {
    buffer_ += ColourSequence(cell.foreground, cell.background);
    foreground_ = cell.foreground;
    background_ = cell.background;
  }
  buffer_ += GlyphText(cell.byte);
  // After column 80 this names no cell, so the next cell is always placed
  // explicitly and the terminal's own wrap rule never matters.
  cursorRow_ = row;
  cursorColumn_ = column + 1;
}

}  // namespace ferrow
