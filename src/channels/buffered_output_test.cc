/*
 * Exercises held-back output: the bytes that reach the file, and the column and offset reported
 * while some are still pending. Tests on a string let MemoryOutput join it to an output, write
 * items, ask for column() or position(), then close and compare. The close comes first because
 * pending bytes arrive only when handed over. Two tests go through Channels to files in a
 * temporary tree instead, for large output and for the emptying of an old file.
 */
#include "channels/buffered_output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "channels/channels.h"
#include "testing/memory_file.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"
#include "text/run_error.h"

namespace ferrow {
namespace {

// Checks the bytes a move adds for columns below, at and above the width of 255, and for negative
// ones. Being past the column means a fresh line: 30 characters and a move to 25 give CR LF and 24
// blanks, while 9 characters and a move to 10 give nothing.
TEST(BufferedOutput, ColumnRuleWritesLineEndAndBlanks) {
  struct Case {
    const char* name;
    std::string before;
    long column;
    std::string written;
  };
  const Case cases[] = {
      {"28 from start", "", 28, std::string(27, ' ')},
      {"24 after 16", std::string(16, 'a'), 24, std::string(7, ' ')},
      {"25 after 30", std::string(30, 'a'), 25, "\r\n" + std::string(24, ' ')},
      {"1 at start", "", 1, ""},
      {"0 at start", "", 0, ""},
      {"already there", std::string(9, 'a'), 10, ""},
      {"130 from start", "", 130, std::string(129, ' ')},
      {"137 from 132", std::string(132, 'a'), 137, std::string(4, ' ')},
      {"200 from 230", std::string(230, 'a'), 200,
       "\r\n" + std::string(199, ' ')},
      {"255 is the width", "", 255, std::string(254, ' ')},
      {"300 is 45", "", 300, std::string(44, ' ')},
      {"256 is 1", std::string(3, 'a'), 256, "\r\n"},
      {"negative at start", "", -5, ""},
      {"negative past start", "abc", -5, "\r\n"},
      {"after a line end", "abc\r\n", 3, "  "},
      {"after a bare CR", "abcdef\r", 3, "  "},
      {"high bytes count", "\xC4\xC4\xC4", 6, "  "},
      {"controls count nothing", "a\tb\n\x1A", 4, " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes;
    BufferedOutput channel = MemoryOutput(bytes);
    channel.Write(c.before);
    channel.MoveToColumn(c.column);
    // The expected column is worked out apart from the class: a negative one becomes 0, 255 stays,
    // and above that the remainder by 255 counts, so 300 becomes 45 and 256 becomes 1.
    long target = c.column < 0 ? 0 : c.column > 255 ? c.column % 255 : c.column;
    // A 1-based column c has c - 1 characters before it, so a move to 45 leaves column() at 44;
    // targets 0 and 1 both mean the start of the line.
    EXPECT_EQ(channel.column(), target > 1 ? target - 1 : 0);
    channel.Close();
    EXPECT_EQ(bytes, c.before + c.written);
  }
}

// The lines written since an offset go while they are pending, and the
// column starts over there; once handed to the file they stay.
TEST(BufferedOutput, DropsPendingLinesSinceAnOffset) {
  std::string bytes;
  BufferedOutput channel = MemoryOutput(bytes);
  channel.Write("kept\r\n");
  const std::uint64_t start = channel.position();
  // These 24 bytes span a line end and an unfinished line, so the drop has to take back more than
  // one line, down to offset 6, and reset the column from 10 to 0.
  channel.Write("dropped line\r\nand a part");
  EXPECT_TRUE(channel.DropLinesSince(start));
  EXPECT_EQ(channel.position(), start);
  EXPECT_EQ(channel.column(), 0);
  channel.Write("ab");
  channel.MoveToColumn(5);
  channel.WriteOut();
  // The file now holds the 6 bytes of the first line and 4 more, "ab" and two blanks, so handed is
  // 10. The next three bytes are pending, yet a drop from 6 is refused because bytes after it have
  // left the buffer.
  const std::uint64_t handed = channel.position();
  channel.Write("x\r\n");
  EXPECT_FALSE(channel.DropLinesSince(start)) << "handed to the file";
  EXPECT_FALSE(channel.DropLinesSince(handed + 10)) << "past the end";
  channel.Close();
  EXPECT_EQ(bytes, "kept\r\nab  x\r\n");
}

// CR alone sets the count back to 0; LF and the other control bytes here neither add nor reset, so
// "A\nB" is 2.
TEST(BufferedOutput, ColumnCountsPrintableBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    long column;
  };
  // The string of control bytes is built with its length of 4, since a plain literal would end at
  // its zero byte.
  const Case cases[] = {
      {"letters", "ABC", 3},
      {"CR restarts", "AB\rC", 1},
      {"line end", "AB\r\n", 0},
      {"LF adds nothing", "A\nB", 2},
      {"controls add nothing", std::string("\t\x1A\x00\x1F", 4), 0},
      {"high bytes count one", "\x80\xC4\xFE\xFF", 4},
      {"blank counts", "  ", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes;
    BufferedOutput channel = MemoryOutput(bytes);
    EXPECT_EQ(channel.column(), 0);
    channel.Write(c.bytes);
    EXPECT_EQ(channel.column(), c.column);
    channel.Close();
    EXPECT_EQ(bytes, c.bytes);
  }
}

// The column is counted from the bytes when it is asked for: it must come out
// the same whatever pieces the bytes came in and wherever they were handed to
// the file in between, a line end included.
TEST(BufferedOutput, ColumnHoldsAcrossPiecesAndWriteOuts) {
  const std::string text = "AB\r\nCDE\tF\rGH\x1AIJ";
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    SCOPED_TRACE(cut);
    std::string bytes;
    BufferedOutput channel = MemoryOutput(bytes);
    channel.Write(text.substr(0, cut));
    channel.WriteOut();
    channel.Write(text.substr(cut));
    EXPECT_EQ(channel.column(), 4);
    channel.MoveToColumn(3);
    channel.Write("K");
    EXPECT_EQ(channel.column(), 3);
    channel.Close();
    EXPECT_EQ(bytes, text + "\r\n  K");
  }
  // A line longer than the buffer is handed over while it is written.
  std::string bytes;
  BufferedOutput channel = MemoryOutput(bytes);
  const std::string piece(1000, 'x');
  for (int i = 0; i < 100; ++i) channel.Write(piece);
  EXPECT_EQ(channel.column(), 100000);
  channel.MoveToColumn(10);
  EXPECT_EQ(channel.column(), 9);
  channel.Close();
  EXPECT_EQ(bytes.size(), 100000u + 2 + 9);
}

// A number takes a blank or a minus sign before it and a blank after it: 7 is three characters,
// and X makes four.
TEST(BufferedOutput, ItemsStayOnTheLineUntilEndLine) {
  std::string bytes;
  BufferedOutput channel = MemoryOutput(bytes);
  channel.WriteNumber(7);
  channel.Write("X");
  EXPECT_EQ(channel.column(), 4);
  channel.WriteNumber(-12);
  channel.WriteNumber(0);
  channel.WriteNumber(100000);
  channel.EndLine();
  EXPECT_EQ(channel.column(), 0);
  std::string longLine;
  for (int i = 0; i < 30; ++i) {
    channel.Write("0123456789");
    longLine += "0123456789";
  }
  EXPECT_EQ(channel.column(), 300);
  channel.Close();
  // A 300-byte line written in many items stays one line.
  EXPECT_EQ(bytes, " 7 X-12  0  100000 \r\n" + longLine);
}

TEST(BufferedOutput, LargeOutputArrivesWhole) {
  TempTree tree;
  Channels channels{tree.files()};
  std::string expected;
  BufferedOutput& big = channels.OpenOutput("BIG.TXT", 4);
  for (int i = 0; i < 5000; ++i) {
    std::string line = "line " + std::to_string(i) + std::string(i % 97, '.');
    big.Write(line);
    big.EndLine();
    expected += line + "\r\n";
  }
  channels.Close(4);
  // The lines come to 292,724 bytes; this guards the premise of the test, that the output is far
  // too long for a small buffer.
  EXPECT_GT(expected.size(), 3u * 64 * 1024);
  EXPECT_EQ(tree.Read("BIG.TXT"), expected);
}

// Opening alone empties or creates the file, so an open and a close with no write between them
// must still leave an empty file behind.
TEST(BufferedOutput, OutputEmptiesTheFileEvenWhenNothingIsWritten) {
  TempTree tree;
  Channels channels{tree.files()};
  tree.Write("OLD.TXT", "old contents\r\n");
  channels.OpenOutput("OLD.TXT", 6);
  channels.Close(6);
  EXPECT_EQ(tree.Read("OLD.TXT"), "");
  channels.OpenOutput("NEW.TXT", 6);
  channels.Close(6);
  EXPECT_TRUE(tree.Exists("NEW.TXT"));
  EXPECT_EQ(tree.Read("NEW.TXT"), "");
}

TEST(BufferedOutput, OverwriteAtReplacesWrittenBytesAndKeepsTheColumn) {
  std::string bytes;
  BufferedOutput channel = MemoryOutput(bytes);
  channel.Write("SIZE 000|");
  channel.Write("body");
  // The three zeros at offsets 5 to 7 are replaced; the write position stays at 13, so the next
  // byte still follows "body".
  channel.OverwriteAt(5, "123");
  EXPECT_EQ(channel.column(), 13);
  EXPECT_EQ(channel.position(), 13u);
  channel.Write("!");
  channel.Close();
  EXPECT_EQ(bytes, "SIZE 123|body!");
}

// A message counts its blocks from position(): it must be the file offset of
// the next byte (for an append after an end mark too: see SharedAppend).
TEST(BufferedOutput, PositionIsTheFileOffsetOfTheNextByte) {
  struct Case {
    const char* name;
    std::string before;
    std::string written;
    std::uint64_t position;  // after writing
  };
  const Case cases[] = {
      {"output from the start", "old bytes", "", 0},
      {"output after a line", "", "SIZE 000\r\n", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = c.before;
    BufferedOutput channel = MemoryOutput(bytes);
    channel.Write(c.written);
    EXPECT_EQ(channel.position(), c.position);
    channel.Write("!");
    EXPECT_EQ(channel.position(), c.position + 1);
    channel.Close();
    // Ends the test if the string is too short, because the next line indexes it at that position.
    ASSERT_GT(bytes.size(), c.position);
    EXPECT_EQ(bytes[c.position], '!');
  }
}

// An output that has been closed (or that a full disk closed) takes nothing
// more: every operation raises 52, an append's as well (the input's: see
// TextInput).
TEST(BufferedOutput, EveryOperationOnAClosedChannelRaises52) {
  struct Case {
    const char* name;
    bool append;
    std::function<void(BufferedOutput&)> call;
  };
  const Case cases[] = {
      {"write", false, [](BufferedOutput& t) { t.Write("x"); }},
      {"number", true, [](BufferedOutput& t) { t.WriteNumber(1); }},
      {"move", false, [](BufferedOutput& t) { t.MoveToColumn(3); }},
      {"end line", false, [](BufferedOutput& t) { t.EndLine(); }},
      {"overwrite", false, [](BufferedOutput& t) { t.OverwriteAt(0, "x"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = "line\r\n";
    // Takes a BufferedOutput reference so that one check serves a plain output and a SharedAppend
    // alike.
    auto check = [&](BufferedOutput& channel) {
      channel.Close();
      EXPECT_FALSE(channel.IsOpen());
      EXPECT_EQ(RaisedNumber([&] { c.call(channel); }), kBadFileNumber);
      // Closing again leaves it as it is.
      channel.Close();
      EXPECT_FALSE(channel.IsOpen());
    };
    if (c.append) {
      SharedAppend channel = MemoryAppend(bytes);
      check(channel);
    } else {
      BufferedOutput channel = MemoryOutput(bytes);
      check(channel);
    }
  }
}

}  // namespace
}  // namespace ferrow
