#pragma once
// DateTime: an OLE Automation date, the value that carries a date and time of
// day across component properties. It counts days since 1899-12-30 00:00; the
// fraction is the time of day. Before that epoch the whole part counts back
// while the fraction still counts forward from midnight, so -1.25 is
// 1899-12-29 06:00 (and -0.25 the same moment as 0.25).
//
// Its calendar fields are taken to the nearest second. Values that are NaN,
// infinite, or outside years 100 to 9999 (after rounding) have no fields.
#include "calendar/civil.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace zelvo::calendar {

struct DateTime {
  double days = 0;
};

struct DateTimeFields {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  friend constexpr bool operator==(const DateTimeFields&, const DateTimeFields&) = default;
};

namespace detail {
inline constexpr std::int64_t kOleEpoch = civil::daysFromCivil(1899, 12, 30);
inline constexpr std::int64_t kFirstOleDay = civil::daysFromCivil(100, 1, 1) - kOleEpoch;   // -657434
inline constexpr std::int64_t kEndOleDay = civil::daysFromCivil(10000, 1, 1) - kOleEpoch;   // 2958466
static_assert(kFirstOleDay == -657434 && kEndOleDay == 2958466);
}  // namespace detail

// The calendar fields of dt, or nothing when it has none.
inline std::optional<DateTimeFields> ToFields(DateTime dt) {
  const double v = dt.days;
  // The bounds also keep the integer conversions below defined.
  if (!(v > static_cast<double>(detail::kFirstOleDay) - 1.0 &&
        v < static_cast<double>(detail::kEndOleDay) + 1.0))
    return std::nullopt;
  const double whole = std::trunc(v);
  const auto day = static_cast<std::int64_t>(whole);
  const std::int64_t timeOfDay = std::llround(std::fabs(v - whole) * 86400.0);  // [0, 86400]
  const std::int64_t total = day * 86400 + timeOfDay;
  const std::int64_t serial = (total >= 0 ? total : total - 86399) / 86400;     // floor
  const std::int64_t secondOfDay = total - serial * 86400;                      // [0, 86399]
  if (serial < detail::kFirstOleDay || serial >= detail::kEndOleDay) return std::nullopt;
  const civil::Ymd ymd = civil::civilFromDays(serial + detail::kOleEpoch);
  return DateTimeFields{static_cast<int>(ymd.year), ymd.month, ymd.day,
                        static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                        static_cast<int>(secondOfDay % 60)};
}

// The DateTime of a valid date and time in years 100 to 9999, or nothing.
inline std::optional<DateTime> FromFields(const DateTimeFields& f) {
  if (f.year < 100 || f.year > 9999 || f.day < 1 || f.day > civil::monthDays(f.year, f.month) ||
      f.hour < 0 || f.hour > 23 || f.minute < 0 || f.minute > 59 || f.second < 0 || f.second > 59)
    return std::nullopt;
  const auto day = static_cast<double>(civil::daysFromCivil(f.year, f.month, f.day) - detail::kOleEpoch);
  const double time = (f.hour * 3600 + f.minute * 60 + f.second) / 86400.0;
  return DateTime{day < 0 ? day - time : day + time};
}

}  // namespace zelvo::calendar
