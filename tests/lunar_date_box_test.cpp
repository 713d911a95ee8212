// The lunar date box kind: the month grid's date <-> cell mapping and the
// selectors without widgets, then the box created by the host from a
// template with a fixed clock, its properties and events, and the pop-up
// driven with QTest. Renders of the box and the open pop-up go to
// ZELVO_RENDER_DIR when it is set.
#include "components/kind_support.h"
#include "components/libraries.h"
#include "components/lunar_date_box.h"
#include "components/lunar_month_grid.h"
#include "host/blocks.h"
#include "host/host_service.h"
#include "host/runtime_host.h"
#include "host/test_hooks.h"
#include "platform/codec.h"
#include "templates/kind_data.h"
#include "tests/support/fake_kinds.h"
#include "tests/support/host_fixture.h"
#include "tests/support/renders.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>
#include <QPaintEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace zelvo;
using namespace zelvo::host;
using calendar::LunarDate;
using calendar::SolarDate;
namespace ldb = zelvo::components::lunarDateBox;
namespace grid = zelvo::components::lunarGrid;

namespace {

std::string gbkOf(std::string_view utf8) { return platform::utf8ToGbk(utf8); }
std::string utf8Of(std::string_view gbk) { return platform::gbkToUtf8(gbk); }

// ---------------------------------------------------------------------------
// The grid model

TEST(MonthGrid, CellsMapBackToTheirDatesAndOffGridIsInvalid) {
  grid::MonthModel m({2014, 6, 5});
  for (grid::View view : {grid::View::kLunar, grid::View::kGregorian}) {
    m.setView(view);
    for (int k = 0; k < grid::kCellCount; ++k) EXPECT_EQ(m.cellForDate(*m.dateForCell(k)), k);
    EXPECT_EQ(m.cells()[0].weekday, 1);
    EXPECT_EQ(m.dateForCell(-1), std::nullopt);
    EXPECT_EQ(m.dateForCell(grid::kCellCount), std::nullopt);
    EXPECT_EQ(m.cellForDate({2014, 8, 1}), -1);
  }
  // Lunar 2014 fifth month runs from 2014-05-29 (a Thursday) for 29 days.
  m.setView(grid::View::kLunar);
  EXPECT_EQ(*m.dateForCell(0), (SolarDate{2014, 5, 26}));
  int inMonth = 0;
  for (const auto& c : m.cells()) inMonth += c.inMonth ? 1 : 0;
  EXPECT_EQ(inMonth, calendar::LunarMonthLength(2014, 5, false));
  EXPECT_FALSE(m.cells()[2].inMonth);
  EXPECT_TRUE(m.cells()[3].inMonth);
  EXPECT_EQ(utf8Of(m.termsText()), "初九芒种  廿四夏至");
  // The Gregorian view of June 2014 starts on the Monday before June 1, a Sunday.
  m.setView(grid::View::kGregorian);
  EXPECT_EQ(*m.dateForCell(6), (SolarDate{2014, 6, 1}));
  EXPECT_TRUE(m.cells()[6].inMonth);
  EXPECT_FALSE(m.cells()[5].inMonth);
}

// Every month of the range: the selected day is on the grid, in its month.
TEST(MonthGrid, SelectedDayIsInTheDisplayedMonthAcrossTheRange) {
  grid::MonthModel m({2014, 6, 5});
  for (grid::View view : {grid::View::kLunar, grid::View::kGregorian}) {
    m.setView(view);
    for (int y = 1901; y <= 2048; ++y)
      for (int mo = 1; mo <= 12; ++mo)
        for (int d : {1, 15, calendar::GregorianMonthDays(y, mo)}) {
          const SolarDate date{static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(mo),
                               static_cast<std::uint16_t>(d)};
          if (!m.setGregorian(date)) {
            ASSERT_LT(calendar::CompareDates(date, grid::kFirstDate), 0);
            continue;
          }
          const int cell = m.cellForDate(date);
          ASSERT_GE(cell, 0) << y << "-" << mo << "-" << d;
          ASSERT_TRUE(m.cells()[static_cast<std::size_t>(cell)].inMonth) << y << "-" << mo << "-" << d;
        }
  }
}

// Lunar view, every lunar month of the range set to its first and to its last
// day: the month's days are all on the grid (2048's eleventh month up to
// 2048-12-31, the range's last day).
TEST(MonthGrid, EveryLunarMonthShowsAllItsDays) {
  grid::MonthModel m(grid::kFirstDate);
  int checked = 0;
  for (SolarDate day = grid::kFirstDate; calendar::CompareDates(day, grid::kLastDate) <= 0;
       calendar::StepDays(day, 1)) {
    LunarDate l;
    ASSERT_TRUE(calendar::SolarToLunar(day, l));
    const int length = calendar::LunarMonthLength(l.year, l.month, l.leap);
    if (l.day != 1 && l.day != length && day != grid::kLastDate) continue;
    ASSERT_TRUE(m.setGregorian(day));
    int inMonth = 0;
    for (const auto& c : m.cells()) inMonth += c.inMonth ? 1 : 0;
    const int expected = l == LunarDate{2048, 11, 1, false} || day == grid::kLastDate ? 27 : length;
    ASSERT_EQ(inMonth, expected) << day.year << "-" << day.month << "-" << day.day;
    ++checked;
  }
  EXPECT_EQ(checked, 2 * (1818 + 11));  // the months of lunar 1901-2047, and 2048's first eleven
}

TEST(MonthGrid, RefusedDatesLeaveThePreviousDate) {
  grid::MonthModel m({2014, 6, 5});
  const std::vector<SolarDate> refusedSolar = {{1901, 2, 18}, {2049, 1, 1}, {2014, 2, 29}, {2014, 13, 1}, {2014, 6, 0}};
  for (SolarDate d : refusedSolar) EXPECT_FALSE(m.setGregorian(d));
  const std::vector<LunarDate> refusedLunar = {
      {1900, 12, 1, false}, {2050, 1, 1, false}, {2014, 0, 1, false}, {2014, 9, 30, true},  // leap 9 has 29 days
      {2014, 5, 31, false}, {2049, 12, 1, false}};
  for (LunarDate d : refusedLunar) EXPECT_FALSE(m.setLunar(d));
  EXPECT_EQ(m.solar(), (SolarDate{2014, 6, 5}));
  // A leap flag for an ordinary month is dropped.
  EXPECT_TRUE(m.setLunar({2014, 5, 8, true}));
  EXPECT_EQ(m.lunar(), (LunarDate{2014, 5, 8, false}));
  // The range's ends, and a clock past them clamped in.
  EXPECT_TRUE(m.setGregorian({2048, 12, 31}));
  EXPECT_TRUE(m.setGregorian(grid::kFirstDate));
  EXPECT_EQ(grid::MonthModel({2060, 1, 1}).solar(), grid::kLastDate);
  EXPECT_EQ(grid::MonthModel({1800, 1, 1}).solar(), grid::kFirstDate);
}

TEST(MonthGrid, CellGeometryAndHitTest) {
  EXPECT_EQ(grid::cellFrame(0), QRect(0, 20, 53, 33));
  EXPECT_EQ(grid::cellFrame(41), QRect(312, 180, 53, 33));
  EXPECT_EQ(grid::cellAt({10, 30}), 0);
  EXPECT_EQ(grid::cellAt({52, 52}), 0);  // shared line: the first cell wins
  EXPECT_EQ(grid::cellAt({53, 30}), 1);
  EXPECT_EQ(grid::cellAt({10, 10}), -1);   // weekday header
  EXPECT_EQ(grid::cellAt({10, 220}), -1);  // footer
}

TEST(Selectors, LunarMonthListAndLeapMonthDay) {
  const auto months = grid::monthItems(grid::View::kLunar, 2014);
  ASSERT_EQ(months.size(), 13u);
  EXPECT_EQ(utf8Of(months[8]), "九月");
  EXPECT_EQ(utf8Of(months[9]), "闰九月");
  EXPECT_EQ(utf8Of(months[12]), "腊月");
  EXPECT_EQ(grid::monthItems(grid::View::kLunar, 2015).size(), 12u);
  EXPECT_EQ(utf8Of(grid::yearItems(grid::View::kLunar)[2014 - 1902]), "甲午(马)-2014");
  EXPECT_EQ(utf8Of(grid::yearItems(grid::View::kGregorian)[0]), "公历 1902 年");

  grid::MonthModel m({2014, 10, 23});  // lunar 2014 ninth month, day 30
  ASSERT_EQ(m.lunar(), (LunarDate{2014, 9, 30, false}));
  EXPECT_EQ(grid::monthPosition(grid::View::kLunar, m), 8);
  ASSERT_TRUE(grid::applySelectors(grid::View::kLunar, 2014 - 1902, 9, m));
  EXPECT_EQ(m.lunar(), (LunarDate{2014, 9, 29, true}));
  EXPECT_EQ(grid::monthPosition(grid::View::kLunar, m), 9);
  ASSERT_TRUE(grid::applySelectors(grid::View::kLunar, 2014 - 1902, 10, m));  // 十月 after the leap month
  EXPECT_EQ(m.lunar(), (LunarDate{2014, 10, 29, false}));
  EXPECT_FALSE(grid::applySelectors(grid::View::kLunar, -1, 0, m));
  EXPECT_FALSE(grid::applySelectors(grid::View::kLunar, 0, 13, m));
}

TEST(Selectors, GregorianMonthKeepsTheDayAsFarAsItGoes) {
  struct Case {
    SolarDate from;
    int year, month;
    SolarDate to;
  };
  const Case cases[] = {{{2014, 1, 31}, 2014, 4, {2014, 4, 30}},
                        {{2014, 1, 31}, 2014, 2, {2014, 2, 28}},
                        {{2014, 1, 31}, 2016, 2, {2016, 2, 29}},
                        {{2014, 1, 15}, 2047, 12, {2047, 12, 15}}};
  for (const Case& c : cases) {
    grid::MonthModel m(c.from);
    ASSERT_TRUE(grid::applySelectors(grid::View::kGregorian, c.year - 1902, c.month - 1, m));
    EXPECT_EQ(m.solar(), c.to);
  }
}

// PageUp and PageDown: whole months of the view's calendar, the day kept as
// far as the target month has it; past the range's ends nothing moves.
TEST(MonthGrid, MonthMovesFollowTheView) {
  struct Case {
    grid::View view;
    SolarDate from;
    int months;
    SolarDate to;
  };
  constexpr auto kLunar = grid::View::kLunar;
  constexpr auto kGregorian = grid::View::kGregorian;
  const Case cases[] = {
      {kLunar, {2014, 10, 23}, 1, {2014, 11, 21}},   // 九月三十 -> 闰九月廿九 (29 days)
      {kLunar, {2014, 11, 21}, 1, {2014, 12, 20}},   // 闰九月廿九 -> 十月廿九
      {kLunar, {2014, 12, 20}, -1, {2014, 11, 21}},  // and back
      {kLunar, {2014, 6, 5}, -1, {2014, 5, 6}},      // 五月初八 -> 四月初八
      {kLunar, {2014, 6, 5}, 1, {2014, 7, 4}},       // -> 六月初八
      {kLunar, {2015, 2, 19}, -1, {2015, 1, 20}},    // 2015 正月初一 -> 2014 腊月初一
      {kLunar, {1901, 3, 1}, -1, {1901, 3, 1}},      // lunar 1901 正月: nothing before it
      {kLunar, {2048, 12, 31}, 1, {2048, 12, 31}},   // lunar 2048 冬月: nothing after the range
      {kGregorian, {2014, 1, 31}, 1, {2014, 2, 28}},
      {kGregorian, {2014, 12, 15}, 1, {2015, 1, 15}},
      {kGregorian, {2014, 6, 5}, -1, {2014, 5, 5}},
      {kGregorian, {1901, 3, 10}, -1, {1901, 3, 10}},
      {kGregorian, {2048, 12, 10}, 1, {2048, 12, 10}},
  };
  for (const Case& c : cases) {
    grid::MonthModel m(c.from);
    m.setView(c.view);
    EXPECT_EQ(m.moveMonths(c.months), c.from != c.to) << c.from.year << "-" << c.from.month << "-" << c.from.day;
    EXPECT_EQ(m.solar(), c.to) << c.from.year << "-" << c.from.month << "-" << c.from.day;
  }
}

TEST(PopupPosition, BelowOrAboveLeftOrRightAligned) {
  const QRect screen(0, 0, 1024, 768);
  const QSize popup(365, 262);
  EXPECT_EQ(ldb::popupPosition(QRect(100, 100, 216, 20), popup, screen), QPoint(100, 120));
  EXPECT_EQ(ldb::popupPosition(QRect(100, 700, 216, 20), popup, screen), QPoint(100, 438));  // above
  EXPECT_EQ(ldb::popupPosition(QRect(800, 100, 216, 20), popup, screen), QPoint(651, 120));  // right-aligned
  EXPECT_EQ(ldb::popupPosition(QRect(-50, 100, 200, 20), popup, screen), QPoint(0, 120));
  EXPECT_EQ(ldb::popupPosition(QRect(0, 200, 100, 600), popup, QRect(0, 0, 300, 768)), QPoint(0, 0));
}

TEST(LunarDateBoxLibrary, AnswersOnlyTheInitCode) {
  const auto notify = components::lunarDateBoxLibrary().notify;
  for (int code : {0, 2, 3, 6, -1, 1000}) EXPECT_EQ(notify(code, 0, 0), -1) << code;
  EXPECT_EQ(notify(host::kNotifyInit, 0, 0), 0);  // the next host start hands the service over again
}

// ---------------------------------------------------------------------------
// The box through the host

constexpr WindowId kMain = 0x52010001;
constexpr ComponentId kMainOwn = 0x06010000;
constexpr ComponentId kBox = 0x1601063D;

calendar::DateTime fixedNow() { return *calendar::FromFields({2014, 6, 5, 10, 30, 0}); }

struct Raised {
  std::int32_t event;
  std::vector<std::uint64_t> args;
};
std::vector<Raised>& raised() {
  static std::vector<Raised> r;
  return r;
}
template <std::int32_t E>
HandlerResult logEvent(std::span<const std::uint64_t> args) {
  raised().push_back({E, {args.begin(), args.end()}});
  return {};
}
constexpr HandlerEntry kHandlers[] = {
    {0x10, logEvent<0>}, {0x20, logEvent<1>}, {0x30, logEvent<2>},  {0x40, logEvent<3>},
    {0x50, logEvent<4>}, {0x60, logEvent<-7>}, {0x70, logEvent<-8>},
};

const SupportLibrary* const kLibraries[] = {
    zelvo::testing::fakeLibrary(), zelvo::testing::noKindsLibrary(), zelvo::testing::noKindsLibrary(),
    &components::lunarDateBoxLibrary(),
};

// Events other than the button's focus changes, which the window system
// raises as windows come and go.
std::vector<std::int32_t> eventNumbers() {
  std::vector<std::int32_t> n;
  for (const Raised& r : raised())
    if (r.event != ldb::kFocusIn && r.event != ldb::kFocusOut) n.push_back(r.event);
  return n;
}

class LunarDateBox : public ::testing::Test {
 protected:
  void SetUp() override {
    ldb::setClock(fixedNow);
    raised().clear();
  }
  void TearDown() override {
    resetForTests();
    ldb::setClock(nullptr);
  }

