#include "settings/area_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/area_file.h"
#include "testing/config_files.h"
#include "testing/source_file.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"
#include "text/run_error.h"

namespace ferrow {
namespace {

// Adding a key to the area slots is a field in AreaSlot and a row in the key
// table: this holds every row, in the first and the last slot, to what the
// reader, CheckAreas, the manual page and the example file do with it. Each
// key is taken, measured, cut at its field's width or refused past it, keeps
// a leading blank, and is documented.
TEST(AreaKeys, EveryRowIsReadCheckedAndDocumented) {
  // Every field of AreaSlot has its row, since the table names each field
  // once.
  EXPECT_EQ(sizeof(AreaSlot), AreaKeys().size() * sizeof(KeyField));
  const std::vector<std::string> page = SourceLines("docs/ferrow.1");
  const std::vector<std::string> example = SourceLines("examples/ferrow.bbs");
  ASSERT_FALSE(page.empty());
  ASSERT_FALSE(example.empty());
  for (const AreaKey& key : AreaKeys()) {
    const std::string name(key.name);
    const std::size_t width = (AreaSlot{}.*key.field).width();
    EXPECT_EQ(key.Taken(AreaSlot{}), static_cast<long>(width));
    for (int slot : {1, kAreaSlots}) {
      const std::string keyName = AreaKeyName(key, slot);
      SCOPED_TRACE(keyName);
      TempTree tree;
      // A tag in another slot, so that the table is not refused as empty.
      const std::string tag = slot == 1 ? "Area 2=T\r\n" : "Area 1=T\r\n";
      const std::size_t index = static_cast<std::size_t>(slot - 1);

      const std::string atLimit(width, 'v');
      const AreaTable fits =
          ReadAreaFile(tree, tag + keyName + "=" + atLimit + "\r\n");
      EXPECT_EQ((fits.slots[index].*key.field).Padded(), atLimit);
      EXPECT_EQ(RaisedNumber([&] { CheckAreas(fits); }), 0);

      const std::string line = keyName + "=" + atLimit + "ww\r\n";
      const AreaKeyLine found = AreaKeyOf(line);
      EXPECT_EQ(found.key, &key);
      EXPECT_EQ(found.slot, slot);
      const AreaTable longer = ReadAreaFile(tree, tag + line);
      const KeyField& field = longer.slots[index].*key.field;
      EXPECT_EQ(field.given(), static_cast<long>(width + 2));
      EXPECT_EQ(field.Padded(), atLimit);
      EXPECT_EQ(RaisedNumber([&] { CheckAreas(longer); }),
                key.refusedWhenLonger ? kValueTooLong : 0);

      const AreaTable leading = ReadAreaFile(tree, tag + keyName + "= y\r\n");
      EXPECT_EQ((leading.slots[index].*key.field).Trimmed(), " y");

      // A value without the key's form stops a run only when the form is
      // one it refuses, in a slot with a tag or without.
      const AreaTable formless = ReadAreaFile(tree, tag + keyName + "=x\r\n");
      const bool refused = Refused(key.form) && !key.HasItsForm("x");
      EXPECT_EQ(RaisedNumber([&] { CheckAreaForms(formless); }),
                refused ? kValueRefused : 0);
    }
    SCOPED_TRACE(name);
    EXPECT_TRUE(HasLine(page, ".BI \"" + name + " \" N = "))
        << "no entry in ferrow.1";
    EXPECT_TRUE(HasLine(example, "; " + name + " N ", "up to"))
        << "not explained in examples/ferrow.bbs";
    EXPECT_TRUE(HasLine(example, name + " 1="))
        << "no line in examples/ferrow.bbs";
  }
}

TEST(AreaKeyOf, TakesOnlyTheKeysOfSlotsOneToNinetyNine) {
  struct Case {
    const char* name;
    std::string line;
    std::string key;  // as AreaKeyName gives it; empty: none
  };
  const Case cases[] = {
      {"a key", "Path 3=C:\\X\\", "Path 3"},
      {"two words", "File Area 5=12", "File Area 5"},
      {"nothing after the equals sign", "Comment 2=", "Comment 2"},
      {"slot 6", "Area 6=X", "Area 6"},
      {"two digits", "Area 12=X", "Area 12"},
      {"two digits, the first a slot of its own", "Comment 12=1", "Comment 12"},
      {"two words and two digits", "File Area 12=7", "File Area 12"},
      {"the last slot", "Replace 99=Y", "Replace 99"},
      {"slot 0", "Area 0=X", ""},
      {"slot 100", "Area 100=X", ""},
      {"a leading zero", "Area 01=X", ""},
      {"a leading zero of a two-digit slot", "Echo 012=X", ""},
      {"a blank inside the number", "Area 1 2=X", ""},
      {"a sign", "Area +1=X", ""},
      {"no equals sign after the number", "Area 12", ""},
      {"no blank before the slot", "Area1=X", ""},
      {"a blank before the equals sign", "Area 1 =X", ""},
      {"another case", "AREA 1=X", ""},
      {"a blank before the key", " Area 1=X", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AreaKeyLine found = AreaKeyOf(c.line);
    EXPECT_EQ(found.key == nullptr ? "" : AreaKeyName(*found.key, found.slot),
              c.key);
    if (found.key == nullptr) {
      EXPECT_EQ(found.slot, 0);
    }
  }
}

}  // namespace
}  // namespace ferrow
