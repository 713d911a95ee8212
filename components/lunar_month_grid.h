#pragma once
// The lunar date box's month grid without widgets: the selected date in both
// calendars, the 42 day cells of the displayed month (six weeks from Monday),
// the date <-> cell mapping, the cell geometry that painting and hit tests
// share, and the year and month selector lists of the pop-up.
//
// Dates outside lunar 1901-2049 / Gregorian 1901-02-19 to 2048-12-31 are
// refused and leave the previous date in place.
#include "calendar/lunar_calendar.h"

#include <QPoint>
#include <QRect>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zelvo::components::lunarGrid {

using calendar::LunarDate;
using calendar::SolarDate;

enum class View { kLunar, kGregorian };

inline constexpr int kCellCount = 42;
inline constexpr int kColumns = 7;
inline constexpr int kRows = 6;
inline constexpr int kRowHeight = 32;
inline constexpr int kColumnWidth = 52;
inline constexpr int kBandHeight = 20;  // weekday header and footer
inline constexpr int kGridWidth = kColumns * kColumnWidth + 1;                // 365
inline constexpr int kGridHeight = 2 * kBandHeight + kRows * kRowHeight;      // 232
static_assert(kGridWidth == 365 && kGridHeight == 232);

inline constexpr SolarDate kFirstDate{1901, 2, 19};
inline constexpr SolarDate kLastDate{2048, 12, 31};
inline constexpr int kFirstSelectorYear = 1902;
inline constexpr int kLastSelectorYear = 2047;

struct DayCell {
  SolarDate solar;
  LunarDate lunar;       // all zero where the conversion refuses (past the range ends)
  int weekday = 0;       // 1 Monday .. 7 Sunday
  int term = 0;          // solar term 1-24 beginning that day, 0 none
  bool inMonth = false;  // belongs to the displayed month
};

// A valid Gregorian date inside the grid's range.
bool gregorianAccepted(SolarDate date);

// The date nearest to `date` that the grid accepts (for a clock outside the range).
SolarDate clampedToRange(SolarDate date);

class MonthModel {
 public:
  // Starts at the given date, clamped into the range.
  explicit MonthModel(SolarDate today);

  // False when refused; the date stays.
  bool setGregorian(SolarDate date);
  // A leap flag for a month that is not the year's leap month is dropped.
  bool setLunar(LunarDate date);

  SolarDate solar() const { return solar_; }
  LunarDate lunar() const { return lunar_; }
  View view() const { return view_; }
  void setView(View view);
  // Moves by whole months of the view's calendar (a leap month counts as one),
  // keeping the day as far as the target month has it. False when refused.
  bool moveMonths(int months);

  // The day painted as marked (the date at opening); zero until set.
  SolarDate marked;

  const std::array<DayCell, kCellCount>& cells() const { return cells_; }
  // -1 when the date is not on the grid.
  int cellForDate(SolarDate date) const;
  // Nothing for an index off the grid.
  std::optional<SolarDate> dateForCell(int index) const;
  // The displayed month's terms, e.g. "初五清明  廿一谷雨" (GBK).
  std::string termsText() const;

 private:
  void rebuild();

  SolarDate solar_;
  LunarDate lunar_;
  View view_ = View::kLunar;
  std::array<DayCell, kCellCount> cells_{};
};

// Geometry in grid coordinates. A cell's frame is one pixel larger than its
// 52 x 32 slot, so neighbours share their lines.
QRect cellFrame(int index);
// The first cell whose frame holds the point, -1 for none.
int cellAt(QPoint point);
// The band below the six rows: the month's terms and the hovered date.
QRect footerRect();

// The selector lists (GBK) and positions. Lunar years list as 甲午(马)-2014,
// Gregorian ones as "公历 2014 年"; lunar months add the leap month right
// after its ordinary month.
std::vector<std::string> yearItems(View view);
std::vector<std::string> monthItems(View view, int year);
// The year's position in yearItems, -1 outside the selectors' years.
int yearPosition(View view, const MonthModel& model);
// The position of the model's month in monthItems(view, year of the model).
int monthPosition(View view, const MonthModel& model);
// The month list position to keep after the year's list changed to `count` entries.
int keptMonthPosition(int previous, int count);

// Moves the model to the selected year and month, keeping the day as far as
// the target month has it. False when a position is missing or the date is refused.
bool applySelectors(View view, int yearPos, int monthPos, MonthModel& model);

}  // namespace zelvo::components::lunarGrid
