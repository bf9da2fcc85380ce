/*
 * Checks how the scan list's name is chosen and how its lines are laid out. Opening runs against a
 * temporary tree because it changes both the setting and the disk, while line writing needs only
 * an output over a string.
 */
#include "outputs/scan_list.h"

#include <gtest/gtest.h>

#include <string>

#include "channels/channels.h"
#include "settings/settings.h"
#include "testing/memory_file.h"
#include "testing/temp_tree.h"
#include "tic/route_target.h"
#include "tic/tic_record.h"

namespace ferrow {
namespace {

// A blank first character selects the default even when a name follows it, and the setting then
// holds the name that was used.
TEST(ScanList, OpeningNamesTheListOrItsDefault) {
  struct Case {
    const char* name;
    const char* setting;
    const char* file;
  } const cases[] = {
      {"not given", "", "runlater.txt"},
      {"blank before a name", " scan.lst", "runlater.txt"},
      {"given", "scan.lst", "scan.lst"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    // Old content under the expected name shows that opening empties the list and does not append
    // to it.
    tree.Write(c.file, "C:\\FILES\\OLD.ZIP    \r\n");
    Settings settings;
    settings.SCANLIST.Store(c.setting);
    Channels channels{tree.files()};

    OpenScanList(channels, settings.SCANLIST);
    EXPECT_TRUE(channels.IsOpen(kScanListChannel));
    channels.Close(kScanListChannel);
    EXPECT_EQ(tree.Read(c.file), "");
    EXPECT_EQ(settings.SCANLIST.Trimmed(), c.file);
  }
}

// Only the path is upper-cased. The name keeps its case and is padded to 12, so "foo.zip" gets
// five blanks and "NODELIST.Z24" none.
TEST(ScanList, LineJoinsUpperCasedPathAndPaddedName) {
  std::string bytes;
  BufferedOutput scan = MemoryOutput(bytes);
  RouteTarget target;
  TicRecord tic;
  target.path.Store("c:\\files\\");
  tic.fileName.Store("foo.zip");
  WriteScanLine(scan, target, tic);
  target.path.Store("D:\\NODES\\");
  tic.fileName.Store("NODELIST.Z24");
  WriteScanLine(scan, target, tic);
  scan.Close();

  EXPECT_EQ(bytes,
            "C:\\FILES\\foo.zip     \r\n"
            "D:\\NODES\\NODELIST.Z24\r\n");
}

}  // namespace
}  // namespace ferrow
