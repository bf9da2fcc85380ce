/*
 * Holds the advice for skipped lines to its exact wording. Each test is a table of input lines
 * with the whole text expected for each, and an empty text stands for a line that needs no advice.
 * The lines go straight to SkippedSettingLine and SkippedAreaLine without a file or a line end, so
 * no case depends on another. A change of wording in skipped_lines.cc has to be made in these
 * tables too.
 */
#include "settings/skipped_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace ferrow {
namespace {

// A line such as "inbound=C:\IN" is no key in exact case, is then split at its first "=", and
// matches INBOUND once its name is in upper case. The comment line stays silent because its name
// is "; INBOUND", which is in neither key table.
TEST(SkippedSettingLine, NamesWhatKeepsALineFromBeingAKey) {
  struct Case {
    const char* name;
    std::string line;
    std::string expected;
  };
  // The byte-order mark before BBSID is a literal of its own, because a hex escape runs on through
  // every hex digit after it and would take in the B. The case with every fault also fixes the
  // order of the reasons: mark, blanks before the key, blanks before "=", spelling.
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
      {"a tab before the key, shown escaped", "\tBBSID=X",
       "\"\\tBBSID=\" is not a key, so a run skips this line (blanks stand "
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
    // Names the case in a failure, since all of them fail at the same EXPECT_EQ.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SkippedSettingLine(c.line), c.expected);
  }
}

// Area names are matched without blanks and in upper case, and what follows the name must be
// digits. "Areas 1" becomes AREAS1, which leaves "S1" after AREA, so it is taken for an ordinary
// word and gets no advice.
TEST(SkippedAreaLine, NamesWhatKeepsALineFromBeingAKey) {
  struct Case {
    const char* name;
    std::string line;
    std::string expected;
  };
  // Slot 100 is converted and fails the upper limit, while 0000000000001 has more than three
  // digits and is refused without being converted, though its value is 1. "Area 06" is slot 6, but
  // it still needs advice because the key is written "Area 6".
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
      {"a slot past 99", "Area 100=NEWS",
       "\"Area 100=\" names slot 100, but the slots are 1 to 99, so a run "
       "skips this line. Give it a slot from 1 to 99."},
      {"slot 0", "Comment 0=x",
       "\"Comment 0=\" names slot 0, but the slots are 1 to 99, so a run "
       "skips this line. Give it a slot from 1 to 99."},
      {"a slot too long to be one", "Area 0000000000001=x",
       "\"Area 0000000000001=\" names slot 0000000000001, but the slots are 1 "
       "to 99, so a run skips this line. Give it a slot from 1 to 99."},
      {"a leading zero", "Area 06=NEWS",
       "\"Area 06=\" is not a key, so a run skips this line (the key is not "
       "written as \"Area 6\"). Write it as Area 6=, at the start of the "
       "line."},
      {"no slot", "Path=C:\\X\\",
       "\"Path=\" names no slot, so a run skips this line. Write it as Path "
       "N=, with N from 1 to 99."},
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
    // The whole text is compared, so the quoted key, the reasons and the mend are all held at
    // once.
    EXPECT_EQ(SkippedAreaLine(c.line), c.expected);
  }
}

}  // namespace
}  // namespace ferrow
