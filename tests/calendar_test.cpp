/*
 * Tests the date library against fixed dates and by sweeping whole ranges day by day: OLE-style
 * DateTime values and their fields, Gregorian month lengths, weekdays and day stepping, the lunar
 * tables and conversions both ways, solar-term moments, sexagenary cycles, and the names and
 * template text. Names come back as GBK, so utf8() converts them before comparing with UTF-8
 * literals. Exhaustive loops pin exact range edges: the tables run from 1901-02-19 to 2048-12-31,
 * and solar terms from 1880 to 2079.
 */
#include "calendar/civil.h"
#include "calendar/date_time.h"
#include "calendar/lunar_calendar.h"
#include "platform/codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

using namespace zelvo::calendar;
using zelvo::platform::gbkToUtf8;
using zelvo::platform::utf8ToGbk;

namespace {

// Builds a DateTime from fields; a refused field set records a failed expectation and yields a
// default DateTime, so a bad case fails the test instead of dereferencing an empty optional.
DateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  const auto dt = FromFields({y, mo, d, h, mi, s});
  EXPECT_TRUE(dt.has_value()) << y << "-" << mo << "-" << d;
  return dt.value_or(DateTime{});
}

// Narrows to uint16_t, so the tests can pass deliberately out-of-range months and days such as
// 65535 without casts at each call.
SolarDate solar(int y, int m, int d) {
  return {static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(m), static_cast<std::uint16_t>(d)};
}

LunarDate lunar(int y, int m, int d, bool leap = false) {
  return {static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(m), static_cast<std::uint16_t>(d), leap};
}

std::string utf8(const std::string& gbk) { return gbkToUtf8(gbk); }

std::string stemBranchOf(int cycle) {
  const StemBranch sb = CycleToStemBranch(cycle);
  return utf8(StemBranchText(sb.stem, sb.branch));
}

}  // namespace

// ---- DateTime --------------------------------------------------------------------

TEST(CalendarDateTime, FieldsOfOleDates) {
  struct Case {
    double days;
    DateTimeFields fields;
  };
  // A negative value keeps its integer part as the day and counts the fraction forward: -1.25 is
  // day -1 (1899-12-29) plus 0.25 day, 06:00. In the last carry case, 86399.7 s rounds to 86400
  // and moves day -1 on to 1899-12-30 00:00.
  const Case cases[] = {
      {0.0, {1899, 12, 30, 0, 0, 0}},
      {1.5, {1899, 12, 31, 12, 0, 0}},
      {-1.25, {1899, 12, 29, 6, 0, 0}},  // before the epoch the fraction still counts forward
      {-0.25, {1899, 12, 30, 6, 0, 0}},
      {41674.25, {2014, 2, 4, 6, 0, 0}},
      {0.6 / 86400, {1899, 12, 30, 0, 0, 1}},             // to the nearest second
      {0.4 / 86400, {1899, 12, 30, 0, 0, 0}},
      {1.0 - 0.2 / 86400, {1899, 12, 31, 0, 0, 0}},       // rounding carries into the next day
      {-1.0 - 86399.7 / 86400, {1899, 12, 30, 0, 0, 0}},  // ... also before the epoch
      {-657434.0, {100, 1, 1, 0, 0, 0}},
      {2958465.0 + 86399.0 / 86400, {9999, 12, 31, 23, 59, 59}},
  };
  for (const Case& c : cases) {
    const auto f = ToFields(DateTime{c.days});
    // ASSERT rather than EXPECT, because the next line dereferences f.
    ASSERT_TRUE(f.has_value()) << c.days;
    EXPECT_EQ(*f, c.fields) << c.days;
  }
}

TEST(CalendarDateTime, ValuesWithoutFieldsAreInvalid) {
  // -657434.0 is 100-01-01, so -657435.0 is the day before the range; 2958465 + 86399.9/86400
  // rounds up to 10000-01-01 00:00:00 and is refused too.
  const double bad[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity(), 1e300, -1e300, -657435.0,
                        2958466.0, 2958465.0 + 86399.9 / 86400};
  for (double v : bad) EXPECT_FALSE(ToFields(DateTime{v}).has_value()) << v;

  // Each set breaks one rule: month 13, 29 February in a common year, day 0, hour 24, minute or
  // second 60, a year outside 100..9999, a negative hour.
  const DateTimeFields badFields[] = {{2014, 13, 1, 0, 0, 0}, {2014, 2, 29, 0, 0, 0}, {2014, 1, 0, 0, 0, 0},
                                      {2014, 1, 1, 24, 0, 0}, {2014, 1, 1, 0, 60, 0}, {2014, 1, 1, 0, 0, 60},
                                      {99, 12, 31, 0, 0, 0},  {10000, 1, 1, 0, 0, 0}, {2014, 1, 1, -1, 0, 0}};
  for (const DateTimeFields& f : badFields) EXPECT_FALSE(FromFields(f).has_value()) << f.year << "-" << f.month;
}

