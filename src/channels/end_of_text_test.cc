#include "channels/end_of_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "testing/memory_file.h"

namespace ferrow {
namespace {

// Appends and the listing's rewrite both stop the text here, so a mark just
// inside or just outside the window decides where a line lands.
TEST(FindTextEnd, FirstCtrlZAmongTheLast128BytesEndsTheText) {
  struct Case {
    const char* name;
    std::string bytes;
    std::uint64_t at;
    std::string beyond;
  };
  const Case cases[] = {
      {"empty file", "", 0, ""},
      {"no mark", "old\r\n", 5, ""},
      {"mark at the end", "old\r\n\x1A", 5, "\x1A"},
      {"bytes after the mark", "ABC\x1AXYZ", 3, "\x1AXYZ"},
      {"first of two marks", "AB\x1A\x1A", 2, "\x1A\x1A"},
      {"mark exactly 128 bytes from the end", "A\x1A" + std::string(127, 'B'),
       1, "\x1A" + std::string(127, 'B')},
      {"mark 129 bytes from the end", "A\x1A" + std::string(128, 'B'), 130, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = c.bytes;
    MemoryFile file(bytes);
    const TextEnd end = FindTextEnd(file, bytes.size());
    EXPECT_EQ(end.at, c.at);
    EXPECT_EQ(end.fileEnd, bytes.size());
    EXPECT_EQ(end.beyond, c.beyond);
  }
}

// A file cut shorter than the size asked with ends where its bytes end.
TEST(FindTextEnd, AFileCutShorterEndsWhereItsBytesEnd) {
  std::string bytes = "old\r\n";
  MemoryFile file(bytes);
  const TextEnd end = FindTextEnd(file, 9);
  EXPECT_EQ(end.fileEnd, 5u);
  EXPECT_EQ(end.at, 5u);
  EXPECT_EQ(end.beyond, "");
}

}  // namespace
}  // namespace ferrow
