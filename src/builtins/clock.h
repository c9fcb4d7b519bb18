// The clock that scripts read and set. Setting it never touches the host clock (that needs
// privileges): it shifts this run's clock, which then keeps running from the value set.
#pragma once

#include <cstdint>

namespace vortan {

struct ClockReading {
  int year = 0;
  int month = 0;    // 1..12
  int day = 0;      // 1..31
  int weekday = 0;  // 0 Sunday .. 6 Saturday
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};

// The local date and time of the run's clock.
ClockReading ReadClock();

// The run's clock is the host's again.
void ResetClock();

// Set the date or the time of day and keep the other part; an invalid value changes nothing.
void SetClockDate(int year, int month, int day);
void SetClockTime(int hour, int minute, int second, int hundredths);

}  // namespace vortan