TEST(CalendarDateTime, EveryDayOfTheRangeRoundTrips) {
  const std::int64_t first = civil::daysFromCivil(100, 1, 1);
  const std::int64_t last = civil::daysFromCivil(9999, 12, 31);
  for (std::int64_t z = first; z <= last; ++z) {
    const civil::Ymd ymd = civil::civilFromDays(z);
    // C++ % keeps the dividend's sign, so adding 86400 and taking % again keeps second in 0..86399
    // even when z is negative; the product gives each day a different time of day.
    const int second = static_cast<int>(z * 7919 % 86400 + 86400) % 86400;
    const DateTimeFields f{static_cast<int>(ymd.year), ymd.month, ymd.day, second / 3600, second / 60 % 60,
                           second % 60};
    const auto dt = FromFields(f);
    ASSERT_TRUE(dt.has_value());
    const auto back = ToFields(*dt);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(*back, f);
  }
}

// ---- Gregorian arithmetic --------------------------------------------------------

TEST(CalendarGregorian, MonthDaysAndWeekdays) {
  EXPECT_EQ(GregorianMonthDays(2014, 2), 28);
  EXPECT_EQ(GregorianMonthDays(2000, 2), 29);
  // 1900 is divisible by 100 but not by 400, so it is a common year.
  EXPECT_EQ(GregorianMonthDays(1900, 2), 28);
  EXPECT_EQ(GregorianMonthDays(2014, 4), 30);
  EXPECT_EQ(GregorianMonthDays(2014, 12), 31);
  // Months outside 1..12 give 0 rather than failing, which the stepping rule below relies on.
  EXPECT_EQ(GregorianMonthDays(2014, 0), 0);
  EXPECT_EQ(GregorianMonthDays(2014, 13), 0);

  // Monday is 1 and Sunday is 7: 2000-01-01 was a Saturday, hence 6.
  EXPECT_EQ(WeekdayOf(solar(2000, 1, 1)), 6);
  EXPECT_EQ(WeekdayOf(solar(2014, 6, 5)), 4);
  EXPECT_EQ(WeekdayOf(solar(2014, 6, 8)), 7);
  EXPECT_EQ(WeekdayOf(solar(1901, 1, 1)), 2);
  // An overlong day rolls into the next month: 30 February 2014 is 2 March.
  EXPECT_EQ(WeekdayOf(solar(2014, 2, 30)), WeekdayOf(solar(2014, 3, 2)));
  EXPECT_EQ(utf8(WeekdayName(1)), "星期一");
  EXPECT_EQ(utf8(WeekdayName(7)), "星期日");
  EXPECT_EQ(WeekdayName(0), "");
  EXPECT_EQ(WeekdayName(8), "");
}

TEST(CalendarGregorian, CompareAndDaysBetween) {
  EXPECT_EQ(CompareDates(solar(2014, 1, 31), solar(2014, 2, 1)), -1);
  EXPECT_EQ(CompareDates(solar(2015, 1, 1), solar(2014, 12, 31)), 1);
  EXPECT_EQ(CompareDates(lunar(2014, 9, 1, true), lunar(2014, 9, 1)), 0);  // the leap flag takes no part

  // DaysBetween(a, b) is a minus b: January's 31 days plus 18 give 49.
  EXPECT_EQ(DaysBetween(solar(1901, 2, 19), solar(1901, 1, 1)), 49);
  EXPECT_EQ(DaysBetween(solar(2050, 1, 22), solar(1901, 1, 1)), 54443);
  EXPECT_EQ(DaysBetween(solar(1901, 1, 1), solar(2050, 1, 22)), -54443);
  // Days and months past their ends roll over; day 0 is the previous month's last.
  EXPECT_EQ(DaysBetween(solar(2014, 2, 30), solar(2014, 3, 2)), 0);
  EXPECT_EQ(DaysBetween(solar(2014, 13, 1), solar(2015, 1, 1)), 0);
  EXPECT_EQ(DaysBetween(solar(2014, 0, 1), solar(2013, 12, 1)), 0);
  EXPECT_EQ(DaysBetween(solar(2014, 3, 0), solar(2014, 2, 28)), 0);
  // Years 0..65535 hold 16384 multiples of 4, less 656 of 100, plus 164 of 400, so 15892 leap
  // days; year 0 counts as leap, and the -1 is because the first date is 31 December, not 1
  // January of year 65536.
  EXPECT_EQ(DaysBetween(solar(65535, 12, 31), solar(0, 1, 1)), 65536 * 365 + 15892 - 1);
  // Even fully overflowed fields roll over consistently, so two dates that differ only by one in
  // the day are one day apart.
  EXPECT_EQ(DaysBetween(solar(65535, 65535, 65535), solar(65535, 65535, 65534)), 1);
}

