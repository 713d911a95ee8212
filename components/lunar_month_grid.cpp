/*
 * Keeps the pop-up's month model: the selected date in both calendars, plus a grid of kCellCount
 * day cells that is rebuilt after every change. The grid starts on the Monday on or before the
 * first day of the Gregorian or lunar month, depending on the view. setLunar, moveMonths and
 * applySelectors all convert their target to a Gregorian date and finish through setGregorian, so
 * a refused date leaves the model unchanged. The free functions map cells to pixel frames and
 * back, and build the year and month selector lists, together with the positions that
 * applySelectors turns back into a date.
 */
#include "components/lunar_month_grid.h"

#include "platform/qtext.h"

#include <QString>

#include <algorithm>

namespace zelvo::components::lunarGrid {

using calendar::CompareDates;

bool gregorianAccepted(SolarDate d) {
  // The month and day are checked first, so CompareDates only ever sees real calendar dates.
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > calendar::GregorianMonthDays(d.year, d.month))
    return false;
  return CompareDates(d, kFirstDate) >= 0 && CompareDates(d, kLastDate) <= 0;
}

SolarDate clampedToRange(SolarDate d) {
  if (gregorianAccepted(d)) return d;
  // An invalid date becomes kFirstDate when it sorts before that bound, and kLastDate otherwise.
  return CompareDates(d, kFirstDate) < 0 ? kFirstDate : kLastDate;
}

MonthModel::MonthModel(SolarDate today) {
  // The constructor clamps instead of refusing, so a model always starts with an in-range date and
  // a built grid.
  solar_ = clampedToRange(today);
  calendar::SolarToLunar(solar_, lunar_);
  rebuild();
}

bool MonthModel::setGregorian(SolarDate date) {
  LunarDate lunar;
  // Both the range check and the lunar conversion must pass before any field changes.
  if (!gregorianAccepted(date) || !calendar::SolarToLunar(date, lunar)) return false;
  solar_ = date;
  lunar_ = lunar;
  rebuild();
  return true;
}

bool MonthModel::setLunar(LunarDate date) {
  if (date.year < 1901 || date.year > 2049 || date.month < 1 || date.month > 12) return false;
  // A leap flag on a month that is not this year's leap month is dropped, so the ordinary month is
  // used; a day past the month's length is refused, not clamped.
  if (date.leap && calendar::LeapMonthOf(date.year) != date.month) date.leap = false;
  if (date.day < 1 || date.day > calendar::LunarMonthLength(date.year, date.month, date.leap)) return false;
  SolarDate solar;
  return calendar::LunarToSolar(date, solar) && setGregorian(solar);
}

void MonthModel::setView(View view) {
  view_ = view;
  rebuild();
}

bool MonthModel::moveMonths(int months) {
  if (view_ == View::kGregorian) {
    // Months are counted as year*12+month-1, so carries cross years: 2023-11 plus 3 gives index
    // 24289, which is year 2024, month 2. The day is then clamped to that month, so 31 January
    // plus 1 becomes 29 February in 2024.
    const int index = solar_.year * 12 + (solar_.month - 1) + months;
    if (index < 0) return false;
    const int year = index / 12;
    const int month = index % 12 + 1;
    const int day = std::min<int>(solar_.day, calendar::GregorianMonthDays(year, month));
    return setGregorian({static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                         static_cast<std::uint16_t>(day)});
  }
  // From the first day of one lunar month to the next, or back to the last
  // day of the previous one and from there to its first.
  SolarDate first = solar_;
  // first becomes the first day of the current lunar month.
  calendar::StepDays(first, -(lunar_.day - 1));
  LunarDate month = lunar_;
  for (; months > 0; --months) {
    // Stepping by the length of the month whose first day this is lands on the next month's first
    // day; SolarToLunar then updates month to that month.
    calendar::StepDays(first, calendar::LunarMonthLength(month.year, month.month, month.leap));
    if (!calendar::SolarToLunar(first, month)) return false;
  }
  for (; months < 0; ++months) {
    // One day back is the last day of the previous month, and its lunar day number tells how far
    // back that month's first day lies.
    calendar::StepDays(first, -1);
    if (!calendar::SolarToLunar(first, month)) return false;
    calendar::StepDays(first, -(month.day - 1));
  }
  const int length = calendar::LunarMonthLength(month.year, month.month, month.leap);
  // The lunar day number is kept, clamped to the target month, so day 30 moved into a 29-day month
  // becomes day 29.
  calendar::StepDays(first, std::min<int>(lunar_.day, length) - 1);
  return setGregorian(first);
}

void MonthModel::rebuild() {
  SolarDate start{solar_.year, solar_.month, 1};
  if (view_ == View::kLunar) {  // the lunar month's first day
    start = solar_;
    calendar::StepDays(start, -(lunar_.day - 1));
  }
  // WeekdayOf gives 1 for Monday, so a Wednesday (3) steps back 2 days to reach the Monday.
  calendar::StepDays(start, -(calendar::WeekdayOf(start) - 1));  // Monday first
  SolarDate day = start;
  for (DayCell& cell : cells_) {
    cell = DayCell{};
    cell.solar = day;
    if (!calendar::SolarToLunar(day, cell.lunar)) cell.lunar = {};
    cell.weekday = calendar::WeekdayOf(day);
    cell.term = calendar::SolarTermOf(day);
    // In the lunar view, cells match on the lunar month number and the leap flag.
    cell.inMonth = view_ == View::kGregorian
                       ? day.month == solar_.month
                       : cell.lunar.year != 0 && cell.lunar.month == lunar_.month && cell.lunar.leap == lunar_.leap;
    calendar::StepDays(day, 1);
  }
}

