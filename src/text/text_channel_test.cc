#include "text/text_channel.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "testing/temp_tree.h"
#include "testing/test_text.h"
#include "text/run_error.h"

namespace ferrow {
namespace {

using Lines = std::vector<std::string>;

// Every line an input channel gives for a file's bytes. Fails the test when
// the reader gives more lines than the file has bytes, so a reader that stops
// making progress ends here instead of looping.
Lines ReadAllLines(const TempTree& tree, std::string_view bytes) {
  tree.Write("IN.TXT", bytes);
  OpenChannel("IN.TXT", 1, ChannelKind::kInput);
  Lines lines;
  while (!AtEnd(1)) {
    if (lines.size() > bytes.size()) {
      ADD_FAILURE() << "reader gives more lines than bytes";
      break;
    }
    lines.push_back(ReadLine(1));
  }
  EXPECT_EQ(RaisedNumber([] { ReadLine(1); }), kInputPastEnd);
  CloseChannel(1);
  return lines;
}

TEST(TextChannel, ColumnRuleWritesLineEndAndBlanks) {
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
    TempTree tree;
    OpenChannel("OUT.TXT", 3, ChannelKind::kOutput);
    WriteText(3, c.before);
    MoveToColumn(3, c.column);
    long target = c.column < 0 ? 0 : c.column > 255 ? c.column % 255 : c.column;
    EXPECT_EQ(ChannelColumn(3), target > 1 ? target - 1 : 0);
    CloseChannel(3);
    EXPECT_EQ(tree.Read("OUT.TXT"), c.before + c.written);
  }
}

TEST(TextChannel, ColumnCountsPrintableBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    long column;
  };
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
    TempTree tree;
    OpenChannel("OUT.TXT", 2, ChannelKind::kOutput);
    EXPECT_EQ(ChannelColumn(2), 0);
    WriteText(2, c.bytes);
    EXPECT_EQ(ChannelColumn(2), c.column);
    CloseChannel(2);
    EXPECT_EQ(tree.Read("OUT.TXT"), c.bytes);
  }
}

TEST(TextChannel, ItemsStayOnTheLineUntilEndLine) {
  TempTree tree;
  OpenChannel("OUT.TXT", 7, ChannelKind::kOutput);
  WriteNumber(7, 7);
  WriteText(7, "X");
  EXPECT_EQ(ChannelColumn(7), 4);
  WriteNumber(7, -12);
  WriteNumber(7, 0);
  WriteNumber(7, 100000);
  EndLine(7);
  EXPECT_EQ(ChannelColumn(7), 0);
  std::string longLine;
  for (int i = 0; i < 30; ++i) {
    WriteText(7, "0123456789");
    longLine += "0123456789";
  }
  EXPECT_EQ(ChannelColumn(7), 300);
  CloseChannel(7);
  // A 300-byte line written in many items stays one line.
  EXPECT_EQ(tree.Read("OUT.TXT"), " 7 X-12  0  100000 \r\n" + longLine);
}

TEST(TextChannel, LargeOutputArrivesWhole) {
  TempTree tree;
  std::string expected;
  OpenChannel("BIG.TXT", 4, ChannelKind::kOutput);
  for (int i = 0; i < 5000; ++i) {
    std::string line = "line " + std::to_string(i) + std::string(i % 97, '.');
    WriteText(4, line);
    EndLine(4);
    expected += line + "\r\n";
  }
  CloseChannel(4);
  EXPECT_GT(expected.size(), 3u * 64 * 1024);
  EXPECT_EQ(tree.Read("BIG.TXT"), expected);
}

