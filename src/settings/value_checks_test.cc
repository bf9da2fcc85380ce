/*
 * Checks how values are split, completed and looked up, with a temporary tree as the disk. The
 * first three tests work on text alone. The last one takes each form through LookForValue, with
 * things that exist and things that do not.
 */
#include "settings/value_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/temp_tree.h"

namespace ferrow {
namespace {

// Leading, doubled and trailing blanks must give no empty words, since the first word is the
// program that is looked up.
TEST(CommandWords, SplitsAtBlanksAndTabs) {
  EXPECT_EQ(CommandWords("  zip\t-j  -q "),
            (std::vector<std::string>{"zip", "-j", "-q"}));
  EXPECT_TRUE(CommandWords(" \t ").empty());
}

// Just the prefix form gains a separator, and only when neither kind of slash ends it.
TEST(NameLookedFor, APrefixIsTheDirectoryItEndsIn) {
  EXPECT_EQ(NameLookedFor(ValueForm::kDirectoryPrefix, "C:\\QWK"), "C:\\QWK\\");
  EXPECT_EQ(NameLookedFor(ValueForm::kDirectoryPrefix, "C:/QWK/"), "C:/QWK/");
  EXPECT_EQ(NameLookedFor(ValueForm::kDirectory, "C:\\IN"), "C:\\IN");
  EXPECT_EQ(NameLookedFor(ValueForm::kFile, "LOG"), "LOG");
}

// "C:NEW.BBS" has a drive but still depends on that drive's current directory.
TEST(StandsAlone, NamesFromTheRootOfADrive) {
  EXPECT_TRUE(StandsAlone("C:\\BBS\\NEW.BBS"));
  EXPECT_TRUE(StandsAlone("\\BBS\\"));
  EXPECT_FALSE(StandsAlone("C:NEW.BBS"));
  EXPECT_FALSE(StandsAlone("NEW.BBS"));
}

// Each form looks for what it names and says what is missing; a found name
// and a form that names nothing say nothing.
TEST(LookForValue, EachFormLooksForWhatItNames) {
  // The tree holds a file LOG and a directory IN. OUT is never made, so it serves as the missing
  // name.
  TempTree tree;
  tree.Write("LOG", "");
  tree.MakeDirectory("IN");
  struct Case {
    const char* name;
    ValueForm form;
    std::string value;
    std::string begins;  // empty: found
    std::string ends = {};
  };
  // The case of the command that is found needs sh on the PATH of the machine running the test.
  const Case cases[] = {
      {"directory found", ValueForm::kDirectory, "IN", ""},
      {"directory missing", ValueForm::kDirectory, "OUT", "K names OUT (",
       ", which does not exist, and a run stops on it. Create the directory "
       "or correct K."},
      {"a file is no directory", ValueForm::kDirectory, "LOG", "K names LOG (",
       ", which is no directory, and a run stops on it. Correct K."},
      {"a prefix is looked for as its directory", ValueForm::kDirectoryPrefix,
       "IN", ""},
      {"file in a directory found", ValueForm::kFile, "IN\\NEW.BBS", ""},
      {"file's directory missing", ValueForm::kFile, "OUT\\NEW.BBS",
       "K names OUT\\NEW.BBS (",
       ", whose directory does not exist, and a run stops on it. Create the "
       "directory or correct K."},
      {"a file named by a directory", ValueForm::kFile, "IN", "K names IN (",
       ", which is a directory, and a run stops on it. Name a file."},
      {"command found", ValueForm::kCommand, "sh -c true", ""},
      {"command missing", ValueForm::kCommand, "no-such-packer-here -x",
       "K runs no-such-packer-here, which is no program on the PATH, so a "
       "run makes no packet. Install it, name it with its directory, or "
       "leave K empty to pack without one."},
      {"a number names nothing", ValueForm::kNumber, "OUT", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same words and built-in flag go with every form; they show up only in the text for a
    // missing command.
    const std::string text =
        LookForValue(tree.files(), "K", c.form, "packet", true, c.value);
    if (c.begins.empty()) {
      EXPECT_EQ(text, "");
    } else {
      // The host path in the middle depends on where the temporary tree lies, so the text is
      // compared at its two ends.
      EXPECT_TRUE(text.starts_with(c.begins)) << text;
      EXPECT_TRUE(text.ends_with(c.ends)) << text;
    }
  }
}

}  // namespace
}  // namespace ferrow