namespace {
// The one-day-at-a-time rule that StepDays must agree with.
void stepSlowly(SolarDate& d, std::int32_t n) {
  for (; n > 0; --n) {
    // Forward: past the month's end goes to day 1 of the next month, and after December to January
    // of the next year; a month outside 1..12 has 0 days, so 2014-99-3 steps to 2015-1-1.
    int year = d.year, month = d.month, day = d.day + 1;
    if (day > GregorianMonthDays(year, month)) {
      day = 1;
      if (++month > 12) month = 1, ++year;
    }
    // Masking with 0xFFFF wraps year 65535 forward into year 0, and year -1 back into 65535.
    d = solar(year & 0xFFFF, month, day);
  }
  for (; n < 0; ++n) {
    // Backward only the day is decremented until it drops below 1, so 2014-6-400 steps back to
    // 2014-6-399; only then is the month normalised.
    int year = d.year, month = d.month, day = d.day - 1;
    if (day < 1) {
      if (--month < 1) month = 12, --year;
      // Decrementing month 99 gives 98, which this clamps to December of the same year.
      if (month > 12) month = 12;
      day = GregorianMonthDays(year, month);
    }
    d = solar(year & 0xFFFF, month, day);
  }
}
}  // namespace

TEST(CalendarGregorian, StepDaysAgreesWithStepping) {
  // Starts include invalid months and days and both ends of the 16-bit year range, so StepDays
  // must reproduce the slow rule for those as well.
  const SolarDate starts[] = {solar(2014, 6, 5),   solar(2000, 2, 28), solar(1900, 2, 28), solar(2014, 12, 31),
                              solar(2014, 2, 30),  solar(2014, 4, 31), solar(2014, 1, 0),  solar(2014, 0, 15),
                              solar(2014, 13, 15), solar(2014, 99, 3), solar(0, 1, 1),     solar(65535, 12, 31),
                              solar(2014, 6, 400)};
  const std::int32_t steps[] = {0, 1, -1, 2, -2, 31, -31, 59, -59, 366, -366, 1500, -1500, 20000, -20000};
  for (const SolarDate& start : starts) {
    for (std::int32_t n : steps) {
      SolarDate fast = start;
      SolarDate slow = start;
      StepDays(fast, n);
      stepSlowly(slow, n);
      EXPECT_EQ(fast, slow) << start.year << "-" << start.month << "-" << start.day << " by " << n;
    }
  }
}

TEST(CalendarGregorian, StepDaysTakesAnyCountAndWraps) {
  SolarDate d = solar(65535, 12, 31);
  StepDays(d, 1);
  EXPECT_EQ(d, solar(0, 1, 1));
  StepDays(d, -1);
  EXPECT_EQ(d, solar(65535, 12, 31));

  // The extreme counts cannot be checked against the slow rule, only that the result is a real
  // date.
  for (std::int32_t n : {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()}) {
    SolarDate e = solar(2014, 6, 5);
    StepDays(e, n);
    EXPECT_GE(e.month, 1);
    EXPECT_LE(e.month, 12);
    EXPECT_GE(e.day, 1);
    EXPECT_LE(e.day, GregorianMonthDays(e.year, e.month));
  }
  SolarDate far = solar(2014, 6, 5);
  // Ten million days out and back must return exactly to the start.
  StepDays(far, 10000000);
  StepDays(far, -10000000);
  EXPECT_EQ(far, solar(2014, 6, 5));
}

// ---- Lunar tables ------------------------------------------------------------------

