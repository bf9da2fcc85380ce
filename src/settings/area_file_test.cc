/*
 * Runs small ferrow.bbs texts through ReadAreas and the run's check of the table. The first tests
 * look at what the slots hold: the padded text, the length as written and the slots left blank.
 * The next ones pass the table to CheckAreas through Check, which turns a RunError into a number
 * and a detail that a case can compare. The last one calls ReadAreas with a KeyLines and looks up
 * which line gave each key.
 */
#include "settings/area_file.h"

#include <gtest/gtest.h>

#include <string>

#include "channels/channels.h"
#include "settings/area_table.h"
#include "testing/config_files.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"
#include "text/run_error.h"

namespace ferrow {
namespace {

TEST(ReadAreas, EmptyFileLeavesEverySlotBlank) {
  TempTree tree;
  const AreaTable table = ReadAreaFile(tree, "");
  for (const AreaSlot& slot : table.slots) {
    EXPECT_EQ(slot.tag.Trimmed(), "");
    EXPECT_EQ(slot.path.Trimmed(), "");
  }
}

// Each case reads a file of its own and looks at a single field of a single slot. The padded text
// shows both the cut and the fill: "UTILS" in a tag of 8 comes back with three blanks, and the
// long path keeps "C:\" and 22 digits, 25 characters in all.
TEST(ReadAreas, KeyRules) {
  struct Case {
    const char* name;
    std::string file;
    int slot;
    // A pointer to the member, so that a row can choose which field of the slot is compared.
    KeyField AreaSlot::*field;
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
      {"slot 6", "Area 6=SIX\r\n", 6, &AreaSlot::tag, "SIX     "},
      {"slot 12 is not slot 1", "Area 12=TWELVE\r\nArea 1=ONE\r\n", 12,
       &AreaSlot::tag, "TWELVE  "},
      {"slot 1 is not slot 12", "Area 1=ONE\r\nArea 12=TWELVE\r\n", 1,
       &AreaSlot::tag, "ONE     "},
      {"slot 99", "Path 99=C:\\N\\\r\n", 99, &AreaSlot::path,
       Pad("C:\\N\\", 25)},
      {"a leading zero skipped", "Area 06=SIX\r\n", 6, &AreaSlot::tag,
       Pad("", 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    const AreaTable table = ReadAreaFile(tree, c.file);
    EXPECT_EQ((table.slots[c.slot - 1].*c.field).Padded(), c.expected);
  }
}

TEST(ReadAreas, SlotsZeroAndPastNinetyNineAreIgnored) {
  TempTree tree;
  const AreaTable table = ReadAreaFile(
      tree, "Area 0=ZERO\r\nArea 100=HUNDRED\r\nPath 100=C:\\X\\\r\n");
  // All slots are searched, since a number cut short, such as 100 read as 10, would put the value
  // into another slot.
  for (const AreaSlot& slot : table.slots) {
    EXPECT_EQ(slot.tag.Trimmed(), "");
    EXPECT_EQ(slot.path.Trimmed(), "");
  }
}

TEST(ReadAreas, MissingFileRaisesItsOwnNumber) {
  TempTree tree;
  // No file is written into the tree, so ReadAreas is called directly here.
  Channels channels{tree.files()};
  AreaTable table;
  try {
    ReadAreas(tree.files(), channels, table);
    // Without this the test would pass when ReadAreas returns without raising anything.
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.number(), kAreaFileMissing);
  }
}

// The length is that of the last value as written, less its trailing blanks, whatever the field
// keeps of it. "HAMRADIO_SW" counts 11 though the tag holds 8 of them, and "  GAMES" counts 7
// because leading blanks belong to the value.
TEST(ReadAreas, KeepsTheLengthEachValueWasGiven) {
  struct Case {
    const char* name;
    std::string file;
    int slot;
    KeyField AreaSlot::*field;
    long expected;
  };
  const Case cases[] = {
      {"not given", "Area 1=UTILS\r\n", 2, &AreaSlot::tag, 0},
      {"cut tag measured whole", "Area 1=HAMRADIO_SW\r\n", 1, &AreaSlot::tag,
       11},
      {"cut path measured whole", "Path 1=C:\\Wildcat\\Files\\Nodediff\\\r\n",
       1, &AreaSlot::path, 26},
      {"trailing blanks dropped", "File Area 5=12   \r\n", 5,
       &AreaSlot::fileArea, 2},
      {"leading blanks counted", "Area 3=  GAMES\r\n", 3, &AreaSlot::tag, 7},
      {"comment measured too", "Comment 4=Utilities\r\n", 4, &AreaSlot::comment,
       9},
      {"last occurrence counts", "Path 2=C:\\LONG\\NAME\\\nPath 2=C:\\\n", 2,
       &AreaSlot::path, 3},
      {"file area not measured as area", "Area 1=A\nFile Area 1=123\n", 1,
       &AreaSlot::tag, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    const AreaTable table = ReadAreaFile(tree, c.file);
    EXPECT_EQ((table.slots[c.slot - 1].*c.field).given(), c.expected);
  }
}

// The area table line "key N=value" with a value of length characters.
std::string AreaLine(const std::string& key, int slot, long length) {
  return key + " " + std::to_string(slot) + "=" +
         std::string(static_cast<std::size_t>(length), 'v') + "\r\n";
}

// The number CheckAreas raises for the table, 0 when it accepts it, and the
// detail.
struct Checked {
  int number = 0;
  std::string detail;
};
// Only a RunError is caught; another exception leaves the function and fails the test.
Checked Check(const AreaTable& table) {
  try {
    CheckAreas(table);
  } catch (const RunError& e) {
    return {e.number(), e.detail()};
  }
  return {};
}

// A tag for slot 4 ahead of the lines of a case, so that the table has an
// area; the case's own lines come later and win.
const std::string kOneTag = "Area 4=TAG\r\n";

// Several cases give their lines in the reverse of the expected order, Path before Area or slot 2
// before slot 1. The detail then shows that the refusal follows slots and the key table, not the
// order of the file.
TEST(CheckAreas, RefusesTheFirstValueLongerThanItsField) {
  struct Case {
    const char* name;
    std::string file;
    std::string detail;  // empty: accepted
  };
  // The values are runs of "v", so the file areas are no numbers; CheckAreas accepts them because
  // it measures lengths and leaves forms to CheckAreaForms.
  std::string allAtLimit;
  for (int slot = 1; slot <= kAreaSlots; ++slot) {
    allAtLimit += AreaLine("Area", slot, 8) + AreaLine("Path", slot, 25) +
                  AreaLine("File Area", slot, 3);
  }
  const Case cases[] = {
      {"every value at its limit", allAtLimit, ""},
      {"only a tag", "", ""},
      {"comments are cut, not refused", AreaLine("Comment", 2, 40), ""},
      {"tag past 8", AreaLine("Area", 3, 9),
       "Area 3 in ferrow.bbs is longer than 8 characters."},
      {"path past 25", "Path 1=C:\\Wildcat\\Files\\Nodediff\\\r\n",
       "Path 1 in ferrow.bbs is longer than 25 characters."},
      {"file area past 3", AreaLine("File Area", 5, 4),
       "File Area 5 in ferrow.bbs is longer than 3 characters."},
      {"trailing blanks not counted", "Area 2=GAMES_HW     \r\n", ""},
      {"leading blank counted", "Area 2= GAMES_HW\r\n",
       "Area 2 in ferrow.bbs is longer than 8 characters."},
      {"a shorter last occurrence wins",
       AreaLine("Path", 4, 26) + AreaLine("Path", 4, 25), ""},
      {"area before path in a slot",
       AreaLine("Path", 1, 26) + AreaLine("Area", 1, 9),
       "Area 1 in ferrow.bbs is longer than 8 characters."},
      {"path before file area in a slot",
       AreaLine("File Area", 1, 4) + AreaLine("Path", 1, 26),
       "Path 1 in ferrow.bbs is longer than 25 characters."},
      {"slot 1 before slot 2",
       AreaLine("Area", 2, 9) + AreaLine("File Area", 1, 4),
       "File Area 1 in ferrow.bbs is longer than 3 characters."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    // The tag goes first, so a case that gives Area 4 itself, as allAtLimit does, replaces it.
    const Checked checked = Check(ReadAreaFile(tree, kOneTag + c.file));
    // The detail alone tells what is expected: an empty one stands for an accepted table, number
    // 0.
    EXPECT_EQ(checked.number, c.detail.empty() ? 0 : kValueTooLong);
    EXPECT_EQ(checked.detail, c.detail);
  }
}

// A table where no slot's tag holds more than blanks routes no ticket; it is
// refused before any value is measured.
TEST(CheckAreas, RefusesATableWhoseTagsAreAllBlank) {
  struct Case {
    const char* name;
    std::string file;
    int number;
  };
  // The binary case gives its length, 3, because a plain literal would end at the zero byte. Its
  // "\x80" and "Area 1" are separate literals, as the A would otherwise be read as one more hex
  // digit. The tag of eight blanks and an X loses the X to the cut, so it counts as blank rather
  // than too long.
  const Case cases[] = {
      {"an empty table", "", kNoAreaSet},
      {"keys misspelt", "area 1=UTILS\r\nArea1=GAMES\r\nAREA 2=NEWS\r\n",
       kNoAreaSet},
      {"binary bytes",
       std::string("\x00\x01\x02", 3) + "\xFF\x80"
                                        "Area 1\r\n\x7F\xE0",
       kNoAreaSet},
      {"tags of blanks", "Area 1=   \r\nArea 5=\r\n", kNoAreaSet},
      {"a tag cut to its blanks", "Area 3=" + std::string(8, ' ') + "X\r\n",
       kNoAreaSet},
      {"paths, comments and file areas only",
       "Comment 1=Utilities\r\nPath 1=C:\\UTIL\\\r\nFile Area 1=12\r\n",
       kNoAreaSet},
      {"before a value too long", AreaLine("Path", 2, 26), kNoAreaSet},
      {"a tag in slot 5 only", "Area 5=NEWS\r\n", 0},
      {"a tag after a blank", "Area 2= NEWS\r\n", 0},
      {"a tag, then a value too long", "Area 1=A\r\n" + AreaLine("Path", 2, 26),
       kValueTooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    // No tag is put ahead of the file here, since the lack of one is what is tested.
    EXPECT_EQ(Check(ReadAreaFile(tree, c.file)).number, c.number);
  }
}

TEST(ReadAreas, TellsTheLineOfEachKeyOfEachSlotAndTheLinesOfNone) {
  TempTree tree;
  tree.Write(
      "ferrow.bbs",
      "Path 2=C:\\A\\\r\nArea 100=X\r\nPath 1=C:\\B\\\r\nPath 2=C:\\C\\\r\n");
  Channels channels{tree.files()};
  AreaTable table;
  KeyLines lines;
  ReadAreas(tree.files(), channels, table, &lines);
  // Held by reference, because AreaLine works out the entry from the row's address in the key
  // table.
  const AreaKey& path = KeyFor(AreaKeys(), &AreaSlot::path);
  // The helper AreaLine above hides the one of area_file.h from plain lookup; this call still
  // reaches it through the namespace of its arguments.
  EXPECT_EQ(AreaLine(lines, path, 1).number, 3);
  EXPECT_EQ(AreaLine(lines, path, 2).number, 4);
  EXPECT_EQ(AreaLine(lines, path, 2).text, "Path 2=C:\\C\\");
  // A key that no line gives has line number 0, which no real line has, as they count from 1.
  EXPECT_EQ(AreaLine(lines, path, 5).number, 0);
  EXPECT_EQ(AreaLine(lines, KeyFor(AreaKeys(), &AreaSlot::tag), 1).number, 0);
  // An ASSERT, so that the test stops before it reads an element that is not there.
  ASSERT_EQ(lines.others.size(), 1u);
  EXPECT_EQ(lines.others[0].number, 2);
  EXPECT_EQ(lines.others[0].text, "Area 100=X");
}

}  // namespace
}  // namespace ferrow