  // Loads the main window with one box of the given kind data; events posted
  // during creation have run when this returns.
  bool start(const templates::Bytes& kindData = {}) {
    resetForTests();  // before the log is cleared: closing windows raises events
    raised().clear();
    auto box = zelvo::testing::record(kBox, components::kLunarDateBoxType, 72, 11, 216, 20, 1 | 4);
    box.kindData = kindData;
    box.bindings = {{0, 0x10}, {1, 0x20}, {2, 0x30}, {3, 0x40}, {4, 0x50}, {-7, 0x60}, {-8, 0x70}};
    templates::TemplateData data;
    data.windows = {zelvo::testing::windowTemplate(kMain, kMainOwn, {box})};
    zelvo::testing::startHost(data, kLibraries, kHandlers);
    if (!loadWindow(kMain)) return false;
    settle();
    return true;
  }

  static void settle() { QCoreApplication::processEvents(); }
  static ComponentObject* object() { return liveObject(kMain, kBox); }
  static QWidget* face() { return object()->widget(); }
  static QWidget* popup() { return ldb::openPopup(object()); }

  static std::uint64_t get(std::int32_t property) { return getProperty(kMain, kBox, property); }
  static std::int32_t getInt(std::int32_t property) { return static_cast<std::int32_t>(lowWord(get(property))); }
  static std::optional<std::string> getText(std::int32_t property) {
    char* t = toPointer<char>(get(property));
    if (t == nullptr) return std::nullopt;
    std::string out = utf8Of(textOf(t));
    runtimeCallTable().free(t);
    return out;
  }
  static calendar::DateTimeFields getDate() {
    return calendar::ToFields(calendar::DateTime{toDouble(get(ldb::kDate))}).value_or(calendar::DateTimeFields{});
  }
  static void set(std::int32_t property, std::uint64_t value) { setProperty(kMain, kBox, property, -1, value); }
  static void setInt(std::int32_t property, std::int32_t v) { set(property, static_cast<std::uint32_t>(v)); }
  static void setDate(calendar::DateTimeFields f) { set(ldb::kDate, fromDouble(calendar::FromFields(f)->days)); }
  static void setText(std::int32_t property, const std::string& utf8) {
    const std::string g = gbkOf(utf8);
    set(property, fromPointer(g.c_str()));
  }

