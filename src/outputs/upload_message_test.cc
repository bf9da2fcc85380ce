/*
 * Compares upload messages with expected bytes, field by field and as whole files. The fixture
 * supplies short settings and a fixed clock, and its helpers write header, entries and closing in
 * the order the message needs. Layout tests collect the bytes in a string, while tests of the
 * file's name and creation use a temporary tree. Much of the arithmetic rests on offsets counted
 * from 0, where the block count starts at 244 and the active mark stands at 250.
 */
#include "outputs/upload_message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "channels/channels.h"
#include "settings/settings.h"
#include "testing/fixed_clock.h"
#include "testing/memory_file.h"
#include "testing/temp_tree.h"
#include "tic/route_target.h"
#include "tic/tic_record.h"

namespace ferrow {
namespace {

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// Never shortens: text longer than the width comes back whole, because resize gets the larger of
// the two lengths.
std::string Pad(std::string_view text, std::size_t width) {
  std::string padded(text);
  padded.resize(std::max(width, padded.size()), ' ');
  return padded;
}

struct Ticket {
  const char* fileName;
  const char* fileArea;
  const char* comment;
};

class UploadMessage : public testing::Test {
 protected:
  // The lengths of these values are part of the sizes the tests expect. Changing one moves the
  // totals, such as the 23 closing bytes made from "Enjoy" and "Ferrow".
  UploadMessage() {
    settings_.BBSID.Store("MYBBS");
    settings_.CONF.Store("1");
    settings_.REPLY.Store("All");
    settings_.UPLOADER.Store("Sysop Name");
    settings_.SUBJECT.Store("New Files");
    settings_.HEADER.Store("New files arrived");
    settings_.CLOSER.Store("Enjoy");
    settings_.TAGLINE.Store("Ferrow");
  }

  // Starts from new records each time, so nothing of one ticket carries over to the next.
  static void Entry(BufferedOutput& message, const Ticket& ticket) {
    TicRecord tic;
    RouteTarget target;
    tic.fileName.Store(ticket.fileName);
    target.fileArea.Store(ticket.fileArea);
    target.comment.Store(ticket.comment);
    WriteMessageEntry(message, tic, target);
  }

  // Header, one entry per ticket and the closing, then closes the channel.
  void WriteWhole(BufferedOutput& message,
                  std::initializer_list<Ticket> tickets) {
    WriteMessageHeader(message, settings_, clock_);
    for (const Ticket& ticket : tickets) Entry(message, ticket);
    WriteMessageClosing(message, settings_);
    // Closed here so that callers can read the finished bytes at once, from the string or from the
    // disk.
    message.Close();
  }

  // The bytes of a whole message written to a channel over memory.
  std::string WholeMessage(std::initializer_list<Ticket> tickets) {
    std::string bytes;
    BufferedOutput message = MemoryOutput(bytes);
    WriteWhole(message, tickets);
    return bytes;
  }

