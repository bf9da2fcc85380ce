#include "outputs/command_batch.h"

#include <gtest/gtest.h>

#include <string>

#include "run/run_state.h"
#include "settings/settings.h"
#include "testing/temp_tree.h"
#include "text/text_channel.h"

namespace ferrow {
namespace {

const std::string kOpening =
    "@echo off\r\n"
    "C:\r\n"
    "cd\\wildcat\r\n"
    "WCMAIL Sysop Name /UPLOAD\r\n";

class CommandBatch : public testing::Test {
 protected:
  void SetUp() override {
    TheSettings().WCDIR.Store("C:\\WC50\\");
    TheSettings().UPLOADER.Store("Sysop Name");
  }

  std::string CloseAndRead() {
    CloseChannel(kBatchChannel);
    return tree_.Read("fermsg.bat");
  }

  TempTree tree_;
};

TEST_F(CommandBatch, OpeningNamesTheDriveAndUploader) {
  struct Case {
    const char* name;
    const char* wcdir;
    const char* uploader;
    std::string expected;
  } const cases[] = {
      {"drive of a directory", "C:\\WC50\\", "Sysop Name", kOpening},
      {"one character padded to two", "D", "Sysop",
       "@echo off\r\nD \r\ncd\\wildcat\r\nWCMAIL Sysop /UPLOAD\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TheSettings().WCDIR.Store(c.wcdir);
    TheSettings().UPLOADER.Store(c.uploader);
    CreateCommandBatch();
    WriteBatchOpening();
    EXPECT_EQ(CloseAndRead(), c.expected);
  }
}

TEST_F(CommandBatch, CreatingEmptiesAnEarlierBatch) {
  tree_.Write("fermsg.bat", "echo from an earlier run\r\n");
  CreateCommandBatch();
  EXPECT_EQ(CloseAndRead(), "");
}

TEST_F(CommandBatch, FileCommandsFollowInTheOrderTheyAreWritten) {
  CreateCommandBatch();
  WriteBatchOpening();
  // Slot 3 receives the first ticket, slot 1 the second.
  WriteFileCommand("c:\\files\\utils.bbs", "12");
  WriteFileCommand("C:\\NODES\\NODELIST.BBS", "3");

  EXPECT_EQ(CloseAndRead(),
            kOpening +
                "WCFILE /A:ADD /D:C:\\FILES\\UTILS.BBS /P:1,12,14,78 /F:12 "
                "/N:Sysop Name /G /K /T /E\r\n"
                "WCFILE /A:ADD /D:C:\\NODES\\NODELIST.BBS /P:1,12,14,78 /F:3 "
                "/N:Sysop Name /G /K /T /E\r\n");
}

TEST_F(CommandBatch, ClosingReturnsToTheStartDirectory) {
  struct Case {
    const char* name;
    const char* directory;
    std::string lastLine;
  } const cases[] = {
      {"short directory padded to 24", "C:\\TOOLS",
       "CD C:\\TOOLS" + std::string(16, ' ')},
      {"root of the drive", "C:\\", "CD C:\\" + std::string(21, ' ')},
      {"exactly 24 characters", "C:\\FIDO\\TICKETS\\INBOUND1",
       "CD C:\\FIDO\\TICKETS\\INBOUND1"},
      {"longer directory kept whole", "C:\\FIDO\\SOFTWARE\\TICKET\\PROCESSOR",
       "CD C:\\FIDO\\SOFTWARE\\TICKET\\PROCESSOR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TheRunState().startDrive.Store("C:");
    TheRunState().startDirectory = c.directory;
    CreateCommandBatch();
    WriteBatchClosing();
    EXPECT_EQ(CloseAndRead(), "CLS\r\nC:\r\n" + c.lastLine + "\r\n");
  }
}

}  // namespace
}  // namespace ferrow
