/*
 * Checks Crc32Of against known values, then uses it as the yardstick for Crc32 fed in pieces.
 * Empty input gets its own checks, as it must leave the running value alone.
 */
#include "text/crc32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace ferrow {
namespace {

std::string AllByteValues() {
  std::string bytes;
  // The counter is an int because an 8-bit one could not reach 256 to end the loop.
  for (int value = 0; value < 256; ++value) {
    bytes.push_back(static_cast<char>(value));
  }
  return bytes;
}

TEST(Crc32, KnownValues) {
  struct Case {
    const char* name;
    std::string bytes;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {"empty", "", 0x00000000u},
      {"check value", "123456789", 0xCBF43926u},
      {"one letter", "a", 0xE8B7BE43u},
      {"three letters", "abc", 0x352441C2u},
      {"sentence", "The quick brown fox jumps over the lazy dog", 0x414FA339u},
      {"one zero byte", std::string(1, '\0'), 0xD202EF8Du},
      {"every byte value", AllByteValues(), 0x29058C73u},
      {"all bits set", std::string(4, '\xFF'), 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Crc32Of(c.bytes), c.expected);
  }
}

TEST(Crc32, PiecesGiveTheValueOfTheWhole) {
  const std::string whole = AllByteValues() + "123456789" + AllByteValues();
  // whole has 256 + 9 + 256 = 521 bytes. Pieces of 7 end with one of 3, pieces of 256 end with one
  // of 9, and 1000 takes everything at once.
  for (const std::size_t piece : {1u, 7u, 256u, 1000u}) {
    SCOPED_TRACE(piece);
    Crc32 crc;
    for (std::size_t at = 0; at < whole.size(); at += piece) {
      crc.Add(std::string_view(whole).substr(at, piece));
    }
    EXPECT_EQ(crc.Value(), Crc32Of(whole));
  }
  Crc32 nothing;
  nothing.Add("");
  EXPECT_EQ(nothing.Value(), 0u);
}

// An empty view may have no address at all; it must leave the CRC as it was,
// not start it over.
TEST(Crc32, EmptyPieceWithoutAddressChangesNothing) {
  Crc32 crc;
  crc.Add("123456789");
  crc.Add(std::string_view());
  EXPECT_EQ(crc.Value(), 0xCBF43926u);
}

}  // namespace
}  // namespace ferrow