TEST(TextChannel, OutputEmptiesTheFileEvenWhenNothingIsWritten) {
  TempTree tree;
  tree.Write("OLD.TXT", "old contents\r\n");
  OpenChannel("OLD.TXT", 6, ChannelKind::kOutput);
  CloseChannel(6);
  EXPECT_EQ(tree.Read("OLD.TXT"), "");
  OpenChannel("NEW.TXT", 6, ChannelKind::kOutput);
  CloseChannel(6);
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
    if (c.exists) tree.Write("LOG.TXT", c.before);
    OpenChannel("LOG.TXT", 4, ChannelKind::kAppend);
    EXPECT_EQ(ChannelColumn(4), 0);
    WriteText(4, c.written);
    CloseChannel(4);
    EXPECT_EQ(tree.Read("LOG.TXT"), c.after);
  }
}

TEST(TextChannel, ClosingAddsNoEndMark) {
  TempTree tree;
  OpenChannel("LOG.TXT", 4, ChannelKind::kAppend);
  WriteText(4, "one");
  EndLine(4);
  CloseChannel(4);
  OpenChannel("LOG.TXT", 4, ChannelKind::kAppend);
  WriteText(4, "two");
  EndLine(4);
  CloseChannel(4);
  EXPECT_EQ(tree.Read("LOG.TXT"), "one\r\ntwo\r\n");
}

TEST(TextChannel, OverwriteAtReplacesWrittenBytesAndKeepsTheColumn) {
  TempTree tree;
  OpenChannel("MSG.TXT", 7, ChannelKind::kOutput);
  WriteText(7, "SIZE 000|");
  WriteText(7, "body");
  OverwriteAt(7, 5, "123");
  EXPECT_EQ(ChannelColumn(7), 13);
  WriteText(7, "!");
  CloseChannel(7);
  EXPECT_EQ(tree.Read("MSG.TXT"), "SIZE 123|body!");
}

TEST(TextChannel, OverwriteAtInAnAppendedFileCountsFromTheFileStart) {
  TempTree tree;
  tree.Write("LOG.TXT", "head\x1A");
  OpenChannel("LOG.TXT", 4, ChannelKind::kAppend);
  WriteText(4, "tail");
  OverwriteAt(4, 0, "HE");
  WriteText(4, "+");
  CloseChannel(4);
  EXPECT_EQ(tree.Read("LOG.TXT"), "HEadtail+");
}

TEST(TextChannel, LineReaderEndsLinesAtCrLfAndCrLf) {
  struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
  };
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
    TempTree tree;
    EXPECT_EQ(ReadAllLines(tree, c.bytes), c.lines);
  }
}

TEST(TextChannel, LineReaderHasNoLengthLimit) {
  TempTree tree;
  std::string longLine(100000, 'L');
  EXPECT_EQ(ReadAllLines(tree, longLine + "\r\nshort"),
            (Lines{longLine, "short"}));
}

TEST(TextChannel, LineReaderOnRandomBytesGivesCleanLinesAndEnds) {
  TempTree tree;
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
    Lines lines = ReadAllLines(tree, bytes);
    std::string content = bytes.substr(0, bytes.find('\x1A'));
    std::size_t kept = 0;
    for (char byte : content) {
      if (byte != '\r' && byte != '\n' && byte != '\0') ++kept;
    }
    std::size_t given = 0;
    for (const std::string& line : lines) {
      EXPECT_EQ(line.find_first_of(std::string("\r\n\0", 3)),
                std::string::npos);
      given += line.size();
    }
    // Every byte before the end mark other than line ends and NULs is given.
    EXPECT_EQ(given, kept);
  }
}

TEST(TextChannel, SeveralInputsReadOneFileApart) {
  TempTree tree;
  tree.Write("CFG.TXT", "one\r\ntwo\r\n");
  OpenChannel("CFG.TXT", 1, ChannelKind::kInput);
  OpenChannel("cfg.txt", 2, ChannelKind::kInput);
  EXPECT_EQ(ReadLine(1), "one");
  EXPECT_EQ(ReadLine(1), "two");
  EXPECT_TRUE(AtEnd(1));
  EXPECT_EQ(ReadLine(2), "one");
  EXPECT_FALSE(AtEnd(2));
}

