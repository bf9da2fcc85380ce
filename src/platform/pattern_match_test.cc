/*
 * Runs MatchesPattern over a table of names and patterns and compares each answer with the
 * expected one. A row's name is its explanation and shows up in the trace when the row fails.
 */
#include "platform/pattern_match.h"

#include <gtest/gtest.h>

namespace ferrow {
namespace {

TEST(MatchesPattern, KeepsTheDosMeaningOfWildcards) {
  struct Case {
    const char* name;
    const char* file;
    const char* pattern;
    bool expected;
  };
  // Both sides split at their last dot: "a.tic.bak" gives "a.tic" and "bak", so "*.tic" fails on
  // the extension. In "a?c" against "ac" the question mark uses up the c, and the pattern's own c
  // finds nothing left.
  const Case cases[] = {
      {"extension in another case", "a.TIC", "*.tic", true},
      {"a further extension", "a.tic.bak", "*.tic", false},
      {"no extension at all", "tic", "*.tic", false},
      {"a shorter extension", "x.ti", "*.tic", false},
      {"star dot star takes everything", "a.b.c", "*.*", true},
      {"star dot star takes a bare name", "tic", "*.*", true},
      {"star alone takes bare names", "README", "*", true},
      {"star alone refuses an extension", "a.txt", "*", false},
      {"star dot takes bare names", "x", "*.", true},
      {"question mark takes one", "ab.txt", "a?.txt", true},
      {"question mark takes none at the end", "a.txt", "a?.txt", true},
      {"question mark takes no more than one", "abc.txt", "a?.txt", false},
      {"question mark in the middle needs one", "ac", "a?c", false},
      {"star ends the part", "abc.txt", "a*x.txt", true},
      {"plain name in any case", "Readme.Txt", "README.TXT", true},
      {"plain name differs", "Readme.Txt", "README.TX", false},
      {"question marks in the extension", "x.t", "*.t??", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MatchesPattern(c.file, c.pattern), c.expected);
  }
}

}  // namespace
}  // namespace ferrow