  static templates::CnCalendarData saved() {
    const auto op = operationOf<SavePropertiesOperation>(components::lunarDateBoxType().iface,
                                                         InterfaceCode::kSaveProperties);
    std::size_t size = 0;
    std::byte* block = op(object(), &size);
    auto data = templates::readCnCalendarData({block, size});
    runtimeCallTable().free(block);
    return data ? data.value() : templates::CnCalendarData{};
  }

  static QImage render(QWidget* w, const char* name) {
    QImage image = w->grab().toImage();
    zelvo::testing::keepRender(image, QString::fromUtf8(name));
    return image;
  }

  void openWithButton() {
    auto* button = face()->findChild<QWidget*>();
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_NE(popup(), nullptr);
  }
  // The month grid of the open pop-up, and the centre of a date's cell on it.
  static QWidget* gridWidget() { return popup()->childAt(QPoint(10, 40)); }
  static QPoint cellCentre(SolarDate d, SolarDate shown = {2014, 6, 5}) {
    return grid::cellFrame(grid::MonthModel(shown).cellForDate(d)).center();
  }
};

TEST_F(LunarDateBox, EmptyDataStartsAtNowAndRaisesDateSetOnce) {
  ASSERT_TRUE(start());
  EXPECT_EQ(eventNumbers(), (std::vector<std::int32_t>{ldb::kDateSet}));
  EXPECT_EQ(getDate(), (calendar::DateTimeFields{2014, 6, 5, 23, 59, 59}));
  EXPECT_EQ(getInt(ldb::kLunarYear), 2014);
  EXPECT_EQ(getInt(ldb::kLunarMonth), 5);
  EXPECT_EQ(getInt(ldb::kLunarDay), 8);
  EXPECT_EQ(getInt(ldb::kLeapMonth), 0);
  EXPECT_EQ(getInt(ldb::kMode), 0);
  EXPECT_EQ(getText(ldb::kYearName), "甲午");
  EXPECT_EQ(getText(ldb::kMonthName), "五月");
  EXPECT_EQ(getText(ldb::kDayName), "初八");
  EXPECT_EQ(getText(ldb::kZodiac), "马");
  EXPECT_EQ(getText(ldb::kSolarTerm), std::nullopt);
  EXPECT_EQ(getInt(ldb::kWeekday), 4);
  EXPECT_EQ(getInt(ldb::kMonthDays), 29);
  EXPECT_EQ(getInt(ldb::kYearDays), 384);
  EXPECT_EQ(get(ldb::kHidden1), 0u);
  EXPECT_EQ(getText(ldb::kFormat), std::nullopt);
  EXPECT_EQ(getText(ldb::kDisplayText), "甲午年(马)五月初八 2014-6-5");
  // The clock's time of day is kept for saving.
  const auto s = saved();
  EXPECT_EQ(s.version, 3u);
  EXPECT_EQ(calendar::ToFields(calendar::DateTime{*s.date}), (calendar::DateTimeFields{2014, 6, 5, 10, 30, 0}));
  EXPECT_EQ(face()->size(), QSize(216, 20));
  // The box hands its focus to the button, whose focus changes are the box's events.
  raised().clear();
  face()->setFocus();
  if (QApplication::focusWidget() != nullptr) {
    EXPECT_EQ(QApplication::focusWidget(), face()->findChild<QWidget*>());
    face()->clearFocus();
    EXPECT_EQ(raised().back().event, ldb::kFocusOut);
  }
  render(face(), "lunar_date_box");
}

TEST_F(LunarDateBox, SavedSettingsComeBack) {
  templates::CnCalendarData d;
  d.date = calendar::FromFields({2014, 10, 24, 8, 0, 0})->days;
  d.mode = 1;
  d.formatTemplate = gbkOf("%y/%m/%d %M");
  ASSERT_TRUE(start(templates::writeCnCalendarData(d)));
  EXPECT_EQ(eventNumbers(), (std::vector<std::int32_t>{ldb::kDateSet}));
  EXPECT_EQ(getText(ldb::kDisplayText), "2014/10/24 闰九月");
  EXPECT_EQ(getInt(ldb::kLeapMonth), 1);
  EXPECT_EQ(getInt(ldb::kMode), 1);
  EXPECT_EQ(saved(), d);
  // A date outside the range keeps today's, and raises nothing.
  d.date = calendar::FromFields({1850, 1, 1, 0, 0, 0})->days;
  ASSERT_TRUE(start(templates::writeCnCalendarData(d)));
  EXPECT_TRUE(eventNumbers().empty());
  EXPECT_EQ(getDate().day, 5);
}

TEST_F(LunarDateBox, BrokenDataRefusesTheWindow) {
  const templates::Bytes truncated = {std::byte{3}, std::byte{0}, std::byte{0}, std::byte{0}, std::byte{1}};
  EXPECT_FALSE(start(truncated));
}

TEST_F(LunarDateBox, WritingTheDate) {
  ASSERT_TRUE(start());
  raised().clear();
  setDate({2014, 6, 10, 8, 15, 0});
  settle();
  EXPECT_EQ(eventNumbers(), (std::vector<std::int32_t>{ldb::kDateSet}));
  EXPECT_EQ(getDate(), (calendar::DateTimeFields{2014, 6, 10, 23, 59, 59}));
  EXPECT_EQ(getText(ldb::kSolarTerm), std::nullopt);

  // Before the range: nothing visible changes, but the written value is kept.
  raised().clear();
  setDate({1901, 1, 15, 0, 0, 0});
  settle();
  EXPECT_TRUE(eventNumbers().empty());
  EXPECT_EQ(getDate().day, 10);
  EXPECT_EQ(calendar::ToFields(calendar::DateTime{*saved().date})->year, 1901);
  // A year past 2049 does nothing at all; nor does a value with no date.
  setDate({2050, 1, 1, 0, 0, 0});
  set(ldb::kDate, fromDouble(std::numeric_limits<double>::quiet_NaN()));
  set(ldb::kDate, fromDouble(1e300));
  settle();
  EXPECT_TRUE(eventNumbers().empty());
  EXPECT_EQ(calendar::ToFields(calendar::DateTime{*saved().date})->year, 1901);
  EXPECT_EQ(getText(ldb::kDisplayText), "甲午年(马)五月十三 2014-6-10");
  setDate({2014, 6, 6, 0, 0, 0});
  EXPECT_EQ(getText(ldb::kSolarTerm), "芒种");
}

TEST_F(LunarDateBox, WritingLunarFields) {
  ASSERT_TRUE(start());
  raised().clear();
  setInt(ldb::kLeapMonth, 1);  // the fifth month of 2014 has no leap month
  EXPECT_EQ(getInt(ldb::kLeapMonth), 0);
  EXPECT_EQ(getDate().day, 5);
  setInt(ldb::kLunarMonth, 9);
  setInt(ldb::kLeapMonth, 1);
  EXPECT_EQ(getDate(), (calendar::DateTimeFields{2014, 10, 31, 23, 59, 59}));  // leap 9th month, day 8
  setInt(ldb::kLunarDay, 30);  // the leap month has 29 days: refused
  setInt(ldb::kLunarYear, 70000 + 2014 - 65536);  // no 16-bit wrap into range
  setInt(ldb::kLunarYear, 65536 + 2015);
  setInt(ldb::kLunarMonth, 13);
  setInt(ldb::kLunarYear, 2050);
  EXPECT_EQ(getDate().day, 31);
  EXPECT_EQ(getText(ldb::kMonthName), "闰九月");
  settle();
  // Each accepted write raises the date-set event, the dropped leap flag too;
  // the saved date is the day at midnight.
  EXPECT_EQ(eventNumbers(), (std::vector<std::int32_t>{ldb::kDateSet, ldb::kDateSet, ldb::kDateSet}));
  EXPECT_EQ(calendar::ToFields(calendar::DateTime{*saved().date}), (calendar::DateTimeFields{2014, 10, 31, 0, 0, 0}));
}

TEST_F(LunarDateBox, TemplateAndMode) {
  ASSERT_TRUE(start());
  setText(ldb::kFormat, "%y/%m/%d");
  EXPECT_EQ(getText(ldb::kDisplayText), "2014/6/5");
  EXPECT_EQ(getText(ldb::kFormat), "%y/%m/%d");
  set(ldb::kFormat, 0);  // null: the default again
  EXPECT_EQ(getText(ldb::kDisplayText), "甲午年(马)五月初八 2014-6-5");
  setInt(ldb::kMode, 7);
  EXPECT_EQ(getInt(ldb::kMode), 7);
  setInt(ldb::kMode, -3);  // the host turns a negative pick into 0
  EXPECT_EQ(getInt(ldb::kMode), 0);
  EXPECT_EQ(eventNumbers(), (std::vector<std::int32_t>{ldb::kDateSet}));  // only creation's
}

TEST_F(LunarDateBox, PickingADayRaisesDateSetClickedClosing) {
  ASSERT_TRUE(start());
  raised().clear();
  openWithButton();
  EXPECT_EQ(eventNumbers(), (std::vector<std::int32_t>{ldb::kOpening}));
  QWidget* p = popup();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(p));
  EXPECT_EQ(p->size(), QSize(365, 262));
  EXPECT_EQ(p->pos().y(), face()->mapToGlobal(QPoint(0, face()->height())).y());

