#pragma once
// Proleptic Gregorian calendar <-> serial day number, after Howard Hinnant's
// days_from_civil / civil_from_days. Serial day 0 is 1970-01-01. Every other
// calendar and the date-time type meet the Gregorian one through this count.
#include <cstdint>

namespace zelvo::calendar::civil {

constexpr bool isLeapYear(std::int64_t y) noexcept {
  return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

// 28-31; 0 for a month outside 1-12.
constexpr int monthDays(std::int64_t y, int m) noexcept {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12) return 0;
  return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

struct Ymd {
  std::int64_t year;
  int month;  // [1, 12]
  int day;    // [1, 31]
  friend constexpr bool operator==(const Ymd&, const Ymd&) = default;
};

// Valid for any month 1-12 and any day count: the day is an offset from the
// month's first day less one, so day 0 is the last day of the previous month.
constexpr std::int64_t daysFromCivil(std::int64_t y, int m, std::int64_t d) noexcept {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;                                        // [0, 399]
  const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;     // [0, 365] for valid d
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;               // [0, 146096] for valid d
  return era * 146097 + doe - 719468;
}

constexpr Ymd civilFromDays(std::int64_t z) noexcept {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;                                     // [0, 146096]
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);              // [0, 365]
  const std::int64_t mp = (5 * doy + 2) / 153;                                   // [0, 11]
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);                  // [1, 31]
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);                     // [1, 12]
  return {yoe + era * 400 + (m <= 2), m, d};
}

static_assert(daysFromCivil(1970, 1, 1) == 0);
static_assert(daysFromCivil(2000, 3, 1) == 11017);
static_assert(civilFromDays(-1) == Ymd{1969, 12, 31});
static_assert(civilFromDays(daysFromCivil(1900, 3, 1) - 1) == Ymd{1900, 2, 28});
static_assert(daysFromCivil(2014, 2, 30) == daysFromCivil(2014, 3, 2));

}  // namespace zelvo::calendar::civil
