/*
 * Exercises the channel table from opening by name and number to closing, against files in a
 * temporary tree. A test opens channels, acts through the table or the references it returned, and
 * closes before reading an output back, since bytes are held in a buffer until then. The table is
 * declared after the tree, so it is destroyed first and can still write out what is pending. Later
 * tests make the disk run full, first through a device and then through a file system with limited
 * room.
 */
#include "channels/channels.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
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
#include "testing/faulty_file_system.h"
#include "testing/memory_file.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"
#include "text/run_error.h"

namespace ferrow {
namespace {

// Two inputs may share a file, matched without regard to case, and reading one to its end must not
// move the other. The first reference outlives the second open because each slot owns its channel
// through a pointer.
TEST(Channels, SeveralInputsReadOneFileApart) {
  TempTree tree;
  Channels channels{tree.files()};
  tree.Write("CFG.TXT", "one\r\ntwo\r\n");
  TextInput& first = channels.OpenInput("CFG.TXT", 1);
  TextInput& second = channels.OpenInput("cfg.txt", 2);
  EXPECT_EQ(first.ReadLine(), "one");
  EXPECT_EQ(first.ReadLine(), "two");
  EXPECT_TRUE(first.AtEnd());
  EXPECT_EQ(second.ReadLine(), "one");
  EXPECT_FALSE(channels.Input(2).AtEnd());
}

TEST(Channels, ClosedNumberOpensAgainOnAnotherFile) {
  TempTree tree;
  Channels channels{tree.files()};
  tree.Write("A.TIC", "first\r\n");
  tree.Write("B.TIC", "second\r\n");
  channels.OpenInput("A.TIC", 1);
  EXPECT_EQ(channels.Input(1).ReadLine(), "first");
  channels.Close(1);
  EXPECT_FALSE(channels.IsOpen(1));
  channels.OpenInput("B.TIC", 1);
  EXPECT_TRUE(channels.IsOpen(1));
  EXPECT_EQ(channels.Input(1).ReadLine(), "second");
}

TEST(Channels, CloseOfANumberNotOpenDoesNothing) {
  TempTree tree;
  Channels channels{tree.files()};
  // 1, 8 and 255 are valid numbers that hold nothing; 0, -1 and 256 lie outside 1 to 255, and
  // IsOpen has to test that range before it indexes the table.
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
  channels.OpenInput("IN.TXT", 1);
  channels.OpenOutput("A.TXT", 3).Write("aaa");
  channels.OpenAppend("B.TXT", 255).Write("bbb");
  channels.CloseAll();
  for (int number : {1, 3, 255}) EXPECT_FALSE(channels.IsOpen(number));
  EXPECT_EQ(tree.Read("A.TXT"), "aaa");
  EXPECT_EQ(tree.Read("B.TXT"), "bbb");
  // Every number is free again, and so is every file.
  channels.OpenAppend("A.TXT", 3).Write("+");
  channels.Close(3);
  EXPECT_EQ(tree.Read("A.TXT"), "aaa+");
}

// The run's way out may leave channels open; the table writes them out as it
// goes, before the files are looked at.
TEST(Channels, TheTableClosesWhatIsStillOpenWithItsBytes) {
  TempTree tree;
  {
    // The inner block ends the life of the table, whose destructor calls CloseAll; the tree
    // outlives it, so the files can be read afterwards.
    Channels channels{tree.files()};
    channels.OpenOutput("LEFT.TXT", 2).Write("left open");
    channels.OpenAppend("LOG.TXT", 4).Write("log");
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
  // Numbers 1, 2 and 4 hold an input, an output and an append; 3, 5 and 9 are free. The wrong kind
  // gives 54, while a number that is not open gives 52 before the kind is looked at. In the
  // conflicting opens on 5 the number is free, so 55 comes from the file.
  const Case cases[] = {
      {"open empty name", [](Channels& ch) { ch.OpenOutput("", 3); },
       kBadFileNumber},
      {"open blanks only", [](Channels& ch) { ch.OpenOutput("    ", 3); },
       kBadFileNumber},
      {"open number 0", [](Channels& ch) { ch.OpenOutput("X.TXT", 0); },
       kBadFileNumber},
      {"open number 256", [](Channels& ch) { ch.OpenOutput("X.TXT", 256); },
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
      {"read not open", [](Channels& ch) { ch.Input(9).ReadLine(); },
       kBadFileNumber},
      {"end test not open", [](Channels& ch) { ch.Input(9).AtEnd(); },
       kBadFileNumber},
      {"end test out of range", [](Channels& ch) { ch.Input(300).AtEnd(); },
       kBadFileNumber},
      {"column not open", [](Channels& ch) { ch.At(9).column(); },
       kBadFileNumber},
      {"input of a missing file",
       [](Channels& ch) { ch.OpenInput("NONE.TXT", 3); }, kFileNotFound},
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
      {"end test on output", [](Channels& ch) { ch.Input(2).AtEnd(); },
       kBadFileMode},
      {"end test on append", [](Channels& ch) { ch.Input(4).AtEnd(); },
       kBadFileMode},
      {"read on output", [](Channels& ch) { ch.Input(2).ReadLine(); },
       kBadFileMode},
      {"number open", [](Channels& ch) { ch.OpenOutput("OTHER.TXT", 2); },
       kFileAlreadyOpen},
      {"input of a file open for output",
       [](Channels& ch) { ch.OpenInput("OUT.TXT", 5); }, kFileAlreadyOpen},
      {"output of a file open for input",
       [](Channels& ch) { ch.OpenOutput("IN.TXT", 5); }, kFileAlreadyOpen},
      {"append of a file open for input, other case",
       [](Channels& ch) { ch.OpenAppend("in.txt", 5); }, kFileAlreadyOpen},
      {"second output of one file",
       [](Channels& ch) { ch.OpenOutput("OUT.TXT", 5); }, kFileAlreadyOpen},
      {"output of an appended file",
       [](Channels& ch) { ch.OpenOutput("LOG.TXT", 5); }, kFileAlreadyOpen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    Channels channels{tree.files()};
    tree.Write("IN.TXT", "keep\r\n");
    tree.Write("LOG.TXT", "log\r\n");
    channels.OpenInput("IN.TXT", 1);
    channels.OpenOutput("OUT.TXT", 2);
    channels.OpenAppend("LOG.TXT", 4);
    // These bytes must reach OUT.TXT even though the call fails; a refused second output of that
    // file must not have emptied it.
    channels.At(2).Write("out");
    EXPECT_EQ(RaisedNumber([&] { c.call(channels); }), c.number);
    // A failing operation leaves the open channels as they were.
    EXPECT_FALSE(channels.IsOpen(5));
    EXPECT_EQ(channels.Input(1).ReadLine(), "keep");
    channels.At(4).Write("more");
    channels.CloseAll();
    EXPECT_EQ(tree.Read("IN.TXT"), "keep\r\n");
    EXPECT_EQ(tree.Read("OUT.TXT"), "out");
    EXPECT_EQ(tree.Read("LOG.TXT"), "log\r\nmore");
  }
}

// An empty name, or one of blanks only, is refused before it is resolved.
TEST(Channels, EmptyNameRaises52) {
  TempTree tree;
  Channels channels{tree.files()};
  // Number 1 is free and in range, so the name alone is refused. The literal 52 also pins the
  // value of kBadFileNumber.
  EXPECT_EQ(RaisedNumber([&] { channels.OpenInput("", 1); }), 52);
  EXPECT_EQ(RaisedNumber([&] { channels.OpenOutput("    ", 1); }), 52);
}

// Drive D: is the host's device directory, whose "full" device takes no byte.
class FullDiskTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("FERROW_DRIVE_D", "/dev", 1);
    tree_.Enter("");
  }
  // The environment belongs to the whole process, so the drive would otherwise stay set for tests
  // that run later.
  void TearDown() override { unsetenv("FERROW_DRIVE_D"); }

  TempTree tree_;
  // Declared after the tree, so that its files are closed first.
  Channels channels_{tree_.files()};
};

TEST_F(FullDiskTest, WriteOutOnAFullDiskRaises61AndClosesTheChannel) {
  // The single byte stays pending, so the error first shows when Close writes it out. The output
  // closes itself on a full disk, the table then empties the slot and raises the error again, and
  // number 3 is free for the next open.
  channels_.OpenOutput("D:\\FULL", 3).Write("x");
  EXPECT_EQ(RaisedNumber([&] { channels_.Close(3); }), kDiskFull);
  EXPECT_FALSE(channels_.IsOpen(3));

  BufferedOutput& full = channels_.OpenOutput("D:\\FULL", 3);
  EXPECT_EQ(RaisedNumber([&] {
              // Up to 1,000,000 bytes are written, so the buffer is handed over, and the error
              // raised, by a Write inside the loop.
              for (int i = 0; i < 1000; ++i) full.Write(std::string(1000, 'x'));
            }),
            kDiskFull);
  EXPECT_FALSE(channels_.IsOpen(3));
  // This time the error did not pass through the table's Close, so the slot still owns the closed
  // output and the reference can be used.
  EXPECT_FALSE(full.IsOpen());
  EXPECT_EQ(RaisedNumber([&] { full.Write("x"); }), kBadFileNumber);
  EXPECT_EQ(RaisedNumber([&] { channels_.At(3).Write("x"); }), kBadFileNumber);
}

TEST_F(FullDiskTest, CloseAllGoesOnPastAFailingChannel) {
  // CloseAll goes upward by number, so the failing channel needs the lower one for the test to
  // show that the loop carries on.
  channels_.OpenOutput("D:\\FULL", 2).Write("lost");
  channels_.OpenOutput("GOOD.TXT", 3).Write("kept");
  channels_.CloseAll();
  EXPECT_FALSE(channels_.IsOpen(2));
  EXPECT_FALSE(channels_.IsOpen(3));
  EXPECT_EQ(tree_.Read("GOOD.TXT"), "kept");
}

// An output written whole under a hidden name takes its name only when it is
// closed: one let go unfinished, or one the disk filled under, leaves the
// name the file it held and no hidden file beside it.
TEST(Channels, AnUnfinishedOutputLeavesItsNamesEarlierFile) {
  struct Case {
    const char* name;
    std::function<void(Channels&, BufferedOutput&)> end;
    std::string left;
    std::uint64_t room = 100;  // bytes the disk takes
  };
  // DiscardUnfinished drops the slot without writing, unless MarkWhole came first; then it returns
  // early and CloseAll writes "new" out. In the last case the disk takes 1 of the 3 bytes, so
  // WriteOut raises 61 and the output closes itself.
  const Case cases[] = {
      {"closed", [](Channels& c, BufferedOutput&) { c.Close(3); }, "new"},
      {"let go unfinished",
       [](Channels& c, BufferedOutput&) { c.DiscardUnfinished(3); }, "earlier"},
      {"marked whole, then let go and closed",
       [](Channels& c, BufferedOutput&) {
         c.MarkWhole(3);
         c.DiscardUnfinished(3);
         c.CloseAll();
       },
       "new"},
      {"the disk fills",
       [](Channels&, BufferedOutput& out) {
         EXPECT_EQ(RaisedNumber([&] { out.WriteOut(); }), kDiskFull);
       },
       "earlier", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    // The file systems, the Files and the table each refer to the one before, so this order of
    // declaration keeps them alive until the table has gone.
    PosixFileSystem posix;
    FaultyFileSystem faulty{posix};
    Files files{faulty};
    files.MapDrives();
    Channels channels{files};
    tree.Write("BULL.BBS", "earlier");
    // The limit is on the hidden name, because the new bytes go there until the close.
    faulty.LimitRoom(".ferrow-new-BULL.BBS", c.room, ENOSPC);
    BufferedOutput& out = channels.OpenOutput("BULL.BBS", 3);
    out.Write("new");
    c.end(channels, out);
    EXPECT_FALSE(channels.IsOpen(3));
    EXPECT_EQ(tree.Read("BULL.BBS"), c.left);
    // Looked at while the table still lives, so the hidden file must be gone already and not only
    // once the destructor has run.
    EXPECT_EQ(tree.Entries(""), std::vector<std::string>{"BULL.BBS"});
  }
}

}  // namespace
}  // namespace ferrow
