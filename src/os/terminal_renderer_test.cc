/*
 * Checks the renderer's bytes in two ways: short outputs are compared with the exact escape codes,
 * and whole screens are replayed on a small fake terminal and compared with the console model cell
 * by cell. A test usually attaches, changes the console and calls Take, which flushes what is held
 * back and empties the collected output. Tests of the write timing read the output and the count
 * of sink calls directly, as Take would write by itself, and move the clock by hand.
 */
#include "os/terminal_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "os/console.h"

namespace ferrow {
namespace {

// What Start sends for a blank model: cursor hidden, light grey on black, screen cleared, cursor
// home. No glyph follows, as blank cells match the cleared screen.
constexpr const char* kStart = "\x1b[?25l\x1b[0;37;40m\x1b[2J\x1b[H";

// The SGR codes a terminal should get for the PC colours 0 to 15.
constexpr int kExpectedForeground[16] = {30, 34, 32, 36, 31, 35, 33, 37,
                                         90, 94, 92, 96, 91, 95, 93, 97};

// A small VT terminal: enough of the cursor, colour and clear sequences and
// of UTF-8 to replay what the renderer sends and show the screen it leaves.
class FakeTerminal {
 public:
  struct Shown {
    std::string glyph = " ";
    int foreground = 37;
    int background = 40;
    bool blink = false;
  };

  // The lead byte gives a glyph's length, up to the three bytes the renderer's glyphs need.
  // Screen, pen and cursor last from one call to the next, but a call must end on a whole
  // sequence: a cut escape code makes at() throw.
  void Feed(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const unsigned char byte = static_cast<unsigned char>(bytes[i]);
      if (byte == 0x1b) {
        i = Escape(bytes, i);
      } else if (byte == '\a') {
        ++beeps;
        ++i;
      } else {
        std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : 3;
        Print(std::string(bytes.substr(i, length)));
        i += length;
      }
    }
  }

  const Shown& At(int row, int column) const {
    return cells_[row - 1][column - 1];
  }

  bool cursorVisible = true;
  int beeps = 0;

 private:
  // Reads one sequence from the ESC at i and returns the index just after its final byte. In
  // ESC[5;79H the numbers become {5, 79}. Failures here are EXPECT checks, since ASSERT returns
  // without a value and fits only void functions.
  std::size_t Escape(std::string_view bytes, std::size_t i) {
    EXPECT_EQ(bytes.at(i + 1), '[');
    i += 2;
    bool privateMode = false;
    if (bytes.at(i) == '?') {
      privateMode = true;
      ++i;
    }
    // Starts with one 0, so that a sequence without numbers, such as ESC[H, still has a first
    // parameter.
    std::vector<int> params{0};
    while ((bytes.at(i) >= '0' && bytes.at(i) <= '9') || bytes.at(i) == ';') {
      if (bytes.at(i) == ';') {
        params.push_back(0);
      } else {
        params.back() = params.back() * 10 + (bytes.at(i) - '0');
      }
      ++i;
    }
    const char final = bytes.at(i);
    if (privateMode) {
      EXPECT_EQ(params[0], 25);
      cursorVisible = final == 'h';
    } else if (final == 'H') {
      // A missing or zero place means 1.
      row_ = std::max(params[0], 1);
      column_ = params.size() > 1 ? std::max(params[1], 1) : 1;
    } else if (final == 'J') {
      EXPECT_EQ(params[0], 2);
      // Cleared cells take the pen's colours, which is why the order of colour and clear in the
      // output matters. The cursor stays where it is.
      for (auto& row : cells_)
        row.fill(Shown{" ", pen_.foreground, pen_.background, false});
    } else if (final == 'm') {
      // Codes apply from left to right: in 0;97;40;5 the 0 resets the pen and the rest build on
      // it. What is not 0, 5 or 40 to 47 is taken as a foreground, bright codes 90 to 97 included.
      for (int p : params) {
        if (p == 0)
          pen_ = Shown{};
        else if (p == 5)
          pen_.blink = true;
        else if (p >= 40 && p <= 47)
          pen_.background = p;
        else
          pen_.foreground = p;
      }
    } else {
      ADD_FAILURE() << "unexpected sequence ending in " << final;
    }
    return i + 1;
  }

