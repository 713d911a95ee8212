/*
 * Paints one day cell of the pop-up grid. lookOf picks the fill and text colours from the cell's
 * state, and paintCell draws the fill and frame, then the inner frames for today and the selected
 * day, then the lunar text and the Gregorian text, each centred by drawCentred. cellTextLayout
 * works out both baselines once per font, so each cell only offsets them from its own frame top.
 */
#include "components/lunar_day_cells.h"

#include "calendar/lunar_calendar.h"
#include "platform/qtext.h"

#include <QPen>

#include <string>

namespace zelvo::components::lunarGrid {
namespace {

const QColor kDayColour(255, 250, 194);
const QColor kMarkedColour(143, 235, 119);
const QColor kHoverColour(0, 0, 255);
const QColor kOtherMonthColour(211, 217, 214);
const QColor kLunarText(255, 0, 0);
const QColor kMarkedLunarText(60, 0, 255);
const QColor kHoverLunarText(0, 255, 255);
const QColor kTodayFrame(255, 0, 0);
constexpr int kTextInset = 4;         // ink of the cell texts from the frame lines, clear of the inner frames

struct CellLook {
  QColor fill;
  QColor lunarText;
  QColor gregorianText;
};

// Hover takes priority only for days of the shown month; days of other months stay grey even under
// the pointer. The marked colour applies only when neither of those cases holds.
CellLook lookOf(const lunarGrid::DayCell& c, const MonthModel& m, bool hovered) {
  if (hovered && c.inMonth) return {kHoverColour, kHoverLunarText, Qt::white};
  if (!c.inMonth) return {kOtherMonthColour, kLunarText, Qt::black};
  if (c.solar == m.marked) return {kMarkedColour, kMarkedLunarText, Qt::black};
  return {kDayColour, kLunarText, Qt::black};
}

void drawCentred(QPainter& p, const QRect& frame, int baseline, const QString& text) {
  const int width = p.fontMetrics().horizontalAdvance(text);
  p.drawText(QPoint(frame.left() + (frame.width() - width) / 2, frame.top() + baseline), text);
}

}  // namespace

CellTextLayout cellTextLayout(const QFontMetrics& fm) {
  // boundingRect's top is negative (ink above the baseline), so subtracting it places the
  // ideograph's highest ink kTextInset below the frame top; for example, a top of -12 gives a
  // lunar baseline of 16.
  const QRect ideograph = fm.boundingRect(QChar(0x56FD));  // 国, as tall as the ideographs get
  const QRect digit = fm.boundingRect(QLatin1Char('0'));
  const int frameBottom = lunarGrid::kRowHeight;        // the frame's last row
  return {kTextInset - ideograph.top(), frameBottom - kTextInset - digit.bottom()};
}

void paintCell(QPainter& p, int index, const MonthModel& m, bool hovered, bool today, const CellTextLayout& layout) {
  const lunarGrid::DayCell& c = m.cells()[static_cast<std::size_t>(index)];
  const QRect frame = lunarGrid::cellFrame(index);
  const CellLook look = lookOf(c, m, hovered);
  p.setPen(kLineColour);
  p.setBrush(look.fill);
  // Frames are one pixel wider and taller than a column and row, so neighbours share their lines;
  // the -1 keeps drawRect's outline inside the frame.
  p.drawRect(frame.adjusted(0, 0, -1, -1));
  // Today and the selected day get frames inside the cell's, clear of the texts.
  if (today) {
    p.setPen(kTodayFrame);
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame.adjusted(1, 1, -2, -2));
  }
  // The dotted frame marks the selected date, and only when that date belongs to the shown month.
  if (c.solar == m.solar() && c.inMonth) {
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame.adjusted(2, 2, -3, -3));
  }
  // A zero lunar year marks a day that rebuild could not convert, so no lunar text is drawn for
  // it.
  if (c.lunar.year != 0) {
    const std::string lunar =
        c.lunar.day == 1 ? calendar::LunarMonthName(c.lunar.month, c.lunar.leap) : calendar::LunarDayName(c.lunar.day);
    p.setPen(look.lunarText);
    drawCentred(p, frame, layout.lunarBaseline, platform::fromGbk(lunar));
  }
  // The first of a Gregorian month shows as month dot one, for example "3.1" for 1 March.
  const QString gregorian = c.solar.day == 1 ? QStringLiteral("%1.1").arg(c.solar.month) : QString::number(c.solar.day);
  p.setPen(look.gregorianText);
  drawCentred(p, frame, layout.gregorianBaseline, gregorian);
}

}  // namespace zelvo::components::lunarGrid
