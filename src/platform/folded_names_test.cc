#include "platform/folded_names.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>

namespace ferrow {
namespace {

std::optional<std::string> Found(const FoldedNames& names,
                                 const std::string& name) {
  const std::optional<std::string_view> found = names.Find(name);
  if (!found) return std::nullopt;
  return std::string(*found);
}

TEST(FoldName, LowersOnlyAsciiLetters) {
  EXPECT_EQ(FoldName("AbZ.TIC"), "abz.tic");
  EXPECT_EQ(FoldName("\x80\xc9@[`{"), "\x80\xc9@[`{");
}

TEST(FoldedNames, FindsTheFirstSpellingInByteOrderInAnyCase) {
  FoldedNames names;
  for (const char* spelling :
       {"twin.TXT", "File.ZIP", "TWIN.txt", "Twin.txt"}) {
    names.Add(spelling);
  }
  EXPECT_EQ(names.size(), 4u);
  EXPECT_EQ(Found(names, "FILE.ZIP"), "File.ZIP");
  EXPECT_EQ(Found(names, "file.zip"), "File.ZIP");
  EXPECT_EQ(Found(names, "twin.txt"), "TWIN.txt");
  // Only A to Z fold: no other byte stands for another.
  EXPECT_EQ(Found(names, "File.ZI"), std::nullopt);
  EXPECT_EQ(Found(names, "File.ZIP "), std::nullopt);
  EXPECT_EQ(Found(names, "F\xc9LE.ZIP"), std::nullopt);
  EXPECT_EQ(Found(FoldedNames(), "FILE.ZIP"), std::nullopt);
}

TEST(FoldedNames, AddsASpellingOnceAndRemovesOnlyThatSpelling) {
  FoldedNames names;
  names.Add("TWIN.txt");
  names.Add("TWIN.txt");
  names.Add("twin.TXT");
  EXPECT_EQ(names.size(), 2u);
  names.Remove("Twin.Txt");  // not a stored spelling
  names.Remove("TWIN.txt");
  EXPECT_EQ(names.size(), 1u);
  EXPECT_EQ(Found(names, "TWIN.TXT"), "twin.TXT");
  names.Remove("twin.TXT");
  EXPECT_EQ(Found(names, "TWIN.TXT"), std::nullopt);
  names.Add("Twin.Txt");
  EXPECT_EQ(Found(names, "twin.txt"), "Twin.Txt");
}

// Adds and removes in a random order, through the table's growth and the
// arena's rewrites, against a plain map of folded name to spellings.
TEST(FoldedNames, AgreesWithAPlainMapThroughGrowthAndRemovals) {
  std::mt19937 random(7);
  std::map<std::string, std::set<std::string>> model;
  FoldedNames names;
  std::size_t count = 0;
  auto randomName = [&random] {
    // Few distinct folded names, so that spellings collide often.
    std::string name = "N" + std::to_string(random() % 300) + ".zip";
    for (char& c : name) {
      if (random() % 2) c = static_cast<char>(std::toupper(c));
    }
    return name;
  };
  for (int step = 0; step < 40000; ++step) {
    const std::string name = randomName();
    // More removals in the second half, so that the table also shrinks.
    if (random() % 4 < (step < 20000 ? 3u : 1u)) {
      names.Add(name);
      count += model[FoldName(name)].insert(name).second;
    } else {
      names.Remove(name);
      count -= model[FoldName(name)].erase(name);
    }
    ASSERT_EQ(names.size(), count) << step;
  }
  for (int n = 0; n < 300; ++n) {
    const std::string folded = "n" + std::to_string(n) + ".zip";
    const std::set<std::string>& spellings = model[folded];
    SCOPED_TRACE(folded);
    EXPECT_EQ(Found(names, folded),
              spellings.empty()
                  ? std::nullopt
                  : std::optional<std::string>(*spellings.begin()));
  }
}

TEST(FoldedNames, TakeLittleMoreThanTheBytesOfTheNames) {
  FoldedNames names;
  char name[16];
  constexpr int kNames = 20000;
  for (int n = 0; n < kNames; ++n) {
    std::snprintf(name, sizeof name, "F%07d.ZIP", n);
    names.Add(name);
  }
  // 13 bytes for each name and its length; at least one slot in four free.
  EXPECT_LE(names.bytes(), kNames * 13 + kNames * 4 / 3 * 2 * 5);
  const std::size_t full = names.bytes();
  // Names added and removed over and over, each into the slot it left, leave
  // nothing behind.
  for (int n = 0; n < kNames * 10; ++n) {
    std::snprintf(name, sizeof name, "T%07d.TIC", n % 10);
    names.Add(name);
    names.Remove(name);
  }
  EXPECT_EQ(names.size(), std::size_t{kNames});
  EXPECT_LE(names.bytes(), full * 2);
}

TEST(FoldedNames, ClearForgetsEverySpelling) {
  FoldedNames names;
  names.Add("A.TIC");
  names.Clear();
  EXPECT_EQ(names.size(), 0u);
  EXPECT_EQ(Found(names, "a.tic"), std::nullopt);
  names.Add("B.TIC");
  EXPECT_EQ(Found(names, "b.tic"), "B.TIC");
}

}  // namespace
}  // namespace ferrow
