#pragma once
// The Chinese lunisolar calendar, table driven: conversion between Gregorian
// and lunar dates for lunar years 1901-2049 (Gregorian 1901-02-19 to
// 2048-12-31), the sexagenary numbering of years, months, days and hours, the
// solar terms of 1880-2079, and the Chinese names of these things.
//
// Pure functions over plain values. Bad input is refused by the result (false,
// 0, -1 or an empty text); a refused conversion leaves its output untouched.
// Texts are GBK byte strings.
#include "calendar/date_time.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zelvo::calendar {

// A Gregorian date. Operations say where they accept days past the month's end.
struct SolarDate {
  std::uint16_t year = 0;
  std::uint16_t month = 0;  // 1-12
  std::uint16_t day = 0;    // 1-31
  friend constexpr bool operator==(const SolarDate&, const SolarDate&) = default;
};

// A lunar date; the year is numbered by the Gregorian year in which its first
// month begins, and leap marks the intercalary month that follows `month`.
struct LunarDate {
  std::uint16_t year = 0;
  std::uint16_t month = 0;  // 1-12, 正月 = 1, 腊月 = 12
  std::uint16_t day = 0;    // 1-30
  bool leap = false;
  friend constexpr bool operator==(const LunarDate&, const LunarDate&) = default;
};

// -1, 0 or +1 by year, then month, then day; the leap flag takes no part.
int CompareDates(SolarDate a, SolarDate b);
int CompareDates(LunarDate a, LunarDate b);

// Days from b to a. Days and months past their ends roll over, so
// (2014, 2, 30) counts as 2014-03-02 and (2014, 13, 1) as 2015-01-01.
std::int32_t DaysBetween(SolarDate a, SolarDate b);

// 28-31; 0 for a month outside 1-12.
int GregorianMonthDays(int year, int month);

// Moves the date by n days as if one day at a time: forward, a day past the
// month's length starts the next month; backward, day 0 becomes the last day
// of the previous month. Years wrap within 0-65535.
void StepDays(SolarDate& date, std::int32_t n);

// 1 (Monday) to 7 (Sunday); months and days past their ends roll over.
int WeekdayOf(SolarDate date);

// The month that the year's leap month follows (0 for none); -1 outside 1901-2049.
int LeapMonthOf(int lunarYear);

// Low 16 bits: days of the ordinary month (29/30); high 16 bits: days of its
// leap month (29/30) or 0. 0 altogether for a year or month out of range.
std::uint32_t LunarMonthDays(int lunarYear, int month);

// One half of LunarMonthDays: the leap month's days when leap is set.
int LunarMonthLength(int lunarYear, int month, bool leap);

// 353-385; 0 outside 1901-2049.
int LunarYearDays(int lunarYear);

// The lunar date of day n counted from 1901-01-01 (day 0). Day 49 is lunar
// 1901-01-01; days before it and after the end of lunar 2049 are refused.
bool DayNumberToLunar(std::int32_t n, LunarDate& out);

// Refuses months outside 1-12, years from 2049 on, dates before 1901-02-19.
// The day is not checked against the month's length (it rolls over).
bool SolarToLunar(SolarDate date, LunarDate& out);

// Finds the Gregorian date by stepping a candidate toward the lunar date,
// never leaving 1901-02-19 to 2048-12-31. A leap flag for a month that has no
// leap month is ignored. Refused: years outside 1901-2049, months outside
// 1-12, days that the month lacks, and dates after 2048-12-31 (lunar 2048
// from the 28th of the eleventh month on, and lunar 2049).
bool LunarToSolar(LunarDate date, SolarDate& out);

// 1-24 when a solar term begins on that day, else 0.
int SolarTermOf(SolarDate date);

// When term (1-24) of the year (1880-2079) begins, in China's civil time;
// 0100-01-01 00:00:00 when out of range.
DateTime SolarTermMoment(int year, int term);

// 小寒 for 1 ... 冬至 for 24; empty outside 1-24.
std::string SolarTermName(int term);

// 星期一 for 1 ... 星期日 for 7; empty outside 1-7.
std::string WeekdayName(int weekday);

struct StemBranch {
  int stem = 0;    // 1-10, 0 when not available
  int branch = 0;  // 1-12, 0 when not available
  friend constexpr bool operator==(const StemBranch&, const StemBranch&) = default;
};

// Cycle 1 is 甲子, 60 癸亥; cycles past 60 wrap; (0, 0) for n <= 0.
StemBranch CycleToStemBranch(int n);

// 1-60; 0 when no cycle has that pair.
int StemBranchToCycle(int stem, int branch);

// The stem's character, then the branch's; each left out when out of range.
std::string StemBranchText(int stem, int branch);

struct Sexagenary {
  int year = 0;   // cycle numbers 1-60, all 0 when refused
  int month = 0;
  int day = 0;
  int hour = 0;
  friend constexpr bool operator==(const Sexagenary&, const Sexagenary&) = default;
};

// The year changes at the moment of 立春, the month at every other solar term,
// the day and hour at 23:00. Zero for invalid date-times and dates that
// SolarToLunar refuses.
Sexagenary SexagenaryOf(DateTime dt);

// The zodiac animal of a branch 1-12; empty otherwise.
std::string ZodiacName(int branch);

// 正月 ... 十月, 冬月, 腊月, with 闰 before a leap month; empty outside 1-12.
std::string LunarMonthName(int month, bool leap);

// 初一 ... 初十, 十一 ... 十九, 二十, 廿一 ... 廿九, 三十; empty outside 1-30.
std::string LunarDayName(int day);

// Expands the template's placeholders, each occurrence literally, in this
// order: %Y year stem-branch, %S zodiac animal, %M lunar month name, %D lunar
// day name, %y %m %d Gregorian year, month and day in plain decimal. Empty for
// an invalid date-time or a date that SolarToLunar refuses.
std::string FormatLunarText(DateTime dt, std::string_view templ);

// FormatLunarText of the date at 23:59:59, so that on the day of 立春 the new
// year already applies. Empty for a date that is not a valid Gregorian date.
std::string FormatDateText(SolarDate date, std::string_view templ);

// What callers that hold an empty template use: "%Y年(%S)%M%D %y-%m-%d".
inline constexpr std::string_view kDefaultDateTemplate = "%Y\xC4\xEA(%S)%M%D %y-%m-%d";

}  // namespace zelvo::calendar
