#include "text/text_ops.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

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

TEST(TrimRight, RemovesTrailingBlanksOnly) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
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

TEST(UpperCase, ChangesOnlyLettersAToZ) {
  EXPECT_EQ(UpperCase("abc xyz"), "ABC XYZ");
  EXPECT_EQ(UpperCase("MiXeD.tic"), "MIXED.TIC");
  // The bytes just outside a..z, digits, punctuation and 128..255 stay.
  const std::string others = "`{@[09!~\x80\xA0\xE1\xE3\xFE\xFF";
  EXPECT_EQ(UpperCase(others), others);
  EXPECT_EQ(UpperCase(std::string("a\0b", 3)), std::string("A\0B", 3));
}

// Equal as UpperCase makes both, byte for byte beyond the letters a to z.
TEST(SameUpperCase, ComparesAsUpperCaseMakesBoth) {
  struct Case {
    std::string a;
    std::string b;
    bool same;
  };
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
    EXPECT_EQ(SameUpperCase(c.a, c.b), UpperCase(c.a) == UpperCase(c.b));
  }
}

TEST(TextParts, TakeTheirBytes) {
  struct Case {
    const char* name;
    std::function<std::string()> call;
    std::string expected;
  };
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
