/*
 * Exercises single channels over strings in memory and the numbered channel table over real files
 * in a temporary directory. Output is held in a buffer, so a test closes the channel or writes it
 * out before it looks at the bytes. The append tests turn on where writing starts: at the first
 * Ctrl-Z among the last 128 bytes, or at the end. The later groups follow listings on channel 2,
 * which stay open underneath after a close, and then a device that is full.
 */
#include "text/text_channel.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/files.h"
#include "testing/memory_file.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"
#include "text/run_error.h"

namespace ferrow {
namespace {

using Lines = std::vector<std::string>;

// Every line an input channel gives for a file's bytes. Fails the test when
// the reader gives more lines than the file has bytes, so a reader that stops
// making progress ends here instead of looping.
Lines ReadAllLines(std::string bytes) {
  TextChannel channel = MemoryChannel(bytes, ChannelKind::kInput);
  Lines lines;
  while (!channel.AtEnd()) {
    if (lines.size() > bytes.size()) {
      ADD_FAILURE() << "reader gives more lines than bytes";
      break;
    }
    lines.push_back(channel.ReadLine());
  }
  // A read past the last line must raise 62 and not hand out an empty line, which a caller could
  // not tell from a blank line in the file.
  EXPECT_EQ(RaisedNumber([&] { channel.ReadLine(); }), kInputPastEnd);
  channel.Close();
  return lines;
}

TEST(TextChannel, ColumnRuleWritesLineEndAndBlanks) {
  struct Case {
    const char* name;
    std::string before;
    long column;
    std::string written;
  };
  // Column c is reached when c - 1 characters stand on the line. A number above 255 is first taken
  // modulo 255: 300 gives 45, so 44 blanks follow, and 256 gives 1, which lies behind the 3
  // letters already there and so costs a CR LF. 255 itself is not reduced and gives 254 blanks. In
  // the last case a and b alone count, so one blank moves from 2 to 3.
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
    TextChannel channel = MemoryChannel(bytes);
    channel.Write(c.before);
    channel.MoveToColumn(c.column);
    long target = c.column < 0 ? 0 : c.column > 255 ? c.column % 255 : c.column;
    EXPECT_EQ(channel.column(), target > 1 ? target - 1 : 0);
    channel.Close();
    EXPECT_EQ(bytes, c.before + c.written);
  }
}

TEST(TextChannel, ColumnCountsPrintableBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    long column;
  };
  // Only CR sets the column back and only bytes from 0x20 up advance it, so LF alone leaves "A\nB"
  // at 2. The length 4 is given because the string holds a NUL, at which a plain literal would
  // end. High bytes count only because they are compared as unsigned.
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
    TextChannel channel = MemoryChannel(bytes);
    EXPECT_EQ(channel.column(), 0);
    channel.Write(c.bytes);
    EXPECT_EQ(channel.column(), c.column);
    channel.Close();
    EXPECT_EQ(bytes, c.bytes);
  }
}

TEST(TextChannel, ItemsStayOnTheLineUntilEndLine) {
  std::string bytes;
  TextChannel channel = MemoryChannel(bytes);
  channel.WriteNumber(7);
  channel.Write("X");
  EXPECT_EQ(channel.column(), 4);
  channel.WriteNumber(-12);
  channel.WriteNumber(0);
  channel.WriteNumber(100000);
  channel.EndLine();
  EXPECT_EQ(channel.column(), 0);
  std::string longLine;
  // Runs past column 255: the width matters to MoveToColumn alone, and plain writing neither
  // breaks the line nor starts the count again.
  for (int i = 0; i < 30; ++i) {
    channel.Write("0123456789");
    longLine += "0123456789";
  }
  EXPECT_EQ(channel.column(), 300);
  channel.Close();
  // A 300-byte line written in many items stays one line.
  EXPECT_EQ(bytes, " 7 X-12  0  100000 \r\n" + longLine);
}

TEST(TextChannel, LargeOutputArrivesWhole) {
  TempTree tree;
  Channels channels{tree.files()};
  std::string expected;
  TextChannel& big = channels.Open("BIG.TXT", 4, ChannelKind::kOutput);
  for (int i = 0; i < 5000; ++i) {
    std::string line = "line " + std::to_string(i) + std::string(i % 97, '.');
    big.Write(line);
    big.EndLine();
    expected += line + "\r\n";
  }
  channels.Close(4);
  // Makes sure the test still covers what it is for: beyond three buffers of 64 KiB the bytes
  // reach the file in several write-outs, and Close only delivers the last part.
  EXPECT_GT(expected.size(), 3u * 64 * 1024);
  EXPECT_EQ(tree.Read("BIG.TXT"), expected);
}

TEST(TextChannel, OutputEmptiesTheFileEvenWhenNothingIsWritten) {
  TempTree tree;
  Channels channels{tree.files()};
  tree.Write("OLD.TXT", "old contents\r\n");
  // Nothing is pending when this channel closes, so WriteOut returns without touching the file;
  // the emptying and the creating have to come from Open alone.
  channels.Open("OLD.TXT", 6, ChannelKind::kOutput);
  channels.Close(6);
  EXPECT_EQ(tree.Read("OLD.TXT"), "");
  channels.Open("NEW.TXT", 6, ChannelKind::kOutput);
  channels.Close(6);
  EXPECT_TRUE(tree.Exists("NEW.TXT"));
  EXPECT_EQ(tree.Read("NEW.TXT"), "");
}

