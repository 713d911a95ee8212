#pragma once
// The day cells of the date box's pop-up grid as they are painted: their
// colours by state and the two texts of each cell.
#include "components/lunar_month_grid.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>

namespace zelvo::components::lunarGrid {

inline const QColor kLineColour(0, 0, 255);  // the grid's lines, also around the weekday band

// Baselines of the two cell texts from the top of a cell's frame. They go by
// the ink of an ideograph and of the digits: the CJK faces' line box is far
// taller than their glyphs, and aligning by it leaves the texts touching in
// the middle with blank space above and below.
struct CellTextLayout {
  int lunarBaseline;
  int gregorianBaseline;
};
CellTextLayout cellTextLayout(const QFontMetrics& fm);

// Paints cell `index` of the month: its fill and frame, today's and the
// selected day's inner frames, the lunar and the Gregorian day.
void paintCell(QPainter& p, int index, const MonthModel& m, bool hovered, bool today, const CellTextLayout& layout);

}  // namespace zelvo::components::lunarGrid