TEST(CalendarTables, TellingYears) {
  // These twelve lengths sum to 354, the value checked below.
  const int days1901[] = {29, 30, 29, 29, 30, 29, 30, 29, 30, 30, 30, 29};
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(LunarMonthLength(1901, m, false), days1901[m - 1]) << m;
  EXPECT_EQ(LunarYearDays(1901), 354);

  // 1903: ..., 5, leap 5, 6, ...
  const int days1903[] = {29, 30, 29, 30, 29, 30, 29, 29, 30, 30, 29, 30};
  // The regular months again sum to 354; the 29-day leap fifth month brings the year to 383.
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(LunarMonthLength(1903, m, false), days1903[m - 1]) << m;
  EXPECT_EQ(LunarMonthLength(1903, 5, true), 29);
  EXPECT_EQ(LunarYearDays(1903), 383);

  // The leap month's length sits in the high 16 bits and the regular month's in the low 16;
  // LunarMonthLength picks one by its flag.
  EXPECT_EQ(LunarMonthDays(2014, 9), (29U << 16) | 30U);
  EXPECT_EQ(LunarMonthLength(2014, 9, true), 29);
  EXPECT_EQ(LunarMonthLength(2014, 9, false), 30);
  // A leap flag on a month other than the year's leap month gives 0.
  EXPECT_EQ(LunarMonthLength(2014, 8, true), 0);  // no leap month after the eighth
  EXPECT_EQ(LunarYearDays(2014), 384);
  EXPECT_EQ(LunarYearDays(2049), 355);

  EXPECT_EQ(LeapMonthOf(2014), 9);
  // 0 means the year has no leap month; -1, tested below, means the year is outside the tables.
  EXPECT_EQ(LeapMonthOf(2015), 0);
  EXPECT_EQ(LeapMonthOf(2033), 11);
}

TEST(CalendarTables, OutOfRangeLookupsAreRefused) {
  // Only years 1901..2049 are in the tables; 1900 and 2050 are just outside.
  for (int year : {0, 1900, 2050, 65535, -1}) {
    EXPECT_EQ(LeapMonthOf(year), -1) << year;
    EXPECT_EQ(LunarYearDays(year), 0) << year;
    EXPECT_EQ(LunarMonthDays(year, 1), 0U) << year;
  }
  for (int month : {0, 13, -1}) {
    EXPECT_EQ(LunarMonthDays(2014, month), 0U) << month;
    EXPECT_EQ(LunarMonthLength(2014, month, false), 0) << month;
  }
}

// ---- Conversions ------------------------------------------------------------------------

TEST(CalendarConversion, KnownDates) {
  struct Case {
    SolarDate solar;
    LunarDate lunar;
  };
  const Case cases[] = {
      {solar(1901, 2, 19), lunar(1901, 1, 1)},      {solar(2014, 1, 31), lunar(2014, 1, 1)},
      {solar(2014, 6, 5), lunar(2014, 5, 8)},       {solar(2014, 9, 24), lunar(2014, 9, 1)},
      {solar(2014, 10, 24), lunar(2014, 9, 1, true)}, {solar(2014, 11, 21), lunar(2014, 9, 29, true)},
      {solar(2015, 2, 19), lunar(2015, 1, 1)},      {solar(2048, 12, 31), lunar(2048, 11, 27)},
  };
  for (const Case& c : cases) {
    LunarDate l;
    ASSERT_TRUE(SolarToLunar(c.solar, l)) << c.solar.year << "-" << c.solar.month << "-" << c.solar.day;
    EXPECT_EQ(l, c.lunar) << c.solar.year << "-" << c.solar.month << "-" << c.solar.day;
    SolarDate s;
    ASSERT_TRUE(LunarToSolar(c.lunar, s));
    EXPECT_EQ(s, c.solar);
  }
  LunarDate last;
  // Day numbers count from 1901-01-01 as 0: DaysBetween gave 54443 for 2050-01-22, the last day of
  // lunar 2049, while 48 (1901-02-18) is refused below.
  ASSERT_TRUE(DayNumberToLunar(54443, last));
  EXPECT_EQ(last, lunar(2049, 12, LunarMonthLength(2049, 12, false)));
}

