/*
 * These tests drive TextChannel over in-memory strings and over real files in a temporary tree,
 * and compare the exact bytes that arrive. Most take a table of named cases: each row starts a
 * fresh channel, runs a few calls, and checks the column, position, raised number or file
 * contents. Memory tests share one string between test and channel, so a test can append to it as
 * another program would, or look at the file before the channel closes. Because output is held
 * back, tests that need bytes in the file at a given moment call WriteOut, WriteThrough or Close
 * first. CrampedFile supplies writes that stop part way.
 */
#include "channels/text_channel.h"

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

#include "os/file_system.h"
#include "platform/files.h"
#include "testing/memory_file.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"
#include "text/run_error.h"

namespace ferrow {
namespace {

// A column is 1-based while column() counts the characters before it, so reaching column c takes c
// - 1 characters. After 16 characters, column 24 needs 23 - 16 = 7 blanks; after 30, column 25 is
// already passed, so CR LF comes first and then 24 blanks.
TEST(TextChannel, ColumnRuleWritesLineEndAndBlanks) {
  struct Case {
    const char* name;
    std::string before;
    long column;
    // Holds only what MoveToColumn adds after the bytes in before, an empty string meaning that no
    // byte may be written.
    std::string written;
  };
  // The rows sit on both sides of each limit: 255 is kept as it is, 256 wraps to 1 and 300 to 45.
  // Columns 0, 1 and negative ones all mean the line start, so they write nothing there and a lone
  // CR LF from further along.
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
    // The channel's file writes into this string, so it is declared before the channel and
    // outlives it.
    std::string bytes;
    TextChannel channel = MemoryChannel(bytes);
    channel.Write(c.before);
    channel.MoveToColumn(c.column);
    // Repeats the column rule on its own: negative becomes 0, and anything above 255 is taken
    // modulo 255. 300 gives 45, hence a column of 44 after the move. Targets 0 and 1 both leave
    // the column at 0.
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
  // The row of control bytes passes its length of 4 explicitly, since it contains a zero byte at
  // which a plain string literal would end.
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
    // Asked while the bytes may still be pending, so the count must not depend on the channel
    // being closed or written out first.
    EXPECT_EQ(channel.column(), c.column);
    channel.Close();
    EXPECT_EQ(bytes, c.bytes);
  }
}

// The column is counted from the bytes when it is asked for: it must come out
// the same whatever pieces the bytes came in and wherever they were handed to
// the file in between, a line end included.
TEST(TextChannel, ColumnHoldsAcrossPiecesAndWriteOuts) {
  const std::string text = "AB\r\nCDE\tF\rGH\x1AIJ";
  // Runs through every split of the 15 bytes, both empty pieces included. Cut 3 parts the CR from
  // its LF, so the second piece begins with a LF that must neither count nor disturb the column.
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    SCOPED_TRACE(cut);
    std::string bytes;
    TextChannel channel = MemoryChannel(bytes);
    channel.Write(text.substr(0, cut));
    // Hands the first piece to the file, so the column of the whole line has to be carried over
    // from bytes that are no longer pending.
    channel.WriteOut();
    channel.Write(text.substr(cut));
    EXPECT_EQ(channel.column(), 4);
    // Column 3 lies behind the 4 characters already there, which gives CR LF and two blanks; the K
    // then makes the column 3.
    channel.MoveToColumn(3);
    channel.Write("K");
    EXPECT_EQ(channel.column(), 3);
    channel.Close();
    EXPECT_EQ(bytes, text + "\r\n  K");
  }
  // A line longer than the buffer is handed over while it is written.
  std::string bytes;
  TextChannel channel = MemoryChannel(bytes);
  const std::string piece(1000, 'x');
  // The column itself has no upper limit: 100 pieces of 1000 bytes count as 100000. The wrap at
  // 255 applies to the column asked for in MoveToColumn, not to the count.
  for (int i = 0; i < 100; ++i) channel.Write(piece);
  EXPECT_EQ(channel.column(), 100000);
  channel.MoveToColumn(10);
  EXPECT_EQ(channel.column(), 9);
  channel.Close();
  // The long line, then 2 bytes of CR LF and 9 blanks that lead to column 10.
  EXPECT_EQ(bytes.size(), 100000u + 2 + 9);
}