TEST(TextChannel, ClosedNumberOpensAgainOnAnotherFile) {
  TempTree tree;
  tree.Write("A.TIC", "first\r\n");
  tree.Write("B.TIC", "second\r\n");
  OpenChannel("A.TIC", 1, ChannelKind::kInput);
  EXPECT_EQ(ReadLine(1), "first");
  CloseChannel(1);
  EXPECT_FALSE(ChannelOpen(1));
  OpenChannel("B.TIC", 1, ChannelKind::kInput);
  EXPECT_TRUE(ChannelOpen(1));
  EXPECT_EQ(ReadLine(1), "second");
}

TEST(TextChannel, CloseChannelOfANumberNotOpenDoesNothing) {
  TempTree tree;
  for (int number : {1, 8, 255, 0, -1, 256}) {
    SCOPED_TRACE(number);
    CloseChannel(number);
    EXPECT_FALSE(ChannelOpen(number));
  }
}

TEST(TextChannel, CloseAllClosesEveryChannelWithItsBytes) {
  TempTree tree;
  tree.Write("IN.TXT", "x\r\n");
  OpenChannel("IN.TXT", 1, ChannelKind::kInput);
  OpenChannel("A.TXT", 3, ChannelKind::kOutput);
  OpenChannel("B.TXT", 255, ChannelKind::kAppend);
  WriteText(3, "aaa");
  WriteText(255, "bbb");
  CloseAll();
  for (int number : {1, 3, 255}) EXPECT_FALSE(ChannelOpen(number));
  EXPECT_EQ(tree.Read("A.TXT"), "aaa");
  EXPECT_EQ(tree.Read("B.TXT"), "bbb");
}

