/*
 * Checks the text operations mostly through tables: a row holds an input and what is expected of
 * it, and a loop runs the rows, with SCOPED_TRACE or a streamed message telling which one failed.
 * The EXPECT checks let a loop go on after a failure, so one run can show several bad rows.
 * Functions that must agree are also compared with each other, such as SameUpperCase with
 * UpperCase, and calls that must raise are stored in the row and judged by their error number.
 */
#include "text/text_ops.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <string_view>

#include "testing/test_text.h"
#include "text/run_error.h"

namespace ferrow {
namespace {

// A value's control bytes show in a message, so that a tab that spoils a
// value is seen; bytes of the PC character set and backslashes stand as
// they are.
TEST(QuotedText, ShowsControlBytesEscaped) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  // A text holding a NUL is built with its length, because a string made from the bare literal
  // would stop at the NUL: the row of other control bytes would be empty instead of three bytes
  // long.
  const Case cases[] = {
      {"plain", "C:\\FILES\\", "\"C:\\FILES\\\""},
      {"tab, CR and LF", "A\tB\rC\n", "\"A\\tB\\rC\\n\""},
      {"other control bytes", std::string("\0\x1A\x7F", 3),
       "\"\\x00\\x1A\\x7F\""},
      {"high bytes kept", "\xC4\xFE", "\"\xC4\xFE\""},
      {"empty", "", "\"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(QuotedText(c.text), c.expected);
  }
}

// Outside bytes in output files and on the standard error: the files keep
// code page 437 and lose only control bytes; the standard error shows every
// byte that is not printable ASCII escaped.
TEST(OutsideText, FilesBlankControlBytesAndTheStandardErrorEscapes) {
  struct Case {
    const char* name;
    std::string text;
    std::string inFiles;
    std::string onStandardError;
  };
  // One input has two expected forms. In files a control byte becomes exactly one blank, so the
  // nine bytes of the row with tab, CR, LF and NUL stay nine; on the standard error the same bytes
  // grow into escapes.
  const Case cases[] = {
      {"plain", "C:\\FILES\\A.ZIP", "C:\\FILES\\A.ZIP", "C:\\FILES\\A.ZIP"},
      {"ANSI escape", "\x1B[2J\x1B[0;59;\"DEL *.*\";13p",
       " [2J [0;59;\"DEL *.*\";13p", "\\x1B[2J\\x1B[0;59;\"DEL *.*\";13p"},
      {"tab, CR, LF and NUL", std::string("a\tb\rc\nd\0e", 9), "a b c d e",
       "a\\tb\\x0Dc\\x0Ad\\x00e"},
      {"DEL and the first and last control bytes",
       std::string("\x7F\x01\x1F", 3), "   ", "\\x7F\\x01\\x1F"},
      {"code page 437 kept in files, escaped on the standard error",
       "\x80\xC4\xFF", "\x80\xC4\xFF", "\\x80\\xC4\\xFF"},
      {"blank and tilde are printable", " ~", " ~", " ~"},
      {"empty", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BlankControlBytes(c.text), c.inFiles);
    EXPECT_EQ(EscapedText(c.text), c.onStandardError);
  }
}

TEST(TrimRight, RemovesTrailingBlanksOnly) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  // Only 0x20 counts as a blank: a tab, a NUL or a high byte at the end stops the trimming, and
  // the blanks before it then stay, as in the row that ends in tab.
  const Case cases[] = {
      {"padded pattern", "*.tic       ", "*.tic"},
      {"twelve blanks", std::string(12, ' '), ""},
      {"empty", "", ""},
      {"ends in tab", "A \t", "A \t"},
      {"tab then blanks", "A\t  ", "A\t"},
      {"ends in NUL", std::string("A \0", 3), std::string("A \0", 3)},
      {"leading and inner blanks kept", "  A B  ", "  A B"},
      {"high byte stops it", "A\xFF ", "A\xFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TrimRight(c.text), c.expected);
  }
}

// The view keeps what TrimRight keeps, and points into the text itself.
TEST(TrimRightView, ViewsWhatTrimRightKeeps) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t kept;
  };
  // Blank runs shorter than eight, of eight and longer ones stand here, so that a trim working on
  // eight bytes at a time would be caught slipping at a block's edge. In the row with a blank
  // inside the trailing bytes, the inner blank is kept and counted, which makes nine.
  const Case cases[] = {
      {"empty", "", 0},
      {"blanks only, fewer than eight", "   ", 0},
      {"blanks only, more than eight", std::string(17, ' '), 0},
      {"no blanks", "ABCDEFGHIJ", 10},
      {"eight blanks after a byte", "A        ", 1},
      {"nine blanks after a byte", "A         ", 1},
      {"a blank inside eight trailing bytes", "AB CDEFGH   ", 9},
      {"a tab before blanks", "A\t" + std::string(20, ' '), 2},
      {"a NUL among the last eight", std::string("A\0      ", 8), 2},
      {"a high byte stops it", "A\xA0" + std::string(9, ' '), 2},
      {"leading blanks kept", "   A" + std::string(8, ' '), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string_view view = TrimRightView(c.text);
    // The same address shows that nothing was copied, and it must hold even when no byte is kept.
    // The view is taken of the row's own string, which outlives it; a temporary would leave it
    // dangling.
    EXPECT_EQ(view.data(), c.text.data());
    EXPECT_EQ(view.size(), c.kept);
    EXPECT_EQ(view, TrimRight(c.text));
  }
}

TEST(UpperCase, ChangesOnlyLettersAToZ) {
  EXPECT_EQ(UpperCase("abc xyz"), "ABC XYZ");
  EXPECT_EQ(UpperCase("MiXeD.tic"), "MIXED.TIC");
  // The bytes just outside a..z, digits, punctuation and 128..255 stay.
  const std::string others = "`{@[09!~\x80\xA0\xE1\xE3\xFE\xFF";
  // The backquote and the brace are the neighbours of a and z, the at sign and the bracket those
  // of A and Z. 0xE1 is the letter a with its top bit set, so a conversion that ignored that bit
  // would fail here.
  EXPECT_EQ(UpperCase(others), others);
  EXPECT_EQ(UpperCase(std::string("a\0b", 3)), std::string("A\0B", 3));
}

// Each byte value, wherever it stands in a text, is changed as the letters
// rule says.
TEST(UpperCase, ChangesEveryByteAsTheRuleSaysWhereverItStands) {
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    // Worked out apart from the code under test: a lower-case letter lies 32 above its capital, so
    // 97 becomes 65. Bytes from 128 up fall outside a to z whether char is signed or not.
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    // The bound is the length of both texts below, 19 bytes; it must change with them, or
    // positions go untested or past the end.
    for (std::size_t at = 0; at < 19; ++at) {
      std::string text = "-0Az{~\x80\xE1@`[mnopqrst";
      std::string expected = "-0AZ{~\x80\xE1@`[MNOPQRST";
      // The byte replaces one position in both texts while the others keep their mix of letters
      // and other bytes, so a change that spills over to a neighbour shows as well.
      text[at] = c;
      expected[at] = upper;
      EXPECT_EQ(UpperCase(text), expected) << "byte " << byte << " at " << at;
    }
  }
}