TEST(TextChannel, ItemsStayOnTheLineUntilEndLine) {
  std::string bytes;
  TextChannel channel = MemoryChannel(bytes);
  // The number form is a blank or a minus sign, the digits, and one blank after them. 7 takes
  // three bytes, so the X that follows brings the column to 4.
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

TEST(TextChannel, LargeOutputArrivesWhole) {
  TempTree tree;
  Channels channels{tree.files()};
  std::string expected;
  TextChannel& big = channels.Open("BIG.TXT", 4, ChannelKind::kOutput);
  for (int i = 0; i < 5000; ++i) {
    // The run of dots grows from 0 to 96 and starts over, so line lengths keep changing and line
    // ends do not fall at regular offsets.
    std::string line = "line " + std::to_string(i) + std::string(i % 97, '.');
    big.Write(line);
    big.EndLine();
    expected += line + "\r\n";
  }
  channels.Close(4);
  // Guards the test itself: the text must stay above 196608 bytes, or the comparison below would
  // no longer cover a large output.
  EXPECT_GT(expected.size(), 3u * 64 * 1024);
  EXPECT_EQ(tree.Read("BIG.TXT"), expected);
}

TEST(TextChannel, OutputEmptiesTheFileEvenWhenNothingIsWritten) {
  TempTree tree;
  Channels channels{tree.files()};
  tree.Write("OLD.TXT", "old contents\r\n");
  // The reference that Open returns is not needed: opening for output and closing must be enough
  // to drop the old contents, with no write between them.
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
  // The two long rows pin the edge of the window. A mark and 127 bytes make exactly 128, so the
  // mark is found at offset 1 and "new" replaces it and two of the B's, leaving 125. With one more
  // B the mark lies outside, and writing starts at offset 130. The shorter rows show that bytes
  // after a mark are overwritten but not cut off: "12" over the mark and X leaves YZ in place.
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
    // Only a row with exists set has a file beforehand, which keeps a missing file apart from an
    // empty one.
    if (c.exists) tree.Write("LOG.TXT", c.before);
    TextChannel& log = channels.Open("LOG.TXT", 4, ChannelKind::kAppend);
    EXPECT_EQ(log.column(), 0);
    // Taken before any write, so it is the offset the channel chose at the open; the last check of
    // the loop looks for the bytes at that place.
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
  // The file is closed twice because an end mark left by the first close would be written over by
  // the second append. The final comparison would show one left by the last close.
  for (const char* line : {"one", "two"}) {
    TextChannel& log = channels.Open("LOG.TXT", 4, ChannelKind::kAppend);
    log.Write(line);
    log.EndLine();
    channels.Close(4);
  }
  EXPECT_EQ(tree.Read("LOG.TXT"), "one\r\ntwo\r\n");
}

TEST(TextChannel, OverwriteAtReplacesWrittenBytesAndKeepsTheColumn) {
  std::string bytes;
  TextChannel channel = MemoryChannel(bytes);
  channel.Write("SIZE 000|");
  channel.Write("body");
  // Offset 5 is the first zero after "SIZE ", so three bytes replace the three zeros exactly.
  // Column and position both stay at 9 + 4 = 13, and the next byte lands there.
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
  // Writing began at offset 4, over the mark, yet offset 0 here means the start of the file and
  // reaches bytes the channel did not write itself. The "+" still goes to offset 8.
  channel.OverwriteAt(0, "HE");
  channel.Write("+");
  channel.Close();
  EXPECT_EQ(bytes, "HEadtail+");
}

// Taking back what was appended leaves the bytes of the file as they were,
// an end mark and what follows it included, and the channel appends from
// there as a fresh one would.
TEST(TextChannel, GoBackToLeavesTheFileAsItWasAtTheMark) {
  // In the fourth row the line runs from offset 5 to 47 in a file of 27 bytes, so going back must
  // both shorten the file and restore the mark with the text behind it. In the last row the mark
  // is outside the window and the line is simply added at the end.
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
    const TextChannel::Point point = channel.Mark();
    channel.Write("A LINE LONGER THAN WHAT FOLLOWS THE MARK\r\n");
    // Puts the line into the file. Without this step it would still be pending, and GoBackTo would
    // only have to drop it.
    channel.WriteOut();
    channel.GoBackTo(point);
    EXPECT_EQ(bytes, before);
    EXPECT_EQ(channel.column(), 0);
    channel.Write("X");
    channel.Close();

    // A second channel appends to an untouched copy. Equal results show that the first channel's
    // position and its view of the end mark went back along with the file's bytes.
    std::string fresh = before;
    TextChannel freshChannel = MemoryChannel(fresh, ChannelKind::kAppend);
    freshChannel.Write("X");
    freshChannel.Close();
    EXPECT_EQ(bytes, fresh);
  }
}

