/*
 * Follows links and addresses from the text of a settings file to the lookup by address, and
 * compares pairs of passwords.
 */
#include "settings/link_table.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/config_files.h"
#include "testing/temp_tree.h"

namespace ferrow {
namespace {

// The links and addresses come from the lines of ferrow.cfg as the reader
// takes them: every LINKn, in the order of the keys, with its password.
TEST(ReadLinkTable, TakesEveryLinkWithItsPasswordAndTheOwnAddresses) {
  TempTree tree;
  // LINK3 stands before LINK1 here, so the order checked below can only come from the key table.
  // LINK1 has blanks before, inside and after its password, and only the inner one is kept.
  const Settings settings = ReadSettingsFile(
      tree,
      "LINK3=2:250/3\r\nLINK1=2:250/01.0@fidonet  Sec ret \r\nLINK9=1:1/1\tPW"
      "\r\nADDRESS=2:250/9 2:250/9.1@fidonet\r\n");
  const LinkTable table = ReadLinkTable(settings);
  ASSERT_TRUE(table.Checks());
  ASSERT_EQ(table.links.size(), 3u);
  // 2:250/01.0@fidonet equals 2:250/1: leading zero, point 0 and domain change nothing.
  EXPECT_EQ(table.links[0].address, (Address{2, 250, 1, 0}));
  EXPECT_EQ(table.links[0].password, "Sec ret");
  EXPECT_EQ(table.links[1].address, (Address{2, 250, 3, 0}));
  EXPECT_EQ(table.links[1].password, "");
  EXPECT_EQ(table.links[2].address, (Address{1, 1, 1, 0}));
  EXPECT_EQ(table.links[2].password, "PW");
  ASSERT_EQ(table.own.size(), 2u);
  EXPECT_EQ(table.own[1], (Address{2, 250, 9, 1}));
  EXPECT_NE(FindLink(table, Address{2, 250, 3, 0}), nullptr);
  // Point 1 of a linked node is an address of its own.
  EXPECT_EQ(FindLink(table, Address{2, 250, 3, 1}), nullptr);

  // Own addresses alone leave the check off.
  EXPECT_FALSE(
      ReadLinkTable(ReadSettingsFile(tree, "ADDRESS=2:250/9\r\n")).Checks());
}

TEST(SamePassword, IgnoresAsciiCaseOnly) {
  struct Case {
    const char* given;
    const char* expected;
    bool same;
  };
  // "@" and "`" are 0x40 and 0x60, 32 apart like "A" and "a", so a fold that merely cleared that
  // bit would wrongly match them.
  const Case cases[] = {
      {"SECRET", "secret", true},
      {"Sec ret", "sEC RET", true},
      {"SECRET", "SECRE", false},
      {"SECRET", "SECRET ", false},
      {"SECRET1", "SECRET2", false},
      {"\x8E", "\x84", false},
      {"@", "`", false},
      {"", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.given) + " " + c.expected);
    EXPECT_EQ(SamePassword(c.given, c.expected), c.same);
  }
}

}  // namespace
}  // namespace ferrow