  // The wrap is delayed: a glyph in column 80 leaves column_ at 81, and only the next glyph moves
  // to column 1 of the row below. Past row 25 the assertion fails and nothing is stored.
  void Print(std::string glyph) {
    if (column_ > 80) {  // the terminal's own wrap
      column_ = 1;
      ++row_;
    }
    ASSERT_GE(row_, 1);
    ASSERT_LE(row_, 25);
    ASSERT_GE(column_, 1);
    cells_[row_ - 1][column_ - 1] =
        Shown{std::move(glyph), pen_.foreground, pen_.background, pen_.blink};
    ++column_;
  }

  std::array<std::array<Shown, 80>, 25> cells_{};
  Shown pen_;
  int row_ = 1;
  int column_ = 1;
};

// ASSERT leaves at the first wrong cell instead of reporting up to 2000. Black is expected behind
// every cell, so this suits only models with background 0.
void ExpectTerminalShowsModel(const FakeTerminal& terminal,
                              const Console& console) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = console.At(row, column);
      const FakeTerminal::Shown& shown = terminal.At(row, column);
      SCOPED_TRACE("row " + std::to_string(row) + " column " +
                   std::to_string(column));
      ASSERT_EQ(shown.glyph, GlyphText(cell.byte));
      ASSERT_EQ(shown.foreground, kExpectedForeground[cell.foreground & 15]);
      ASSERT_EQ(shown.background, 40);
      ASSERT_EQ(shown.blink, cell.foreground >= 16);
    }
  }
}

// A console drawn through a renderer into a string, on a clock the test
// moves.
struct Rendered {
  // The lambdas keep this, so a Rendered has to stay where it was built. Members are built in the
  // order they are declared, so renderer stands last, after the console it refers to.
  Rendered()
      : renderer(
            console,
            [this](std::string_view bytes) {
              out.append(bytes);
              ++flushes;
            },
            [this] { return now; }) {}
  void Attach() {
    renderer.Start();
    console.SetListener(&renderer);
  }
  // What the terminal got, with what the renderer holds back written first.
  std::string Take() {
    renderer.Flush();
    std::string taken;
    taken.swap(out);
    return taken;
  }

  Console console;
  std::string out;
  int flushes = 0;
  std::chrono::steady_clock::time_point now;
  TerminalRenderer renderer;
};