// Another program appends to the file between the channel's writes: the
// channel's next bytes go where the file ends then, never over the other
// program's, and an end-of-text mark the other program ends with is
// written over, as at an open.
TEST(TextChannel, AppendGoesOnWhereTheFileEndsAtTheWrite) {
  struct Case {
    const char* name;
    std::string before;
    std::string foreign;  // appended by another program between the lines
    std::string after;
  };
  // In the row with a foreign end mark, MINE 1 ends at offset 13 and THEIRS at 21, where the mark
  // stands; MINE 2 starts at 21 and replaces it. In the row before, the channel's own first line
  // has already covered the old mark, so the foreign line follows it directly.
  const Case cases[] = {
      {"a foreign line", "OLD\r\n", "THEIRS\r\n",
       "OLD\r\nMINE 1\r\nTHEIRS\r\nMINE 2\r\n"},
      {"a foreign line after an end mark the channel wrote over", "OLD\r\n\x1A",
       "THEIRS\r\n", "OLD\r\nMINE 1\r\nTHEIRS\r\nMINE 2\r\n"},
      {"a foreign end mark", "OLD\r\n", "THEIRS\r\n\x1A",
       "OLD\r\nMINE 1\r\nTHEIRS\r\nMINE 2\r\n"},
      {"nothing foreign", "OLD\r\n", "", "OLD\r\nMINE 1\r\nMINE 2\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = c.before;
    TextChannel channel = MemoryChannel(bytes, ChannelKind::kAppend);
    channel.Write("MINE 1\r\n");
    // The channel's line has to be in the file before the foreign bytes are added, or the two
    // would land in the other order.
    channel.WriteOut();
    bytes += c.foreign;
    channel.Write("MINE 2\r\n");
    channel.Close();
    EXPECT_EQ(bytes, c.after);
  }
}

// Taking back what the channel wrote cuts only its own bytes, and only
// while nobody wrote after them; otherwise the file stays whole.
TEST(TextChannel, GoBackToLeavesTheFileWhenAnotherProgramWroteAfter) {
  struct Case {
    const char* name;
    std::string foreign;  // appended after the channel's line
    bool takenBack;
    std::string after;
  };
  const Case cases[] = {
      {"nobody wrote after", "", true, "OLD\r\n"},
      {"another program wrote after", "THEIRS\r\n", false,
       "OLD\r\nMINE\r\nTHEIRS\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = "OLD\r\n";
    TextChannel channel = MemoryChannel(bytes, ChannelKind::kAppend);
    const TextChannel::Point point = channel.Mark();
    channel.Write("MINE\r\n");
    channel.WriteThrough(point);
    bytes += c.foreign;
    // With the foreign line the file ends at 19 while the channel's bytes end at 11, so nothing
    // may be cut. Without it both are 11 and the file shrinks back to 5.
    EXPECT_EQ(channel.GoBackTo(point), c.takenBack);
    EXPECT_EQ(bytes, c.after);
    // The channel goes on at the end as it is.
    channel.Write("NEXT\r\n");
    channel.Close();
    EXPECT_EQ(bytes, c.after + "NEXT\r\n");
  }
}

// The same on a real file, with another open of it appending.
TEST(TextChannel, AnAppendedFileKeepsTheLinesOfAnotherOpen) {
  TempTree tree;
  Channels channels{tree.files()};
  tree.Write("LOG.TXT", "OLD\r\n");
  TextChannel& log = channels.Open("LOG.TXT", 4, ChannelKind::kAppend);
  // Opened in append mode, so each of its writes goes to the file's end at that moment, behind
  // whatever the channel has just handed over.
  std::ofstream other(tree.Path("LOG.TXT"), std::ios::binary | std::ios::app);
  for (int i = 0; i < 3; ++i) {
    log.Write("MINE " + std::to_string(i) + "\r\n");
    log.WriteOut();
    // The flush makes the line visible in the file before the channel's next write looks for the
    // end; a line left in the stream's buffer would break the alternation.
    other << "THEIRS " << i << "\r\n" << std::flush;
  }
  channels.Close(4);
  EXPECT_EQ(tree.Read("LOG.TXT"),
            "OLD\r\nMINE 0\r\nTHEIRS 0\r\nMINE 1\r\nTHEIRS 1\r\nMINE 2\r\n"
            "THEIRS 2\r\n");
}

// A memory file with room for only so many more bytes, as a full disk.
class CrampedFile : public MemoryFile {
 public:
  // room is a budget for the life of the file, not for one call: each write or append uses some of
  // it up. number is what is raised once a call does not fit.
  CrampedFile(std::string& bytes, std::size_t room, ErrorNumber number)
      : MemoryFile(bytes), room_(room), number_(number) {}
  // Stores the part that fits before raising, so a failed write leaves real bytes behind for the
  // channel to take back.
  void Write(std::string_view bytes) override {
    MemoryFile::Write(bytes.substr(0, Fits(bytes)));
    RaiseWhenCut(bytes);
  }
  // put is passed on to MemoryFile before anything is raised, and since it is a reference, what is
  // stored in it still reaches the caller when the exception leaves.
  void Append(std::string_view bytes, std::size_t& put) override {
    MemoryFile::Append(bytes.substr(0, Fits(bytes)), put);
    RaiseWhenCut(bytes);
  }

 private:
  // Changes state, so it is called once for each write and before RaiseWhenCut, which compares the
  // size kept in fits_. With room 5, a 10-byte write gets 5 and leaves 0.
  std::size_t Fits(std::string_view bytes) {
    fits_ = std::min(bytes.size(), room_);
    room_ -= fits_;
    return fits_;
  }
  void RaiseWhenCut(std::string_view bytes) const {
    if (fits_ < bytes.size()) throw RunError(number_);
  }

  std::size_t room_;
  ErrorNumber number_;
  std::size_t fits_ = 0;
};

TEST(TextChannel, WriteThroughThatFailsGoesBackBeforeRaising) {
  struct Case {
    const char* name;
    std::string before;
    std::size_t room;
    ErrorNumber number;
    bool staysOpen;
  };
  // The line is 10 bytes long and no row has room for it all. With room 5 on "OLD\r\n", five bytes
  // reach the file and must be cut off again. A full disk closes the channel, while a device error
  // leaves it open.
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
    EXPECT_EQ(RaisedNumber([&] { channel.WriteThrough(point); }), c.number);
    // Compared without closing the channel, so the old bytes must be back by the time the error
    // reaches the caller.
    EXPECT_EQ(bytes, c.before);
    EXPECT_EQ(channel.IsOpen(), c.staysOpen);
  }
  // With room enough the bytes are in the file at once.
  std::string bytes = "OLD\r\n";
  TextChannel channel = MemoryChannel(bytes, ChannelKind::kAppend);
  const TextChannel::Point point = channel.Mark();
  channel.Write("NEW\r\n");
  channel.WriteThrough(point);
  // No WriteOut or Close comes before this check, so WriteThrough must not leave the line pending.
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
  // Output begins at 0 even over old bytes. For append the start depends on the mark: in
  // "AB\x1AXYZ" it is offset 2, so one byte gives 3, while a mark with 128 bytes after it is out
  // of reach and the start is 130, giving 131.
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
    // Stops the test before the next line could index beyond the end of a file that came out too
    // short.
    ASSERT_GT(bytes.size(), c.position);
    EXPECT_EQ(bytes[c.position], '!');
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
  // Each call is paired with a kind that allows it while open. A call on the wrong kind would have
  // a second reason to fail, number 54, and the row would not show that closing alone causes 52.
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
  // The last line has no line end and still counts as a full line, so AtEnd turns true only after
  // it has been taken.
  EXPECT_EQ(channel.ReadLine(), "only");
  EXPECT_TRUE(channel.AtEnd());
  EXPECT_EQ(RaisedNumber([&] { channel.ReadLine(); }), kInputPastEnd);
  // Raising 62 does not close the channel: AtEnd still answers, where a closed channel would raise
  // 52.
  EXPECT_TRUE(channel.AtEnd());
}

}  // namespace
}  // namespace ferrow
