/*
 * Checks the batch text byte for byte, CR LF and padding included. Most tests pass a lambda to
 * Written, which runs the writers over a memory output and gives back what they wrote; the test of
 * creating the batch works on a real file in a temporary tree instead. The fixture supplies the
 * settings that the expected texts are built on.
 */
#include "outputs/command_batch.h"

#include <gtest/gtest.h>

#include <string>

#include "channels/channels.h"
#include "settings/settings.h"
#include "testing/memory_file.h"
#include "testing/temp_tree.h"
#include "text/fixed_field.h"

namespace ferrow {
namespace {

// What WriteBatchOpening and WriteMailCommand give together for the fixture's settings. Of the
// stored WCDIR just "C:" shows, as the directory in the batch is fixed.
const std::string kOpening =
    "@echo off\r\n"
    "C:\r\n"
    "cd\\wildcat\r\n"
    "WCMAIL Sysop Name /UPLOAD\r\n";

// The bytes that write puts on a batch channel over memory.
template <typename Write>
std::string Written(Write write) {
  // Declared before the output that writes into it, so that it outlives the output. The close
  // below comes before the return because a buffered output may still hold bytes until then.
  std::string bytes;
  BufferedOutput batch = MemoryOutput(bytes);
  write(batch);
  batch.Close();
  return bytes;
}

class CommandBatch : public testing::Test {
 protected:
  CommandBatch() {
    settings_.WCDIR.Store("C:\\WC50\\");
    settings_.UPLOADER.Store("Sysop Name");
  }

  // Built anew for each test, so a test may store other values here without changing what the next
  // one sees.
  Settings settings_;
};

// The drive line is the first two characters of the padded field: "C:\WC50\" gives "C:", and the
// single letter "D" gives "D" and a blank, which the expected text has to keep.
TEST_F(CommandBatch, OpeningAndMailLineNameTheDriveAndUploader) {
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
    settings_.WCDIR.Store(c.wcdir);
    settings_.UPLOADER.Store(c.uploader);
    // A run that places a file follows the opening with the mail line.
    EXPECT_EQ(Written([&](BufferedOutput& batch) {
                WriteBatchOpening(batch, settings_);
                WriteMailCommand(batch, settings_.UPLOADER);
              }),
              c.expected);
  }
}

// The old content must be gone although nothing is written: the batch is opened for output, not
// for appending. The channel is closed before the file is read back.
TEST_F(CommandBatch, CreatingEmptiesAnEarlierBatch) {
  TempTree tree;
  tree.Write("fermsg.bat", "echo from an earlier run\r\n");
  Channels channels{tree.files()};
  CreateCommandBatch(channels);
  EXPECT_TRUE(channels.IsOpen(kBatchChannel));
  channels.Close(kBatchChannel);
  EXPECT_EQ(tree.Read("fermsg.bat"), "");
}

// WriteFileCommand keeps no note of slots, so the lines stand in call order. The first listing
// name is given in lower case to show that the batch gets it in upper case.
TEST_F(CommandBatch, FileCommandsFollowInTheOrderTheyAreWritten) {
  const std::string batch = Written([&](BufferedOutput& batch) {
    WriteBatchOpening(batch, settings_);
    WriteMailCommand(batch, settings_.UPLOADER);
    // Slot 3 receives the first ticket, slot 1 the second.
    WriteFileCommand(batch, "c:\\files\\utils.bbs", "12", settings_.UPLOADER);
    WriteFileCommand(batch, "C:\\NODES\\NODELIST.BBS", "3", settings_.UPLOADER);
  });

  EXPECT_EQ(batch,
            kOpening +
                "WCFILE /A:ADD /D:C:\\FILES\\UTILS.BBS /P:1,12,14,78 /F:12 "
                "/N:Sysop Name /G /K /T /E\r\n"
                "WCFILE /A:ADD /D:C:\\NODES\\NODELIST.BBS /P:1,12,14,78 /F:3 "
                "/N:Sysop Name /G /K /T /E\r\n");
}

// A slot's line goes into the batch once per run; a slot that names another
// listing or file area (a stopped run's record, made under an earlier area
// table) gets its line as well.
TEST_F(CommandBatch, EachSlotsLineIsQueuedOnce) {
  auto target = [](const char* listing, const char* fileArea) {
    RouteTarget routed;
    routed.listingName = listing;
    routed.fileArea.Store(fileArea);
    return routed;
  };
  const std::string utils =
      "WCFILE /A:ADD /D:C:\\FILES\\UTILS.BBS /P:1,12,14,78 /F:12 "
      "/N:Sysop Name /G /K /T /E\r\n";
  const std::string games =
      "WCFILE /A:ADD /D:C:\\GAMES\\GAMES.BBS /P:1,12,14,78 /F:14 "
      "/N:Sysop Name /G /K /T /E\r\n";
  const std::string moved =
      "WCFILE /A:ADD /D:C:\\NEW\\UTILS.BBS /P:1,12,14,78 /F:12 "
      "/N:Sysop Name /G /K /T /E\r\n";
  // Starts with no mail line and empty notes, and is shared by the six calls. The first writes the
  // mail line and utils, the second games. The third differs from the first in case alone and
  // writes nothing. The fourth names a new listing for slot 1. The fifth repeats slot 2, whose
  // note the calls for slot 1 left alone, so it writes nothing. The sixth keeps the listing but
  // changes area 12 to 1, which is enough for another line.
  QueuedCommands queued{};
  EXPECT_EQ(Written([&](BufferedOutput& batch) {
              const FixedField& uploader = settings_.UPLOADER;
              QueueFileCommand(batch, queued, 1,
                               target("c:\\files\\utils.bbs", "12"), uploader);
              QueueFileCommand(batch, queued, 2,
                               target("C:\\GAMES\\GAMES.bbs", "14"), uploader);
              QueueFileCommand(batch, queued, 1,
                               target("C:\\FILES\\UTILS.bbs", "12"), uploader);
              QueueFileCommand(batch, queued, 1,
                               target("C:\\NEW\\UTILS.bbs", "12"), uploader);
              QueueFileCommand(batch, queued, 2,
                               target("C:\\GAMES\\GAMES.bbs", "14"), uploader);
              QueueFileCommand(batch, queued, 1,
                               target("C:\\NEW\\UTILS.bbs", "1"), uploader);
            }),
            "WCMAIL Sysop Name /UPLOAD\r\n" + utils + games + moved +
                "WCFILE /A:ADD /D:C:\\NEW\\UTILS.BBS /P:1,12,14,78 /F:1 "
                "/N:Sysop Name /G /K /T /E\r\n");
}

// The cases stand on both sides of the 24-character minimum: 8 characters get 16 blanks, 3 get 21,
// exactly 24 get none, and a longer path is neither cut nor padded.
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
  // Two characters wide, so that the padded drive is "C:" with no blank after it.
  FixedField startDrive(2);
  startDrive.Store("C:");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Written([&](BufferedOutput& batch) {
                WriteBatchClosing(batch, startDrive, c.directory);
              }),
              "CLS\r\nC:\r\n" + c.lastLine + "\r\n");
  }
}

}  // namespace
}  // namespace ferrow
