/*
 * Keeps this run's clock as the host's local time plus a shared offset, clockOffset. ReadClock
 * splits the shifted time into calendar fields. SetClockDate and SetClockTime add the gap between
 * the wanted value and the current one to the offset, so the clock keeps running from there.
 * ResetClock sets the offset back to zero.
 */
#include "builtins/clock.h"

#include <chrono>
#include <ctime>

namespace vortan {

namespace {

using std::chrono::days;
using std::chrono::milliseconds;

// Local wall-clock time, counted as if it were UTC, so that the calendar types apply to it.
using LocalMs = std::chrono::sys_time<milliseconds>;

// How far this run's clock is ahead of the host's local clock.
milliseconds clockOffset{0};

LocalMs HostLocalTime() {
  const auto now = std::chrono::time_point_cast<milliseconds>(std::chrono::system_clock::now());
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  // tm_gmtoff is the local zone's offset east of UTC in seconds; adding it turns UTC into local
  // wall time. For example, UTC 12:00 with a tm_gmtoff of 3600 gives 13:00.
  localtime_r(&seconds, &local);
  return now + std::chrono::seconds(local.tm_gmtoff);
}

LocalMs ClockTime() { return HostLocalTime() + clockOffset; }

}  // namespace

void ResetClock() { clockOffset = milliseconds{0}; }

ClockReading ReadClock() {
  const LocalMs now = ClockTime();
  const auto date = std::chrono::floor<days>(now);
  const std::chrono::year_month_day ymd{date};
  const std::chrono::hh_mm_ss time{now - date};
  ClockReading r;
  r.year = static_cast<int>(ymd.year());
  r.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  r.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  r.weekday = static_cast<int>(std::chrono::weekday{date}.c_encoding());
  r.hour = static_cast<int>(time.hours().count());
  r.minute = static_cast<int>(time.minutes().count());
  r.second = static_cast<int>(time.seconds().count());
  // Subseconds count milliseconds, and dividing by 10 drops to hundredths, so 987 ms gives 98.
  r.hundredths = static_cast<int>(time.subseconds().count() / 10);
  return r;
}

void SetClockDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return;
  const std::chrono::year_month_day wanted{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
  // ok() rejects a day that its month lacks, such as 31 April or 29 February outside leap years.
  if (!wanted.ok()) return;
  const LocalMs now = ClockTime();
  const auto today = std::chrono::floor<days>(now);
  // Only whole days are added, so the time of day is kept: going from day 2 to day 5 adds three
  // days.
  clockOffset += std::chrono::sys_days{wanted} - today;
}

void SetClockTime(int hour, int minute, int second, int hundredths) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return;
  if (second < 0 || second > 59 || hundredths < 0 || hundredths > 99) return;
  const LocalMs now = ClockTime();
  const auto sinceMidnight = now - std::chrono::floor<days>(now);
  const milliseconds wanted = std::chrono::hours(hour) + std::chrono::minutes(minute) +
                              std::chrono::seconds(second) + milliseconds(hundredths * 10);
  // The difference can be negative and keeps the date: from 10:00, a wanted 09:30 adds minus 30
  // minutes.
  clockOffset += wanted - sinceMidnight;
}

}  // namespace vortan
