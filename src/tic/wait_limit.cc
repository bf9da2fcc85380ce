/*
 * Turns a WAITDAYS value into a limit in days and measures a ticket's age against it in seconds.
 */
#include "tic/wait_limit.h"

namespace ferrow {

namespace {

constexpr long long kSecondsPerDay = 24 * 60 * 60;

}  // namespace

std::optional<long> WaitDaysOf(const FixedField& value) {
  // Without this a blank value would give 0 days instead of no limit.
  if (value.StartsBlank()) return std::nullopt;
  long days = 0;
  for (char c : value.TrimmedView()) {
    if (c < '0' || c > '9') return std::nullopt;
    days = days * 10 + (c - '0');
  }
  return days;
}

bool WaitedTooLong(const FileTime& modified, long days, long long nowSeconds) {
  const long long age = nowSeconds - modified.seconds;
  // With 3 days the limit is 259200 seconds, and a ticket of exactly that age still waits.
  return age > days * kSecondsPerDay;
}

}  // namespace ferrow