  // Hovering a day of the month reports its lunar date.
  QWidget* g = gridWidget();
  ASSERT_NE(g, nullptr);
  QTest::mouseMove(g, cellCentre({2014, 6, 10}));
  ASSERT_FALSE(raised().empty());
  EXPECT_EQ(raised().back().event, ldb::kDayHovered);
  EXPECT_EQ(raised().back().args, (std::vector<std::uint64_t>{2014, 5, 13, 0}));
  render(p, "lunar_date_box_popup");

  // A greyed day of the previous month does nothing.
  raised().clear();
  QTest::mouseClick(g, Qt::LeftButton, {}, cellCentre({2014, 5, 26}));
  settle();
  EXPECT_TRUE(eventNumbers().empty());
  ASSERT_EQ(popup(), p);

  QTest::mouseClick(g, Qt::LeftButton, {}, cellCentre({2014, 6, 10}));
  settle();
  EXPECT_EQ(eventNumbers(), (std::vector<std::int32_t>{ldb::kDateSet, ldb::kDayClicked, ldb::kClosing}));
  EXPECT_EQ(popup(), nullptr);
  EXPECT_EQ(getDate().day, 10);
  EXPECT_EQ(getText(ldb::kDisplayText), "甲午年(马)五月十三 2014-6-10");
  EXPECT_EQ(calendar::ToFields(calendar::DateTime{*saved().date})->day, 10);
}

