/*
 * Holds two tables of cases, one for how a long file name and a number become a DOS alias, one for
 * which long names are refused and with what words. Each row is a self-contained call and an exact
 * string comparison, so rows can be added or moved freely.
 */
#include "tic/dos_alias.h"

#include <gtest/gtest.h>

#include <string>

namespace ferrow {
namespace {

// The stem is upper-cased and cut so that it, the tilde and the number fit eight bytes. Number 10
// takes three of them with its tilde, which leaves five: LONGF~10.
TEST(DosAlias, MadeAsDosMadeThem) {
  struct Case {
    const char* name;
    std::string longName;
    int number;
    std::string alias;
  };
  // Bytes are dropped before the stem is cut: a+b----------- loses its plus, and the first six of
  // the rest give AB----~1. Only the t between two \x82 bytes is raised, to T.
  const Case cases[] = {
      {"the issue's name", "LongFileName-Tools-1.2.zip", 1, "LONGFI~1.ZIP"},
      {"the second", "LongFileName-Tools-1.2.zip", 2, "LONGFI~2.ZIP"},
      {"~9 keeps six", "LongFileName-Tools-1.2.zip", 9, "LONGFI~9.ZIP"},
      {"~10 keeps five", "LongFileName-Tools-1.2.zip", 10, "LONGF~10.ZIP"},
      {"~100 keeps four", "LongFileName-Tools-1.2.zip", 100, "LONG~100.ZIP"},
      {"the last number keeps one", "LongFileName.zip", kMostAliasNumber,
       "L~999999.ZIP"},
      {"blanks and + , ; = [ ] dropped", "Tools [v1], a+b=c;d.tar.gz", 1,
       "TOOLSV~1.GZ"},
      {"dots before the last dropped", "my.long.file.name.zip", 1,
       "MYLONG~1.ZIP"},
      {"the first three of the last extension", "Document-Draft.markdown", 1,
       "DOCUME~1.MAR"},
      {"no extension", "LongFileNameWithoutDot", 1, "LONGFI~1"},
      {"an extension of no DOS bytes", "LongFileName.+++", 1, "LONGFI~1"},
      {"a short stem stays short", "a b c d e f g.zip", 3, "ABCDEF~3.ZIP"},
      {"a stem of two", "a+b-----------.zip", 1, "AB----~1.ZIP"},
      {"DOS's other bytes kept", "{Re}$ource!#%&'()@^_`~.txt", 1,
       "{RE}$O~1.TXT"},
      {"code page 437 bytes kept, not upper-cased", "\x82t\x82-Summer-2024.zip",
       1, "\x82T\x82-SU~1.ZIP"},
  };
  for (const Case& c : cases) {
    // The trace names the row in a failure, and EXPECT_EQ lets the later rows run after one fails.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DosAlias(c.longName, c.number), c.alias);
  }
}

TEST(LongNameProblem, RefusesWhatNoAliasCanCarrySafely) {
  struct Case {
    const char* name;
    std::string longName;
    std::string problem;  // empty: carried
  };
  // The limit counts the whole name with its extension: 251 + 4 bytes make 255 and pass, 252 + 4
  // make 256 and are refused.
  const Case cases[] = {
      {"a long name", "LongFileName-Tools-1.2.zip", ""},
      {"blanks and brackets", "Tools [v1], a+b=c.zip", ""},
      {"255 bytes", std::string(251, 'a') + ".zip", ""},
      {"256 bytes", std::string(252, 'a') + ".zip", "longer than 255 bytes"},
      {"a backslash", "..\\LongFileName.zip", "a drive or directory part"},
      {"a slash", "dir/LongFileName.zip", "a drive or directory part"},
      {"a drive", "C:LongFileName.zip", "a drive or directory part"},
      {"an escape", "Long\x1B[2JFileName.zip", "a control byte"},
      {"a line end", "LongFile\r\nName.zip", "a control byte"},
      {"DEL", "LongFile\x7FName.zip", "a control byte"},
      {"a wildcard", "LongFile*.zip", "a byte no file name may hold"},
      {"a quote", "Long\"File\".zip", "a byte no file name may hold"},
      {"a bar", "LongFile|Name.zip", "a byte no file name may hold"},
      {"nothing before the dot", ".LongExtension",
       "nothing of it for a DOS name"},
      {"only refused bytes before the dot", "+++ [[ ]] ,,,.zip",
       "nothing of it for a DOS name"},
      {"dots", "..", "a directory's name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LongNameProblem(c.longName), c.problem);
  }
}

}  // namespace
}  // namespace ferrow