// A linear search; -1 means the date is not among the shown cells.
int MonthModel::cellForDate(SolarDate date) const {
  for (int k = 0; k < kCellCount; ++k)
    if (cells_[static_cast<std::size_t>(k)].solar == date) return k;
  return -1;
}

std::optional<SolarDate> MonthModel::dateForCell(int index) const {
  if (index < 0 || index >= kCellCount) return std::nullopt;
  return cells_[static_cast<std::size_t>(index)].solar;
}

std::string MonthModel::termsText() const {
  std::string text;
  for (const DayCell& cell : cells_) {
    if (!cell.inMonth || cell.term == 0) continue;
    if (!text.empty()) text += "  ";
    // Each term of an in-month day is prefixed with that day's lunar day name, and the entries are
    // joined by two spaces.
    text += calendar::LunarDayName(cell.lunar.day) + calendar::SolarTermName(cell.term);
  }
  return text;
}

QRect cellFrame(int index) {
  const int row = index / kColumns;
  const int column = index % kColumns;
  // Rows start below a band of kBandHeight.
  return {column * kColumnWidth, kBandHeight + row * kRowHeight, kColumnWidth + 1, kRowHeight + 1};
}

QRect footerRect() { return {0, kBandHeight + kRows * kRowHeight, kGridWidth, kBandHeight}; }

int cellAt(QPoint point) {
  // The first match wins, so a point on a shared line goes to the cell on the left or above.
  for (int k = 0; k < kCellCount; ++k)
    if (cellFrame(k).contains(point)) return k;
  return -1;
}

// ---------------------------------------------------------------------------
// Selectors

namespace {

const char16_t* const kGregorianMonths[12] = {u"一月", u"二月", u"三月", u"四月",   u"五月",   u"六月",
                                              u"七月", u"八月", u"九月", u"十月", u"十一月", u"十二月"};

bool selectorYear(int year) { return year >= kFirstSelectorYear && year <= kLastSelectorYear; }

// Negative results from LeapMonthOf are read as no leap month.
int leapMonthIn(int lunarYear) { return std::max(0, calendar::LeapMonthOf(lunarYear)); }

}  // namespace

std::vector<std::string> yearItems(View view) {
  std::vector<std::string> items;
  for (int year = kFirstSelectorYear; year <= kLastSelectorYear; ++year) {
    if (view == View::kGregorian) {
      items.push_back(platform::toGbk(QStringLiteral("公历 %1 年").arg(year)));
    } else {
      // Each lunar item is formatted from 1 May of the Gregorian year with the same number, which
      // falls inside that lunar year.
      const SolarDate fifth{static_cast<std::uint16_t>(year), 5, 1};
      items.push_back(calendar::FormatDateText(fifth, "%Y(%S)-%y"));
    }
  }
  return items;
}

std::vector<std::string> monthItems(View view, int year) {
  std::vector<std::string> items;
  if (view == View::kGregorian) {
    for (const char16_t* name : kGregorianMonths) items.push_back(platform::toGbk(QString::fromUtf16(name)));
    return items;
  }
  const int leap = leapMonthIn(year);
  for (int m = 1; m <= 12; ++m) {
    items.push_back(calendar::LunarMonthName(m, false));
    // The leap month follows its ordinary month, so a leap year lists 13 months.
    if (m == leap) items.push_back(calendar::LunarMonthName(m, true));
  }
  return items;
}

int yearPosition(View view, const MonthModel& model) {
  const int year = view == View::kGregorian ? model.solar().year : model.lunar().year;
  return selectorYear(year) ? year - kFirstSelectorYear : -1;
}

int monthPosition(View view, const MonthModel& model) {
  if (view == View::kGregorian) return model.solar().month - 1;
  const LunarDate l = model.lunar();
  const int leap = leapMonthIn(l.year);
  // With leap month 4, the leap 4th month sits at position 4 and the 5th month at position 5.
  const bool pastLeap = leap != 0 && (l.month > leap || (l.month == leap && l.leap));
  return l.month - 1 + (pastLeap ? 1 : 0);
}

// The previous month choice is kept when it still exists in the new list; otherwise the first
// month is chosen.
int keptMonthPosition(int previous, int count) { return previous >= 0 && previous < count ? previous : 0; }

bool applySelectors(View view, int yearPos, int monthPos, MonthModel& model) {
  // A negative position means the selector has nothing chosen.
  if (yearPos < 0 || monthPos < 0) return false;
  const int year = yearPos + kFirstSelectorYear;
  if (!selectorYear(year)) return false;
  const auto y = static_cast<std::uint16_t>(year);
  if (view == View::kGregorian) {
    if (monthPos > 11) return false;
    const auto month = static_cast<std::uint16_t>(monthPos + 1);
    const int days = calendar::GregorianMonthDays(year, month);
    return model.setGregorian({y, month, static_cast<std::uint16_t>(std::min<int>(model.solar().day, days))});
  }
  const int leap = leapMonthIn(year);
  const int p = monthPos + 1;  // counted from 1
  if (p > (leap != 0 ? 13 : 12)) return false;
  LunarDate target{y, static_cast<std::uint16_t>(p), model.lunar().day, false};
  // With leap month 4, p 5 becomes the leap 4th month and p 6 becomes month 5.
  if (leap != 0 && p > leap) {
    target.month = static_cast<std::uint16_t>(p == leap + 1 ? leap : p - 1);
    target.leap = p == leap + 1;
  }
  // Lunar months have 29 or 30 days, so one step back is enough to fit day 30 into a short month.
  if (target.day > calendar::LunarMonthLength(year, target.month, target.leap)) --target.day;
  return model.setLunar(target);
}

}  // namespace zelvo::components::lunarGrid