// What a widget was asked to paint.
class PaintRecorder : public QObject {
 public:
  QRegion painted;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
    return false;
  }
};

// Hovering repaints the cell left, the cell entered and the footer that shows
// the hovered date, nothing else.
TEST_F(LunarDateBox, HoveringRepaintsOnlyTheCellsAndTheFooter) {
  ASSERT_TRUE(start());
  openWithButton();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(popup()));
  QWidget* g = gridWidget();
  ASSERT_NE(g, nullptr);
  QTest::mouseMove(g, QPoint(10, 10));  // the weekday header: no cell (a move to where the pointer is gets lost)
  settle();
  PaintRecorder recorder;
  g->installEventFilter(&recorder);
  const auto frame = [](SolarDate d) { return grid::cellFrame(grid::MonthModel({2014, 6, 5}).cellForDate(d)); };
  const QRect footer = grid::footerRect();
  const auto leave = [g] {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(g, &e);
  };
  const auto moveTo = [g](SolarDate d) { return [g, d] { QTest::mouseMove(g, cellCentre(d)); }; };
  struct Step {
    const char* what;
    std::function<void()> act;
    QRegion expected;
  };
  const Step steps[] = {
      {"onto a day", moveTo({2014, 6, 10}), QRegion(frame({2014, 6, 10})) + footer},
      {"to the next day", moveTo({2014, 6, 11}), QRegion(frame({2014, 6, 10})) + frame({2014, 6, 11}) + footer},
      {"onto a greyed day", moveTo({2014, 5, 26}), QRegion(frame({2014, 6, 11})) + frame({2014, 5, 26}) + footer},
      {"out of the grid", leave, QRegion(frame({2014, 5, 26})) + footer},
  };
  for (const Step& step : steps) {
    recorder.painted = {};
    step.act();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !recorder.painted.isEmpty(); }));  // updates come with the next frame
    EXPECT_EQ(recorder.painted, step.expected) << step.what << ": " << recorder.painted.boundingRect().width()
                                               << "x" << recorder.painted.boundingRect().height();
  }
  g->removeEventFilter(&recorder);
}