TEST(CalendarConversion, RefusalsLeaveOutputsUntouched) {
  const LunarDate untouchedLunar = lunar(7, 7, 7, true);
  // SolarToLunar stops at 2048-12-31 even though day numbers reach 54443, so solar 2049-01-01 is
  // refused.
  for (const SolarDate& d : {solar(1901, 2, 18), solar(2049, 1, 1), solar(2014, 0, 1), solar(2014, 13, 1),
                             solar(1900, 12, 31), solar(65535, 1, 1),
                             solar(2048, 12, 65535)}) {  // rolls past the tables' end
    LunarDate out = untouchedLunar;
    EXPECT_FALSE(SolarToLunar(d, out)) << d.year << "-" << d.month << "-" << d.day;
    EXPECT_EQ(out, untouchedLunar);
  }
  // Day numbers 49 through 54443 are accepted; 48, 54444, negatives and the maximum are refused.
  for (std::int32_t n : {48, 54444, -1, std::numeric_limits<std::int32_t>::max()}) {
    LunarDate out = untouchedLunar;
    EXPECT_FALSE(DayNumberToLunar(n, out)) << n;
    EXPECT_EQ(out, untouchedLunar);
  }

  const SolarDate untouchedSolar = solar(7, 7, 7);
  // Solar 2048-12-31 is lunar 2048-11-27, so lunar 2048-11-28 is the first lunar date refused.
  const LunarDate refused[] = {
      lunar(1900, 12, 1), lunar(2050, 1, 1), lunar(2014, 0, 1), lunar(2014, 13, 1),
      lunar(2014, 1, 0), lunar(2014, 1, 31), lunar(1901, 1, 30),  // days the month lacks
      lunar(2014, 9, 30, true),                                  // the leap ninth month has 29
      lunar(2049, 1, 1), lunar(2048, 11, 28),  // past the table's last day, 2048-12-31
      lunar(65535, 65535, 65535, true),
  };
  for (const LunarDate& l : refused) {
    SolarDate out = untouchedSolar;
    EXPECT_FALSE(LunarToSolar(l, out)) << l.year << " " << l.month << " " << l.day << " " << l.leap;
    EXPECT_EQ(out, untouchedSolar);
  }
}

TEST(CalendarConversion, LeapFlagForAMonthWithoutLeapIsIgnored) {
  SolarDate withFlag;
  SolarDate without;
  // 2015 has no leap month, so the flag changes nothing and both give the regular ninth month.
  ASSERT_TRUE(LunarToSolar(lunar(2015, 9, 1, true), withFlag));
  ASSERT_TRUE(LunarToSolar(lunar(2015, 9, 1), without));
  EXPECT_EQ(withFlag, without);
  EXPECT_EQ(without, solar(2015, 10, 13));
}

// Every lunar date of the tables in calendar order, beside a Gregorian day
// that advances by one: each day of the table converts to its lunar date and
// back, and exactly the lunar dates past the table's last day are refused.
TEST(CalendarConversion, ExhaustiveRoundTrip) {
  SolarDate day = solar(1901, 2, 19);
  int days = 0;
  int refused = 0;
  const auto check = [&](const LunarDate& l) {
    SolarDate back = solar(7, 7, 7);
    // Once day passes the last solar date it stops advancing, and every remaining lunar date must
    // be refused.
    if (CompareDates(day, solar(2048, 12, 31)) > 0) {
      EXPECT_FALSE(LunarToSolar(l, back)) << l.year << " " << l.month << " " << l.day << " " << l.leap;
      ++refused;
      return;
    }
    LunarDate forth;
    ASSERT_TRUE(SolarToLunar(day, forth)) << day.year << "-" << day.month << "-" << day.day;
    ASSERT_EQ(forth, l) << day.year << "-" << day.month << "-" << day.day;
    ASSERT_TRUE(LunarToSolar(l, back)) << l.year << " " << l.month << " " << l.day << " " << l.leap;
    ASSERT_EQ(back, day) << l.year << " " << l.month << " " << l.day << " " << l.leap;
    ++days;
    StepDays(day, 1);
  };
  for (int y = 1901; y <= 2049; ++y)
    for (int m = 1; m <= 12; ++m)
      for (bool leap : {false, true}) {
        // Only the year's leap month gets a second pass, and it follows the regular month of the
        // same number, as in calendar order.
        if (leap && LeapMonthOf(y) != m) continue;
        for (int d = 1; d <= LunarMonthLength(y, m, leap); ++d) check(lunar(y, m, d, leap));
      }
  // This is 54008 days, the same count the peer test sweeps.
  EXPECT_EQ(days, DaysBetween(solar(2048, 12, 31), solar(1901, 2, 19)) + 1);
  // Lunar 2048 from the 28th of the eleventh month, and all of 2049.
  EXPECT_EQ(refused, LunarMonthLength(2048, 11, false) - 27 + LunarMonthLength(2048, 12, false) + LunarYearDays(2049));
}

// ---- Solar terms ----------------------------------------------------------------------