// Equal as UpperCase makes both, byte for byte beyond the letters a to z.
TEST(SameUpperCase, ComparesAsUpperCaseMakesBoth) {
  struct Case {
    std::string a;
    std::string b;
    bool same;
  };
  // The pairs 0xE4 with 0xC4 and the brace with the bracket differ by 32, just as a letter and its
  // capital do, so a comparison that merely ignored that bit would wrongly call them the same.
  const Case cases[] = {
      {"Area", "AREA", true},
      {"mixed.TIC", "MIXED.tic", true},
      {"", "", true},
      {"area", "areas", false},
      {"\xE4", "\xC4", false},  // only a to z have another case
      {std::string("a\0b", 3), std::string("A\0B", 3), true},
      {"[", "{", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameUpperCase(c.a, c.b), c.same) << c.a << " / " << c.b;
    // The line above fixes the answer itself; this one ties it to UpperCase, so the two functions
    // cannot drift apart unnoticed.
    EXPECT_EQ(SameUpperCase(c.a, c.b), UpperCase(c.a) == UpperCase(c.b));
  }
}

TEST(TextParts, TakeTheirBytes) {
  struct Case {
    const char* name;
    std::function<std::string()> call;
    std::string expected;
  };
  // Calls are stored as lambdas so that functions with different parameters share one table.
  // MidPart counts from 1: in a text of four bytes, start 4 is the last byte, while start 5 gives
  // an empty text and no error.
  const Case cases[] = {
      {"left part", [] { return LeftPart("ABCDE", 2); }, "AB"},
      {"left n=0", [] { return LeftPart("ABC", 0); }, ""},
      {"left past end", [] { return LeftPart("ABC", 4); }, "ABC"},
      {"left of empty", [] { return LeftPart("", 3); }, ""},
      {"right part", [] { return RightPart("ABCDE", 2); }, "DE"},
      {"right n=0", [] { return RightPart("ABC", 0); }, ""},
      {"right past end", [] { return RightPart("ABC", 10); }, "ABC"},
      {"mid inside", [] { return MidPart("ABCDEF", 2, 3); }, "BCD"},
      {"mid from start", [] { return MidPart("ABCDEF", 1, 2); }, "AB"},
      {"mid runs past end", [] { return MidPart("ABCD", 3, 10); }, "CD"},
      {"mid at last byte", [] { return MidPart("ABCD", 4, 1); }, "D"},
      {"mid just past end", [] { return MidPart("ABCD", 5, 1); }, ""},
      {"mid far past end", [] { return MidPart("ABCD", 6, 2); }, ""},
      {"mid n=0", [] { return MidPart("ABCD", 2, 0); }, ""},
      {"repeat", [] { return RepeatByte(3, '-'); }, "---"},
      {"repeat none", [] { return RepeatByte(0, 'x'); }, ""},
      {"repeat high byte", [] { return RepeatByte(2, 196); }, "\xC4\xC4"},
      {"repeat NUL", [] { return RepeatByte(2, 0); }, std::string(2, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), c.expected);
  }
}

