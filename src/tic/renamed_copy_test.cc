/*
 * Checks the names RenamedForms builds from a file name by their count, three positions in their
 * order and the absence of the name itself.
 */
#include "tic/renamed_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ferrow {
namespace {

TEST(RenamedForms, TheDigitFormsThenTheNumberedOnes) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> firstAndLast;  // the first, tenth and last forms
    std::size_t count;
  };
  const Case cases[] = {
      {"an extension", "FOO.ZIP", {"FOO.ZI0", "FOO.ZI9", "FOO.ZIP.9"}, 19},
      {"an extension ending in a digit, itself left out",
       "FOO.A01",
       {"FOO.A00", "FOO.A01.1", "FOO.A01.9"},
       18},
      {"no extension", "README", {"README.1", "README.9", "README.9"}, 9},
      {"a name ending in its dot",
       "README.",
       {"README..1", "README..9", "README..9"},
       9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> forms = RenamedForms(c.file);
    // Fatal on a mismatch, since the indexing below relies on this count.
    ASSERT_EQ(forms.size(), c.count);
    EXPECT_EQ(forms.front(), c.firstAndLast[0]);
    // Index 9 is FOO.ZIP's last digit form but FOO.A01's first numbered one, as that has only nine
    // digit forms; a list of nine ends at index 8.
    EXPECT_EQ(forms[c.count > 9 ? 9 : 8], c.firstAndLast[1]);
    EXPECT_EQ(forms.back(), c.firstAndLast[2]);
    for (const std::string& form : forms) EXPECT_NE(form, c.file);
  }
}

}  // namespace
}  // namespace ferrow
