/*
 * Checks the reading of the day limit and the age comparison at its edges, from tables of cases
 * with no files or real clock involved.
 */
#include "tic/wait_limit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ferrow {
namespace {

TEST(WaitLimit, TheValueGivesDaysOrNoLimit) {
  struct Case {
    const char* name;
    std::string value;
    std::optional<long> days;
  } const cases[] = {
      {"blank", "", std::nullopt},
      {"a number", "3", 3},
      {"a number with trailing blanks", "12  ", 12},
      {"four digits", "9999", 9999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Four characters wide, so "9999" fills the field and "12  " shows that trailing blanks do not
    // count as digits.
    FixedField field(4);
    field.Store(c.value);
    EXPECT_EQ(WaitDaysOf(field), c.days);
  }
}

TEST(WaitLimit, ATicketHasWaitedTooLongOnlyPastItsDays) {
  constexpr long long kDay = 24 * 60 * 60;
  constexpr long long kNow = 1'700'000'000;
  struct Case {
    const char* name;
    long long age;  // seconds
    bool tooLong;
  } const cases[] = {
      {"new", 0, false},
      {"exactly three days", 3 * kDay, false},
      {"a second past three days", 3 * kDay + 1, true},
      {"four days", 4 * kDay, true},
      {"dated in the future", -kDay, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileTime modified;
    // The time is worked back from a fixed now: an age of 259201 seconds is one past the limit,
    // and a negative age puts the ticket in the future.
    modified.seconds = kNow - c.age;
    EXPECT_EQ(WaitedTooLong(modified, 3, kNow), c.tooLong);
  }
}

}  // namespace
}  // namespace ferrow
