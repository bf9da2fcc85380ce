/*
 * Checks the message lookup and the error object separately: first the numbers with a message and
 * a choice of numbers without one, then what a raised error keeps and how its place reads. The
 * place tests compare only the line group with a known value, because the file group is a hash; of
 * that they check that it is equal within one source and differs between two.
 */
#include "text/run_error.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

namespace ferrow {
namespace {

std::string HexLine(unsigned line) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", line & 0xFFFFu);
  return text;
}

TEST(StandardMessage, GivesTheMessageOfEveryNumber) {
  struct Case {
    // Plain numbers rather than the enumerators, so that renumbering one of them fails here.
    int number;
    const char* message;
  };
  const Case cases[] = {
      {5, "Illegal function call"},
      {7, "Out of memory"},
      {52, "Bad file name or number"},
      {53, "File not found"},
      {54, "Bad file mode"},
      {55, "File already open"},
      {57, "Device I/O error"},
      {58, "File already exists"},
      {61, "Disk full"},
      {62, "Input past end of file"},
      {64, "Bad file name"},
      {67, "Too many files"},
      {68, "Device unavailable"},
      {70, "Permission denied"},
      {71, "Disk not ready"},
      {72, "Disk-media error"},
      {74, "Rename across disks"},
      {75, "Path/File access error"},
      {76, "Path not found"},
      {245, "Value too long"},
      {246, "No area set"},
      {247, "Value refused"},
      {248, "Run journal unusable"},
      {249, "File still being written"},
      {250, "File changed while checked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(StandardMessage(static_cast<ErrorNumber>(c.number)), c.message);
  }
}

TEST(StandardMessage, OtherNumbersAreUnprintable) {
  // 255 is a known number that has no message; 6, 56, 63 and 73 lie in gaps between known ones.
  for (int number : {0, 1, 6, 51, 56, 63, 73, 77, 255, -1, 65535}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(StandardMessage(static_cast<ErrorNumber>(number)),
              "Unprintable error");
  }
}

TEST(RunError, KeepsNumberAndGivesStandardMessage) {
  RunError error(kFileNotFound);
  EXPECT_EQ(error.number(), 53);
  EXPECT_STREQ(error.what(), "File not found");
  EXPECT_STREQ(RunError(static_cast<ErrorNumber>(300)).what(),
               "Unprintable error");
}

TEST(RunError, PlaceIsFileGroupThenLineInUpperCaseHex) {
  // The raising declaration must stand directly below, since its line number is taken as this one
  // plus 1.
  unsigned firstLine = __LINE__ + 1;
  RunError first(kBadFileMode);
  unsigned secondLine = __LINE__ + 1;
  RunError second(kDiskFull);

  const std::regex form("[0-9A-F]{4}:[0-9A-F]{4}");
  EXPECT_TRUE(std::regex_match(first.PlaceText(), form)) << first.PlaceText();
  // Offset 5 skips the four digits of the file group and the colon.
  EXPECT_EQ(first.PlaceText().substr(5), HexLine(firstLine));
  EXPECT_EQ(second.PlaceText().substr(5), HexLine(secondLine));
  // One source file gives one first group.
  EXPECT_EQ(first.PlaceText().substr(0, 4), second.PlaceText().substr(0, 4));
}

TEST(RunError, PlaceIsTheGivenSourceLocation) {
  RunError error(kPathNotFound, "elsewhere.cc", 0x1234);
  EXPECT_EQ(error.PlaceText().substr(5), "1234");
  EXPECT_NE(error.PlaceText().substr(0, 4),
            RunError(kPathNotFound).PlaceText().substr(0, 4));
}

}  // namespace
}  // namespace ferrow