// In every plain day cell the lunar day name and the Gregorian number stand
// apart: two runs of inked rows with a clear gap, neither touching the frame.
TEST_F(LunarDateBox, CellTextsStandApart) {
  ASSERT_TRUE(start());
  openWithButton();
  QWidget* g = gridWidget();
  ASSERT_NE(g, nullptr);
  const QImage image = g->grab().toImage();
  const grid::MonthModel m({2014, 6, 5});
  for (int k = 0; k < grid::kCellCount; ++k) {
    const auto& cell = m.cells()[static_cast<std::size_t>(k)];
    if (cell.solar == m.solar()) continue;  // today and the selected day carry extra frames
    const QRect frame = grid::cellFrame(k);
    const QRgb fill = image.pixel(frame.left() + 1, frame.top() + 1);
    std::string rows;  // '#' for a row with ink between the frame lines
    for (int y = frame.top() + 1; y < frame.bottom(); ++y) {
      bool ink = false;
      for (int x = frame.left() + 1; x < frame.right() && !ink; ++x) ink = image.pixel(x, y) != fill;
      rows += ink ? '#' : '.';
    }
    SCOPED_TRACE(rows);
    const std::size_t lunarStart = rows.find('#');
    const std::size_t gapStart = rows.find('.', lunarStart);
    const std::size_t numberStart = rows.find('#', gapStart);
    const std::size_t numberEnd = rows.find('.', numberStart);
    ASSERT_NE(numberEnd, std::string::npos) << k;
    EXPECT_GE(lunarStart, 2u) << k;  // clear of today's and the selected day's inner frames
    EXPECT_GE(numberStart - gapStart, 3u) << k;
    EXPECT_EQ(rows.find('#', numberEnd), std::string::npos) << k;
    EXPECT_GE(rows.size() - numberEnd, 2u) << k;
  }
}