TEST(TextParts, NegativeCountOrStartBelowOneRaises5) {
  struct Case {
    const char* name;
    std::function<void()> call;
  };
  // The row with start 9 in a text of three bytes fixes the order of checks in MidPart: the
  // negative count must raise before the start past the end can return an empty text.
  const Case cases[] = {
      {"left negative", [] { LeftPart("ABC", -1); }},
      {"right negative", [] { RightPart("ABC", -1); }},
      {"mid start 0", [] { MidPart("ABC", 0, 1); }},
      {"mid start negative", [] { MidPart("ABC", -3, 1); }},
      {"mid negative count", [] { MidPart("ABC", 1, -1); }},
      {"mid negative count past end", [] { MidPart("ABC", 9, -1); }},
      {"repeat negative", [] { RepeatByte(-1, 'x'); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RaisedNumber(c.call), kIllegalFunctionCall);
  }
}

TEST(NumberText, SignDigitsAndTrailingBlank) {
  struct Case {
    long long n;
    std::string expected;
  };
  // The values 10 and 100000 would show digits left in reverse order or zeros lost, and 0 must
  // still give one digit. LLONG_MIN has no positive counterpart in long long, so plain negation
  // would overflow there.
  const Case cases[] = {
      {5, " 5 "},
      {-12, "-12 "},
      {0, " 0 "},
      {100000, " 100000 "},
      {-32768, "-32768 "},
      {10, " 10 "},
      {LLONG_MAX, " 9223372036854775807 "},
      {LLONG_MIN, "-9223372036854775808 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(NumberText(c.n), c.expected);
  }
}

}  // namespace
}  // namespace ferrow