TEST(GlyphText, GivesTheCodePage437Character) {
  struct Case {
    const char* name;
    unsigned char byte;
    const char* expected;
  };
  // Tries the table edges: 31 ends the low glyphs, 'A' and '~' pass unchanged, 127 opens the high
  // glyphs and 255 ends them.
  const Case cases[] = {
      {"NUL shows blank", 0, " "},
      {"smiley", 1, "☺"},
      {"spade", 6, "♠"},
      {"bullet", 7, "•"},
      {"inverse circle", 10, "◙"},
      {"music note", 13, "♪"},
      {"right pointer", 16, "►"},
      {"paragraph", 20, "¶"},
      {"section", 21, "§"},
      {"escape arrow", 27, "←"},
      {"down triangle", 31, "▼"},
      {"letter", 'A', "A"},
      {"tilde", '~', "~"},
      {"house", 127, "⌂"},
      {"C cedilla", 128, "Ç"},
      {"peseta", 158, "₧"},
      {"florin", 159, "ƒ"},
      {"reversed not", 169, "⌐"},
      {"light shade", 176, "░"},
      {"double vertical", 186, "║"},
      {"double top right", 187, "╗"},
      {"double bottom right", 188, "╝"},
      {"light corner", 191, "┐"},
      {"double bottom left", 200, "╚"},
      {"double top left", 201, "╔"},
      {"double up tee", 202, "╩"},
      {"double down tee", 203, "╦"},
      {"double right tee", 204, "╠"},
      {"double horizontal", 205, "═"},
      {"double cross", 206, "╬"},
      {"double vertical left", 185, "╣"},
      {"full block", 219, "█"},
      {"upper half", 223, "▀"},
      {"alpha", 224, "α"},
      {"sharp s", 225, "ß"},
      {"pi", 227, "π"},
      {"micro", 230, "µ"},
      {"infinity", 236, "∞"},
      {"identical", 240, "≡"},
      {"degree", 248, "°"},
      {"small square", 254, "■"},
      {"no-break space", 255, "\u00a0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GlyphText(c.byte), c.expected);
  }
}

TEST(GlyphText, EveryByteHasItsOwnValidCharacter) {
  std::set<std::string> seen;
  // Starts at 1, because byte 0 shows the same blank as byte 32 and would count as repeated.
  for (int byte = 1; byte < 256; ++byte) {
    SCOPED_TRACE("byte " + std::to_string(byte));
    const std::string glyph = GlyphText(static_cast<unsigned char>(byte));
    ASSERT_FALSE(glyph.empty());
    const unsigned char lead = static_cast<unsigned char>(glyph[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
    EXPECT_EQ(glyph.size(), length);
    for (std::size_t i = 1; i < glyph.size(); ++i) {
      EXPECT_EQ(static_cast<unsigned char>(glyph[i]) & 0xC0, 0x80);
    }
    if (byte >= 32 && byte < 127) {
      EXPECT_EQ(glyph, std::string(1, byte));
    }
    // No control character may reach the terminal as a glyph.
    if (length == 1) {
      EXPECT_GE(lead, 32);
      EXPECT_NE(lead, 127);
    }
    EXPECT_TRUE(seen.insert(glyph).second) << "glyph repeated";
  }
}

TEST(ColourSequence, MapsPcColoursToAnsi) {
  struct Case {
    const char* name;
    int foreground;
    const char* expected;
  };
  // Blue and red swap their bits, so blue 1 gives 34 and red 4 gives 31, while green 2 stays 32.
  // Colours from 8 use the 90s, and 23 is 7 plus 16 for the blink.
  const Case cases[] = {
      {"black", 0, "\x1b[0;30;40m"},
      {"blue", 1, "\x1b[0;34;40m"},
      {"green", 2, "\x1b[0;32;40m"},
      {"cyan", 3, "\x1b[0;36;40m"},
      {"red", 4, "\x1b[0;31;40m"},
      {"magenta", 5, "\x1b[0;35;40m"},
      {"brown", 6, "\x1b[0;33;40m"},
      {"light grey", 7, "\x1b[0;37;40m"},
      {"dark grey", 8, "\x1b[0;90;40m"},
      {"light blue", 9, "\x1b[0;94;40m"},
      {"light green", 10, "\x1b[0;92;40m"},
      {"light red", 12, "\x1b[0;91;40m"},
      {"yellow", 14, "\x1b[0;93;40m"},
      {"white", 15, "\x1b[0;97;40m"},
      {"blinking light grey", 23, "\x1b[0;37;40;5m"},
      {"blinking black", 16, "\x1b[0;30;40;5m"},
      {"blinking white", 31, "\x1b[0;97;40;5m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ColourSequence(c.foreground, 0), c.expected);
  }
  EXPECT_EQ(ColourSequence(7, 1), "\x1b[0;37;44m");
  EXPECT_EQ(ColourSequence(7, 6), "\x1b[0;37;43m");
}

TEST(TerminalRenderer, StartHidesTheCursorAndClears) {
  Rendered r;
  r.Attach();
  EXPECT_EQ(r.Take(), kStart);
  EXPECT_EQ(r.flushes, 1);
}

TEST(TerminalRenderer, StartDrawsWhatTheModelAlreadyHolds) {
  Rendered r;
  // Three glyphs from column 79 pass the right edge, so the last one lands in the next row.
  r.console.MoveCursor(3, 79);
  r.console.SetColour(12);
  r.console.Write("\xc9\xcd\xbb");
  r.Attach();
  FakeTerminal terminal;
  terminal.Feed(r.Take());
  ExpectTerminalShowsModel(terminal, r.console);
  EXPECT_FALSE(terminal.cursorVisible);
}

TEST(TerminalRenderer, TerminalEndsShowingTheModel) {
  Rendered r;
  r.Attach();
  Console& c = r.console;
  c.SetColour(9);
  c.Write(std::string(1, '\xc9') + std::string(78, '\xcd') + "\xbb");
  c.EndLine();
  c.SetColour(23);
  c.MoveCursor(9, 33);
  c.Write("Nothing to do!...");
  c.SetColour(14);
  c.MoveCursor(6, 18);
  // The bytes 1, 27 and 127 may reach the terminal only as glyphs; a raw 27 would be read by the
  // fake terminal as an escape code.
  c.Write("FILE.ZIP    :  a\tdescription \x01\x1b\x7f\xe1");
  c.MoveCursor(18, 80);
  c.Write("\xba");
  c.Write(std::string(1, '\xc8') + std::string(78, '\xcd') + "\xbc");
  c.SetColour(0);
  c.MoveCursor(12, 1);
  // Black on black still counts: the eight characters that OVER leaves uncovered must arrive with
  // foreground 30.
  c.Write("over written");
  c.MoveCursor(12, 1);
  c.SetColour(15);
  c.Write("OVER");
  FakeTerminal terminal;
  terminal.Feed(r.Take());
  ExpectTerminalShowsModel(terminal, c);
  EXPECT_FALSE(terminal.cursorVisible);
}

TEST(TerminalRenderer, ScrollRepaintsTheTextRows) {
  Rendered r;
  r.Attach();
  Console& c = r.console;
  for (int row = 1; row <= 24; ++row) {
    c.SetColour(row % 16);
    c.MoveCursor(row, row);
    // Each row differs in text, column and colour from the one below, so a row left in its old
    // place shows up.
    c.Write("row " + std::to_string(row));
  }
  c.MoveCursor(24, 1);
  c.EndLine();
  c.Write("new bottom");
  c.MoveCursor(24, 75);
  c.Write("wraps over");
  FakeTerminal terminal;
  terminal.Feed(r.Take());
  ExpectTerminalShowsModel(terminal, c);
}

TEST(TerminalRenderer, ClearScreenInAColourShowsOnTheTerminal) {
  Rendered r;
  r.Attach();
  r.console.Write("gone");
  r.console.SetColour(12);
  r.console.ClearScreen();
  FakeTerminal terminal;
  terminal.Feed(r.Take());
  ExpectTerminalShowsModel(terminal, r.console);
}

TEST(TerminalRenderer, OneCellChangeIsAShortSequence) {
  Rendered r;
  r.Attach();
  Console& c = r.console;
  c.SetColour(9);
  for (int row = 1; row <= 24; ++row) {
    c.MoveCursor(row, 1);
    c.Write(std::string(80, '\xcd'));
  }
  const std::string full = r.Take();
  EXPECT_GT(full.size(), 24u * 80u);

  c.SetColour(12);
  c.MoveCursor(7, 9);
  c.Write("X");
  EXPECT_EQ(r.Take(), "\x1b[7;9H\x1b[0;91;40mX");

  // The cursor and the colour are where the terminal has them already.
  c.Write("Y");
  EXPECT_EQ(r.Take(), "Y");

  // Same colour elsewhere: a cursor move, no colour.
  c.MoveCursor(20, 2);
  c.Write("\xc9");
  EXPECT_EQ(r.Take(), "\x1b[20;2H╔");

  // A new colour at the cursor: the colour, no move.
  c.SetColour(23);
  c.Write("Z");
  EXPECT_EQ(r.Take(), "\x1b[0;37;40;5mZ");

  // Rewriting what the terminal shows sends nothing at all.
  c.MoveCursor(20, 2);
  // Colour 12 again, the one this corner was drawn in; in 23 the cell would differ and be sent.
  c.SetColour(12);
  c.Write("\xc9");
  EXPECT_EQ(r.Take(), "");
}

TEST(TerminalRenderer, AfterColumnEightyTheNextCellIsPlacedExplicitly) {
  Rendered r;
  r.Attach();
  r.Take();
  r.console.MoveCursor(5, 79);
  r.console.Write("ab");
  r.console.Write("c");
  // Columns 79 and 80 share one cursor move. The c in row 6 gets its own, though a terminal that
  // wraps would already stand there.
  EXPECT_EQ(r.Take(), "\x1b[5;79Hab\x1b[6;1Hc");
}

TEST(TerminalRenderer, BuffersUntilFlush) {
  Rendered r;
  r.Attach();
  r.Take();
  const int flushes = r.flushes;
  r.renderer.CellChanged(3, 3, Cell{'q', 7, 0});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.flushes, flushes);
  r.renderer.Flush();
  EXPECT_EQ(r.Take(), "\x1b[3;3Hq");
  r.renderer.Flush();
  // Take has flushed in between as well, yet only one call reached the sink, since an empty buffer
  // is not sent.
  EXPECT_EQ(r.flushes, flushes + 1);
}

// However much changes, nothing is written before it is asked for, and then
// only the cells as they ended up, in one write.
TEST(TerminalRenderer, HoldsEverythingBackUntilFlushAndSendsOnlyTheLast) {
  Rendered r;
  r.Attach();
  r.Take();
  const int flushes = r.flushes;
  for (int i = 0; i < 10; ++i) {
    for (int row = 1; row <= 24; ++row) {
      for (int column = 1; column <= 80; ++column) {
        r.renderer.CellChanged(row, column, Cell{219, i % 16, 0});
      }
    }
  }
  EXPECT_EQ(r.flushes, flushes);
  EXPECT_EQ(r.out, "");
  r.renderer.Flush();
  EXPECT_EQ(r.flushes, flushes + 1);
  FakeTerminal terminal;
  terminal.Feed(r.out);
  for (int row = 1; row <= 24; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(terminal.At(row, column).glyph, "█");
      ASSERT_EQ(terminal.At(row, column).foreground, kExpectedForeground[9]);
    }
  }
  // One colour and one cursor place per row, a glyph per cell.
  EXPECT_LT(r.out.size(), 24u * (80u * 3u + 20u));
}

TEST(TerminalRenderer, ACellChangedAndChangedBackSendsNothing) {
  Rendered r;
  r.Attach();
  r.console.Write("keep");
  r.Take();
  r.console.MoveCursor(1, 1);
  // Differs from keep in each letter; as nothing is flushed here, the renderer's record of the
  // terminal still says keep.
  r.console.Write("lose");
  r.console.MoveCursor(1, 1);
  r.console.Write("keep");
  EXPECT_EQ(r.Take(), "");
}

// A frame is written when it ends, unless one was written less than the
// frame interval before: then it waits and goes with a later frame.
TEST(TerminalRenderer, FramesAreWrittenAtMostOncePerInterval) {
  using std::chrono::milliseconds;
  Rendered r;
  r.Attach();
  r.Take();
  const int flushes = r.flushes;
  Console& c = r.console;
  c.Write("1");
  c.EndFrame();
  // The first frame is written at once, as the write by Start does not count as a frame.
  EXPECT_EQ(r.out, "1");
  c.Write("2");
  r.now += TerminalRenderer::kFrameInterval - milliseconds(1);
  c.EndFrame();
  c.Write("3");
  EXPECT_EQ(r.flushes, flushes + 1);
  r.now += milliseconds(1);
  c.EndFrame();
  // At exactly 50 ms the interval is over, and 2 and 3 go out together.
  EXPECT_EQ(r.out, "123");
  EXPECT_EQ(r.flushes, flushes + 2);
  // A frame with nothing new writes nothing and keeps the interval open for
  // the next change.
  r.now += TerminalRenderer::kFrameInterval;
  c.EndFrame();
  EXPECT_EQ(r.flushes, flushes + 2);
  c.Write("4");
  r.now += milliseconds(1);
  c.EndFrame();
  // The clock is 51 ms past the last written frame but 1 ms past the empty one, so the 4 would
  // still wait if empty frames counted.
  EXPECT_EQ(r.flushes, flushes + 3);
  EXPECT_EQ(r.out, "1234");
}

TEST(TerminalRenderer, BeepIsBel) {
  Rendered r;
  r.Attach();
  r.Take();
  r.console.Write("\a");
  EXPECT_EQ(r.Take(), "\a");
}

TEST(TerminalRenderer, AfterMarkStaleSendsCursorAndColourAfresh) {
  Rendered r;
  r.Attach();
  r.console.Write("a");
  r.Take();
  r.renderer.MarkStale();
  r.console.Write("b");
  // Without the mark the b would need no codes, as the cursor already stands in column 2 with the
  // right colours.
  EXPECT_EQ(r.Take(), "\x1b[?25l\x1b[1;2H\x1b[0;37;40mb");
  r.console.Write("c");
  EXPECT_EQ(r.Take(), "c");
}

}  // namespace
}  // namespace ferrow
