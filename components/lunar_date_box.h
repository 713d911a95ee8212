#pragma once
// The lunar date box kind `CnCalendar` (library 4, type 1): a one-line box
// showing the selected date in both calendars, with a "..." button that opens
// a pop-up month calendar (year and month selectors, a grid of six weeks with
// the Gregorian and the lunar day of every cell, the month's solar terms).
// The library's descriptor is lunarDateBoxLibrary() in components/libraries.h.
//
// The selected date lives in the grid model; property 0 reads it at 23:59:59.
// Dates outside Gregorian 1901-02-19 to 2048-12-31 (lunar 1901-2049) are
// refused silently and leave the previous date in place.
#include "calendar/date_time.h"
#include "host/component.h"
#include "host/values.h"
#include "templates/kind_data.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>

class QWidget;

namespace zelvo::components {

using templates::kLunarDateBoxType;

const host::ComponentType& lunarDateBoxType();

namespace lunarDateBox {

// Own property numbers, in the host's numbering (own index + 8).
enum Property : std::int32_t {
  kDate = 8,             // date-time: read at 23:59:59; writes outside years 1901-2049 do nothing
  kLunarYear = 9,        // the next four replace one lunar field of the selected date
  kLunarMonth = 10,
  kLunarDay = 11,
  kLeapMonth = 12,       // logical
  kMode = 13,            // 1 Gregorian view and selectors, otherwise lunar
  kYearName = 14,        // read-only texts: stem-branch year, month name, day name,
  kMonthName = 15,       // zodiac animal, the solar term beginning that day
  kDayName = 16,
  kZodiac = 17,
  kSolarTerm = 18,
  kWeekday = 19,         // read-only numbers: 1 Monday .. 7 Sunday,
  kMonthDays = 20,       // days of the lunar month and of the lunar year
  kYearDays = 21,
  kHidden1 = 22,         // 22-24 read as nothing
  kHidden2 = 23,
  kHidden3 = 24,
  kFormat = 25,          // text: the display template, empty for the default
  kDisplayText = 26,     // read-only text
};

enum Event : std::int32_t {
  kDayClicked = 0,  // after kDateSet
  kDayHovered = 1,  // lunar year, month, day, leap flag (1/0)
  kOpening = 2,
  kClosing = 3,
  kDateSet = 4,     // a day click, a write of properties 8-12, once after creation
  kFocusIn = -7,    // focus of the "..." button
  kFocusOut = -8,
};

// Where the box reads "now" (local time) when its data holds no date.
using Clock = calendar::DateTime (*)();
calendar::DateTime systemClock();
// Tests inject a fixed clock; null restores the system's.
void setClock(Clock clock);

// Top left of a pop-up of `popup` size for a box at `box` (global rectangles):
// below the box when it fits on `screen`, else above; left-aligned with the
// box when it fits, else right-aligned; never left of or above the screen.
QPoint popupPosition(const QRect& box, QSize popup, const QRect& screen);

// The open pop-up of a live box, or null (for tests and renders).
QWidget* openPopup(host::ComponentObject* box);

}  // namespace lunarDateBox

}  // namespace zelvo::components