  // Shows as "03-07-24" and "14:05" in the header, which drops the seconds.
  const FixedClock clock_{ClockReading{2024, 3, 7, 14, 5, 9, 0}};
  Settings settings_;
};

TEST_F(UploadMessage, ThreeTicketsMakeWholeBlocksWithTheirCount) {
  const std::string file = WholeMessage({{"FOO.ZIP", "12", "Utilities"},
                                         {"NODELIST.Z24", "3", "Nodelists"},
                                         {"a.txt", "100", "Text files"}});

  // The parts before the count add up to its offset: 8 for the BBSID, 121 blanks, 3 for CONF, 4
  // blanks, 13 for date and time, then 25, 25 and 45 make 244.
  const std::string header =
      "MYBBS" + Blanks(3) + Blanks(121) + "1  " + Blanks(4) + "03-07-24" +
      "14:05" + Pad("All", 25) + Pad("Sysop Name", 25) + Pad("New Files", 45) +
      "3     " + "\xE1" + Blanks(6) + "New files arrived" + "\xE3\xE3";
  // The entries are 45, 44 and 47 bytes long. They differ only by the area and the comment, as
  // each name is padded to 12.
  const std::string entries =
      " FOO.ZIP     " + Blanks(8) + "In Area: 12" + Blanks(3) + "Utilities" +
      "\xE3" + " NODELIST.Z24" + Blanks(8) + "In Area: 3" + Blanks(3) +
      "Nodelists" + "\xE3" + " a.txt       " + Blanks(8) + "In Area: 100" +
      Blanks(3) + "Text files" + "\xE3";
  const std::string closing = std::string("\xE3") + "Enjoy" + "\xE3" +
                              " \xFE " + "Ferrow" + " \xFE" + "\xE3---\xE3";
  // 276 header bytes, 136 of entries and 23 of closing: 77 blanks fill the
  // fourth block.
  const std::string expected = header + entries + closing + Blanks(77);

  // Four blocks of 128 bytes. The count in the header is 3, because the BBSID block is left out.
  EXPECT_EQ(file.size(), 512u);
  EXPECT_EQ(file, expected);
  EXPECT_EQ(file.find_first_of("\r\n"), std::string::npos);
}

// The 13 blanks after the name are 5 that pad "FOO.ZIP" to 12 and the 8 that are always written
// before "In Area: ".
TEST_F(UploadMessage, EntryOfFooZip) {
  std::string bytes;
  BufferedOutput message = MemoryOutput(bytes);
  Entry(message, {"FOO.ZIP", "12", "Utilities"});
  message.Close();

  EXPECT_EQ(bytes, " FOO.ZIP" + Blanks(13) + "In Area: 12   Utilities\xE3");
}

// Closes the channel without writing the closing, so the header is seen as it stands before the
// count is filled in.
TEST_F(UploadMessage, BlockCountStaysBlankUntilTheClosing) {
  std::string file;
  BufferedOutput message = MemoryOutput(file);
  WriteMessageHeader(message, settings_, clock_);
  Entry(message, {"FOO.ZIP", "12", "Utilities"});
  message.Close();

  // Stops the test if the message is too short, since the lines below read up to offset 250.
  ASSERT_GT(file.size(), 251u);
  EXPECT_EQ(file.substr(244, 6), Blanks(6));
  EXPECT_EQ(file[250], '\xE1');
}

// The uploader has 28 characters. The last three are dropped, and the subject follows the 25th
// with no blank between them.
TEST_F(UploadMessage, LongUploaderKeepsItsFirst25Characters) {
  settings_.UPLOADER.Store("ABCDEFGHIJKLMNOPQRSTUVWXYZ12");
  const std::string file = WholeMessage({{"FOO.ZIP", "12", "Utilities"}});

  ASSERT_EQ(file.size(), 384u);
  EXPECT_EQ(file.substr(174, 25), "ABCDEFGHIJKLMNOPQRSTUVWXY");
  EXPECT_EQ(file.substr(199, 9), "New Files");
  EXPECT_EQ(file[250], '\xE1');
  EXPECT_EQ(file.find_first_of("\r\n"), std::string::npos);
}

// The subject covers offsets 199 to 228, five more than the 25 of its own field. Blanks up to 244
// keep the count and the active mark in place.
TEST_F(UploadMessage, LongSubjectRunsOnIntoTheNextField) {
  const std::string subject = "Thirty characters of a subject";
  ASSERT_EQ(subject.size(), 30u);
  settings_.SUBJECT.Store(subject);
  const std::string file = WholeMessage({{"FOO.ZIP", "12", "Utilities"}});

  ASSERT_EQ(file.size(), 384u);
  EXPECT_EQ(file.substr(199, 30), subject);
  EXPECT_EQ(file.substr(229, 15), Blanks(15));
  EXPECT_EQ(file.substr(244, 7), "2     \xE1");
  EXPECT_EQ(file.find_first_of("\r\n"), std::string::npos);
}

// The file's name keeps the case of the setting, while the BBSID block is upper-cased. The message
// is created under the padded id but read back under the trimmed one, so this also shows that both
// names lead to the same file.
TEST_F(UploadMessage, LowerCaseBbsidIsUpperCasedOnlyInTheFirstBlock) {
  TempTree tree;
  settings_.BBSID.Store("mybbs");
  Channels channels{tree.files()};
  CreateUploadMessage(channels, settings_);
  WriteWhole(channels.At(kMessageChannel), {{"FOO.ZIP", "12", "Utilities"}});
  const std::string file = tree.Read(MessageFileName(settings_));

  EXPECT_EQ(file.substr(0, 8), "MYBBS   ");
  EXPECT_TRUE(tree.Exists("mybbs.msg"));
  EXPECT_FALSE(tree.Exists("MYBBS.msg"));
  EXPECT_FALSE(tree.Exists("mybbs   .msg"));
}

// The directory is joined as given, so "Q\" works only through its own backslash. An id of full
// width has no blanks to trim.
TEST_F(UploadMessage, NamesJoinQwkdirAndTrimmedBbsid) {
  struct Case {
    const char* name;
    const char* qwkdir;
    const char* bbsid;
    const char* message;
    const char* packet;
  } const cases[] = {
      {"plain prefix", "C:\\QWK\\", "MYBBS", "C:\\QWK\\MYBBS.msg",
       "C:\\QWK\\MYBBS.rep"},
      {"no directory", "", "mybbs", "mybbs.msg", "mybbs.rep"},
      {"full width id", "Q\\", "EIGHTCHR", "Q\\EIGHTCHR.msg",
       "Q\\EIGHTCHR.rep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings_.QWKDIR.Store(c.qwkdir);
    settings_.BBSID.Store(c.bbsid);
    EXPECT_EQ(MessageFileName(settings_), c.message);
    EXPECT_EQ(ReplyPacketName(settings_), c.packet);
  }
}

TEST_F(UploadMessage, MessageIsCreatedUnderQwkdir) {
  TempTree tree;
  tree.MakeDirectory("QWK");
  settings_.QWKDIR.Store("C:\\QWK\\");
  // An older message under the same name must be emptied at creation, not continued.
  tree.Write("QWK/MYBBS.msg", "left from an earlier run");
  Channels channels{tree.files()};
  CreateUploadMessage(channels, settings_);
  EXPECT_TRUE(channels.IsOpen(kMessageChannel));
  channels.Close(kMessageChannel);

  EXPECT_EQ(tree.Read("QWK/MYBBS.msg"), "");
}

// Lengths 56, 57 and 58 give 383, 384 and 385 bytes before padding. They need 1, 0 and 127 blanks,
// and only the last reaches a third counted block.
TEST_F(UploadMessage, PaddingFillsOnlyAPartialBlock) {
  struct Case {
    const char* name;
    std::size_t headerLength;
    std::size_t size;
    const char* count;
  } const cases[] = {
      // 257 + header + 2 marks + 45 entry bytes + 23 closing bytes.
      {"one byte short of a block", 56, 384, "2     "},
      {"ends exactly on a block", 57, 384, "2     "},
      {"one byte into a block", 58, 512, "3     "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings_.HEADER.Store(std::string(c.headerLength, 'h'));
    const std::string file = WholeMessage({{"FOO.ZIP", "12", "Utilities"}});

    ASSERT_EQ(file.size(), c.size);
    EXPECT_EQ(file.substr(244, 6), c.count);
    // 257 + 2 + 45 + 23 = 327 bytes surround the header text.
    const std::size_t textEnd = 327 + c.headerLength;
    EXPECT_EQ(file.substr(textEnd - 5, 5), "\xE3---\xE3");
    // In the case that needs no padding textEnd equals the file's size. Taking substr there is
    // valid and gives an empty string.
    EXPECT_EQ(file.substr(textEnd), Blanks(c.size - textEnd));
  }
}

}  // namespace
}  // namespace ferrow
