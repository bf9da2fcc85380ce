/*
 * The rule tables are held against the code they describe: for each rule a small configuration
 * file is written, read with the real reader and passed to the real checker, and the outcome must
 * match the rule's columns. The message functions are tested apart from that, on single lines with
 * their full expected texts. Because the first two tests loop over the tables themselves, a reader
 * that departs from a rule fails under the key concerned.
 */
#include "run/config_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "channels/channels.h"
#include "settings/area_file.h"
#include "settings/settings_file.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"
#include "text/run_error.h"

namespace ferrow {
namespace {

// Each call starts from fresh Channels and Settings, so the values of an earlier read in the same
// tree do not carry over.
Settings ReadSettingsFrom(const TempTree& tree, const std::string& bytes) {
  tree.Write("ferrow.cfg", bytes);
  Channels channels{tree.files()};
  Settings settings;
  ReadSettings(tree.files(), channels, settings);
  return settings;
}

AreaTable ReadAreasFrom(const TempTree& tree, const std::string& bytes) {
  tree.Write("ferrow.bbs", bytes);
  Channels channels{tree.files()};
  AreaTable table;
  ReadAreas(tree.files(), channels, table);
  return table;
}

// The required keys set, so that CheckSettings looks at the lengths.
const std::string kRequired = "BBSID=B\r\nINBOUND=I\r\nREPORT=R\r\n";

// The check's table of keys must say what the reader and CheckSettings do:
// each key is taken, cut at its count or refused past it, stops a run when
// blank if required, and takes its default after a leading blank.
TEST(SettingRules, AgreeWithTheSettingsReader) {
  // The loop below cannot notice a row that is absent from the table, so the count is pinned here.
  ASSERT_EQ(SettingRules().size(), 15u);
  for (const SettingRule& rule : SettingRules()) {
    const std::string key(rule.key);
    SCOPED_TRACE(key);
    TempTree tree;
    // For CONF, which takes 3, this is six characters: given must say 6, the field keeps "xxx",
    // and CheckSettings refuses the value.
    const std::string longValue(static_cast<std::size_t>(rule.taken) + 3, 'x');
    const std::string line = key + "=" + longValue + "\r\n";
    EXPECT_EQ(SettingRuleOf(line), &rule);
    // For the keys in kRequired this line is the second one with the same key, so the expected
    // length also shows that the later line wins.
    const Settings longer = ReadSettingsFrom(tree, kRequired + line);
    EXPECT_EQ(longer.given.*rule.given, rule.taken + 3);
    EXPECT_EQ((longer.*rule.field).Trimmed(),
              std::string(static_cast<std::size_t>(rule.taken), 'x'));
    EXPECT_EQ(RaisedNumber([&] { CheckSettings(longer); }),
              rule.mustFit ? kValueTooLong : 0);

    // The other required keys keep their values from kRequired, so a stop can only come from the
    // key left blank. Which number is raised does not matter here.
    const Settings blank = ReadSettingsFrom(tree, kRequired + key + "=\r\n");
    EXPECT_EQ(RaisedNumber([&] { CheckSettings(blank); }) != 0, rule.required);

    const Settings leading =
        ReadSettingsFrom(tree, kRequired + key + "= y\r\n");
    const FixedField& field = leading.*rule.field;
    const std::string instead(rule.instead);
    const std::string quoted = "uses the default \"";
    if (instead.starts_with(quoted) && key != "SCANLIST") {
      // Takes the default out of its quotes: the words up to and including the opening quote make
      // 18 characters, so PKZIP's text of 24 leaves 24 - 18 - 1 = 5, the name itself.
      const std::string text =
          instead.substr(quoted.size(), instead.size() - quoted.size() - 1);
      // Both sides are filled to the field's width, so a default that ends in a blank, as HEADER's
      // does, compares equal.
      EXPECT_EQ(field.Padded(), Pad(text, field.width()));
    } else if (!instead.empty()) {
      // SCANLIST's default is put in when the scan list is opened, and a
      // BULL that starts blank opens no bulletin: both test the first byte.
      EXPECT_TRUE(field.StartsBlank());
    } else {
      EXPECT_EQ(field.Trimmed(), " y");
    }
  }
}

TEST(AreaRules, AgreeWithTheAreaReader) {
  ASSERT_EQ(AreaRules().size(), 4u);
  for (const AreaRule& rule : AreaRules()) {
    for (int slot : {1, 5}) {
      const std::string key = AreaKeyName(rule, slot);
      SCOPED_TRACE(key);
      TempTree tree;
      // AreaRule has no count of its own, so the width comes from the field of an empty slot; two
      // characters more are enough to overrun it.
      const std::size_t width = (AreaSlot{}.*rule.field).width();
      const std::string line = key + "=" + std::string(width + 2, 'v') + "\r\n";
      int found = 0;
      EXPECT_EQ(AreaRuleOf(line, found), &rule);
      EXPECT_EQ(found, slot);
      // A tag in another slot, so that the table is not refused as empty.
      const std::string tag = slot == 1 ? "Area 2=T\r\n" : "Area 1=T\r\n";
      const AreaTable table = ReadAreasFrom(tree, tag + line);
      const AreaSlot& area = table.slots[static_cast<std::size_t>(slot - 1)];
      EXPECT_EQ(area.given.*rule.given, static_cast<long>(width + 2));
      EXPECT_EQ(RaisedNumber([&] { CheckAreas(table); }),
                rule.mustFit ? kValueTooLong : 0);
    }
  }
  // Starts at -1 so that the 0 expected below can only have been written by AreaRuleOf.
  int slot = -1;
  EXPECT_EQ(AreaRuleOf("Area 6=X", slot), nullptr);
  EXPECT_EQ(slot, 0);
}

TEST(SkippedSettingLine, NamesWhatKeepsALineFromBeingAKey) {
  struct Case {
    const char* name;
    std::string line;
    std::string expected;
  };
  // An empty expectation means that the line is passed over without a message. The byte-order mark
  // is a literal of its own before "BBSID", because a hex escape takes in as many hex digits as
  // follow and would swallow the B's; before a blank no split is needed.
  const Case cases[] = {
      {"a key", "INBOUND=C:\\IN", ""},
      {"a key with nothing after it", "BULL=", ""},
      {"a comment", "; INBOUND=C:\\IN is the inbound directory", ""},
      {"no equals sign", "INBOUND C:\\IN", ""},
      {"blanks before the equals sign only", "   =x", ""},
      {"a word that is no key", "INBOX=C:\\IN", ""},
      {"lower case", "inbound=C:\\IN",
       "\"inbound=\" is not a key, so a run skips this line (the key is not "
       "in upper case). Write it as INBOUND=, at the start of the line."},
      {"blanks around the equals sign", "INBOUND = C:\\IN",
       "\"INBOUND =\" is not a key, so a run skips this line (blanks stand "
       "before \"=\"). Write it as INBOUND=, at the start of the line."},
      {"a tab before the key", "\tBBSID=X",
       "\"\tBBSID=\" is not a key, so a run skips this line (blanks stand "
       "before the key). Write it as BBSID=, at the start of the line."},
      {"a byte-order mark",
       "\xEF\xBB\xBF"
       "BBSID=MYBBS",
       "\"BBSID=\" is not a key, so a run skips this line (a byte-order mark "
       "stands before it). Write it as BBSID=, at the start of the line, and "
       "save ferrow.cfg without the byte-order mark."},
      {"every fault at once", "\xEF\xBB\xBF Report =x",
       "\" Report =\" is not a key, so a run skips this line (a byte-order "
       "mark stands before it, blanks stand before the key, blanks stand "
       "before \"=\", the key is not in upper case). Write it as REPORT=, at "
       "the start of the line, and save ferrow.cfg without the byte-order "
       "mark."},
      {"a key of ferrow.bbs", "Path 1=C:\\UTIL\\",
       "\"Path 1=\" belongs in ferrow.bbs, so a run skips it here. Move the "
       "line to ferrow.bbs."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole text is compared, so a change of wording in SkippedLine or SkippedSettingLine must
    // be followed in these cases.
    EXPECT_EQ(SkippedSettingLine(c.line), c.expected);
  }
}

TEST(SkippedAreaLine, NamesWhatKeepsALineFromBeingAKey) {
  struct Case {
    const char* name;
    std::string line;
    std::string expected;
  };
  // The 13-digit slot has the value 1 and is still refused, because its length decides; the text
  // repeats the digits as written. "Areas 1" stays without a message, since the S left after the
  // word Area is no digit.
  const Case cases[] = {
      {"a key", "File Area 5=12", ""},
      {"a comment", "; Area 1=UTILS", ""},
      {"a word that is no key", "Areas 1=x", ""},
      {"no blank before the slot", "Area5=UTILS",
       "\"Area5=\" is not a key, so a run skips this line (the key is not "
       "written as \"Area 5\"). Write it as Area 5=, at the start of the "
       "line."},
      {"two blanks inside", "File  Area 2=14",
       "\"File  Area 2=\" is not a key, so a run skips this line (the key is "
       "not written as \"File Area 2\"). Write it as File Area 2=, at the "
       "start of the line."},
      {"another case and a blank before the equals sign", "PATH 3 =C:\\X\\",
       "\"PATH 3 =\" is not a key, so a run skips this line (blanks stand "
       "before \"=\", the key is not written as \"Path 3\"). Write it as Path "
       "3=, at the start of the line."},
      {"a slot past 5", "Area 6=NEWS",
       "\"Area 6=\" names slot 6, but the slots are 1 to 5, so a run skips "
       "this line. Give it a slot from 1 to 5."},
      {"slot 0", "Comment 0=x",
       "\"Comment 0=\" names slot 0, but the slots are 1 to 5, so a run skips "
       "this line. Give it a slot from 1 to 5."},
      {"a slot too long to be one", "Area 0000000000001=x",
       "\"Area 0000000000001=\" names slot 0000000000001, but the slots are 1 "
       "to 5, so a run skips this line. Give it a slot from 1 to 5."},
      {"no slot", "Path=C:\\X\\",
       "\"Path=\" names no slot, so a run skips this line. Write it as Path "
       "N=, with N from 1 to 5."},
      {"a byte-order mark",
       "\xEF\xBB\xBF"
       "Area 1=UTILS",
       "\"Area 1=\" is not a key, so a run skips this line (a byte-order mark "
       "stands before it). Write it as Area 1=, at the start of the line, "
       "and save ferrow.bbs without the byte-order mark."},
      {"a key of ferrow.cfg", "inbound=C:\\IN",
       "\"inbound=\" belongs in ferrow.cfg, so a run skips it here. Move the "
       "line to ferrow.cfg."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SkippedAreaLine(c.line), c.expected);
  }
}

}  // namespace
}  // namespace ferrow
