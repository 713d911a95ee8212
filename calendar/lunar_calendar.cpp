#include "calendar/lunar_calendar.h"

#include "calendar/civil.h"
#include "calendar/lunar_tables.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace zelvo::calendar {
namespace {

using namespace tables;

// ---- Lunar year lookups -------------------------------------------------------

constexpr bool inLunarRange(int year) { return year >= kFirstLunarYear && year <= kLastLunarYear; }

constexpr int leapMonthOf(int year) {
  if (!inLunarRange(year)) return -1;
  const int k = year - kFirstLunarYear;
  const int byte = LeapMonthTable[static_cast<std::size_t>(k / 2)];
  return k % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

struct MonthDays {
  int ordinary = 0;
  int leap = 0;  // 0 unless the leap month follows this month
};

// Month m takes bit 16-m, one lower after the leap month,
// and the leap month the bit below its own month's.
constexpr MonthDays lunarMonthDays(int year, int month) {
  if (!inLunarRange(year) || month < 1 || month > 12) return {};
  const int leap = leapMonthOf(year);
  const unsigned word = LunarMonthBits[static_cast<std::size_t>(year - kFirstLunarYear)];
  const int bit = 16 - month - (leap != 0 && month > leap ? 1 : 0);
  MonthDays days;
  days.ordinary = (word >> bit) & 1U ? 30 : 29;
  if (month == leap) days.leap = (word >> (bit - 1)) & 1U ? 30 : 29;
  return days;
}

constexpr int lunarYearDays(int year) {
  if (!inLunarRange(year)) return 0;
  int total = 0;
  for (int m = 1; m <= 12; ++m) {
    const MonthDays d = lunarMonthDays(year, m);
    total += d.ordinary + d.leap;
  }
  return total;
}

// Day numbers count from 1901-01-01 (day 0).
constexpr std::int64_t kDayZero = civil::daysFromCivil(1901, 1, 1);
constexpr std::int32_t dayNumber(int y, int m, int d) {
  return static_cast<std::int32_t>(civil::daysFromCivil(y, m, d) - kDayZero);
}

constexpr int kLunarYears = kLastLunarYear - kFirstLunarYear + 1;

// Day number of each lunar new year, and one past the end of lunar 2049.
constexpr std::array<std::int32_t, kLunarYears + 1> kNewYearDay = [] {
  std::array<std::int32_t, kLunarYears + 1> starts{};
  starts[0] = 49;
  for (int i = 0; i < kLunarYears; ++i) starts[i + 1] = starts[i] + lunarYearDays(kFirstLunarYear + i);
  return starts;
}();

static_assert(kNewYearDay.front() == dayNumber(1901, 2, 19));
static_assert(kNewYearDay[2014 - 1901] == dayNumber(2014, 1, 31));
static_assert(kNewYearDay[2015 - 1901] == dayNumber(2015, 2, 19));
static_assert(kNewYearDay[2049 - 1901] == dayNumber(2049, 2, 2));
static_assert(kNewYearDay.back() - 1 == 54443 && kNewYearDay.back() - 1 == dayNumber(2050, 1, 22));
static_assert(lunarYearDays(1901) == 354 && lunarYearDays(1903) == 383 && lunarYearDays(2014) == 384 &&
              lunarYearDays(2049) == 355);
static_assert(lunarMonthDays(2014, 9).ordinary == 30 && lunarMonthDays(2014, 9).leap == 29);
static_assert(leapMonthOf(1903) == 5 && leapMonthOf(1984) == 10 && leapMonthOf(2033) == 11 &&
              leapMonthOf(1901) == 0 && leapMonthOf(2049) == 0 && leapMonthOf(2050) == -1);

// A year's words must not use bits below their last month.
constexpr bool monthBitsFitLeapMonths() {
  for (int y = kFirstLunarYear; y < kFirstLunarYear + kStoredLunarYears; ++y) {
    const std::size_t k = static_cast<std::size_t>(y - kFirstLunarYear);
    const int leap = k % 2 == 0 ? LeapMonthTable[k / 2] >> 4 : LeapMonthTable[k / 2] & 0x0F;
    const unsigned unused = leap != 0 ? 0x7U : 0xFU;
    if (leap > 12 || (LunarMonthBits[k] & unused) != 0) return false;
  }
  return true;
}
static_assert(monthBitsFitLeapMonths());

// ---- Solar terms ----------------------------------------------------------------

constexpr const SolarTermRecord& termRecord(int year, int term) {
  return SolarTermTable[static_cast<std::size_t>((year - kFirstTermYear) * 24 + term - 1)];
}

// Every year's terms are valid moments inside that year, in order, at least
// ten days apart (which the term lookups rely on).
constexpr bool solarTermTableIsOrdered() {
  for (int y = kFirstTermYear; y <= kLastTermYear; ++y) {
    std::int64_t previous = civil::daysFromCivil(y, 1, 1) - 10;
    for (int t = 1; t <= 24; ++t) {
      const SolarTermRecord& r = termRecord(y, t);
      if (r.day < 1 || r.day > civil::monthDays(y, r.month) || r.hour > 23 || r.minute > 59 || r.second > 59)
        return false;
      const std::int64_t day = civil::daysFromCivil(y, r.month, r.day);
      if (day - previous < 10) return false;
      previous = day;
    }
  }
  return true;
}
static_assert(solarTermTableIsOrdered());

struct TermLookup {
  int onDay = 0;   // the term that begins on the day, or 0
  int before = 0;  // the last term that began on an earlier day of the year, or 0
};

// Walks the year's records as the day-by-day search would meet them.
TermLookup lookUpTerms(int year, int month, int day) {
  TermLookup found;
  if (year < kFirstTermYear || year > kLastTermYear) return found;
  for (int t = 1; t <= 24; ++t) {
    const SolarTermRecord& r = termRecord(year, t);
    if (r.month > month || (r.month == month && r.day > day)) break;
    if (r.month == month && r.day == day) {
      found.onDay = t;
      break;
    }
    found.before = t;
  }
  return found;
}

// ---- Texts (GBK) ------------------------------------------------------------------

constexpr std::array<std::string_view, 10> kStems = {
    "\xBC\xD7", "\xD2\xD2", "\xB1\xFB", "\xB6\xA1", "\xCE\xEC",   // 甲乙丙丁戊
    "\xBC\xBA", "\xB8\xFD", "\xD0\xC1", "\xC8\xC9", "\xB9\xEF"};  // 己庚辛壬癸
constexpr std::array<std::string_view, 12> kBranches = {
    "\xD7\xD3", "\xB3\xF3", "\xD2\xFA", "\xC3\xAE", "\xB3\xBD", "\xCB\xC8",   // 子丑寅卯辰巳
    "\xCE\xE7", "\xCE\xB4", "\xC9\xEA", "\xD3\xCF", "\xD0\xE7", "\xBA\xA5"};  // 午未申酉戌亥
constexpr std::array<std::string_view, 12> kAnimals = {
    "\xCA\xF3", "\xC5\xA3", "\xBB\xA2", "\xCD\xC3", "\xC1\xFA", "\xC9\xDF",   // 鼠牛虎兔龙蛇
    "\xC2\xED", "\xD1\xF2", "\xBA\xEF", "\xBC\xA6", "\xB9\xB7", "\xD6\xED"};  // 马羊猴鸡狗猪
constexpr std::array<std::string_view, 24> kTermNames = {
    "\xD0\xA1\xBA\xAE", "\xB4\xF3\xBA\xAE", "\xC1\xA2\xB4\xBA", "\xD3\xEA\xCB\xAE",  // 小寒 大寒 立春 雨水
    "\xBE\xAA\xD5\xDD", "\xB4\xBA\xB7\xD6", "\xC7\xE5\xC3\xF7", "\xB9\xC8\xD3\xEA",  // 惊蛰 春分 清明 谷雨
    "\xC1\xA2\xCF\xC4", "\xD0\xA1\xC2\xFA", "\xC3\xA2\xD6\xD6", "\xCF\xC4\xD6\xC1",  // 立夏 小满 芒种 夏至
    "\xD0\xA1\xCA\xEE", "\xB4\xF3\xCA\xEE", "\xC1\xA2\xC7\xEF", "\xB4\xA6\xCA\xEE",  // 小暑 大暑 立秋 处暑
    "\xB0\xD7\xC2\xB6", "\xC7\xEF\xB7\xD6", "\xBA\xAE\xC2\xB6", "\xCB\xAA\xBD\xB5",  // 白露 秋分 寒露 霜降
    "\xC1\xA2\xB6\xAC", "\xD0\xA1\xD1\xA9", "\xB4\xF3\xD1\xA9", "\xB6\xAC\xD6\xC1"}; // 立冬 小雪 大雪 冬至
constexpr std::array<std::string_view, 7> kWeekdayNames = {
    "\xD0\xC7\xC6\xDA\xD2\xBB", "\xD0\xC7\xC6\xDA\xB6\xFE", "\xD0\xC7\xC6\xDA\xC8\xFD",  // 星期一 二 三
    "\xD0\xC7\xC6\xDA\xCB\xC4", "\xD0\xC7\xC6\xDA\xCE\xE5", "\xD0\xC7\xC6\xDA\xC1\xF9",  // 星期四 五 六
    "\xD0\xC7\xC6\xDA\xC8\xD5"};                                                         // 星期日
constexpr std::array<std::string_view, 10> kMonthNumerals = {
    "\xD5\xFD", "\xB6\xFE", "\xC8\xFD", "\xCB\xC4", "\xCE\xE5",   // 正二三四五
    "\xC1\xF9", "\xC6\xDF", "\xB0\xCB", "\xBE\xC5", "\xCA\xAE"};  // 六七八九十
constexpr std::string_view kMonthSuffix = "\xD4\xC2";             // 月
constexpr std::string_view kEleventhMonth = "\xB6\xAC\xD4\xC2";   // 冬月
constexpr std::string_view kTwelfthMonth = "\xC0\xB0\xD4\xC2";    // 腊月
constexpr std::string_view kLeapPrefix = "\xC8\xF2";              // 闰
constexpr std::array<std::string_view, 4> kDayTens = {"\xB3\xF5", "\xCA\xAE", "\xD8\xA5", "\xC8\xFD"};  // 初十廿三
constexpr std::array<std::string_view, 10> kDayDigits = {
    "\xD2\xBB", "\xB6\xFE", "\xC8\xFD", "\xCB\xC4", "\xCE\xE5",   // 一二三四五
    "\xC1\xF9", "\xC6\xDF", "\xB0\xCB", "\xBE\xC5", "\xCA\xAE"};  // 六七八九十
constexpr std::string_view kTwenty = "\xB6\xFE\xCA\xAE";          // 二十

template <std::size_t N>
std::string nth(const std::array<std::string_view, N>& table, int i) {
  if (i < 1 || static_cast<std::size_t>(i) > N) return {};
  return std::string(table[static_cast<std::size_t>(i - 1)]);
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

template <typename Date>
int compare(const Date& a, const Date& b) {
  if (a.year != b.year) return a.year < b.year ? -1 : 1;
  if (a.month != b.month) return a.month < b.month ? -1 : 1;
  if (a.day != b.day) return a.day < b.day ? -1 : 1;
  return 0;
}

constexpr SolarDate kFirstSolarDate{1901, 2, 19};

}  // namespace

// ---- Gregorian -----------------------------------------------------------------------

int CompareDates(SolarDate a, SolarDate b) { return compare(a, b); }
int CompareDates(LunarDate a, LunarDate b) { return compare(a, b); }

namespace {
// Serial day of a date whose month may lie outside 1-12 and whose day may lie
// past the month's end: both roll over into the following ones.
std::int64_t serialOf(SolarDate d) {
  const int m0 = d.month - 1;                          // [-1, 65534]
  const int yearShift = m0 >= 0 ? m0 / 12 : -1;
  const int month = m0 - yearShift * 12 + 1;           // [1, 12]
  return civil::daysFromCivil(std::int64_t{d.year} + yearShift, month, 1) + d.day - 1;
}
}  // namespace

std::int32_t DaysBetween(SolarDate a, SolarDate b) {
  return static_cast<std::int32_t>(serialOf(a) - serialOf(b));  // |result| < 2^26
}

int GregorianMonthDays(int year, int month) { return civil::monthDays(year, month); }

namespace {
// Years wrap within 0-65535 as 16-bit fields do.
constexpr std::int64_t kWrapStart = civil::daysFromCivil(0, 1, 1);
constexpr std::int64_t kWrapDays = civil::daysFromCivil(65536, 1, 1) - kWrapStart;

bool isValid(const SolarDate& d) {
  return d.day >= 1 && d.day <= civil::monthDays(d.year, d.month);
}

// One day on: past the month's length (or from a month outside 1-12) comes the
// first of the next month. One day back: below day 1 comes the last day of the
// previous month, and a month outside 1-12 steps back into a December.
void stepOneDay(SolarDate& d, bool forward) {
  int year = d.year;
  int month = d.month;
  int day = d.day;
  if (forward) {
    if (++day > civil::monthDays(year, month)) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
  } else if (--day < 1) {
    if (--month < 1) {
      month = 12;
      --year;
    } else if (month > 12) {
      month = 12;
    }
    day = civil::monthDays(year, month);
  }
  d = {static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month), static_cast<std::uint16_t>(day)};
}
}  // namespace

void StepDays(SolarDate& date, std::int32_t n) {
  // An invalid date walks one day at a time until it is valid (a day of 65535
  // walking back takes that many steps, still only microseconds) ...
  std::int64_t left = n;
  while (left != 0 && !isValid(date)) {
    stepOneDay(date, left > 0);
    left += left > 0 ? -1 : 1;
  }
  if (left == 0) return;
  // ... then the rest is arithmetic on the serial day.
  std::int64_t z = civil::daysFromCivil(date.year, date.month, date.day) - kWrapStart + left;
  z %= kWrapDays;
  if (z < 0) z += kWrapDays;
  const civil::Ymd ymd = civil::civilFromDays(z + kWrapStart);
  date = {static_cast<std::uint16_t>(ymd.year), static_cast<std::uint16_t>(ymd.month),
          static_cast<std::uint16_t>(ymd.day)};
}

int WeekdayOf(SolarDate date) {
  // Serial day 0, 1970-01-01, was a Thursday.
  const std::int64_t w = ((serialOf(date) + 3) % 7 + 7) % 7;  // 0 = Monday
  return static_cast<int>(w) + 1;
}

// ---- Lunar ------------------------------------------------------------------------------

int LeapMonthOf(int lunarYear) { return leapMonthOf(lunarYear); }

std::uint32_t LunarMonthDays(int lunarYear, int month) {
  const MonthDays d = lunarMonthDays(lunarYear, month);
  if (d.ordinary == 0) return 0;
  return static_cast<std::uint32_t>(d.leap) << 16 | static_cast<std::uint32_t>(d.ordinary);
}

int LunarMonthLength(int lunarYear, int month, bool leap) {
  const MonthDays d = lunarMonthDays(lunarYear, month);
  return leap ? d.leap : d.ordinary;
}

int LunarYearDays(int lunarYear) { return lunarYearDays(lunarYear); }

bool DayNumberToLunar(std::int32_t n, LunarDate& out) {
  if (n < kNewYearDay.front() || n >= kNewYearDay.back()) return false;
  const auto next = std::upper_bound(kNewYearDay.begin(), kNewYearDay.end(), n);
  const auto yearIndex = static_cast<std::size_t>(next - kNewYearDay.begin()) - 1;  // [0, 148]
  const int year = kFirstLunarYear + static_cast<int>(yearIndex);
  const int leapMonth = leapMonthOf(year);
  const unsigned word = LunarMonthBits[yearIndex];
  int rest = n - kNewYearDay[yearIndex];  // [0, 384]
  // The months in the order they occur take bits 15, 14, ... of the word.
  int bit = 15;
  const auto found = [&](int month, bool leap) {
    out = {static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
           static_cast<std::uint16_t>(rest + 1), leap};
    return true;
  };
  for (int month = 1; month <= 12; ++month) {
    const int ordinary = (word >> bit--) & 1U ? 30 : 29;
    if (rest < ordinary) return found(month, false);
    rest -= ordinary;
    if (month == leapMonth) {
      const int leap = (word >> bit--) & 1U ? 30 : 29;
      if (rest < leap) return found(month, true);
      rest -= leap;
    }
  }
  return false;  // unreachable: the year's months add up to its length
}

bool SolarToLunar(SolarDate date, LunarDate& out) {
  if (date.month < 1 || date.month > 12 || date.year >= 2049 || CompareDates(date, kFirstSolarDate) < 0)
    return false;
  // Days past the month's end can carry a late 2048 date past the tables.
  return DayNumberToLunar(static_cast<std::int32_t>(serialOf(date) - kDayZero), out);
}

namespace {
constexpr SolarDate kLastSolarDate{2048, 12, 31};

// Fields compare in date order here: days past a month's end are at most 30.
bool inTable(SolarDate d) {
  return CompareDates(d, kFirstSolarDate) >= 0 && CompareDates(d, kLastSolarDate) <= 0;
}
SolarDate clampedToTable(SolarDate d) {
  if (CompareDates(d, kFirstSolarDate) < 0) return kFirstSolarDate;
  return CompareDates(d, kLastSolarDate) > 0 ? kLastSolarDate : d;
}
}  // namespace

bool LunarToSolar(LunarDate target, SolarDate& out) {
  if (!inLunarRange(target.year) || target.month < 1 || target.month > 12) return false;
  if (target.leap && leapMonthOf(target.year) != target.month) target.leap = false;
  // A day the month lacks is never found; the search would give up after 100 steps.
  if (target.day < 1 || target.day > LunarMonthLength(target.year, target.month, target.leap)) return false;

  // The candidate stays on the table's days: a start or a jump beyond an end
  // begins at that end, and a day's step beyond it means the date lies beyond.
  SolarDate candidate = clampedToTable({target.year, target.month, target.day});
  LunarDate found;
  if (!SolarToLunar(candidate, found)) return false;
  int k = CompareDates(found, target);
  for (int iteration = 1; iteration <= 100; ++iteration) {
    if (k == 0) {
      if (found.leap == target.leap) {
        out = candidate;
        return true;
      }
      // The same numbers in the other month of the pair: jump across it.
      StepDays(candidate, found.leap ? -31 : 31);
      candidate = clampedToTable(candidate);
    } else {
      StepDays(candidate, -k);
      if (!inTable(candidate)) return false;
    }
    if (!SolarToLunar(candidate, found)) return false;
    k = CompareDates(found, target);
  }
  return false;
}

// ---- Solar terms ----------------------------------------------------------------------

int SolarTermOf(SolarDate date) { return lookUpTerms(date.year, date.month, date.day).onDay; }

DateTime SolarTermMoment(int year, int term) {
  if (year < kFirstTermYear || year > kLastTermYear || term < 1 || term > 24)
    return *FromFields({100, 1, 1, 0, 0, 0});
  const SolarTermRecord& r = termRecord(year, term);
  return *FromFields({year, r.month, r.day, r.hour, r.minute, r.second});
}

std::string SolarTermName(int term) { return nth(kTermNames, term); }

std::string WeekdayName(int weekday) { return nth(kWeekdayNames, weekday); }

// ---- Sexagenary numbering ----------------------------------------------------------

StemBranch CycleToStemBranch(int n) {
  if (n <= 0) return {};
  return {(n - 1) % 10 + 1, (n - 1) % 12 + 1};
}

int StemBranchToCycle(int stem, int branch) {
  // Stems and branches advance together, so only pairs of equal parity occur;
  // n-1 is then the number that leaves stem-1 mod 10 and branch-1 mod 12.
  if (stem < 1 || stem > 10 || branch < 1 || branch > 12 || (stem - branch) % 2 != 0) return 0;
  return ((6 * (stem - 1) - 5 * (branch - 1)) % 60 + 60) % 60 + 1;
}

std::string StemBranchText(int stem, int branch) { return nth(kStems, stem) + nth(kBranches, branch); }

namespace {
int stemRow(int cycle) { return (CycleToStemBranch(cycle).stem - 1) % 5; }  // [0, 4]
}  // namespace

Sexagenary SexagenaryOf(DateTime dt) {
  const std::optional<DateTimeFields> f = ToFields(dt);
  if (!f) return {};
  const SolarDate date{static_cast<std::uint16_t>(f->year), static_cast<std::uint16_t>(f->month),
                       static_cast<std::uint16_t>(f->day)};
  if (date.year >= 2049 || CompareDates(date, kFirstSolarDate) < 0) return {};

  Sexagenary out;
  out.year = (date.year - 1901) % 60 + 38;
  if (out.year > 60) out.year -= 60;

  // The current term: the one that began today if its moment has passed,
  // else the last one before today in this year (0 before 小寒).
  const TermLookup terms = lookUpTerms(date.year, date.month, date.day);
  int term = terms.before;
  if (terms.onDay != 0) {
    const SolarTermRecord& r = termRecord(date.year, terms.onDay);
    const bool passed = std::tie(f->hour, f->minute, f->second) >=
                        std::make_tuple(int{r.hour}, int{r.minute}, int{r.second});
    term = passed ? terms.onDay : terms.onDay - 1;
  }
  if (term <= 2) out.year = out.year == 1 ? 60 : out.year - 1;  // before 立春

  if (term == 0) term = 24;
  int branch = (term - 1) / 2 + 2;
  if (branch > 12) branch -= 12;
  const auto b = static_cast<std::size_t>(branch - 1);
  out.month = StemBranchToCycle(MonthStemTable[static_cast<std::size_t>(stemRow(out.year))][b], branch);

  out.day = DaysBetween(date, {1901, 1, 1}) % 60 + 16;  // 1901-01-01 was 己卯, cycle 16
  if (out.day > 60) out.day -= 60;
  if (f->hour >= 23) out.day = out.day == 60 ? 1 : out.day + 1;

  const int hourBranch = f->hour >= 23 || f->hour < 1 ? 1 : (f->hour - 1) / 2 + 2;
  const auto hb = static_cast<std::size_t>(hourBranch - 1);
  out.hour = StemBranchToCycle(HourStemTable[static_cast<std::size_t>(stemRow(out.day))][hb], hourBranch);
  return out;
}

std::string ZodiacName(int branch) { return nth(kAnimals, branch); }

// ---- Names and the template -------------------------------------------------------

std::string LunarMonthName(int month, bool leap) {
  if (month < 1 || month > 12) return {};
  std::string name(leap ? kLeapPrefix : std::string_view{});
  if (month <= 10) {
    name += kMonthNumerals[static_cast<std::size_t>(month - 1)];
    name += kMonthSuffix;
  } else {
    name += month == 11 ? kEleventhMonth : kTwelfthMonth;
  }
  return name;
}

std::string LunarDayName(int day) {
  if (day < 1 || day > 30) return {};
  if (day == 20) return std::string(kTwenty);
  if (day == 30) return std::string(kDayTens[3]) + std::string(kDayDigits[9]);
  return std::string(kDayTens[static_cast<std::size_t>((day - 1) / 10)]) +
         std::string(kDayDigits[static_cast<std::size_t>((day - 1) % 10)]);
}

std::string FormatLunarText(DateTime dt, std::string_view templ) {
  const std::optional<DateTimeFields> f = ToFields(dt);
  if (!f) return {};
  const SolarDate date{static_cast<std::uint16_t>(f->year), static_cast<std::uint16_t>(f->month),
                       static_cast<std::uint16_t>(f->day)};
  LunarDate lunar;
  if (!SolarToLunar(date, lunar)) return {};
  const StemBranch year = CycleToStemBranch(SexagenaryOf(dt).year);

  std::string text(templ);
  replaceAll(text, "%Y", StemBranchText(year.stem, year.branch));
  replaceAll(text, "%S", ZodiacName(year.branch));
  replaceAll(text, "%M", LunarMonthName(lunar.month, lunar.leap));
  replaceAll(text, "%D", LunarDayName(lunar.day));
  replaceAll(text, "%y", std::to_string(f->year));
  replaceAll(text, "%m", std::to_string(f->month));
  replaceAll(text, "%d", std::to_string(f->day));
  return text;
}

std::string FormatDateText(SolarDate date, std::string_view templ) {
  const std::optional<DateTime> dt = FromFields({date.year, date.month, date.day, 23, 59, 59});
  if (!dt) return {};
  return FormatLunarText(*dt, templ);
}

}  // namespace zelvo::calendar
