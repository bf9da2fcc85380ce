/*
 * Checks the error log byte for byte: when preparing it adds a header, and what an entry looks
 * like. The fixture's tests go through a channel to ferrow.err in a temporary tree, since whether
 * a header is due depends on what the file already holds. The entry tests need no such state and
 * write to a string in memory. A fixed clock makes each dated line predictable, so whole contents
 * can be compared. In both groups the log is closed before its bytes are examined.
 */
#include "outputs/error_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "channels/channels.h"
#include "testing/fixed_clock.h"
#include "testing/memory_file.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"
#include "text/run_error.h"

namespace ferrow {
namespace {

// Must stay above kHeader and kDiskFullEntry: both are built from it when the program starts, and
// strings in one source file are initialized in the order they are defined.
const std::string kRule = std::string(80, '*') + "\r\n";
const std::string kHeader =
    "Ferrow v1.00 Error Log\r\n"
    "\r\n"
    "Date      Time         Description\r\n" +
    kRule;
// An entry without a cause: an empty line, the dated line, an empty line where the cause would
// stand, and the rule.
const std::string kDiskFullEntry =
    "\r\n03-07-24  14:05:09     Disk full\r\n\r\n" + kRule;

constexpr ClockReading kEntryTime{2024, 3, 7, 14, 5, 9, 0};

// Preparing the log opens the real ferrow.err in the current directory.
class ErrorLog : public testing::Test {
 protected:
  // Leaves the channel closed, so a test can prepare the log again after reading it.
  std::string CloseAndRead() {
    channels_.Close(kErrorLogChannel);
    return tree_.Read("ferrow.err");
  }