TEST(CalendarSolarTerms, ReferenceMomentsWithinTwoSeconds) {
  struct Case {
    int year, term;
    DateTimeFields moment;
  };
  const Case cases[] = {
      {1880, 1, {1880, 1, 6, 5, 41, 45}},  {1880, 3, {1880, 2, 4, 17, 30, 39}},
      {1880, 24, {1880, 12, 21, 18, 18, 24}}, {2014, 1, {2014, 1, 5, 18, 24, 5}},
      {2014, 3, {2014, 2, 4, 6, 3, 10}},   {2014, 24, {2014, 12, 22, 7, 2, 53}},
      {2079, 1, {2079, 1, 5, 13, 12, 40}}, {2079, 3, {2079, 2, 4, 0, 42, 22}},
      {2079, 24, {2079, 12, 22, 1, 43, 12}},
  };
  for (const Case& c : cases) {
    const double got = SolarTermMoment(c.year, c.term).days;
    const double want = FromFields(c.moment)->days;
    // The case moments are whole seconds, so the computed moment may differ by the rounding plus
    // two seconds.
    EXPECT_LE(std::fabs(got - want) * 86400, 2.5) << c.year << " term " << c.term;
  }
}

TEST(CalendarSolarTerms, EveryTermIsFoundOnItsDay) {
  for (int y = 1880; y <= 2079; ++y) {
    for (int t = 1; t <= 24; ++t) {
      // Terms are numbered from 小寒 as 1 in January to 冬至 as 24; all 24 fall inside their own
      // Gregorian year.
      const auto f = ToFields(SolarTermMoment(y, t));
      ASSERT_TRUE(f.has_value());
      ASSERT_EQ(f->year, y);
      const SolarDate d = solar(y, f->month, f->day);
      ASSERT_EQ(SolarTermOf(d), t) << y << " term " << t;
      SolarDate next = d;
      StepDays(next, 1);
      // A term is reported only on its own day, so the next day gives 0.
      ASSERT_EQ(SolarTermOf(next), 0) << y << " term " << t;
    }
  }
  EXPECT_EQ(SolarTermOf(solar(2014, 2, 4)), 3);
  EXPECT_EQ(SolarTermOf(solar(2014, 2, 5)), 0);
  // Days outside 1880..2079 and invalid dates give 0.
  EXPECT_EQ(SolarTermOf(solar(1879, 12, 22)), 0);
  EXPECT_EQ(SolarTermOf(solar(2080, 1, 6)), 0);
  EXPECT_EQ(SolarTermOf(solar(2014, 0, 5)), 0);
}

TEST(CalendarSolarTerms, OutOfRangeMomentsAndNames) {
  const DateTimeFields year100{100, 1, 1, 0, 0, 0};
  for (auto [y, t] : {std::pair{1879, 1}, {2080, 1}, {2014, 0}, {2014, 25}, {-5, -5}})
    EXPECT_EQ(ToFields(SolarTermMoment(y, t)), year100) << y << " " << t;
  EXPECT_EQ(utf8(SolarTermName(1)), "小寒");
  EXPECT_EQ(utf8(SolarTermName(3)), "立春");
  EXPECT_EQ(utf8(SolarTermName(24)), "冬至");
  EXPECT_EQ(SolarTermName(0), "");
  EXPECT_EQ(SolarTermName(25), "");
}

// ---- Sexagenary numbering ----------------------------------------------------------

TEST(CalendarSexagenary, CyclesStemsAndBranches) {
  // Stems run 1..10 and branches 1..12, advancing together, so cycle 60 is stem 10, branch 12 and
  // 61 wraps to 1.
  EXPECT_EQ(CycleToStemBranch(1), (StemBranch{1, 1}));
  EXPECT_EQ(CycleToStemBranch(60), (StemBranch{10, 12}));
  EXPECT_EQ(CycleToStemBranch(61), (StemBranch{1, 1}));
  // Cycle numbers below 1 give the all-zero pair.
  for (int n : {0, -1, -59, std::numeric_limits<int>::min()}) EXPECT_EQ(CycleToStemBranch(n), StemBranch{}) << n;
  for (int n = 1; n <= 60; ++n) {
    const StemBranch sb = CycleToStemBranch(n);
    EXPECT_EQ(StemBranchToCycle(sb.stem, sb.branch), n);
  }
  int pairs = 0;  // stems and branches of different parity never pair
  // Only same-parity pairs occur: 5 odd stems times 6 odd branches plus the same for even ones
  // gives 60.
  for (int s = -1; s <= 11; ++s)
    for (int b = -1; b <= 13; ++b) pairs += StemBranchToCycle(s, b) != 0;
  EXPECT_EQ(pairs, 60);
  EXPECT_EQ(StemBranchToCycle(1, 2), 0);

  EXPECT_EQ(utf8(StemBranchText(1, 1)), "甲子");
  EXPECT_EQ(utf8(StemBranchText(10, 12)), "癸亥");
  // An invalid stem or branch leaves its half out; only when both are invalid is the text empty.
  EXPECT_EQ(utf8(StemBranchText(0, 7)), "午");
  EXPECT_EQ(utf8(StemBranchText(1, 13)), "甲");
  EXPECT_EQ(StemBranchText(11, 0), "");
  EXPECT_EQ(utf8(ZodiacName(1)), "鼠");
  EXPECT_EQ(utf8(ZodiacName(7)), "马");
  EXPECT_EQ(utf8(ZodiacName(12)), "猪");
  EXPECT_EQ(ZodiacName(0), "");
  EXPECT_EQ(ZodiacName(13), "");
}

