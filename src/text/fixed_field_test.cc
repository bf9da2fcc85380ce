/*
 * Checks how FixedField pads, cuts and trims. Tables of cases cover single stores, with
 * SCOPED_TRACE naming the case that failed; separate tests cover a field never stored to, one
 * stored to twice and one filled from another field.
 */
#include "text/fixed_field.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace ferrow {
namespace {

// Texts with a NUL are built with an explicit length, since a plain literal would end at the NUL.
TEST(FixedField, StoresLeftJustifiedBlankFilledAndCut) {
  struct Case {
    const char* name;
    std::size_t width;
    std::string text;
    std::string padded;
    std::string trimmed;
  };
  const Case cases[] = {
      {"pattern", 12, "*.tic", "*.tic       ", "*.tic"},
      {"exact width", 3, "ABC", "ABC", "ABC"},
      {"cut to width", 30, std::string(30, 'x') + "Y", std::string(30, 'x'),
       std::string(30, 'x')},
      {"cut keeps first bytes", 8, "FILEECHO1", "FILEECHO", "FILEECHO"},
      {"empty text", 8, "", "        ", ""},
      {"leading blanks kept", 8, "  AB", "  AB    ", "  AB"},
      {"tab is not trimmed", 4, "A\t", "A\t  ", "A\t"},
      {"high bytes kept", 4, "\xC4\xFE", "\xC4\xFE  ", "\xC4\xFE"},
      {"NUL is a byte", 4, std::string("A\0B", 3), std::string("A\0B ", 4),
       std::string("A\0B", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixedField field(c.width);
    field.Store(c.text);
    EXPECT_EQ(field.Padded(), c.padded);
    EXPECT_EQ(field.Trimmed(), c.trimmed);
    EXPECT_EQ(field.width(), c.width);
  }
}

// The trimmed view shows the field's own bytes, as many as Trimmed gives.
TEST(FixedField, TrimmedViewIsTheStartOfThePaddedBytes) {
  // The last text has 30 characters, exactly the field's width. None ends in a blank, so each must
  // come back whole.
  const char* const texts[] = {
      "", "A", "ABCDEFGH", "A\t", "  AB CD", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    FixedField field(30);
    field.Store(text);
    const std::string_view view = field.TrimmedView();
    // Equal addresses show that the view is no copy. This holds for the empty text too, whose view
    // must still start at the field's bytes.
    EXPECT_EQ(view.data(), field.Padded().data());
    EXPECT_EQ(view, field.Trimmed());
    EXPECT_EQ(view, text);
  }
}

TEST(FixedField, NeverStoredHoldsBlanks) {
  FixedField field(25);
  EXPECT_EQ(field.Padded(), std::string(25, ' '));
  EXPECT_EQ(field.Trimmed(), "");
  EXPECT_TRUE(field.StartsBlank());
}

TEST(FixedField, ShorterStoreBlanksWhatTheLongerLeft) {
  FixedField field(8);
  field.Store("LONGTEXT");
  // Without the blank fill in Store this would leave "ABNGTEXT".
  field.Store("AB");
  EXPECT_EQ(field.Padded(), "AB      ");
}

TEST(FixedField, StoringAnotherFieldTakesItsTrailingBlanks) {
  FixedField source(3);
  source.Store("AB");
  FixedField narrow(2);
  // The source gives three bytes, "AB" and a blank: width 2 cuts the blank off, and width 5 adds
  // two more.
  narrow.Store(source.Padded());
  EXPECT_EQ(narrow.Padded(), "AB");
  FixedField wide(5);
  wide.Store("ZZZZZ");
  wide.Store(source.Padded());
  EXPECT_EQ(wide.Padded(), "AB   ");
}

TEST(FixedField, StartsBlankLooksAtTheFirstByteOnly) {
  struct Case {
    const char* name;
    std::string text;
    bool startsBlank;
  };
  const Case cases[] = {
      {"blank first", " X", true},
      {"letter first", "X", false},
      {"tab first", "\tX", false},
      {"nothing stored", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixedField field(4);
    // The empty text starts blank because Store fills all four bytes; a tab does not count as a
    // blank.
    field.Store(c.text);
    EXPECT_EQ(field.StartsBlank(), c.startsBlank);
  }
}

}  // namespace
}  // namespace ferrow