TEST(TextChannel, AppendContinuesAtTheFirstEndMarkNearTheEnd) {
  const std::string longBody(200, 'B');
  struct Case {
    const char* name;
    bool exists;
    std::string before;
    std::string written;
    std::string after;
  };
  // The mark is looked for in the last 128 bytes. In "ABC\x1AXYZ" it stands at 3, so "12" covers
  // offsets 3 and 4 and YZ remains. With 127 B the file has 129 bytes and the search starts at 1,
  // right on the mark; with 128 B it starts at 2, one past it, and the text goes to the end.
  const Case cases[] = {
      {"missing file is created", false, "", "new\r\n", "new\r\n"},
      {"empty file", true, "", "x", "x"},
      {"no mark: at the end", true, "old\r\n", "new", "old\r\nnew"},
      {"mark at the end is replaced", true, "old\r\n\x1A", "new", "old\r\nnew"},
      {"overwrites what follows the mark", true, "ABC\x1AXYZ", "12", "ABC12YZ"},
      {"writes past what followed", true, "ABC\x1AXY", "123456", "ABC123456"},
      {"first of two marks", true, "AB\x1A\x1A", "1", "AB1\x1A"},
      {"mark earlier than the last 128 bytes", true, "A\x1A" + longBody, "new",
       "A\x1A" + longBody + "new"},
      {"mark exactly 128 bytes from the end", true,
       "A\x1A" + std::string(127, 'B'), "new", "Anew" + std::string(125, 'B')},
      {"mark 129 bytes from the end", true, "A\x1A" + std::string(128, 'B'),
       "n", "A\x1A" + std::string(128, 'B') + "n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    Channels channels{tree.files()};
    if (c.exists) tree.Write("LOG.TXT", c.before);
    TextChannel& log = channels.Open("LOG.TXT", 4, ChannelKind::kAppend);
    EXPECT_EQ(log.column(), 0);
    const std::uint64_t start = log.position();
    log.Write(c.written);
    EXPECT_EQ(log.position(), start + c.written.size());
    channels.Close(4);
    const std::string after = tree.Read("LOG.TXT");
    EXPECT_EQ(after, c.after);
    // The position told before writing is where the bytes landed.
    EXPECT_EQ(after.substr(start, c.written.size()), c.written);
  }
}

TEST(TextChannel, ClosingAddsNoEndMark) {
  TempTree tree;
  Channels channels{tree.files()};
  for (const char* line : {"one", "two"}) {
    TextChannel& log = channels.Open("LOG.TXT", 4, ChannelKind::kAppend);
    log.Write(line);
    log.EndLine();
    // Channel 4 is closed for good here, unlike an appended listing on channel 2, so the second
    // round searches the file for its end anew.
    channels.Close(4);
  }
  EXPECT_EQ(tree.Read("LOG.TXT"), "one\r\ntwo\r\n");
}

TEST(TextChannel, OverwriteAtReplacesWrittenBytesAndKeepsTheColumn) {
  std::string bytes;
  TextChannel channel = MemoryChannel(bytes);
  channel.Write("SIZE 000|");
  channel.Write("body");
  // The digits stand at offsets 5 to 7. OverwriteAt writes the pending bytes out first, because
  // what it replaces may still be in the buffer and a later write-out would put the old zeros back
  // over the new digits.
  channel.OverwriteAt(5, "123");
  EXPECT_EQ(channel.column(), 13);
  EXPECT_EQ(channel.position(), 13u);
  channel.Write("!");
  channel.Close();
  EXPECT_EQ(bytes, "SIZE 123|body!");
}

TEST(TextChannel, OverwriteAtInAnAppendedFileCountsFromTheFileStart) {
  std::string bytes = "head\x1A";
  TextChannel channel = MemoryChannel(bytes, ChannelKind::kAppend);
  channel.Write("tail");
  // The channel began at the mark, offset 4, yet 0 means the first byte of the file: counted from
  // where appending started, this would have turned "tail" into "HEil".
  channel.OverwriteAt(0, "HE");
  channel.Write("+");
  channel.Close();
  EXPECT_EQ(bytes, "HEadtail+");
}

// A listing line is not written twice when the listing ends with it: only
// the last line counts, whole, and an end mark with what follows it is no
// line.
TEST(TextChannel, EndsWithLineLooksAtTheLastLineBeforeTheWritePosition) {
  const std::string line = "FOO.ZIP      a file\r\n";
  struct Case {
    const char* name;
    std::string before;
    bool expected;
  };
  // The byte before the line decides whether it starts one: CR, LF or the start of the file will
  // do, the X will not. With 120 r the mark and what follows it take 121 of the 128 bytes
  // searched. That leaves 7 bytes in memory before the write position, too few to compare, so
  // EndsWithLine reads them from the file. With 200 r the mark is out of reach, and writing goes
  // on behind the r.
  const Case cases[] = {
      {"empty file", "", false},
      {"the line alone", line, true},
      {"after a line end", "OLD\r\n" + line, true},
      {"after a bare LF", "OLD\n" + line, true},
      {"after a bare CR", "OLD\r" + line, true},
      {"the end of a longer line", "X" + line, false},
      {"not the last line", line + "NEXT\r\n", false},
      {"without its line end", line.substr(0, line.size() - 2), false},
      {"before an end mark", "OLD\r\n" + line + "\x1A", true},
      {"before an end mark and what follows it",
       "OLD\r\n" + line + "\x1A" + "rest", true},
      {"more of the window after the mark than before it",
       std::string(300, 'x') + "\r\n" + line + "\x1A" + std::string(120, 'r'),
       true},
      {"a mark too far back to count", line + "\x1A" + std::string(200, 'r'),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = c.before;
    TextChannel channel = MemoryChannel(bytes, ChannelKind::kAppend);
    EXPECT_EQ(channel.EndsWithLine(line), c.expected);
    // What the channel writes itself counts as soon as it is written.
    channel.EndLine();
    channel.Write(line);
    EXPECT_TRUE(channel.EndsWithLine(line));
    channel.Write("more");
    EXPECT_FALSE(channel.EndsWithLine(line));
  }
}

// Taking back what was appended leaves the bytes of the file as they were,
// an end mark and what follows it included, and the channel appends from
// there as a fresh one would.
TEST(TextChannel, GoBackToLeavesTheFileAsItWasAtTheMark) {
  // Where nothing follows the write position, as in the first two cases and the last, whose mark
  // lies outside the last 128 bytes, cutting the file to its old length is enough. In the others
  // the bytes from the mark on are written over and have to be put back too.
  const std::string cases[] = {
      "",
      "OLD\r\n",
      "OLD\r\n\x1A",
      "OLD\r\n\x1A" + std::string("what follows the mark"),
      "A\x1A" + std::string(200, 'B'),
  };
  for (const std::string& before : cases) {
    SCOPED_TRACE(before);
    std::string bytes = before;
    TextChannel channel = MemoryChannel(bytes, ChannelKind::kAppend);
    // Mark has to come before the write: it keeps the position, the length, the column and the
    // bytes from the position on, which GoBackTo cannot get from the file any more once the line
    // covers them.
    const TextChannel::Point point = channel.Mark();
    channel.Write("A LINE LONGER THAN WHAT FOLLOWS THE MARK\r\n");
    // Without this the line would still be in the buffer, GoBackTo would merely drop it, and the
    // file would never have changed.
    channel.WriteOut();
    channel.GoBackTo(point);
    EXPECT_EQ(bytes, before);
    EXPECT_EQ(channel.column(), 0);
    channel.Write("X");
    channel.Close();

    std::string fresh = before;
    TextChannel freshChannel = MemoryChannel(fresh, ChannelKind::kAppend);
    freshChannel.Write("X");
    freshChannel.Close();
    EXPECT_EQ(bytes, fresh);
  }
}

// A memory file with room for only so many more bytes, as a full disk.
class CrampedFile : public MemoryFile {
 public:
  CrampedFile(std::string& bytes, std::size_t room, int number)
      : MemoryFile(bytes), room_(room), number_(number) {}
  // Takes what fits and only then raises, so that a failed write leaves part of a line in the file
  // for GoBackTo to remove. The room shrinks over all calls of Write; GoBackTo puts bytes back
  // through WriteAt, which is not overridden here.
  void Write(std::string_view bytes) override {
    const std::size_t fits = std::min(bytes.size(), room_);
    MemoryFile::Write(bytes.substr(0, fits));
    room_ -= fits;
    if (fits < bytes.size()) throw RunError(number_);
  }

 private:
  std::size_t room_;
  int number_;
};

TEST(TextChannel, WriteThroughThatFailsGoesBackBeforeRaising) {
  struct Case {
    const char* name;
    std::string before;
    std::size_t room;
    int number;
    bool staysOpen;
  };
  // With room 7, "NEW LIN" covers the mark and "rest" and adds two bytes, so going back both cuts
  // the file and writes the five old bytes again. With no room the file is unchanged, GoBackTo
  // finds that by comparing, and nothing is written back. Error 61 closes the channel; the device
  // error leaves it open.
  const Case cases[] = {
      {"full disk in the middle", "OLD\r\n", 5, kDiskFull, false},
      {"full disk over an end mark", "OLD\r\n\x1Arest", 7, kDiskFull, false},
      {"no room at all", "OLD\r\n\x1A", 0, kDiskFull, false},
      {"device error", "OLD\r\n", 3, kDeviceIoError, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = c.before;
    auto file = std::make_unique<CrampedFile>(bytes, c.room, c.number);
    file->SeekWrite(bytes.size());
    TextChannel channel(ChannelKind::kAppend, std::move(file));
    const TextChannel::Point point = channel.Mark();
    channel.Write("NEW LINE\r\n");
    // GoBackTo needs the file, so WriteThrough calls it before a full disk releases the file and
    // before the error is passed on to the caller.
    EXPECT_EQ(RaisedNumber([&] { channel.WriteThrough(point); }), c.number);
    EXPECT_EQ(bytes, c.before);
    EXPECT_EQ(channel.IsOpen(), c.staysOpen);
  }
  // With room enough the bytes are in the file at once.
  std::string bytes = "OLD\r\n";
  TextChannel channel = MemoryChannel(bytes, ChannelKind::kAppend);
  const TextChannel::Point point = channel.Mark();
  channel.Write("NEW\r\n");
  channel.WriteThrough(point);
  EXPECT_EQ(bytes, "OLD\r\nNEW\r\n");
}

// A message counts its blocks from position(): it must be the file offset of
// the next byte, for output and for append after an end mark alike.
TEST(TextChannel, PositionIsTheFileOffsetOfTheNextByte) {
  struct Case {
    const char* name;
    ChannelKind kind;
    std::string before;
    std::string written;
    std::uint64_t position;  // after writing
  };
  // In "old\r\n\x1A" the mark stands at 5, and after "new" the next byte goes to 8. In "AB\x1AXYZ"
  // it stands at 2, and one byte makes 3, although the file is longer. The last file has 130 bytes
  // and its mark at 1 is out of reach, so writing starts at 130.
  const Case cases[] = {
      {"output from the start", ChannelKind::kOutput, "old bytes", "", 0},
      {"output after a line", ChannelKind::kOutput, "", "SIZE 000\r\n", 10},
      {"append at the end", ChannelKind::kAppend, "old\r\n", "", 5},
      {"append after a line", ChannelKind::kAppend, "old\r\n", "new\r\n", 10},
      {"append over the end mark", ChannelKind::kAppend, "old\r\n\x1A", "", 5},
      {"append after the end mark", ChannelKind::kAppend, "old\r\n\x1A", "new",
       8},
      {"append over a mark with bytes after it", ChannelKind::kAppend,
       "AB\x1AXYZ", "1", 3},
      {"append past a mark too far back", ChannelKind::kAppend,
       "A\x1A" + std::string(128, 'B'), "n", 131},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = c.before;
    TextChannel channel = MemoryChannel(bytes, c.kind);
    channel.Write(c.written);
    EXPECT_EQ(channel.position(), c.position);
    channel.Write("!");
    EXPECT_EQ(channel.position(), c.position + 1);
    channel.Close();
    ASSERT_GT(bytes.size(), c.position);
    EXPECT_EQ(bytes[c.position], '!');
  }
}

TEST(TextChannel, LineReaderEndsLinesAtCrLfAndCrLf) {
  struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
  };
  // After C the first CR ends the line; the second is no LF, so it stays and ends an empty line
  // together with the LF. NULs are taken but not kept, so a file of two NULs is not at its end at
  // first and gives one empty line. Literals are split after \x1A where the next letter would be
  // read as a further hex digit.
  const Case cases[] = {
      {"mixed ends and Ctrl-Z",
       "A\r\nB\nC\r\r\n\x1A"
       "D",
       {"A", "B", "C", ""}},
      {"LF only", "one\ntwo\nthree\n", {"one", "two", "three"}},
      {"CR only", "one\rtwo\rthree\r", {"one", "two", "three"}},
      {"last line without end", "one\r\ntwo", {"one", "two"}},
      {"LF CR is two ends", "A\n\rB", {"A", "", "B"}},
      {"empty lines", "\r\n\r\n", {"", ""}},
      {"NUL dropped", std::string("A\0B\r\n\0\r\n", 8), {"AB", ""}},
      {"only NULs", std::string("\0\0", 2), {""}},
      {"trailing Ctrl-Z", "A\r\nB\r\n\x1A", {"A", "B"}},
      {"Ctrl-Z inside a line",
       "AB\x1A"
       "CD\r\n",
       {"AB"}},
      {"Ctrl-Z first",
       "\x1A"
       "A\r\n",
       {}},
      {"empty file", "", {}},
      {"high bytes and tabs kept", "\xC4\t\xFE\r\n", {"\xC4\t\xFE"}},
      {"blanks kept", "  A  \r\n", {"  A  "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadAllLines(c.bytes), c.lines);
  }
}

TEST(TextChannel, ALongLineKeepsItsStartAndSaysWhetherMoreThanBlanksWent) {
  const std::size_t kept = TextChannel::kLineKept;
  struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
    bool cut;  // of the first line
  };
  // In the CR LF case the CR is at offset 65535, the last byte of the first read, and the LF comes
  // with the next. ReadLine asks for more input after a CR for this reason; otherwise the LF would
  // give an empty line before "short". Blanks dropped beyond the kept length do not count as a
  // cut, other bytes do. The Ctrl-Z at offset 200000 arrives with the fourth read and still ends
  // the file.
  const Case cases[] = {
      {"a line of exactly what is kept",
       std::string(kept, 'L') + "\r\nshort",
       {std::string(kept, 'L'), "short"},
       false},
      {"longer than two reads, CR LF across the reads",
       std::string(64 * 1024 - 1, 'L') + "\r\nshort",
       {std::string(kept, 'L'), "short"},
       true},
      {"the rest only blanks",
       "A" + std::string(100000, ' ') + "\r\nnext",
       {"A" + std::string(kept - 1, ' '), "next"},
       false},
      {"a Ctrl-Z far out ends the file",
       std::string(200000, 'x') + "\x1A" + "y",
       {std::string(kept, 'x')},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = c.bytes;
    TextChannel channel = MemoryChannel(bytes, ChannelKind::kInput);
    Lines lines;
    bool firstCut = false;
    while (!channel.AtEnd()) {
      lines.push_back(channel.ReadLine());
      if (lines.size() == 1) firstCut = channel.LineWasCut();
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(firstCut, c.cut);
  }
}

TEST(TextChannel, LineReaderOnRandomBytesGivesCleanLinesAndEnds) {
  std::mt19937 random(20240613);
  // Mostly the bytes the reader treats apart, so that their runs are common.
  const char special[] = {'\r', '\n', '\0', '\x1A', 'a', ' '};
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    std::string bytes(random() % 200, '\0');
    for (char& byte : bytes) {
      byte = random() % 3 == 0 ? static_cast<char>(random() % 256)
                               : special[random() % sizeof special];
    }
    Lines lines = ReadAllLines(bytes);
    std::string content = bytes.substr(0, bytes.find('\x1A'));
    std::size_t kept = 0;
    for (char byte : content) {
      if (byte != '\r' && byte != '\n' && byte != '\0') ++kept;
    }
    std::size_t given = 0;
    for (const std::string& line : lines) {
      // The length 3 keeps the NUL in the set of characters searched for; a plain literal would
      // stop before it.
      EXPECT_EQ(line.find_first_of(std::string("\r\n\0", 3)),
                std::string::npos);
      given += line.size();
    }
    // Every byte before the end mark other than line ends and NULs is given.
    EXPECT_EQ(given, kept);
  }
}

TEST(Channels, SeveralInputsReadOneFileApart) {
  TempTree tree;
  Channels channels{tree.files()};
  tree.Write("CFG.TXT", "one\r\ntwo\r\n");
  TextChannel& first = channels.Open("CFG.TXT", 1, ChannelKind::kInput);
  // Two inputs may share a file. Each channel has its own read offset and buffer, so the first one
  // can reach the end while this one still stands at the first line.
  TextChannel& second = channels.Open("cfg.txt", 2, ChannelKind::kInput);
  EXPECT_EQ(first.ReadLine(), "one");
  EXPECT_EQ(first.ReadLine(), "two");
  EXPECT_TRUE(first.AtEnd());
  EXPECT_EQ(second.ReadLine(), "one");
  EXPECT_FALSE(channels.At(2).AtEnd());
}

TEST(Channels, ClosedNumberOpensAgainOnAnotherFile) {
  TempTree tree;
  Channels channels{tree.files()};
  tree.Write("A.TIC", "first\r\n");
  tree.Write("B.TIC", "second\r\n");
  channels.Open("A.TIC", 1, ChannelKind::kInput);
  EXPECT_EQ(channels.At(1).ReadLine(), "first");
  channels.Close(1);
  EXPECT_FALSE(channels.IsOpen(1));
  channels.Open("B.TIC", 1, ChannelKind::kInput);
  EXPECT_TRUE(channels.IsOpen(1));
  EXPECT_EQ(channels.At(1).ReadLine(), "second");
}

TEST(Channels, CloseOfANumberNotOpenDoesNothing) {
  TempTree tree;
  Channels channels{tree.files()};
  // 0, -1 and 256 lie outside the table. IsOpen tests the range before it indexes, and Close asks
  // IsOpen first, so none of these numbers reaches an element that is not there.
  for (int number : {1, 8, 255, 0, -1, 256}) {
    SCOPED_TRACE(number);
    channels.Close(number);
    EXPECT_FALSE(channels.IsOpen(number));
  }
}

TEST(Channels, CloseAllClosesEveryChannelWithItsBytes) {
  TempTree tree;
  Channels channels{tree.files()};
  tree.Write("IN.TXT", "x\r\n");
  channels.Open("IN.TXT", 1, ChannelKind::kInput);
  channels.Open("A.TXT", 3, ChannelKind::kOutput).Write("aaa");
  channels.Open("B.TXT", 255, ChannelKind::kAppend).Write("bbb");
  channels.CloseAll();
  for (int number : {1, 3, 255}) EXPECT_FALSE(channels.IsOpen(number));
  EXPECT_EQ(tree.Read("A.TXT"), "aaa");
  EXPECT_EQ(tree.Read("B.TXT"), "bbb");
  // Every number is free again, and so is every file.
  channels.Open("A.TXT", 3, ChannelKind::kAppend).Write("+");
  channels.Close(3);
  EXPECT_EQ(tree.Read("A.TXT"), "aaa+");
}

// The run's way out may leave channels open; the table writes them out as it
// goes, before the files are looked at.
TEST(Channels, TheTableClosesWhatIsStillOpenWithItsBytes) {
  TempTree tree;
  {
    Channels channels{tree.files()};
    channels.Open("LEFT.TXT", 2, ChannelKind::kOutput).Write("left open");
    channels.Open("LOG.TXT", 4, ChannelKind::kAppend).Write("log");
  }
  EXPECT_EQ(tree.Read("LEFT.TXT"), "left open");
  EXPECT_EQ(tree.Read("LOG.TXT"), "log");
}

TEST(Channels, FailingOperationsRaiseTheirNumbers) {
  struct Case {
    const char* name;
    std::function<void(Channels&)> call;
    int number;
  };
  // Before each call channel 1 is open for input, 2 for output and 4 for append, while 3, 5 and 9
  // are free. With 9 and 300 the error comes from At, before the operation itself starts. Open
  // looks at the number before it looks for other users of the file, so OTHER.TXT fails for its
  // number and OUT.TXT on 5 for the file.
  const Case cases[] = {
      {"open empty name",
       [](Channels& ch) { ch.Open("", 3, ChannelKind::kOutput); },
       kBadFileNumber},
      {"open blanks only",
       [](Channels& ch) { ch.Open("    ", 3, ChannelKind::kOutput); },
       kBadFileNumber},
      {"open number 0",
       [](Channels& ch) { ch.Open("X.TXT", 0, ChannelKind::kOutput); },
       kBadFileNumber},
      {"open number 256",
       [](Channels& ch) { ch.Open("X.TXT", 256, ChannelKind::kOutput); },
       kBadFileNumber},
      {"write not open", [](Channels& ch) { ch.At(9).Write("x"); },
       kBadFileNumber},
      {"number not open", [](Channels& ch) { ch.At(9).WriteNumber(1); },
       kBadFileNumber},
      {"move not open", [](Channels& ch) { ch.At(9).MoveToColumn(3); },
       kBadFileNumber},
      {"end line not open", [](Channels& ch) { ch.At(9).EndLine(); },
       kBadFileNumber},
      {"overwrite not open", [](Channels& ch) { ch.At(9).OverwriteAt(0, "x"); },
       kBadFileNumber},
      {"read not open", [](Channels& ch) { ch.At(9).ReadLine(); },
       kBadFileNumber},
      {"end test not open", [](Channels& ch) { ch.At(9).AtEnd(); },
       kBadFileNumber},
      {"end test out of range", [](Channels& ch) { ch.At(300).AtEnd(); },
       kBadFileNumber},
      {"column not open", [](Channels& ch) { ch.At(9).column(); },
       kBadFileNumber},
      {"input of a missing file",
       [](Channels& ch) { ch.Open("NONE.TXT", 3, ChannelKind::kInput); },
       kFileNotFound},
      {"write on input", [](Channels& ch) { ch.At(1).Write("x"); },
       kBadFileMode},
      {"number on input", [](Channels& ch) { ch.At(1).WriteNumber(5); },
       kBadFileMode},
      {"move on input", [](Channels& ch) { ch.At(1).MoveToColumn(5); },
       kBadFileMode},
      {"end line on input", [](Channels& ch) { ch.At(1).EndLine(); },
       kBadFileMode},
      {"overwrite on input", [](Channels& ch) { ch.At(1).OverwriteAt(0, "x"); },
       kBadFileMode},
      {"end test on output", [](Channels& ch) { ch.At(2).AtEnd(); },
       kBadFileMode},
      {"end test on append", [](Channels& ch) { ch.At(4).AtEnd(); },
       kBadFileMode},
      {"read on output", [](Channels& ch) { ch.At(2).ReadLine(); },
       kBadFileMode},
      {"number open",
       [](Channels& ch) { ch.Open("OTHER.TXT", 2, ChannelKind::kOutput); },
       kFileAlreadyOpen},
      {"input of a file open for output",
       [](Channels& ch) { ch.Open("OUT.TXT", 5, ChannelKind::kInput); },
       kFileAlreadyOpen},
      {"output of a file open for input",
       [](Channels& ch) { ch.Open("IN.TXT", 5, ChannelKind::kOutput); },
       kFileAlreadyOpen},
      {"append of a file open for input, other case",
       [](Channels& ch) { ch.Open("in.txt", 5, ChannelKind::kAppend); },
       kFileAlreadyOpen},
      {"second output of one file",
       [](Channels& ch) { ch.Open("OUT.TXT", 5, ChannelKind::kOutput); },
       kFileAlreadyOpen},
      {"output of an appended file",
       [](Channels& ch) { ch.Open("LOG.TXT", 5, ChannelKind::kOutput); },
       kFileAlreadyOpen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    Channels channels{tree.files()};
    tree.Write("IN.TXT", "keep\r\n");
    tree.Write("LOG.TXT", "log\r\n");
    channels.Open("IN.TXT", 1, ChannelKind::kInput);
    channels.Open("OUT.TXT", 2, ChannelKind::kOutput);
    channels.Open("LOG.TXT", 4, ChannelKind::kAppend);
    channels.At(2).Write("out");
    EXPECT_EQ(RaisedNumber([&] { c.call(channels); }), c.number);
    // A failing operation leaves the open channels as they were.
    EXPECT_FALSE(channels.IsOpen(5));
    EXPECT_EQ(channels.At(1).ReadLine(), "keep");
    channels.At(4).Write("more");
    channels.CloseAll();
    // Open tests whether the file is in use before it opens it. The other way round, the attempt
    // to open IN.TXT for output would have emptied it before raising 55.
    EXPECT_EQ(tree.Read("IN.TXT"), "keep\r\n");
    EXPECT_EQ(tree.Read("OUT.TXT"), "out");
    EXPECT_EQ(tree.Read("LOG.TXT"), "log\r\nmore");
  }
}

// A channel that has been closed (or that a full disk closed) takes nothing
// more: every operation raises 52, whatever its kind.
TEST(TextChannel, EveryOperationOnAClosedChannelRaises52) {
  struct Case {
    const char* name;
    ChannelKind kind;
    std::function<void(TextChannel&)> call;
  };
  // Each operation runs on a channel of a kind that allows it, so 52 can only come from the
  // channel being closed. MoveToColumn checks this itself and does not leave it to Put, which a
  // move that needs no bytes never reaches.
  const Case cases[] = {
      {"write", ChannelKind::kOutput, [](TextChannel& t) { t.Write("x"); }},
      {"number", ChannelKind::kAppend,
       [](TextChannel& t) { t.WriteNumber(1); }},
      {"move", ChannelKind::kOutput, [](TextChannel& t) { t.MoveToColumn(3); }},
      {"end line", ChannelKind::kOutput, [](TextChannel& t) { t.EndLine(); }},
      {"overwrite", ChannelKind::kOutput,
       [](TextChannel& t) { t.OverwriteAt(0, "x"); }},
      {"read", ChannelKind::kInput, [](TextChannel& t) { t.ReadLine(); }},
      {"end test", ChannelKind::kInput, [](TextChannel& t) { t.AtEnd(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = "line\r\n";
    TextChannel channel = MemoryChannel(bytes, c.kind);
    channel.Close();
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(RaisedNumber([&] { c.call(channel); }), kBadFileNumber);
    // Closing again leaves it as it is.
    channel.Close();
    EXPECT_FALSE(channel.IsOpen());
  }
}

TEST(TextChannel, ReadLineAtTheEndRaises62) {
  std::string bytes = "only";
  TextChannel channel = MemoryChannel(bytes, ChannelKind::kInput);
  EXPECT_FALSE(channel.AtEnd());
  EXPECT_EQ(channel.ReadLine(), "only");
  EXPECT_TRUE(channel.AtEnd());
  EXPECT_EQ(RaisedNumber([&] { channel.ReadLine(); }), kInputPastEnd);
  EXPECT_TRUE(channel.AtEnd());
}

// The real file system, counting how often each file was opened and which
// files are open still.
class OpenTrackingFileSystem : public PosixFileSystem {
 public:
  int OpenAt(int directory, const std::string& name, OpenMode mode,
             int& descriptor) override {
    const int error =
        PosixFileSystem::OpenAt(directory, name, mode, descriptor);
    if (error == 0 && mode != OpenMode::kDirectory) {
      ++opens[name];
      openFiles.insert(descriptor);
    }
    return error;
  }
  int Close(int descriptor) override {
    // Forgotten before the real close, as the system may give the number out again right after it.
    openFiles.erase(descriptor);
    return PosixFileSystem::Close(descriptor);
  }

  std::map<std::string, int> opens;
  std::set<int> openFiles;
};

// Area listings written line by line on channel 2, each line opening and
// closing the channel, as the run writes one line per routed file.
struct ListingTree {
  ListingTree() { EXPECT_TRUE(files.MapDrives()); }

  void WriteLine(const std::string& listing, const std::string& line) {
    TextChannel& channel =
        channels.Open(listing, kListingChannel, ChannelKind::kAppend);
    EXPECT_EQ(channel.column(), 0);
    channel.Write(line);
    channel.EndLine();
    // On this channel Close writes the bytes out and sets the open file aside under its host path;
    // the next Open for append on the same path takes it back.
    channels.Close(kListingChannel);
  }

  // The order of the members matters: the files refer to the system and the channels to the files,
  // and members are destroyed in reverse, so the channels go first, while the rest still exists.
  TempTree tree;
  OpenTrackingFileSystem system;
  Files files{system};
  Channels channels{files};
};

// A listing closed on channel 2 stays open underneath; the lines must still
// land where closing and opening afresh would put them, and be in the file
// as soon as the channel is closed.
TEST(KeptListing, LinesFollowTheOldBytesAndReachTheFileAtEachClose) {
  struct Case {
    const char* name;
    const char* before;  // nullptr: no listing yet
    std::string start;   // what the first line follows
  };
  // Only the first line needs the search for a mark. After it the channel has written the file's
  // end itself and without a Ctrl-Z, so later lines go straight on from where it stopped.
  const Case cases[] = {
      {"missing listing is created", nullptr, ""},
      {"old lines are kept", "FOO.ZIP  old\r\n", "FOO.ZIP  old\r\n"},
      {"end mark at the end is overwritten once", "FOO.ZIP  old\r\n\x1A",
       "FOO.ZIP  old\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListingTree listings;
    if (c.before != nullptr) listings.tree.Write("UTILS.BBS", c.before);
    std::string expected = c.start;
    for (const char* line : {"one", "two", "three"}) {
      listings.WriteLine("UTILS.BBS", line);
      expected += std::string(line) + "\r\n";
      // Read while the listing's file is still open underneath, which shows that Close does not
      // leave the line in the buffer.
      EXPECT_EQ(listings.tree.Read("UTILS.BBS"), expected);
    }
    // Lines of another listing in between leave it as it is.
    listings.WriteLine("GAMES.BBS", "game");
    listings.WriteLine("UTILS.BBS", "four");
    expected += "four\r\n";
    EXPECT_EQ(listings.tree.Read("UTILS.BBS"), expected);
    EXPECT_EQ(listings.tree.Read("GAMES.BBS"), "game\r\n");
    // Kept open, each listing was opened only once.
    EXPECT_EQ(listings.system.opens["UTILS.BBS"], 1);
    EXPECT_EQ(listings.system.opens["GAMES.BBS"], 1);
  }
}

// A fresh open writes at the first Ctrl-Z among the file's last 128 bytes, or
// at its end. When the first line overwrote the mark without reaching the
// end, or wrote a mark itself, the second line goes where that rule finds the
// place anew in the file as the first line left it.
TEST(KeptListing, SecondLineGoesWhereAFreshOpenWouldPutIt) {
  const std::string x40(40, 'x');
  const std::string y40(40, 'y');
  struct Case {
    const char* name;
    std::string before;
    std::string first;  // the first line, without its CR LF
    std::string after;  // after the second line, "second"
  };
  // Reopen goes straight on only when the channel stopped at the end of the file and wrote no
  // Ctrl-Z; each case breaks at least one of these. In the first two it stopped short of the end,
  // and in the third both fail. In the last it stopped at the end, offset 10, and only the
  // remembered mark makes it search: it finds the mark at 7, and "second" begins there.
  const Case cases[] = {
      // "first\r\n" covers offsets 4 to 10 of 85; 74 x remain after it.
      {"short of the end, no mark left: at the end", "HEAD\x1A" + x40 + x40,
       "first", "HEADfirst\r\n" + std::string(74, 'x') + "second\r\n"},
      // The mark at offset 45 is left; "second\r\n" covers 45 to 52 of 86.
      {"short of the end, a later mark: over it",
       "HEAD\x1A" + x40 + "\x1A" + y40, "first",
       "HEADfirst\r\n" + std::string(34, 'x') + "second\r\n" +
           std::string(33, 'y')},
      // The first line brings its own mark, at offset 7 of 85.
      {"short of the end, a mark the first line wrote: over it",
       "HEAD\x1A" + x40 + x40, "one\x1A",
       "HEADonesecond\r\n" + std::string(70, 'x')},
      // "one\x1A\r\n" runs past the old end, to 10 bytes.
      {"past the end, a mark the first line wrote: over it", "HEAD\x1Axy",
       "one\x1A", "HEADonesecond\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListingTree listings;
    listings.tree.Write("UTILS.BBS", c.before);
    listings.WriteLine("UTILS.BBS", c.first);
    listings.WriteLine("UTILS.BBS", "second");
    EXPECT_EQ(listings.tree.Read("UTILS.BBS"), c.after);
    EXPECT_EQ(listings.system.opens["UTILS.BBS"], 1);
  }
}

// Another program may write the listing between two lines of a run.
TEST(KeptListing, LineAfterAnotherProgramsChangeGoesWhereAFreshOpenWould) {
  struct Case {
    const char* name;
    std::function<void(const TempTree&)> change;
    std::string after;  // after "one" and then "two"
  };
  // A kept channel is used again only if the path still leads to its file and the length is the
  // one it left, 10 bytes here. Going on from offset 10 would leave a gap in the shorter file and,
  // after the deletion, write to a file that no name leads to. The last two cases keep the length
  // at 10, so it cannot give them away. Their fresh opens find the mark at 9 and at 7.
  const Case cases[] = {
      {"lines appended",
       [](const TempTree& tree) {
         std::ofstream(tree.Path("UTILS.BBS"), std::ios::binary | std::ios::app)
             << "other\r\n";
       },
       "old\r\none\r\nother\r\ntwo\r\n"},
      {"rewritten longer, ending in a mark",
       [](const TempTree& tree) {
         tree.Write("UTILS.BBS", "old\r\none\r\nother\r\n\x1A");
       },
       "old\r\none\r\nother\r\ntwo\r\n"},
      {"rewritten shorter",
       [](const TempTree& tree) { tree.Write("UTILS.BBS", "new\r\n"); },
       "new\r\ntwo\r\n"},
      {"deleted: made anew",
       [](const TempTree& tree) {
         EXPECT_EQ(std::remove(tree.Path("UTILS.BBS").c_str()), 0);
       },
       "two\r\n"},
      {"rewritten in place at the same length, ending in a mark",
       [](const TempTree& tree) {
         tree.Write("UTILS.BBS", "old\r\none\r\x1A");
         // Changed after the channel's own write, beyond its clock tick.
         const std::filesystem::path path = tree.Path("UTILS.BBS");
         std::filesystem::last_write_time(
             path,
             std::filesystem::last_write_time(path) + std::chrono::seconds(2));
       },
       "old\r\none\rtwo\r\n"},
      {"replaced by another file of the same length",
       [](const TempTree& tree) {
         EXPECT_EQ(std::remove(tree.Path("UTILS.BBS").c_str()), 0);
         tree.Write("UTILS.BBS", "OLD\r\nON\x1A\r\n");
       },
       "OLD\r\nONtwo\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListingTree listings;
    listings.tree.Write("UTILS.BBS", "old\r\n");
    listings.WriteLine("UTILS.BBS", "one");
    c.change(listings.tree);
    listings.WriteLine("UTILS.BBS", "two");
    EXPECT_EQ(listings.tree.Read("UTILS.BBS"), c.after);
  }
}

TEST(KeptListing, CloseAllClosesKeptListingsWithTheirBytes) {
  ListingTree listings;
  listings.tree.Write("UTILS.BBS", "old\r\n\x1A");
  listings.WriteLine("UTILS.BBS", "one");
  listings.WriteLine("GAMES.BBS", "game");
  // Left open on channel 2, with its line not yet written out.
  listings.channels.Open("UTILS.BBS", kListingChannel, ChannelKind::kAppend)
      .Write("two");
  // CloseAll goes through the numbers first, and that sets the listing on channel 2 aside with the
  // others; the kept ones are closed after that. In the other order this last listing would still
  // be kept when its turn had passed.
  listings.channels.CloseAll();
  EXPECT_FALSE(listings.channels.IsOpen(kListingChannel));
  EXPECT_EQ(listings.tree.Read("UTILS.BBS"), "old\r\none\r\ntwo");
  EXPECT_EQ(listings.tree.Read("GAMES.BBS"), "game\r\n");
  EXPECT_TRUE(listings.system.openFiles.empty());
  // Nothing is kept any more: the next line opens the listing afresh.
  listings.WriteLine("UTILS.BBS", "three");
  // The first open was for "one"; the Open for "two" took the kept file and did not count. After
  // CloseAll nothing is left to take.
  EXPECT_EQ(listings.system.opens["UTILS.BBS"], 2);
  EXPECT_EQ(listings.tree.Read("UTILS.BBS"), "old\r\none\r\ntwothree\r\n");
}

// Drive D: is the host's device directory, whose "full" device takes no byte.
class FullDiskTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("FERROW_DRIVE_D", "/dev", 1);
    tree_.Enter("");
  }
  // Removed again, since the environment belongs to the whole process and other tests run in it.
  void TearDown() override { unsetenv("FERROW_DRIVE_D"); }

  TempTree tree_;
  // Declared after the tree, so that its files are closed first.
  Channels channels_{tree_.files()};
};

TEST_F(FullDiskTest, WriteOutOnAFullDiskRaises61AndClosesTheChannel) {
  // The single byte waits in the buffer, so this write succeeds and the full device shows only at
  // the close.
  channels_.Open("D:\\FULL", 3, ChannelKind::kOutput).Write("x");
  // The failed write-out releases the file inside the channel, and Channels::Close then frees the
  // number before it passes the error on, which lets the same number and file be opened again
  // below.
  EXPECT_EQ(RaisedNumber([&] { channels_.Close(3); }), kDiskFull);
  EXPECT_FALSE(channels_.IsOpen(3));

  TextChannel& full = channels_.Open("D:\\FULL", 3, ChannelKind::kOutput);
  EXPECT_EQ(RaisedNumber([&] {
              // The buffer is handed on once it holds 65536 bytes: 65 writes leave 65000, and the
              // 66th makes 66000 and raises 61.
              for (int i = 0; i < 1000; ++i) full.Write(std::string(1000, 'x'));
            }),
            kDiskFull);
  EXPECT_FALSE(channels_.IsOpen(3));
  // The channel object stays in the table after losing its file, so the reference can still be
  // used until number 3 is opened again.
  EXPECT_FALSE(full.IsOpen());
  EXPECT_EQ(RaisedNumber([&] { full.Write("x"); }), kBadFileNumber);
  EXPECT_EQ(RaisedNumber([&] { channels_.At(3).Write("x"); }), kBadFileNumber);
}

TEST_F(FullDiskTest, CloseAllGoesOnPastAFailingChannel) {
  // Open for output, so this is an ordinary channel and not a kept listing. Its failure comes
  // first, as CloseAll goes up from 1, and must be swallowed there for channel 3 to be written out
  // at all.
  channels_.Open("D:\\FULL", 2, ChannelKind::kOutput).Write("lost");
  channels_.Open("GOOD.TXT", 3, ChannelKind::kOutput).Write("kept");
  channels_.CloseAll();
  EXPECT_FALSE(channels_.IsOpen(2));
  EXPECT_FALSE(channels_.IsOpen(3));
  EXPECT_EQ(tree_.Read("GOOD.TXT"), "kept");
}

}  // namespace
}  // namespace ferrow