TEST(CalendarSexagenary, KnownMoments) {
  struct Case {
    DateTime dt;
    const char* year;
    const char* month;
    const char* day;
    const char* hour;
  };
  // 立春 2014 falls at 06:03:10: from that second the year and month cycles move on, while day and
  // hour stay.
  const Case cases[] = {
      {at(2014, 2, 4, 5, 59, 59), "癸巳", "乙丑", "丙午", "辛卯"},   // 立春 at 06:03:10
      {at(2014, 2, 4, 6, 3, 9), "癸巳", "乙丑", "丙午", "辛卯"},
      {at(2014, 2, 4, 6, 3, 10), "甲午", "丙寅", "丙午", "辛卯"},
      {at(2014, 1, 10, 12, 0, 0), "癸巳", "乙丑", "辛巳", "甲午"},  // after 小寒, before 立春
      {at(2014, 1, 3, 12, 0, 0), "癸巳", "甲子", "甲戌", "庚午"},   // before 小寒: still 冬至's month
      {at(2000, 1, 1, 0, 0, 0), "己卯", "丙子", "戊午", "壬子"},
      {at(2000, 1, 1, 22, 59, 59), "己卯", "丙子", "戊午", "癸亥"},
      {at(2000, 1, 1, 23, 0, 0), "己卯", "丙子", "己未", "甲子"},   // 23:00 is the next day's 子 hour
      {at(1901, 2, 19, 12, 0, 0), "辛丑", "庚寅", "戊辰", "戊午"},
      {at(2048, 12, 31, 23, 59, 59), "戊辰", "甲子", "丙子", "戊子"},
  };
  for (const Case& c : cases) {
    const Sexagenary s = SexagenaryOf(c.dt);
    const auto f = ToFields(c.dt);
    SCOPED_TRACE(std::to_string(f->year) + "-" + std::to_string(f->month) + "-" + std::to_string(f->day) + " " +
                 std::to_string(f->hour) + ":" + std::to_string(f->minute) + ":" + std::to_string(f->second));
    EXPECT_EQ(stemBranchOf(s.year), c.year);
    EXPECT_EQ(stemBranchOf(s.month), c.month);
    EXPECT_EQ(stemBranchOf(s.day), c.day);
    EXPECT_EQ(stemBranchOf(s.hour), c.hour);
  }
  // Cycle 31 is stem 1, branch 7 (甲午), and 30 is 癸巳, matching the table above.
  EXPECT_EQ(SexagenaryOf(at(2014, 2, 4, 6, 3, 10)).year, 31);
  EXPECT_EQ(SexagenaryOf(at(2014, 2, 4, 5, 59, 59)).year, 30);
  // Cycle 55: stem (55-1)%10+1 = 5, branch (55-1)%12+1 = 7, which gives 戊午.
  EXPECT_EQ(SexagenaryOf(at(2000, 1, 1)).day, 55);
}

// At each of the twelve terms that open a month the month's cycle moves on by
// one, and at 立春 the year's too; one second earlier nothing has changed.
TEST(CalendarSexagenary, MonthsAndYearsChangeExactlyAtTheirTerms) {
  for (int y = 1901; y <= 2048; ++y) {
    for (int t = 1; t <= 24; ++t) {
      const DateTime moment = SolarTermMoment(y, t);
      const Sexagenary after = SexagenaryOf(moment);
      const Sexagenary before = SexagenaryOf(DateTime{moment.days - 1.0 / 86400});
      // The moment one second earlier falls before the table's first day, so there is nothing to
      // compare it with.
      if (before.year == 0) continue;  // before 1901-02-19
      SCOPED_TRACE(std::to_string(y) + " term " + std::to_string(t));
      ASSERT_NE(after.year, 0);
      // Odd-numbered terms open months; % 60 + 1 wraps cycle 60 back to 1.
      const bool opensMonth = t % 2 == 1;
      ASSERT_EQ(after.month, opensMonth ? before.month % 60 + 1 : before.month);
      ASSERT_EQ(after.year, t == 3 ? before.year % 60 + 1 : before.year);
    }
  }
}

