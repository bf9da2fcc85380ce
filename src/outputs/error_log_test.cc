#include "outputs/error_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/clock.h"
#include "run/run_state.h"
#include "testing/temp_tree.h"
#include "text/run_error.h"
#include "text/text_channel.h"

namespace ferrow {
namespace {

const std::string kRule = std::string(80, '*') + "\r\n";
const std::string kHeader =
    "Ferrow v1.00 Error Log\r\n"
    "\r\n"
    "Date      Time         Description\r\n" +
    kRule;
const std::string kDiskFullEntry =
    "\r\n03-07-24  14:05:09     Disk full\r\n\r\n" + kRule;

class ErrorLog : public testing::Test {
 protected:
  void SetUp() override {
    static FixedClock clock(ClockReading{2024, 3, 7, 14, 5, 9, 0});
    SetClock(&clock);
  }

  std::string CloseAndRead() {
    CloseChannel(kErrorLogChannel);
    return tree_.Read("ferrow.err");
  }

  TempTree tree_;
};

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
    std::filesystem::remove(tree_.Path("ferrow.err"));
    if (c.exists) tree_.Write("ferrow.err", c.before);
    TheRunState().errorLogHasContent = !c.hasContent;

    PrepareErrorLog();
    EXPECT_EQ(TheRunState().errorLogHasContent, c.hasContent);
    EXPECT_TRUE(ChannelOpen(kErrorLogChannel));
    EXPECT_EQ(CloseAndRead(), c.after);
  }
}

TEST_F(ErrorLog, EntryFollowsTheHeaderInItsColumns) {
  PrepareErrorLog();
  WriteErrorEntry("Disk full");
  const std::string file = CloseAndRead();

  EXPECT_EQ(file, kHeader + kDiskFullEntry);
  const std::string titles = "Date      Time         Description";
  const std::string dated = "03-07-24  14:05:09     Disk full";
  EXPECT_EQ(titles.find("Time"), dated.find("14:05:09"));
  EXPECT_EQ(titles.find("Description"), dated.find("Disk full"));
}

TEST_F(ErrorLog, LaterRunsAddEntriesUnderTheOneHeader) {
  PrepareErrorLog();
  CloseChannel(kErrorLogChannel);
  PrepareErrorLog();
  WriteErrorEntry("Disk full");
  CloseChannel(kErrorLogChannel);
  PrepareErrorLog();
  WriteErrorEntry("Disk full");

  EXPECT_EQ(CloseAndRead(), kHeader + kDiskFullEntry + kDiskFullEntry);
}

TEST_F(ErrorLog, EachEntryLineIsItsOwnStep) {
  struct Case {
    const char* name;
    int line;
    std::string bytes;
  } const cases[] = {
      {"empty first line", 1, "\r\n"},
      {"date, time and message", 2,
       "03-07-24  14:05:09     An unexpected FATAL error has occurred.\r\n"},
      {"empty third line", 3, "\r\n"},
      {"closing rule", 4, kRule},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenChannel("entry.txt", kErrorLogChannel, ChannelKind::kOutput);
    WriteErrorEntryLine(c.line, "An unexpected FATAL error has occurred.");
    CloseChannel(kErrorLogChannel);
    EXPECT_EQ(tree_.Read("entry.txt"), c.bytes);
  }
}

TEST_F(ErrorLog, EntryLineOutsideOneToFourRaises5) {
  OpenChannel("entry.txt", kErrorLogChannel, ChannelKind::kOutput);
  for (int line : {0, 5}) {
    SCOPED_TRACE(line);
    try {
      WriteErrorEntryLine(line, "Disk full");
      ADD_FAILURE() << "no RunError";
    } catch (const RunError& error) {
      EXPECT_EQ(error.number(), kIllegalFunctionCall);
    }
  }
  CloseChannel(kErrorLogChannel);
  EXPECT_EQ(tree_.Read("entry.txt"), "");
}

}  // namespace
}  // namespace ferrow
