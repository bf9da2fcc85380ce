#include "channels/shared_append.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "channels/channels.h"
#include "testing/memory_file.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"
#include "text/run_error.h"

namespace ferrow {
namespace {

TEST(SharedAppend, AppendContinuesAtTheFirstEndMarkNearTheEnd) {
  const std::string longBody(200, 'B');
  struct Case {
    const char* name;
    bool exists;
    std::string before;
    std::string written;
    std::string after;
  };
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
    SharedAppend& log = channels.OpenAppend("LOG.TXT", 4);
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

TEST(SharedAppend, ClosingAddsNoEndMark) {
  TempTree tree;
  Channels channels{tree.files()};
  for (const char* line : {"one", "two"}) {
    SharedAppend& log = channels.OpenAppend("LOG.TXT", 4);
    log.Write(line);
    log.EndLine();
    channels.Close(4);
  }
  EXPECT_EQ(tree.Read("LOG.TXT"), "one\r\ntwo\r\n");
}

TEST(SharedAppend, OverwriteAtInAnAppendedFileCountsFromTheFileStart) {
  std::string bytes = "head\x1A";
  SharedAppend channel = MemoryAppend(bytes);
  channel.Write("tail");
  channel.OverwriteAt(0, "HE");
  channel.Write("+");
  channel.Close();
  EXPECT_EQ(bytes, "HEadtail+");
}

// Taking back what was appended leaves the bytes of the file as they were,
// an end mark and what follows it included, and the channel appends from
// there as a fresh one would.
TEST(SharedAppend, GoBackToLeavesTheFileAsItWasAtTheMark) {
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
    SharedAppend channel = MemoryAppend(bytes);
    const SharedAppend::Point point = channel.Mark();
    channel.Write("A LINE LONGER THAN WHAT FOLLOWS THE MARK\r\n");
    channel.WriteOut();
    channel.GoBackTo(point);
    EXPECT_EQ(bytes, before);
    EXPECT_EQ(channel.column(), 0);
    channel.Write("X");
    channel.Close();

    std::string fresh = before;
    SharedAppend freshChannel = MemoryAppend(fresh);
    freshChannel.Write("X");
    freshChannel.Close();
    EXPECT_EQ(bytes, fresh);
  }
}

// Another program appends to the file between the channel's writes: the
// channel's next bytes go where the file ends then, never over the other
// program's, and an end-of-text mark the other program ends with is
// written over, as at an open.
TEST(SharedAppend, AppendGoesOnWhereTheFileEndsAtTheWrite) {
  struct Case {
    const char* name;
    std::string before;
    std::string foreign;  // appended by another program between the lines
    std::string after;
  };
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
    SharedAppend channel = MemoryAppend(bytes);
    channel.Write("MINE 1\r\n");
    channel.WriteOut();
    bytes += c.foreign;
    channel.Write("MINE 2\r\n");
    channel.Close();
    EXPECT_EQ(bytes, c.after);
  }
}

// Taking back what the channel wrote cuts only its own bytes, and only
// while nobody wrote after them; otherwise the file stays whole.
TEST(SharedAppend, GoBackToLeavesTheFileWhenAnotherProgramWroteAfter) {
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
    SharedAppend channel = MemoryAppend(bytes);
    const SharedAppend::Point point = channel.Mark();
    channel.Write("MINE\r\n");
    channel.WriteThrough(point);
    bytes += c.foreign;
    EXPECT_EQ(channel.GoBackTo(point), c.takenBack);
    EXPECT_EQ(bytes, c.after);
    // The channel goes on at the end as it is.
    channel.Write("NEXT\r\n");
    channel.Close();
    EXPECT_EQ(bytes, c.after + "NEXT\r\n");
  }
}

// The same on a real file, with another open of it appending.
TEST(SharedAppend, AnAppendedFileKeepsTheLinesOfAnotherOpen) {
  TempTree tree;
  Channels channels{tree.files()};
  tree.Write("LOG.TXT", "OLD\r\n");
  SharedAppend& log = channels.OpenAppend("LOG.TXT", 4);
  std::ofstream other(tree.Path("LOG.TXT"), std::ios::binary | std::ios::app);
  for (int i = 0; i < 3; ++i) {
    log.Write("MINE " + std::to_string(i) + "\r\n");
    log.WriteOut();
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
  CrampedFile(std::string& bytes, std::size_t room, ErrorNumber number)
      : MemoryFile(bytes), room_(room), number_(number) {}
  void Write(std::string_view bytes) override {
    MemoryFile::Write(bytes.substr(0, Fits(bytes)));
    RaiseWhenCut(bytes);
  }
  void Append(std::string_view bytes, std::size_t& put) override {
    MemoryFile::Append(bytes.substr(0, Fits(bytes)), put);
    RaiseWhenCut(bytes);
  }

 private:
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

TEST(SharedAppend, WriteThroughThatFailsGoesBackBeforeRaising) {
  struct Case {
    const char* name;
    std::string before;
    std::size_t room;
    ErrorNumber number;
    bool staysOpen;
  };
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
    SharedAppend channel(std::move(file));
    const SharedAppend::Point point = channel.Mark();
    channel.Write("NEW LINE\r\n");
    EXPECT_EQ(RaisedNumber([&] { channel.WriteThrough(point); }), c.number);
    EXPECT_EQ(bytes, c.before);
    EXPECT_EQ(channel.IsOpen(), c.staysOpen);
  }
  // With room enough the bytes are in the file at once.
  std::string bytes = "OLD\r\n";
  SharedAppend channel = MemoryAppend(bytes);
  const SharedAppend::Point point = channel.Mark();
  channel.Write("NEW\r\n");
  channel.WriteThrough(point);
  EXPECT_EQ(bytes, "OLD\r\nNEW\r\n");
}

// A message counts its blocks from position(): it must be the file offset of
// the next byte, for an append after an end mark as for an output.
TEST(SharedAppend, PositionIsTheFileOffsetOfTheNextByte) {
  struct Case {
    const char* name;
    std::string before;
    std::string written;
    std::uint64_t position;  // after writing
  };
  const Case cases[] = {
      {"append at the end", "old\r\n", "", 5},
      {"append after a line", "old\r\n", "new\r\n", 10},
      {"append over the end mark", "old\r\n\x1A", "", 5},
      {"append after the end mark", "old\r\n\x1A", "new", 8},
      {"append over a mark with bytes after it", "AB\x1AXYZ", "1", 3},
      {"append past a mark too far back", "A\x1A" + std::string(128, 'B'), "n",
       131},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = c.before;
    SharedAppend channel = MemoryAppend(bytes);
    channel.Write(c.written);
    EXPECT_EQ(channel.position(), c.position);
    channel.Write("!");
    EXPECT_EQ(channel.position(), c.position + 1);
    channel.Close();
    ASSERT_GT(bytes.size(), c.position);
    EXPECT_EQ(bytes[c.position], '!');
  }
}

}  // namespace
}  // namespace ferrow