TEST(TextChannel, FailingOperationsRaiseTheirNumbers) {
  struct Case {
    const char* name;
    std::function<void()> call;
    int number;
  };
  const Case cases[] = {
      {"open empty name", [] { OpenChannel("", 3, ChannelKind::kOutput); },
       kBadFileNumber},
      {"open blanks only", [] { OpenChannel("    ", 3, ChannelKind::kOutput); },
       kBadFileNumber},
      {"open number 0", [] { OpenChannel("X.TXT", 0, ChannelKind::kOutput); },
       kBadFileNumber},
      {"open number 256",
       [] { OpenChannel("X.TXT", 256, ChannelKind::kOutput); }, kBadFileNumber},
      {"write not open", [] { WriteText(9, "x"); }, kBadFileNumber},
      {"number not open", [] { WriteNumber(9, 1); }, kBadFileNumber},
      {"move not open", [] { MoveToColumn(9, 3); }, kBadFileNumber},
      {"end line not open", [] { EndLine(9); }, kBadFileNumber},
      {"overwrite not open", [] { OverwriteAt(9, 0, "x"); }, kBadFileNumber},
      {"read not open", [] { ReadLine(9); }, kBadFileNumber},
      {"end test not open", [] { AtEnd(9); }, kBadFileNumber},
      {"end test out of range", [] { AtEnd(300); }, kBadFileNumber},
      {"column not open", [] { ChannelColumn(9); }, kBadFileNumber},
      {"input of a missing file",
       [] { OpenChannel("NONE.TXT", 3, ChannelKind::kInput); }, kFileNotFound},
      {"write on input", [] { WriteText(1, "x"); }, kBadFileMode},
      {"number on input", [] { WriteNumber(1, 5); }, kBadFileMode},
      {"move on input", [] { MoveToColumn(1, 5); }, kBadFileMode},
      {"end line on input", [] { EndLine(1); }, kBadFileMode},
      {"overwrite on input", [] { OverwriteAt(1, 0, "x"); }, kBadFileMode},
      {"end test on output", [] { AtEnd(2); }, kBadFileMode},
      {"end test on append", [] { AtEnd(4); }, kBadFileMode},
      {"read on output", [] { ReadLine(2); }, kBadFileMode},
      {"number open", [] { OpenChannel("OTHER.TXT", 2, ChannelKind::kOutput); },
       kFileAlreadyOpen},
      {"input of a file open for output",
       [] { OpenChannel("OUT.TXT", 5, ChannelKind::kInput); },
       kFileAlreadyOpen},
      {"output of a file open for input",
       [] { OpenChannel("IN.TXT", 5, ChannelKind::kOutput); },
       kFileAlreadyOpen},
      {"append of a file open for input, other case",
       [] { OpenChannel("in.txt", 5, ChannelKind::kAppend); },
       kFileAlreadyOpen},
      {"second output of one file",
       [] { OpenChannel("OUT.TXT", 5, ChannelKind::kOutput); },
       kFileAlreadyOpen},
      {"output of an appended file",
       [] { OpenChannel("LOG.TXT", 5, ChannelKind::kOutput); },
       kFileAlreadyOpen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    tree.Write("IN.TXT", "keep\r\n");
    tree.Write("LOG.TXT", "log\r\n");
    OpenChannel("IN.TXT", 1, ChannelKind::kInput);
    OpenChannel("OUT.TXT", 2, ChannelKind::kOutput);
    OpenChannel("LOG.TXT", 4, ChannelKind::kAppend);
    WriteText(2, "out");
    EXPECT_EQ(RaisedNumber(c.call), c.number);
    // A failing operation leaves the open channels as they were.
    EXPECT_FALSE(ChannelOpen(5));
    EXPECT_EQ(ReadLine(1), "keep");
    WriteText(4, "more");
    CloseAll();
    EXPECT_EQ(tree.Read("IN.TXT"), "keep\r\n");
    EXPECT_EQ(tree.Read("OUT.TXT"), "out");
    EXPECT_EQ(tree.Read("LOG.TXT"), "log\r\nmore");
  }
}

TEST(TextChannel, ReadLineAtTheEndRaises62) {
  TempTree tree;
  tree.Write("ONE.TXT", "only");
  OpenChannel("ONE.TXT", 1, ChannelKind::kInput);
  EXPECT_FALSE(AtEnd(1));
  EXPECT_EQ(ReadLine(1), "only");
  EXPECT_TRUE(AtEnd(1));
  EXPECT_EQ(RaisedNumber([] { ReadLine(1); }), kInputPastEnd);
  EXPECT_TRUE(AtEnd(1));
}

// Drive D: is the host's device directory, whose "full" device takes no byte.
class FullDiskTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("FERROW_DRIVE_D", "/dev", 1);
    tree_.Enter("");
  }
  void TearDown() override { unsetenv("FERROW_DRIVE_D"); }

  TempTree tree_;
};

TEST_F(FullDiskTest, WriteOutOnAFullDiskRaises61AndClosesTheChannel) {
  OpenChannel("D:\\FULL", 3, ChannelKind::kOutput);
  WriteText(3, "x");
  EXPECT_EQ(RaisedNumber([] { CloseChannel(3); }), kDiskFull);
  EXPECT_FALSE(ChannelOpen(3));

  OpenChannel("D:\\FULL", 3, ChannelKind::kOutput);
  EXPECT_EQ(RaisedNumber([] {
              for (int i = 0; i < 1000; ++i)
                WriteText(3, std::string(1000, 'x'));
            }),
            kDiskFull);
  EXPECT_FALSE(ChannelOpen(3));
  EXPECT_EQ(RaisedNumber([] { WriteText(3, "x"); }), kBadFileNumber);
}

TEST_F(FullDiskTest, CloseAllGoesOnPastAFailingChannel) {
  OpenChannel("D:\\FULL", 2, ChannelKind::kOutput);
  OpenChannel("GOOD.TXT", 3, ChannelKind::kOutput);
  WriteText(2, "lost");
  WriteText(3, "kept");
  CloseAll();
  EXPECT_FALSE(ChannelOpen(2));
  EXPECT_FALSE(ChannelOpen(3));
  EXPECT_EQ(tree_.Read("GOOD.TXT"), "kept");
}

}  // namespace
}  // namespace ferrow