  const FixedClock clock_{kEntryTime};
  // Declared before channels_, which is built from its files and is destroyed first, while the
  // tree still exists.
  TempTree tree_;
  Channels channels_{tree_.files()};
};

// The result tells whether the log already had content, and only a log without content gets a
// header. A line that begins with ten asterisks does not count as content, whatever follows them.
// Nine asterisks, an empty line or a last line without a line end do count. A header added to
// existing asterisk lines goes after them and replaces nothing.
TEST_F(ErrorLog, HeaderOnlyWhileTheLogHasNoContent) {
  const std::string asterisks = "**********\r\n" + kRule;
  struct Case {
    const char* name;
    bool exists;
    std::string before;
    bool hasContent;
    std::string after;
  } const cases[] = {
      {"missing", false, "", false, kHeader},
      {"empty", true, "", false, kHeader},
      {"only asterisk lines", true, asterisks, false, asterisks + kHeader},
      {"text after ten asterisks", true, "**********x\r\n", false,
       "**********x\r\n" + kHeader},
      {"earlier header and entry", true, kHeader + kDiskFullEntry, true,
       kHeader + kDiskFullEntry},
      {"other text", true, "Notes kept by the sysop\r\n", true,
       "Notes kept by the sysop\r\n"},
      {"line shorter than ten", true, "*********\r\n", true, "*********\r\n"},
      {"empty line among rules", true, kRule + "\r\n" + kRule, true,
       kRule + "\r\n" + kRule},
      {"last line without line end", true, kRule + "note", true,
       kRule + "note"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one tree, so the log of the case before must go. Removing a file that does
    // not exist is no error, which the first case relies on.
    std::filesystem::remove(tree_.Path("ferrow.err"));
    if (c.exists) tree_.Write("ferrow.err", c.before);

    EXPECT_EQ(PrepareErrorLog(channels_), c.hasContent);
    EXPECT_TRUE(channels_.IsOpen(kErrorLogChannel));
    EXPECT_EQ(CloseAndRead(), c.after);
  }
}

// Date and time take 8 characters each with 2 and 5 blanks after them, so the time starts at
// offset 10 and the message at 23, right under their titles.
TEST_F(ErrorLog, EntryFollowsTheHeaderInItsColumns) {
  PrepareErrorLog(channels_);
  WriteErrorEntry(channels_.At(kErrorLogChannel), "Disk full", "", clock_);
  const std::string file = CloseAndRead();

  EXPECT_EQ(file, kHeader + kDiskFullEntry);
  const std::string titles = "Date      Time         Description";
  const std::string dated = "03-07-24  14:05:09     Disk full";
  EXPECT_EQ(titles.find("Time"), dated.find("14:05:09"));
  EXPECT_EQ(titles.find("Description"), dated.find("Disk full"));
}

// Only the first call finds no content. The header it writes counts as content for the later
// calls, even before an entry has been added.
TEST_F(ErrorLog, LaterRunsAddEntriesUnderTheOneHeader) {
  EXPECT_FALSE(PrepareErrorLog(channels_));
  channels_.Close(kErrorLogChannel);
  EXPECT_TRUE(PrepareErrorLog(channels_));
  WriteErrorEntry(channels_.At(kErrorLogChannel), "Disk full", "", clock_);
  channels_.Close(kErrorLogChannel);
  EXPECT_TRUE(PrepareErrorLog(channels_));
  WriteErrorEntry(channels_.At(kErrorLogChannel), "Disk full", "", clock_);

  EXPECT_EQ(CloseAndRead(), kHeader + kDiskFullEntry + kDiskFullEntry);
}

TEST(ErrorLogEntry, EachEntryLineIsItsOwnStep) {
  const FixedClock clock(kEntryTime);
  const std::string cause =
      "cannot open C:\\LOGS\\TICKS.LOG (/bbs/LOGS/TICKS.LOG): No such file "
      "or directory";
  struct Case {
    const char* name;
    int line;
    std::string cause;
    std::string bytes;
  } const cases[] = {
      {"empty first line", 1, "", "\r\n"},
      {"empty first line, with a cause", 1, cause, "\r\n"},
      {"date, time and message", 2, "",
       "03-07-24  14:05:09     An unexpected FATAL error has occurred.\r\n"},
      {"date, time and message, with a cause", 2, cause,
       "03-07-24  14:05:09     An unexpected FATAL error has occurred.\r\n"},
      {"empty third line", 3, "", "\r\n"},
      {"the cause under the message", 3, cause,
       std::string(23, ' ') + cause + "\r\n"},
      {"closing rule", 4, "", kRule},
      {"closing rule, with a cause", 4, cause, kRule},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the log that writes into it, and new for each case, so the comparison sees
    // one line only.
    std::string bytes;
    SharedAppend log = MemoryAppend(bytes);
    WriteErrorEntryLine(log, c.line, "An unexpected FATAL error has occurred.",
                        c.cause, clock);
    log.Close();
    EXPECT_EQ(bytes, c.bytes);
  }
}

TEST(ErrorLogEntry, AWholeEntryKeepsItsCause) {
  const FixedClock clock(kEntryTime);
  std::string bytes;
  SharedAppend log = MemoryAppend(bytes);
  WriteErrorEntry(log, "Message", "cause", clock);
  log.Close();
  EXPECT_EQ(bytes, "\r\n03-07-24  14:05:09     Message\r\n" +
                       std::string(23, ' ') + "cause\r\n" + kRule);
}

// A stop's message and cause may quote a name from outside: its control
// bytes are blanks in the log, its code page 437 bytes stay.
TEST(ErrorLogEntry, ControlBytesOfMessageAndCauseAreBlanks) {
  const FixedClock clock(kEntryTime);
  std::string bytes;
  SharedAppend log = MemoryAppend(bytes);
  // Each control byte becomes one blank, so 7F and 1B give one each and the tab and line feed give
  // two. The printable "[2J" after 1B stays, as does byte 82.
  WriteErrorEntry(log, "File A\x7F.ZIP\x1B[2J", "cannot open A\x82\t\n.TIC",
                  clock);
  log.Close();
  EXPECT_EQ(bytes, "\r\n03-07-24  14:05:09     File A .ZIP [2J\r\n" +
                       std::string(23, ' ') + "cannot open A\x82  .TIC\r\n" +
                       kRule);
}

TEST(ErrorLogEntry, EntryLineOutsideOneToFourRaises5) {
  const FixedClock clock(kEntryTime);
  std::string bytes;
  SharedAppend log = MemoryAppend(bytes);
  // The nearest numbers on either side of the valid range 1 to 4. Both must raise before a byte
  // reaches the log.
  for (int line : {0, 5}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(RaisedNumber([&] {
                WriteErrorEntryLine(log, line, "Disk full", "", clock);
              }),
              kIllegalFunctionCall);
  }
  log.Close();
  EXPECT_EQ(bytes, "");
}

}  // namespace
}  // namespace ferrow