// The year list shows 16 rows at a time and scrolls through the rest; the
// Escape that closes it leaves the pop-up open.
TEST_F(LunarDateBox, YearListShowsSixteenRows) {
  ASSERT_TRUE(start());
  openWithButton();
  auto* years = popup()->findChildren<QComboBox*>().value(0);
  ASSERT_NE(years, nullptr);
  years->showPopup();
  QPointer<QAbstractItemView> view = years->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  const int row = view->sizeHintForRow(0);
  EXPECT_EQ(view->viewport()->height() / row, 16);
  EXPECT_TRUE(view->verticalScrollBar()->isVisible());
  // Escape closes the list and leaves the pop-up open.
  QTest::keyClick(view->window()->windowHandle(), Qt::Key_Escape);  // as the window system delivers it
  settle();
  ASSERT_NE(popup(), nullptr);
  EXPECT_FALSE(view->window()->isVisible());
  QTest::keyClick(popup()->windowHandle(), Qt::Key_Escape);  // a second one closes the pop-up
  settle();
  EXPECT_EQ(popup(), nullptr);
}

// Escape and a press on the header band beside the selectors close the
// pop-up and bring back the date from before it opened; a press on the grid
// outside the days does not close it.
TEST_F(LunarDateBox, ClosingWithoutAPickRestoresTheDateFromBeforeOpening) {
  const std::pair<const char*, void (*)(QWidget*)> ways[] = {
      {"Escape", [](QWidget* p) { QTest::keyClick(p, Qt::Key_Escape); }},
      {"press on the header band", [](QWidget* p) { QTest::mousePress(p, Qt::LeftButton, {}, QPoint(300, 15)); }},
  };
  for (const auto& [way, close] : ways) {
    SCOPED_TRACE(way);
    ASSERT_TRUE(start());
    openWithButton();
    auto* years = popup()->findChildren<QComboBox*>().value(0);
    auto* months = popup()->findChildren<QComboBox*>().value(1);
    ASSERT_NE(years, nullptr);
    ASSERT_NE(months, nullptr);
    EXPECT_EQ(years->currentIndex(), 2014 - 1902);
    EXPECT_EQ(months->count(), 13);
    EXPECT_EQ(months->currentIndex(), 4);
    years->setCurrentIndex(2015 - 1902);  // as the user does: the grid follows
    EXPECT_EQ(months->count(), 12);
    EXPECT_EQ(getInt(ldb::kLunarYear), 2015);
    months->setCurrentIndex(0);
    EXPECT_EQ(getInt(ldb::kLunarMonth), 1);
    QTest::mousePress(gridWidget(), Qt::LeftButton, {}, QPoint(100, 10));  // the weekday header
    QTest::mouseRelease(gridWidget(), Qt::LeftButton, {}, QPoint(100, 10));
    ASSERT_NE(popup(), nullptr);
    raised().clear();
    close(popup());
    settle();
    EXPECT_EQ(eventNumbers(), (std::vector<std::int32_t>{ldb::kClosing}));
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(getDate(), (calendar::DateTimeFields{2014, 6, 5, 23, 59, 59}));
    EXPECT_EQ(getText(ldb::kDisplayText), "甲午年(马)五月初八 2014-6-5");
  }
}

