/*
 * Checks the arena and the packed list against plain vectors of strings, which go in through
 * Packed and come out through Unpacked. Packed keeps the order it is given, so the tests that
 * search either sort first or pass names already in order. The merge cases also search their
 * result, since a broken order could hide a name that is there.
 */
#include "platform/packed_names.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace ferrow {
namespace {

PackedNames Packed(const std::vector<std::string>& names) {
  PackedNames packed;
  for (const std::string& name : names) packed.Add(name);
  return packed;
}

std::vector<std::string> Unpacked(const PackedNames& packed) {
  std::vector<std::string> names;
  for (std::size_t at = 0; at < packed.size(); ++at) {
    names.emplace_back(packed[at]);
  }
  return names;
}

TEST(NameArena, KeepsEveryByteOfNamesUpToTheLongest) {
  NameArena arena;
  // The length byte of a name of 128 bytes or more is above 127.
  const std::vector<std::string> names = {
      "", "A.TIC", std::string(200, 'x'), std::string("\x80\xff\0b", 4),
      std::string(NameArena::kLongestName, 'z')};
  // The offsets are all collected before one is read, so a later Add that disturbed an earlier
  // name would show.
  std::vector<NameArena::Offset> offsets;
  for (const std::string& name : names) offsets.push_back(arena.Add(name));
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(arena.At(offsets[i]), names[i]) << i;
  }
  // One byte past the limit must throw, not be cut short.
  EXPECT_THROW(arena.Add(std::string(NameArena::kLongestName + 1, 'l')),
               std::length_error);
}

TEST(PackedNames, SortsInByteOrder) {
  // The byte \xe9 must sort last, as 233 and not as a negative char. "A" comes before "A.TIC" as
  // its prefix, and "A.TIC" before "AB" because '.' (46) is below 'B' (66).
  PackedNames names =
      Packed({"b.tic", "B.TIC", "\xe9.TIC", "A.TIC", "AB", "A", "a.tic"});
  names.Sort();
  EXPECT_EQ(Unpacked(names),
            (std::vector<std::string>{"A", "A.TIC", "AB", "B.TIC", "a.tic",
                                      "b.tic", "\xe9.TIC"}));
}

TEST(PackedNames, ContainsOnlyTheExactName) {
  PackedNames names = Packed({"B.TIC", "A.TIC", "AB.TIC"});
  names.Sort();
  for (const char* present : {"A.TIC", "AB.TIC", "B.TIC"}) {
    EXPECT_TRUE(names.Contains(present)) << present;
  }
  // The search for "A.TI" lands on "A.TIC", which only the equality check rejects; "C.TIC" lands
  // on the end.
  for (const char* absent : {"", "A", "a.tic", "A.TI", "A.TICS", "C.TIC"}) {
    EXPECT_FALSE(names.Contains(absent)) << absent;
  }
  // With no names the search gives end(), which must not be read.
  EXPECT_FALSE(PackedNames().Contains("A.TIC"));
}

TEST(PackedNames, MergeKeepsTheOrderAndEachNameOnce) {
  struct Case {
    const char* name;
    std::vector<std::string> into, from, expected;
  };
  const Case cases[] = {
      {"into nothing", {}, {"A", "B"}, {"A", "B"}},
      {"nothing from", {"A", "B"}, {}, {"A", "B"}},
      {"interleaved",
       {"A", "C", "E"},
       {"B", "D", "F", "G"},
       {"A", "B", "C", "D", "E", "F", "G"}},
      {"one name in both", {"A", "B"}, {"B", "C"}, {"A", "B", "C"}},
      {"all after", {"A"}, {"B", "C"}, {"A", "B", "C"}},
      {"all before", {"C", "D"}, {"A"}, {"A", "C", "D"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PackedNames into = Packed(c.into);
    into.Merge(Packed(c.from));
    EXPECT_EQ(Unpacked(into), c.expected);
    for (const std::string& name : c.expected) {
      EXPECT_TRUE(into.Contains(name)) << name;
    }
  }
}

TEST(PackedNames, ClearForgetsEveryName) {
  PackedNames names = Packed({"A.TIC", "B.TIC"});
  names.Clear();
  EXPECT_TRUE(names.empty());
  // The list must stay usable after Clear, with offsets into the emptied arena.
  names.Add("C.TIC");
  EXPECT_EQ(Unpacked(names), std::vector<std::string>{"C.TIC"});
}

}  // namespace
}  // namespace ferrow
