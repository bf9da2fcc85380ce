#include "outputs/scan_list.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/settings.h"
#include "testing/temp_tree.h"
#include "text/text_channel.h"
#include "tic/route_target.h"
#include "tic/tic_record.h"

namespace ferrow {
namespace {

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
    tree.Write(c.file, "C:\\FILES\\OLD.ZIP    \r\n");
    TheSettings().SCANLIST.Store(c.setting);

    OpenScanList();
    CloseChannel(kScanListChannel);
    EXPECT_EQ(tree.Read(c.file), "");
    EXPECT_EQ(TheSettings().SCANLIST.Trimmed(), c.file);
  }
}

TEST(ScanList, LineJoinsUpperCasedPathAndPaddedName) {
  TempTree tree;
  OpenScanList();
  CurrentTarget().path.Store("c:\\files\\");
  CurrentTic().fileName.Store("foo.zip");
  WriteScanLine();
  CurrentTarget().path.Store("D:\\NODES\\");
  CurrentTic().fileName.Store("NODELIST.Z24");
  WriteScanLine();
  CloseChannel(kScanListChannel);

  EXPECT_EQ(tree.Read("runlater.txt"),
            "C:\\FILES\\foo.zip     \r\n"
            "D:\\NODES\\NODELIST.Z24\r\n");
}

}  // namespace
}  // namespace ferrow