TEST_F(LunarDateBox, KeyboardMovesAndPicks) {
  ASSERT_TRUE(start());
  openWithButton();
  QWidget* g = gridWidget();
  ASSERT_NE(g, nullptr);
  QTest::keyClick(g, Qt::Key_Down);
  QTest::keyClick(g, Qt::Key_Left);
  EXPECT_EQ(getDate().day, 11);
  QTest::keyClick(g, Qt::Key_PageDown);  // lunar view: 五月十四 -> 六月十四
  EXPECT_EQ(getDate(), (calendar::DateTimeFields{2014, 7, 10, 23, 59, 59}));
  QTest::keyClick(g, Qt::Key_PageUp);
  EXPECT_EQ(getDate().month, 6);
  raised().clear();
  QTest::keyClick(g, Qt::Key_Return);
  settle();
  EXPECT_EQ(eventNumbers(), (std::vector<std::int32_t>{ldb::kDateSet, ldb::kDayClicked, ldb::kClosing}));
  EXPECT_EQ(getDate().day, 11);
}

TEST_F(LunarDateBox, PopupOpensAboveNearTheBottom) {
  ASSERT_TRUE(start());
  const QRect area = face()->screen()->availableGeometry();
  face()->window()->move(area.left(), area.bottom() - 60);
  openWithButton();
  EXPECT_EQ(popup()->pos().y(), face()->mapToGlobal(QPoint(0, 0)).y() - popup()->height());
}

TEST_F(LunarDateBox, DefaultSize) {
  const auto op = operationOf<DefaultSizeOperation>(components::lunarDateBoxType().iface, InterfaceCode::kDefaultSize);
  ASSERT_NE(op, nullptr);
  int w = 0, h = 0;
  op(&w, &h);
  EXPECT_EQ(QSize(w, h), QSize(220, 24));
}

}  // namespace
