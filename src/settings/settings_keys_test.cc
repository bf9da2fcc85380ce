#include "settings/settings_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/settings_file.h"
#include "testing/config_files.h"
#include "testing/source_file.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"
#include "text/run_error.h"

namespace ferrow {
namespace {

// The required keys set, so that CheckSettings looks at the lengths.
const std::string kRequired = "BBSID=B\r\nINBOUND=I\r\nREPORT=R\r\n";

// Adding a setting is a field in Settings and a row in the key table: this
// holds every row to what the reader, CheckSettings, the manual page and the
// example file do with it. Each key is taken, cut at the characters it takes
// or refused past them, stops a run with its own number when it is required
// and blank, takes its default after a leading blank, and is documented.
TEST(SettingKeys, EveryRowIsReadCheckedAndDocumented) {
  ASSERT_EQ(SettingKeys().size(), 26u);
  // Every field of Settings has its row, since the table names each field
  // once.
  EXPECT_EQ(sizeof(Settings), SettingKeys().size() * sizeof(KeyField));
  const std::vector<std::string> page = SourceLines("docs/ferrow.1");
  const std::vector<std::string> example = SourceLines("examples/ferrow.cfg");
  ASSERT_FALSE(page.empty());
  ASSERT_FALSE(example.empty());
  for (const SettingKey& key : SettingKeys()) {
    const std::string name(key.name);
    SCOPED_TRACE(name);
    TempTree tree;
    const long taken = key.Taken(Settings{});
    EXPECT_LE(taken, static_cast<long>((Settings{}.*key.field).width()));

    const std::string atLimit(static_cast<std::size_t>(taken), 'x');
    const Settings fits =
        ReadSettingsFile(tree, kRequired + name + "=" + atLimit + "\r\n");
    EXPECT_EQ((fits.*key.field).Trimmed(), atLimit);
    EXPECT_EQ(RaisedNumber([&] { CheckSettings(fits); }), 0);

    const std::string line = name + "=" + atLimit + "yyy\r\n";
    EXPECT_EQ(SettingKeyOf(line), &key);
    const Settings longer = ReadSettingsFile(tree, kRequired + line);
    EXPECT_EQ((longer.*key.field).given(), taken + 3);
    EXPECT_EQ((longer.*key.field).Trimmed(), atLimit);
    EXPECT_EQ(RaisedNumber([&] { CheckSettings(longer); }),
              key.refusedWhenLonger ? kValueTooLong : 0);

    const Settings blank = ReadSettingsFile(tree, kRequired + name + "=\r\n");
    EXPECT_EQ(RaisedNumber([&] { CheckSettings(blank); }),
              key.Required() ? *key.requiredBy : 0);

    const Settings leading =
        ReadSettingsFile(tree, kRequired + name + "= y\r\n");
    const FixedField& field = leading.*key.field;
    if (key.blankStart == BlankStart::kDefault) {
      EXPECT_EQ(field.Padded(), Pad(key.defaultText, field.width()));
    } else {
      // Kept as given; the scan list and the bulletin look at the first byte
      // when they open.
      EXPECT_EQ(field.Trimmed(), " y");
    }

    // A value without the key's form stops a run only when the form is one
    // it refuses.
    const Settings formless =
        ReadSettingsFile(tree, kRequired + name + "=x\r\n");
    const bool refused = Refused(key.form) && !key.HasItsForm("x");
    EXPECT_EQ(RaisedNumber([&] { CheckSettingForms(formless); }),
              refused ? kValueRefused : 0);

    EXPECT_TRUE(HasLine(page, ".BI " + name + "= ")) << "no entry in ferrow.1";
    EXPECT_TRUE(HasLine(example, "; " + name + " ", "up to"))
        << "not explained in examples/ferrow.cfg";
    EXPECT_TRUE(HasLine(example, name + "="))
        << "no line in examples/ferrow.cfg";
  }
}

TEST(SettingKeyOf, TakesOnlyAKeyAndItsEqualsSignAtTheStart) {
  struct Case {
    const char* name;
    std::string line;
    std::string key;  // empty: none
  };
  const Case cases[] = {
      {"a key", "CONF=1", "CONF"},
      {"nothing after the equals sign", "BULL=", "BULL"},
      {"no equals sign", "CONF", ""},
      {"another case", "Conf=1", ""},
      {"a blank before the key", " CONF=1", ""},
      {"a blank before the equals sign", "CONF =1", ""},
      {"a longer word", "CONFS=1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SettingKey* key = SettingKeyOf(c.line);
    EXPECT_EQ(key == nullptr ? "" : std::string(key->name), c.key);
  }
}

}  // namespace
}  // namespace ferrow