TEST(CalendarSexagenary, RefusedDateTimesGiveZero) {
  const DateTime refused[] = {DateTime{std::nan("")}, DateTime{std::numeric_limits<double>::infinity()},
                              DateTime{1e12}, at(1901, 2, 18, 23, 59, 59), at(2049, 1, 1), at(100, 1, 1)};
  for (const DateTime& dt : refused) EXPECT_EQ(SexagenaryOf(dt), Sexagenary{}) << dt.days;
}

// ---- Names and the template -----------------------------------------------------

TEST(CalendarNames, LunarMonths) {
  const char* names[] = {"正月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "冬月", "腊月"};
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(utf8(LunarMonthName(m, false)), names[m - 1]);
    // A leap month's name is the regular name with the 闰 prefix.
    EXPECT_EQ(utf8(LunarMonthName(m, true)), std::string("闰") + names[m - 1]);
  }
  for (int m : {0, 13, -1, 65535}) {
    EXPECT_EQ(LunarMonthName(m, false), "") << m;
    EXPECT_EQ(LunarMonthName(m, true), "") << m;
  }
}

TEST(CalendarNames, LunarDays) {
  const std::pair<int, const char*> cases[] = {
      {1, "初一"},  {9, "初九"},  {10, "初十"}, {11, "十一"}, {15, "十五"}, {19, "十九"},
      {20, "二十"}, {21, "廿一"}, {29, "廿九"}, {30, "三十"},
  };
  for (const auto& [day, name] : cases) EXPECT_EQ(utf8(LunarDayName(day)), name) << day;
  // Only days 1..30 have names.
  for (int day : {0, 31, -1, 40, 65535}) EXPECT_EQ(LunarDayName(day), "") << day;
}

TEST(CalendarTemplate, Expansion) {
  const std::string defaultTemplate(kDefaultDateTemplate);
  // FormatDateText takes a solar date, FormatLunarText a moment; the default template expands to
  // sexagenary year, zodiac, lunar month and day, then the Gregorian date.
  EXPECT_EQ(utf8(FormatDateText(solar(2014, 6, 5), defaultTemplate)), "甲午年(马)五月初八 2014-6-5");
  EXPECT_EQ(utf8(FormatLunarText(at(2014, 10, 24, 12), defaultTemplate)), "甲午年(马)闰九月初一 2014-10-24");
  // On the day of 立春 the date's text already has the new year; its first hours do not.
  EXPECT_EQ(utf8(FormatDateText(solar(2014, 2, 4), "%Y%S")), "甲午马");
  EXPECT_EQ(utf8(FormatLunarText(at(2014, 2, 4, 0, 0, 0), "%Y%S")), "癸巳蛇");
  // Every occurrence, case-sensitive, literal.
  EXPECT_EQ(utf8(FormatDateText(solar(2001, 1, 1), "%d/%d %D%D %%y")), "1/1 初七初七 %2001");
  // The template must be GBK; unknown placeholders such as %s and %x stay as written, and %s is
  // distinct from %S.
  EXPECT_EQ(utf8(FormatDateText(solar(2014, 6, 5), utf8ToGbk("农历：%M，%s%x"))), "农历：五月，%s%x");
  EXPECT_EQ(FormatDateText(solar(2014, 6, 5), "no placeholders"), "no placeholders");
  EXPECT_EQ(FormatDateText(solar(2014, 6, 5), ""), "");
}

TEST(CalendarTemplate, RefusedDatesGiveEmptyText) {
  EXPECT_EQ(FormatLunarText(DateTime{std::nan("")}, "text"), "");
  EXPECT_EQ(FormatLunarText(DateTime{-1e9}, "text"), "");
  EXPECT_EQ(FormatLunarText(at(1901, 2, 18), "text"), "");
  EXPECT_EQ(FormatLunarText(at(2049, 1, 1), "text"), "");
  // A date the conversion refuses empties the text even when the template has no placeholders,
  // although 2014-02-30 rolls over elsewhere.
  EXPECT_EQ(FormatDateText(solar(2014, 2, 30), "text"), "");
  EXPECT_EQ(FormatDateText(solar(2014, 13, 1), "text"), "");
}
