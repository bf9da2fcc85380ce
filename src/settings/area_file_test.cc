#include "settings/area_file.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/area_table.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"
#include "text/run_error.h"
#include "text/text_channel.h"

namespace ferrow {
namespace {

// Reads ferrow.bbs holding bytes into a fresh table, as a run starts.
AreaTable ReadFrom(const TempTree& tree, const std::string& bytes) {
  tree.Write("ferrow.bbs", bytes);
  Channels channels{tree.files()};
  AreaTable table;
  ReadAreas(tree.files(), channels, table);
  // Channel 1 is free again for the tickets.
  EXPECT_FALSE(channels.IsOpen(kConfigChannel));
  return table;
}

TEST(ReadAreas, EmptyFileLeavesEverySlotBlank) {
  TempTree tree;
  const AreaTable table = ReadFrom(tree, "");
  for (const AreaSlot& slot : table.slots) {
    EXPECT_EQ(slot.tag.Trimmed(), "");
    EXPECT_EQ(slot.path.Trimmed(), "");
  }
}

TEST(ReadAreas, KeyRules) {
  struct Case {
    const char* name;
    std::string file;
    int slot;
    FixedField AreaSlot::*field;
    std::string expected;  // padded
  };
  const Case cases[] = {
      {"tag", "Area 1=UTILS\r\n", 1, &AreaSlot::tag, "UTILS   "},
      {"tag cut to 8", "Area 2=ABCDEFGHIJ\r\n", 2, &AreaSlot::tag, "ABCDEFGH"},
      {"comment", "Comment 3=Utilities\r\n", 3, &AreaSlot::comment,
       Pad("Utilities", 28)},
      {"path cut to 25", "Path 4=C:\\123456789012345678901234567\r\n", 4,
       &AreaSlot::path, "C:\\1234567890123456789012"},
      {"file area cut to 3", "File Area 5=1234\r\n", 5, &AreaSlot::fileArea,
       "123"},
      {"leading blank kept", "Area 1= NEW\r\n", 1, &AreaSlot::tag, " NEW    "},
      {"last occurrence wins", "Area 1=OLD\r\nArea 1=NEW\r\n", 1,
       &AreaSlot::tag, "NEW     "},
      {"slots in any order",
       "Path 2=C:\\B\\\nArea 1=A\nArea 2=B\nPath 1=C:\\A\\\n", 2,
       &AreaSlot::path, Pad("C:\\B\\", 25)},
      {"other case skipped", "area 1=UTILS\r\nAREA 1=UTILS\r\n", 1,
       &AreaSlot::tag, Pad("", 8)},
      {"blank before equals skipped", "Area 1 =UTILS\r\n", 1, &AreaSlot::tag,
       Pad("", 8)},
      {"file area not taken as area", "File Area 1=12\r\n", 1, &AreaSlot::tag,
       Pad("", 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    const AreaTable table = ReadFrom(tree, c.file);
    EXPECT_EQ((table.slots[c.slot - 1].*c.field).Padded(), c.expected);
  }
}

TEST(ReadAreas, SlotsZeroAndSixAreIgnored) {
  TempTree tree;
  const AreaTable table =
      ReadFrom(tree, "Area 0=ZERO\r\nArea 6=SIX\r\nPath 6=C:\\X\\\r\n");
  for (const AreaSlot& slot : table.slots) {
    EXPECT_EQ(slot.tag.Trimmed(), "");
    EXPECT_EQ(slot.path.Trimmed(), "");
  }
}

TEST(ReadAreas, MissingFileRaisesItsOwnNumber) {
  TempTree tree;
  Channels channels{tree.files()};
  AreaTable table;
  try {
    ReadAreas(tree.files(), channels, table);
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.number(), kAreaFileMissing);
  }
}

}  // namespace
}  // namespace ferrow
