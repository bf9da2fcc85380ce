#include "outputs/activity_log.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "settings/settings.h"
#include "testing/temp_tree.h"
#include "text/text_channel.h"
#include "tic/tic_record.h"

namespace ferrow {
namespace {

const std::string kStartLine = "03-07-24  14:05:09\r\n";

class ActivityLog : public testing::Test {
 protected:
  void SetUp() override {
    static FixedClock clock(ClockReading{2024, 3, 7, 14, 5, 9, 0});
    SetClock(&clock);
    TheSettings().REPORT.Store("ferrow.log");
  }

  static void SetTicket(const char* tag, const char* fileName,
                        const std::string& description) {
    CurrentTic().areaTag.Store(tag);
    CurrentTic().fileName.Store(fileName);
    CurrentTic().description.Store(description);
  }

  // The log's bytes after the start line of this run.
  std::string LinesAfterStart() {
    CloseChannel(kActivityLogChannel);
    const std::string file = tree_.Read("ferrow.log");
    EXPECT_EQ(file.substr(0, kStartLine.size()), kStartLine);
    return file.substr(kStartLine.size());
  }

  TempTree tree_;
};

TEST_F(ActivityLog, StartLineIsAppended) {
  struct Case {
    const char* name;
    const char* before;  // nullptr: no log yet
    std::string after;
  } const cases[] = {
      {"missing log is created", nullptr, kStartLine},
      {"earlier runs are kept", "01-02-24  08:00:00\r\n",
       "01-02-24  08:00:00\r\n" + kStartLine},
      {"end-of-text mark is overwritten", "01-02-24  08:00:00\r\n\x1A",
       "01-02-24  08:00:00\r\n" + kStartLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.before != nullptr) tree_.Write("ferrow.log", c.before);
    WriteLogStart();
    CloseChannel(kActivityLogChannel);
    EXPECT_EQ(tree_.Read("ferrow.log"), c.after);
    tree_.Write("ferrow.log", "");
  }
}

TEST_F(ActivityLog, TicketLineHas79Characters) {
  const std::string kept =
      "A weekly nodelist of the whole zone, compiled by the ZC";
  ASSERT_EQ(kept.size(), 55u);
  struct Case {
    const char* name;
    const char* tag;
    const char* fileName;
    std::string description;
    std::string line;
  } const cases[] = {
      {"long description cut after 55", "UTILITY", "NODELIST.Z24",
       kept + " (v2)", "UTILITY   NODELIST.Z24: " + kept},
      {"short description filled", "NET", "FOO.ZIP", "Ten chars.",
       "NET       FOO.ZIP     : Ten chars." + std::string(45, ' ')},
      {"full tag", "EIGHTTAG", "a.txt", "",
       "EIGHTTAG  a.txt       : " + std::string(55, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteLogStart();
    SetTicket(c.tag, c.fileName, c.description);
    WriteLogLine();
    const std::string lines = LinesAfterStart();
    EXPECT_EQ(lines, c.line + "\r\n");
    EXPECT_EQ(lines.size(), 79u + 2u);
    tree_.Write("ferrow.log", "");
  }
}

TEST_F(ActivityLog, NotesStandUnderTheFileName) {
  TheSettings().INBOUND.Store("C:\\FIDO\\IN\\");
  struct Case {
    const char* name;
    void (*write)();
    std::string note;
  } const cases[] = {
      {"not found", WriteNotFoundLine,
       std::string(10, ' ') + "FOO.ZIP     : Not found in C:\\FIDO\\IN\\"},
      {"unknown area", WriteUnknownAreaLine,
       std::string(10, ' ') + "FOO.ZIP     : Unknown area NET"},
      {"bad file name", WriteBadFileNameLine,
       std::string(10, ' ') + "FOO.ZIP     : Bad file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteLogStart();
    SetTicket("NET", "FOO.ZIP", "Useful tools");
    WriteLogLine();
    c.write();
    const std::string lines = LinesAfterStart();
    const std::string ticketLine =
        "NET       FOO.ZIP     : Useful tools" + std::string(43, ' ') + "\r\n";
    EXPECT_EQ(lines, ticketLine + c.note + "\r\n");
    // Columns 11 to 22 of both lines hold the padded file name.
    EXPECT_EQ(lines.substr(ticketLine.size() + 10, 12), lines.substr(10, 12));
    tree_.Write("ferrow.log", "");
  }
}

TEST_F(ActivityLog, RuleIsEightyHorizontalLines) {
  WriteLogStart();
  WriteLogRule();
  EXPECT_EQ(LinesAfterStart(), std::string(80, '\xC4') + "\r\n");
}

}  // namespace
}  // namespace ferrow
