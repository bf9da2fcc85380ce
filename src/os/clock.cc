/*
 * Turns the host's clock into local readings, and readings into date and time texts. Each text
 * function takes a single reading from the clock it is given. The short forms are cut from the
 * long ones, so they share their rounding and their hold at the end of the day.
 */
#include "os/clock.h"

#include <time.h>

#include <cstdio>
#include <ctime>

namespace ferrow {

namespace {

// A result of more than 31 characters would be cut to fit the buffer.
std::string Format(const char* format, int a, int b, int c) {
  char text[32];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

}  // namespace

long long EpochSeconds(const ClockReading& reading) {
  std::tm local{};
  // tm counts years from 1900 and months from 0: March 1998 becomes 98 and 2.
  local.tm_year = reading.year - 1900;
  local.tm_mon = reading.month - 1;
  local.tm_mday = reading.day;
  local.tm_hour = reading.hour;
  local.tm_min = reading.minute;
  local.tm_sec = reading.second;
  // A negative value leaves it to mktime to find out whether daylight saving time holds at that
  // moment.
  local.tm_isdst = -1;
  return static_cast<long long>(mktime(&local));
}

ClockReading LocalReadingOf(long long epochSeconds) {
  const time_t seconds = static_cast<time_t>(epochSeconds);
  std::tm local{};
  localtime_r(&seconds, &local);
  ClockReading reading;
  reading.year = local.tm_year + 1900;
  reading.month = local.tm_mon + 1;
  reading.day = local.tm_mday;
  reading.hour = local.tm_hour;
  reading.minute = local.tm_min;
  // A leap second reads as the last second of its minute.
  reading.second = local.tm_sec > 59 ? 59 : local.tm_sec;
  return reading;
}

ClockReading RealClock::Now() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  ClockReading reading = LocalReadingOf(now.tv_sec);
  // Cut, not rounded: 999999999 ns gives 99, so the value stays below 100.
  reading.hundredths = static_cast<int>(now.tv_nsec / 10000000);
  return reading;
}

std::string DateText(const Clock& clock) {
  ClockReading now = clock.Now();
  return Format("%02d-%02d-%04d", now.month, now.day, now.year);
}

std::string TimeText(const Clock& clock) {
  ClockReading now = clock.Now();
  int hour = now.hour, minute = now.minute, second = now.second;
  if (now.hundredths >= 50) {
    // 10:59:59 with 70 hundredths carries twice and becomes 11:00:00.
    if (++second == 60) {
      second = 0;
      if (++minute == 60) {
        minute = 0;
        ++hour;
      }
    }
  }
  // The last half second of the day stays in the day.
  if (hour >= 24) {
    hour = 23;
    minute = 59;
    second = 59;
  }
  return Format("%02d:%02d:%02d", hour, minute, second);
}

std::string ShortDate(const Clock& clock) {
  std::string date = DateText(clock);
  return date.substr(0, 6) + date.substr(date.size() - 2);
}

std::string ShortTime(const Clock& clock) {
  // The cut comes after the rounding: 14:05:59 with 50 hundredths gives 14:06.
  return TimeText(clock).substr(0, 5);
}

}  // namespace ferrow
