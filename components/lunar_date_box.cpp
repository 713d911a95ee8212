// The lunar date box kind: the box with its "..." button, the pop-up with the
// year and month selectors, and the month grid painted from lunarGrid's model.
//
// The grid tells the box about a picked day the way the box tells the host:
// "date changed" and "picked" are posted, in that order, so a click raises
// the date-set event, then the click event, then the closing event.
#include "components/lunar_date_box.h"

#include "components/kind_support.h"
#include "components/libraries.h"
#include "components/lunar_month_grid.h"
#include "platform/qtext.h"
#include "templates/kind_data.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace zelvo::components {

namespace ldb = lunarDateBox;
using calendar::DateTime;
using calendar::LunarDate;
using calendar::SolarDate;
using lunarGrid::MonthModel;
using lunarGrid::View;

namespace lunarDateBox {
namespace {
// Null means now() falls back to systemClock; now() checks it on every call, so a clock set later
// applies from the next read.
Clock g_clock = nullptr;
}  // namespace

// Reads the local date and time as separate fields and builds a DateTime from them; when
// calendar::FromFields refuses the fields, a default DateTime is returned instead.
DateTime systemClock() {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  return calendar::FromFields({d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()}).value_or(DateTime{});
}

// Passing null puts the system clock back.
void setClock(Clock clock) { g_clock = clock; }

// Left-aligns the pop-up with the box when it fits before the screen's right edge, otherwise
// right-aligns it. It opens below the box when it fits above the screen's bottom, otherwise above.
// The +1s turn QRect's inclusive right() and bottom() into edges. Example: screen right 1919, box
// left 1800, width 100, pop-up 220 wide: 1920 - 1800 = 120 < 220, so x = 1900 - 220 = 1680.
QPoint popupPosition(const QRect& box, QSize popup, const QRect& screen) {
  int x = screen.right() + 1 - box.left() >= popup.width() ? box.left() : box.right() + 1 - popup.width();
  int y = screen.bottom() + 1 - (box.bottom() + 1) >= popup.height() ? box.bottom() + 1 : box.top() - popup.height();
  // Only the left and top edges are clamped, so a pop-up larger than the screen still runs past
  // its right or bottom.
  return {std::max(x, screen.left()), std::max(y, screen.top())};
}

}  // namespace lunarDateBox

namespace {

// The "..." button's width at the right of the face's contents; paintBox leaves the same width
// free so the date text never runs under the button.
constexpr int kButtonWidth = 20;
constexpr int kHeaderBand = 30;       // pop-up band above the grid, holding the selectors
// The header text is right-aligned between x = 175 and 5 pixels short of the pop-up's right edge,
// clear of the month selector, which ends at x = 168.
constexpr int kHeaderTextLeft = 175;
constexpr int kTextInset = 4;         // ink of the cell texts from the frame lines, clear of the inner frames
constexpr int kFooterInset = 5;
// Returned to the host by defaultSize.
constexpr int kDefaultWidth = 220;
constexpr int kDefaultHeight = 24;

const QColor kDayColour(255, 250, 194);
const QColor kLineColour(0, 0, 255);
const QColor kBandColour(41, 109, 181);
const QColor kMarkedColour(143, 235, 119);
const QColor kHoverColour(0, 0, 255);
const QColor kOtherMonthColour(211, 217, 214);
const QColor kWeekendHeader(2, 253, 229);
const QColor kPopupBand(134, 138, 182);
const QColor kLunarText(255, 0, 0);
const QColor kMarkedLunarText(60, 0, 255);
const QColor kHoverLunarText(0, 255, 255);
const QColor kTodayFrame(255, 0, 0);

// Nullopt when the DateTime does not split into fields; the fields are narrowed to 16 bits.
std::optional<SolarDate> solarOf(DateTime dt) {
  const auto f = calendar::ToFields(dt);
  if (!f) return std::nullopt;
  return SolarDate{static_cast<std::uint16_t>(f->year), static_cast<std::uint16_t>(f->month),
                   static_cast<std::uint16_t>(f->day)};
}

// Falls back to a default DateTime when the fields do not convert.
DateTime atTime(SolarDate d, int h, int m, int s) {
  return calendar::FromFields({d.year, d.month, d.day, h, m, s}).value_or(DateTime{});
}

// An empty template means the calendar's default one. The returned view points into templ, so it
// must not outlive that string.
std::string_view orDefault(const std::string& templ) {
  return templ.empty() ? calendar::kDefaultDateTemplate : std::string_view(templ);
}

class LunarDateBox;

// ---------------------------------------------------------------------------
// Widgets: thin, everything they show and do is the box's.

class BoxFace : public QFrame {
 public:
  // The box's visible frame. All of its contents are painted by the owner's paintBox, which fills
  // the whole contents rect, so opaque painting is enough.
  BoxFace(LunarDateBox* owner, QWidget* parent) : QFrame(parent), owner_(owner) {
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  // Cleared by the box's destructor, so paint events after the box is gone draw only the frame.
  void disown() { owner_ = nullptr; }
  // Set by the box right after construction; resizeEvent places it and skips it while it is still
  // null.
  QPushButton* button = nullptr;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override {
    QFrame::resizeEvent(e);
    const QRect c = contentsRect();
    // Keeps the button over the right kButtonWidth pixels of the contents, at full height.
    if (button != nullptr) button->setGeometry(c.right() + 1 - kButtonWidth, c.top(), kButtonWidth, c.height());
  }

 private:
  LunarDateBox* owner_;
};

// The one focusable part of the box (the face passes its focus on to it). It reports focus changes
// to the box, which raises them as events.
class DotsButton : public QPushButton {
 public:
  DotsButton(LunarDateBox* owner, QWidget* parent) : QPushButton(QStringLiteral("..."), parent), owner_(owner) {}
  void disown() { owner_ = nullptr; }
  // Read by BoxAccessible to reach the shown date; null once disowned.
  LunarDateBox* owner() const { return owner_; }

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  LunarDateBox* owner_;
};

class GridView : public QWidget {
 public:
  // Mouse tracking delivers moves with no button held, which the hover highlight needs; strong
  // focus lets the grid take the arrow and page keys.
  GridView(LunarDateBox* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(lunarGrid::kGridWidth, lunarGrid::kGridHeight);
  }
  void disown() { owner_ = nullptr; }
  LunarDateBox* owner() const { return owner_; }
  // The cell index under the mouse, or -1. hoverText is the footer's right-hand text and is set
  // only for days of the shown month.
  int hovered = -1;
  QString hoverText;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void hoverMoved(int previous);

  LunarDateBox* owner_;
};

class Popup : public QWidget {
 public:
  // A Qt::Popup window: Qt closes it on a press outside, and that arrives as closeEvent, then
  // popupClosing.
  Popup(LunarDateBox* owner, QWidget* parent) : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), owner_(owner) {
    // Set on the pop-up so the grid inherits it; the two selectors get the application font back
    // below.
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(9);
    setFont(font);
    setAttribute(Qt::WA_OpaquePaintEvent);  // no background erasing: the band and grid cover it
    // Height is the grid plus the selector band; the grid is moved below the band.
    setFixedSize(lunarGrid::kGridWidth, lunarGrid::kGridHeight + kHeaderBand);
    grid = new GridView(owner, this);
    grid->move(0, kHeaderBand);
    useDropDownListStyle();  // a list, not a menu: 146 years would fill the screen
    years = new QComboBox(this);
    months = new QComboBox(this);
    years->setFont(QApplication::font());
    months->setFont(QApplication::font());
    // Both selectors sit inside the 30-pixel band (4 + 22 = 26) and end at x = 168, before
    // kHeaderTextLeft.
    years->setGeometry(3, 4, 102, 22);
    months->setGeometry(107, 4, 61, 22);
    for (QComboBox* box : {years, months}) {
      box->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      // Filters the drop-down list's own window, so eventFilter sees the Hide when a selector's
      // list closes.
      box->view()->window()->installEventFilter(this);
    }
    years->setMaxVisibleItems(16);
    months->setMaxVisibleItems(13);
  }
  // The grid is disowned as well, since it is a child that can still get events after the pop-up
  // is released.
  void disown() {
    owner_ = nullptr;
    grid->disown();
  }
  GridView* grid;
  QComboBox* years;
  QComboBox* months;
  // The date text from when the pop-up opened, set by openPopup and drawn in the band.
  QString header;

 protected:
  // Only the band is painted here; the grid child covers everything below it.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRect band(0, 0, width(), kHeaderBand);
    p.fillRect(band, kPopupBand);
    p.setPen(Qt::white);
    p.drawText(QRect(kHeaderTextLeft, 0, width() - 5 - kHeaderTextLeft, kHeaderBand),
               Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, header);
  }
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  // The Escape that closes a selector's list reaches the pop-up next, in the
  // same delivery; until control returns to the loop it is the list's.
  bool eventFilter(QObject* watched, QEvent* e) override {
    // The flag is cleared by a zero-delay timer, so it is set exactly until control returns to the
    // event loop. keyPressEvent checks it, so the Escape that closed a list does not also cancel
    // the pop-up. The base filter's result is returned, so events are not swallowed.
    if (e->type() == QEvent::Hide) {
      listJustClosed_ = true;
      QTimer::singleShot(0, this, [this] { listJustClosed_ = false; });
    }
    return QWidget::eventFilter(watched, e);
  }

 private:
  LunarDateBox* owner_;
  bool listJustClosed_ = false;
};

// What a screen reader is given instead of Qt's defaults (below).
void announceName(QWidget* w);
// Tells a running screen reader that the widget's value is now the given text.
void announceValue(QWidget* w, const QString& value);
void makeAccessible(DotsButton* button);
void makeAccessible(GridView* grid);

// ---------------------------------------------------------------------------
// The live box

class LunarDateBox : public KindObject {
 public:
  // Builds the box from the saved state read by templates::readCnCalendarData.
  static host::ComponentObject* create(const host::CreateParams& p) {
    return createFrom<LunarDateBox>(p, templates::readCnCalendarData);
  }

  // The model starts at today's date. A saved state with no date takes the current moment's day
  // count. The face and button are built and wired first; the saved date is then applied to the
  // model. A true result from setGregorian posts the date-set event, so it runs only after
  // construction returns. Finally the mode and display text are applied.
  LunarDateBox(const host::CreateParams& p, templates::CnCalendarData data)
      : KindObject(p), settings_(std::move(data)), model_(today()) {
    if (!settings_.date) settings_.date = now().days;
    face_ = new BoxFace(this, p.parent);
    button_ = new DotsButton(this, face_);
    face_->button = button_;
    face_->setFocusProxy(button_);
    makeAccessible(button_);
    adopt(face_, p);
    // The face is the connection's context, so the connection ends when the face does.
    QObject::connect(button_, &QPushButton::clicked, face_, [this] { openPopup(); });
    if (const auto d = solarOf(DateTime{*settings_.date}); d && model_.setGregorian(*d)) post(&LunarDateBox::onDateChanged);
    applyMode(settings_.mode);
    refreshText();
  }

  // The alive flag is cleared first, so posted calls and any raiseAndLive still on the stack see
  // the box gone. The widgets are then disowned, so late events do not reach the freed box. The
  // QPointers skip widgets already destroyed by their parent.
  ~LunarDateBox() override {
    *alive_ = false;
    if (popup_) popup_->disown();
    if (face_) face_->disown();
    if (button_) button_->disown();
  }

  // --- the box

  void paintBox(QPainter& p) {
    // Fills the contents with the Base colour, which the face's opaque painting relies on. The
    // text is inset 2 pixels, stops before the button and uses the Disabled text colour while the
    // face is disabled.
    const QRect c = face_->contentsRect();
    p.fillRect(c, face_->palette().color(QPalette::Base));
    const bool enabled = face_->isEnabled();
    p.setPen(face_->palette().color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    const QRect text(c.left() + 2, c.top(), c.width() - 2 - kButtonWidth, c.height());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, display_);
  }

  // Focus moves on the button are the box's focus events.
  void buttonFocus(bool in) { raise(in ? ldb::kFocusIn : ldb::kFocusOut); }

  // --- the pop-up

  void openPopup() {
    // A second open is ignored. After the opening event the box may be gone, or a handler may have
    // opened the pop-up itself; both end the call here.
    if (popup_) return;
    if (!raiseAndLive(ldb::kOpening) || popup_) return;
    // Cleared so the new pop-up can be closed; closePopup leaves it set.
    closing_ = false;
    auto* popup = new Popup(this, face_);
    popup_ = popup;
    // saved_ is what a cancel restores; marked is painted in the marked colour by lookOf for as
    // long as the pop-up is open.
    saved_ = model_.solar();
    model_.marked = saved_;
    popup->header = platform::fromGbk(calendar::FormatDateText(model_.solar(), orDefault(settings_.formatTemplate)));
    // Filled before the signals are connected, and with signals blocked as well, so the first fill
    // applies nothing.
    fillSelectors(true);
    // A new year rebuilds the month list, keeping its position, then applies both; a new month
    // only applies.
    QObject::connect(popup->years, &QComboBox::currentIndexChanged, popup, [this](int) { yearChosen(); });
    QObject::connect(popup->months, &QComboBox::currentIndexChanged, popup, [this](int) { applyChosen(); });
    const QRect box(face_->mapToGlobal(QPoint(0, 0)), face_->size());
    const QScreen* screen = face_->screen() != nullptr ? face_->screen() : QApplication::primaryScreen();
    // Without any screen a large area stands in, so only the top-left clamp of popupPosition has
    // any effect.
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1 << 15, 1 << 15);
    popup->move(ldb::popupPosition(box, popup->size(), area));
    // Registered before show(), before anything queries the grid's accessible interface.
    makeAccessible(popup->grid);
    popup->show();
    // The grid takes the focus so the keys move the day at once.
    popup->grid->setFocus();
  }

  // Raises the closing event; with restore the date from before opening comes back.
  void closePopup(bool restore) {
    // closing_ blocks re-entry: popup->close() below leads to closeEvent, then popupClosing, then
    // back here, and a closing handler may call in as well.
    if (!popup_ || closing_) return;
    closing_ = true;
    // Nothing more is touched when a closing handler destroyed the box.
    if (!raiseAndLive(ldb::kClosing)) return;
    if (restore) model_.setGregorian(saved_);
    refreshText();
    // popup_ is cleared and the pop-up disowned before close(), so its closeEvent finds no owner.
    // deleteLater is used because this can run inside one of the pop-up's own event handlers.
    QPointer<Popup> popup = popup_;
    popup_ = nullptr;
    if (popup) {
      popup->disown();
      popup->close();
      popup->deleteLater();
    }
  }

  // The platform closed the pop-up (a press outside it, Escape, deactivation).
  void popupClosing() { closePopup(true); }

  // --- the grid

  const MonthModel& model() const { return model_; }
  const QString& display() const { return display_; }
  QWidget* face() const { return face_; }

  // The grid's day as a screen reader says it: 冬月初五 2026年12月13日 星期日.
  QString spokenDay() const {
    const LunarDate l = model_.lunar();
    const SolarDate s = model_.solar();
    const int cell = model_.cellForDate(s);
    const int weekday = cell < 0 ? 0 : model_.cells()[static_cast<std::size_t>(cell)].weekday;
    const QString lunar = platform::fromGbk(calendar::LunarMonthName(l.month, l.leap) + calendar::LunarDayName(l.day));
    QString text = QStringLiteral("%1 %2年%3月%4日").arg(lunar).arg(s.year).arg(s.month).arg(s.day);
    if (weekday >= 1 && weekday <= 7) text += QStringLiteral(" 星期") + QStringLiteral("一二三四五六日").at(weekday - 1);
    return text;
  }
  // Compared with today as clamped to the grid's range.
  bool isToday(SolarDate d) const { return d == today(); }

  // Raises the hover event with the cell's lunar year, month, day and leap flag as 1 or 0. The
  // index must be a valid cell; mouseMoveEvent calls this only for days of the shown month.
  void hover(int index) {
    const lunarGrid::DayCell& c = model_.cells()[static_cast<std::size_t>(index)];
    raise(ldb::kDayHovered, {c.lunar.year, c.lunar.month, c.lunar.day, c.lunar.leap ? 1u : 0u});
  }

  // Nothing happens when setGregorian returns false. Midnight of the picked day is stored. Both
  // events are posted, so their handlers run after the mouse or key event that caused them has
  // returned.
  void pick(SolarDate date) {
    if (!model_.setGregorian(date)) return;
    settings_.date = atTime(date, 0, 0, 0).days;  // a re-created box keeps the pick
    post(&LunarDateBox::onDateChanged);
    post(&LunarDateBox::onPicked);
  }

  // Keyboard moves in the open grid: like the selectors, no events.
  void moveBy(int days) {
    // Arrow keys step 1 day, up and down step 7; the selectors and grid are refreshed only when
    // the model takes the new date.
    SolarDate d = model_.solar();
    calendar::StepDays(d, days);
    if (model_.setGregorian(d)) gridMoved();
  }
  void moveMonths(int months) {
    if (model_.moveMonths(months)) gridMoved();
  }
  // Picks the day the keys are on, so Enter and Space close the pop-up through onPicked, like a
  // click.
  void pickCurrent() { pick(model_.solar()); }

  // --- properties

  int setProperty(int index, std::uint64_t value) {
    const auto word = static_cast<std::int32_t>(host::lowWord(value));
    switch (index + 8) {
      // The date comes in as a double day count packed in the value.
      case ldb::kDate: writeDate(DateTime{host::toDouble(value)}); break;
      case ldb::kLunarYear: case ldb::kLunarMonth: case ldb::kLunarDay: case ldb::kLeapMonth:
        writeLunarField(index + 8, word);
        break;
      case ldb::kMode: applyMode(static_cast<std::uint32_t>(word)); break;
      case ldb::kFormat:
        settings_.formatTemplate = std::string(textArgument(value));
        refreshText();
        break;
      default: break;
    }
    return 0;
  }

  // The date reads back as 23:59:59 of the selected day, while writes and picks store midnight.
  // Text results are handed over through scratch_. Every result comes from the model's current
  // solar and lunar dates, except mode, format and display text.
  void getProperty(int index, std::uint64_t* value) {
    const SolarDate s = model_.solar();
    const LunarDate l = model_.lunar();
    switch (index + 8) {
      case ldb::kDate: *value = host::fromDouble(atTime(s, 23, 59, 59).days); return;
      case ldb::kLunarYear: *value = l.year; return;
      case ldb::kLunarMonth: *value = l.month; return;
      case ldb::kLunarDay: *value = l.day; return;
      case ldb::kLeapMonth: *value = l.leap ? 1 : 0; return;
      case ldb::kMode: *value = settings_.mode; return;
      case ldb::kYearName: *value = scratch_.text(calendar::FormatDateText(s, "%Y")); return;
      case ldb::kMonthName: *value = scratch_.text(calendar::LunarMonthName(l.month, l.leap)); return;
      case ldb::kDayName: *value = scratch_.text(calendar::LunarDayName(l.day)); return;
      case ldb::kZodiac: *value = scratch_.text(calendar::FormatDateText(s, "%S")); return;
      case ldb::kSolarTerm: *value = scratch_.text(calendar::SolarTermName(calendar::SolarTermOf(s))); return;
      case ldb::kWeekday: *value = static_cast<std::uint32_t>(calendar::WeekdayOf(s)); return;
      case ldb::kMonthDays: *value = static_cast<std::uint32_t>(calendar::LunarMonthLength(l.year, l.month, l.leap)); return;
      case ldb::kYearDays: *value = static_cast<std::uint32_t>(calendar::LunarYearDays(l.year)); return;
      case ldb::kFormat: *value = scratch_.text(settings_.formatTemplate); return;
      case ldb::kDisplayText: *value = scratch_.text(platform::toGbk(display_)); return;
      default: return;  // the hidden rows leave the result as it is
    }
  }

  // Always written in the newest format version, whatever version was read.
  templates::Bytes save() {
    templates::CnCalendarData out = settings_;
    out.version = templates::CnCalendarData::kHighestVersion;
    return templates::writeCnCalendarData(out);
  }

  Popup* popup() const { return popup_; }

 private:
  // Reads the set clock when there is one, otherwise the system clock.
  static DateTime now() { return (ldb::g_clock != nullptr ? ldb::g_clock : ldb::systemClock)(); }
  // Clamped into the grid's range; a moment that does not convert counts as the grid's first date.
  static SolarDate today() {
    return lunarGrid::clampedToRange(solarOf(now()).value_or(lunarGrid::kFirstDate));
  }

  // The local copy keeps the flag alive even if a handler destroys the box. On false, callers must
  // not touch any member.
  bool raiseAndLive(std::int32_t event, std::initializer_list<std::uint32_t> args = {}) {
    const std::shared_ptr<bool> alive = alive_;
    raise(event, args);
    return *alive;
  }

  // Runs the member after pending events, unless the box is gone by then.
  void post(void (LunarDateBox::*member)()) {
    // Queued on the face: a face deleted first drops the call, and the alive flag covers a box
    // deleted while its face lives.
    QMetaObject::invokeMethod(
        face_, [this, member, alive = alive_] { if (*alive) (this->*member)(); }, Qt::QueuedConnection);
  }
  void onDateChanged() {
    // The text is refreshed only if the box survived the date-set handler.
    if (raiseAndLive(ldb::kDateSet)) refreshText();
  }
  void onPicked() {
    // Closes without restoring, so the pick stays.
    if (raiseAndLive(ldb::kDayClicked)) closePopup(false);
  }

  // Rebuilds the shown text from the model's solar date and the template, repaints the face and
  // gives the new text to a screen reader through the button.
  void refreshText() {
    display_ = platform::fromGbk(calendar::FormatDateText(model_.solar(), orDefault(settings_.formatTemplate)));
    face_->update();
    announceValue(button_, display_);
  }

  void writeDate(DateTime value) {
    const auto d = solarOf(value);
    // Dates outside the years 1901..2049 are ignored with no event. Unlike a pick, the full value
    // with its time of day is stored.
    if (!d || d->year < 1901 || d->year > 2049) return;
    if (model_.setGregorian(*d)) post(&LunarDateBox::onDateChanged);
    settings_.date = value.days;
    refreshText();
    repaintGrid();
  }

  void writeLunarField(int property, std::int32_t word) {
    LunarDate l = model_.lunar();
    // Numbers past the 16-bit fields are refused, not wrapped.
    const auto field = [word](int low, int high) -> std::optional<std::uint16_t> {
      if (word < low || word > high) return std::nullopt;
      return static_cast<std::uint16_t>(word);
    };
    // Starts non-empty so that the leap flag, which has no range, always reaches setLunar.
    std::optional<std::uint16_t> v = std::uint16_t{0};
    switch (property) {
      case ldb::kLunarYear: v = field(1901, 2049); if (v) l.year = *v; break;
      case ldb::kLunarMonth: v = field(1, 12); if (v) l.month = *v; break;
      case ldb::kLunarDay: v = field(1, 30); if (v) l.day = *v; break;
      // Any value other than 1 clears the leap flag.
      default: l.leap = word == 1; break;
    }
    if (v && model_.setLunar(l)) post(&LunarDateBox::onDateChanged);
    // Re-derived from the model at midnight even when the model refused the change.
    settings_.date = atTime(model_.solar(), 0, 0, 0).days;
    refreshText();
    repaintGrid();
  }

  // 1 means the Gregorian view, any other value the lunar one; the value itself is stored as
  // given. An open pop-up's selectors are refilled, since their items depend on the view.
  void applyMode(std::uint32_t mode) {
    settings_.mode = mode;
    view_ = mode == 1 ? View::kGregorian : View::kLunar;
    model_.setView(view_);
    if (popup_) fillSelectors(true);
    repaintGrid();
  }

  void repaintGrid() {
    if (popup_) popup_->grid->update();
  }

  // The selectors follow the keyboard's date, and the grid's new name is announced because
  // spokenDay changes with it.
  void gridMoved() {
    fillSelectors(true);
    repaintGrid();
    if (popup_) announceName(popup_->grid);
  }

  // Programmatic fills raise nothing. `reselect` takes the positions from the
  // grid's date; otherwise the month list keeps its position where it can.
  void fillSelectors(bool reselect) {
    // The blockers keep currentIndexChanged from firing during the fills. Years are rebuilt only
    // when empty or on reselect. The months are always rebuilt for the listed year: the year
    // selector's position plus kFirstSelectorYear, or the model's year in the view's calendar when
    // no year is selected.
    if (!popup_) return;
    QComboBox* years = popup_->years;
    QComboBox* months = popup_->months;
    const QSignalBlocker blockYears(years);
    const QSignalBlocker blockMonths(months);
    if (years->count() == 0 || reselect) {
      years->clear();
      for (const std::string& item : lunarGrid::yearItems(view_)) years->addItem(platform::fromGbk(item));
      years->setCurrentIndex(lunarGrid::yearPosition(view_, model_));
    }
    const int previous = months->currentIndex();
    const int listedYear = years->currentIndex() >= 0 ? years->currentIndex() + lunarGrid::kFirstSelectorYear
                           : view_ == View::kGregorian ? model_.solar().year
                                                       : model_.lunar().year;
    months->clear();
    for (const std::string& item : lunarGrid::monthItems(view_, listedYear)) months->addItem(platform::fromGbk(item));
    months->setCurrentIndex(reselect ? lunarGrid::monthPosition(view_, model_)
                                     : lunarGrid::keptMonthPosition(previous, months->count()));
  }

  // Rebuilds the months for the new year, keeping their position where possible, then applies the
  // pair.
  void yearChosen() {
    fillSelectors(false);
    applyChosen();
  }
  // Moves the model to the selectors' year and month with no event and no text refresh; the box's
  // text follows at close.
  void applyChosen() {
    if (!popup_) return;
    if (lunarGrid::applySelectors(view_, popup_->years->currentIndex(), popup_->months->currentIndex(), model_))
      repaintGrid();
  }

  // settings_ is what save writes; its date follows every accepted change. view_ mirrors
  // settings_.mode. saved_ holds the date at opening. closing_ stays true from a close until the
  // next open. alive_ is shared with every posted call.
  templates::CnCalendarData settings_;
  MonthModel model_;
  View view_ = View::kLunar;
  QPointer<BoxFace> face_;
  QPointer<DotsButton> button_;
  QPointer<Popup> popup_;
  SolarDate saved_;
  bool closing_ = false;
  QString display_;
  PropertyScratch scratch_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// ---------------------------------------------------------------------------
// Accessibility: the "..." button stands for the whole box (the one part that
// takes the focus), named by the box's label and giving the shown date as its
// text; the grid is named by the day the keys are on.

void announceName(QWidget* w) {
  // Only while accessibility is active; NameChanged makes a reader ask text(Name) again, which the
  // grid answers with spokenDay.
  if (w == nullptr || !QAccessible::isActive()) return;
  QAccessibleEvent event(w, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}
void announceValue(QWidget* w, const QString& value) {
  if (w == nullptr || !QAccessible::isActive()) return;
  QAccessibleValueChangeEvent event(w, value);
  QAccessible::updateAccessibility(&event);
}

// Speaks for the whole box through the button: a combo-box role whose value is the shown date,
// with clicks counted as the controlling signal.
class BoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit BoxAccessible(DotsButton* button) : QAccessibleWidget(button, QAccessible::ComboBox) {
    addControllingSignal(QStringLiteral("clicked(bool)"));
  }
  // Hands out the text interface below; every other interface comes from the widget base.
  void* interface_cast(QAccessible::InterfaceType t) override {
    return t == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                           : QAccessibleWidget::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return shown();
    return QAccessibleWidget::text(t);
  }
  // The label of the box (its buddy is the box, not this button).
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
    // The button's own relations plus the face's, so a label whose buddy is the face is also
    // reported for the button.
    auto own = QAccessibleWidget::relations(match);
    if (LunarDateBox* box = owner(); box != nullptr && box->face() != nullptr)
      if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box->face())) own += face->relations(match);
    return own;
  }
  // One action: pressing the button, which opens the pop-up.
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& action) override {
    if (action == pressAction()) static_cast<QPushButton*>(widget())->click();
  }

  // Read-only text: the shown date.
  QString text(int start, int end) const override { return shown().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(shown().size()); }
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  // One attribute run covering the whole text, with no attributes.
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

 private:
  // Null after the button is disowned, and then the text is empty.
  LunarDateBox* owner() const { return static_cast<DotsButton*>(widget())->owner(); }
  QString shown() const { return owner() != nullptr ? owner()->display() : QString(); }
};

class GridAccessible : public QAccessibleWidget {
 public:
  // A cell role whose name is the day the keys are on.
  explicit GridAccessible(GridView* grid) : QAccessibleWidget(grid, QAccessible::Cell) {}
  QString text(QAccessible::Text t) const override {
    LunarDateBox* box = static_cast<GridView*>(widget())->owner();
    if (t == QAccessible::Name && box != nullptr) return box->spokenDay();
    return QAccessibleWidget::text(t);
  }
};

// Registered before anything asks: the widgets' classes are Qt's to the
// factories, which would answer first.
void makeAccessible(DotsButton* button) { QAccessible::registerAccessibleInterface(new BoxAccessible(button)); }
void makeAccessible(GridView* grid) { QAccessible::registerAccessibleInterface(new GridAccessible(grid)); }

// ---------------------------------------------------------------------------
// Widget event handlers

void BoxFace::paintEvent(QPaintEvent* e) {
  // The frame is drawn first, then the box paints the contents; a disowned face shows the frame
  // only.
  QFrame::paintEvent(e);
  if (owner_ == nullptr) return;
  QPainter p(this);
  owner_->paintBox(p);
}

void DotsButton::focusInEvent(QFocusEvent* e) {
  // Focus is reported after the base handling; a disowned button reports nothing.
  QPushButton::focusInEvent(e);
  if (owner_ != nullptr) owner_->buttonFocus(true);
}
void DotsButton::focusOutEvent(QFocusEvent* e) {
  QPushButton::focusOutEvent(e);
  if (owner_ != nullptr) owner_->buttonFocus(false);
}

void Popup::keyPressEvent(QKeyEvent* e) {
  // Escape is always accepted, even when a just-closed list means it is ignored, so it goes no
  // further. Other keys go to the base.
  if (e->key() == Qt::Key_Escape) {
    e->accept();
    if (owner_ != nullptr && !listJustClosed_) owner_->closePopup(true);
    return;
  }
  QWidget::keyPressEvent(e);
}

// A press on the header band beside the selectors cancels, as Escape does.
// Presses on the grid that it leaves alone arrive here too, below the band.
void Popup::mousePressEvent(QMouseEvent* e) {
  // Only the left button on the band cancels; other presses take the base path.
  if (e->button() == Qt::LeftButton && QRect(0, 0, width(), kHeaderBand).contains(e->position().toPoint())) {
    e->accept();
    if (owner_ != nullptr) owner_->closePopup(true);
    return;
  }
  QWidget::mousePressEvent(e);
}

void Popup::closeEvent(QCloseEvent* e) {
  // Accepted, so the pop-up always closes. When closePopup itself closes it, the pop-up is already
  // disowned and nothing more is called.
  e->accept();
  if (owner_ != nullptr) owner_->popupClosing();
}

// The three colours a cell is painted with.
struct CellLook {
  QColor fill;
  QColor lunarText;
  QColor gregorianText;
};

// Priority: hover (days of the shown month only), then other month, then the marked day, then a
// plain day. Example: a hovered cell of the next month gets the other-month look.
CellLook lookOf(const lunarGrid::DayCell& c, const MonthModel& m, bool hovered) {
  if (hovered && c.inMonth) return {kHoverColour, kHoverLunarText, Qt::white};
  if (!c.inMonth) return {kOtherMonthColour, kLunarText, Qt::black};
  if (c.solar == m.marked) return {kMarkedColour, kMarkedLunarText, Qt::black};
  return {kDayColour, kLunarText, Qt::black};
}

// Baselines of the two cell texts from the top of a cell's frame. They go by
// the ink of an ideograph and of the digits: the CJK faces' line box is far
// taller than their glyphs, and aligning by it leaves the texts touching in
// the middle with blank space above and below.
struct CellTextLayout {
  int lunarBaseline;
  int gregorianBaseline;
};

// boundingRect is relative to the baseline, so top() is negative. Example: ideograph top -12 gives
// a lunar baseline of 4 + 12 = 16, putting the ink 4 pixels below the frame's top. The digit's
// bottom is likewise kept 4 pixels above row kRowHeight.
CellTextLayout cellTextLayout(const QFontMetrics& fm) {
  const QRect ideograph = fm.boundingRect(QChar(0x56FD));  // 国, as tall as the ideographs get
  const QRect digit = fm.boundingRect(QLatin1Char('0'));
  const int frameBottom = lunarGrid::kRowHeight;        // the frame's last row
  return {kTextInset - ideograph.top(), frameBottom - kTextInset - digit.bottom()};
}

// Centred by advance width with integer division, so an odd spare pixel goes to the right;
// vertical placement is the given baseline.
void drawCentred(QPainter& p, const QRect& frame, int baseline, const QString& text) {
  const int width = p.fontMetrics().horizontalAdvance(text);
  p.drawText(QPoint(frame.left() + (frame.width() - width) / 2, frame.top() + baseline), text);
}

// The outline is shrunk by one pixel so it stays inside the cell's rect. Today gets a red frame 1
// pixel in; the current date of the shown month gets a dotted frame 2 pixels in. The lunar text is
// skipped when its year is 0; the first lunar day shows the month name instead. The first
// Gregorian day shows "month.1", e.g. "3.1".
void paintCell(QPainter& p, int index, const MonthModel& m, bool hovered, bool today, const CellTextLayout& layout) {
  const lunarGrid::DayCell& c = m.cells()[static_cast<std::size_t>(index)];
  const QRect frame = lunarGrid::cellFrame(index);
  const CellLook look = lookOf(c, m, hovered);
  p.setPen(kLineColour);
  p.setBrush(look.fill);
  p.drawRect(frame.adjusted(0, 0, -1, -1));
  // Today and the selected day get frames inside the cell's, clear of the texts.
  if (today) {
    p.setPen(kTodayFrame);
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame.adjusted(1, 1, -2, -2));
  }
  if (c.solar == m.solar() && c.inMonth) {
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame.adjusted(2, 2, -3, -3));
  }
  if (c.lunar.year != 0) {
    const std::string lunar =
        c.lunar.day == 1 ? calendar::LunarMonthName(c.lunar.month, c.lunar.leap) : calendar::LunarDayName(c.lunar.day);
    p.setPen(look.lunarText);
    drawCentred(p, frame, layout.lunarBaseline, platform::fromGbk(lunar));
  }
  const QString gregorian = c.solar.day == 1 ? QStringLiteral("%1.1").arg(c.solar.month) : QString::number(c.solar.day);
  p.setPen(look.gregorianText);
  drawCentred(p, frame, layout.gregorianBaseline, gregorian);
}

// Parts outside the region asked for are skipped (a hover asks for two cells
// and the footer); the painter clips the rest.
void GridView::paintEvent(QPaintEvent* e) {
  // The weekday band and cells are painted only where the region asks. Header columns 5 and 6, the
  // last two, take the weekend colour. The footer is filled every time and left to the clip. The
  // text layout is recomputed from the font each paint.
  if (owner_ == nullptr) return;
  const MonthModel& m = owner_->model();
  const QRegion& dirty = e->region();
  QPainter p(this);
  using namespace lunarGrid;
  const QRect header(0, 0, kGridWidth, kBandHeight);
  if (dirty.intersects(header)) {
    p.fillRect(header, kBandColour);
    p.setPen(kLineColour);
    p.drawRect(header.adjusted(0, 0, -1, -1));
    for (int k = 0; k < kColumns; ++k) {
      p.setPen(k >= 5 ? kWeekendHeader : QColor(Qt::white));
      p.drawText(QRect(k * kColumnWidth, 0, kColumnWidth, kBandHeight), Qt::AlignCenter,
                 platform::fromGbk(calendar::WeekdayName(k + 1)));
    }
  }
  const CellTextLayout layout = cellTextLayout(p.fontMetrics());
  for (int k = 0; k < kCellCount; ++k)
    if (dirty.intersects(cellFrame(k)))
      paintCell(p, k, m, k == hovered, owner_->isToday(m.cells()[static_cast<std::size_t>(k)].solar), layout);
  const QRect footer = footerRect();
  p.fillRect(footer, kBandColour);
  p.setPen(Qt::white);
  const QRect inside = footer.adjusted(kFooterInset, 0, -kFooterInset, 0);
  p.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, platform::fromGbk(m.termsText()));
  p.drawText(inside, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, hoverText);
}

// Only the cell left, the cell entered and the footer with the hover text change.
void GridView::hoverMoved(int previous) {
  // Either index may be -1, meaning no cell.
  for (int index : {previous, hovered})
    if (index >= 0) update(lunarGrid::cellFrame(index));
  update(lunarGrid::footerRect());
}

void GridView::mouseMoveEvent(QMouseEvent* e) {
  QWidget::mouseMoveEvent(e);
  if (owner_ == nullptr) return;
  const int index = lunarGrid::cellAt(e->position().toPoint());
  // Moves within the same cell do nothing, so the hover event is raised once per cell entered.
  if (index == hovered) return;
  const int previous = hovered;
  hovered = index;
  hoverText.clear();
  hoverMoved(previous);
  // Outside the cells, or over another month's day, the highlight moves but there is no text and
  // no event.
  if (index < 0) return;
  const lunarGrid::DayCell& c = owner_->model().cells()[static_cast<std::size_t>(index)];
  if (!c.inMonth) return;
  hoverText = platform::fromGbk(calendar::FormatDateText(c.solar, calendar::kDefaultDateTemplate));
  owner_->hover(index);
}

void GridView::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  // Runs even without an owner, so the highlight never sticks.
  const int previous = hovered;
  hovered = -1;
  hoverText.clear();
  hoverMoved(previous);
}

void GridView::mouseReleaseEvent(QMouseEvent* e) {
  QWidget::mouseReleaseEvent(e);
  // A pick happens on the left button's release over a day of the shown month; other-month days
  // are ignored.
  if (owner_ == nullptr || e->button() != Qt::LeftButton) return;
  const int index = lunarGrid::cellAt(e->position().toPoint());
  if (index < 0) return;
  const lunarGrid::DayCell& c = owner_->model().cells()[static_cast<std::size_t>(index)];
  if (c.inMonth) owner_->pick(c.solar);
}

// Handled keys are accepted. Any other key goes to the base, which ignores it, so it reaches the
// pop-up; Escape closes the pop-up that way.
void GridView::keyPressEvent(QKeyEvent* e) {
  if (owner_ == nullptr) return QWidget::keyPressEvent(e);
  switch (e->key()) {
    case Qt::Key_Left: owner_->moveBy(-1); break;
    case Qt::Key_Right: owner_->moveBy(1); break;
    case Qt::Key_Up: owner_->moveBy(-7); break;
    case Qt::Key_Down: owner_->moveBy(7); break;
    case Qt::Key_PageUp: owner_->moveMonths(-1); break;
    case Qt::Key_PageDown: owner_->moveMonths(1); break;
    case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Space: owner_->pickCurrent(); break;
    default: return QWidget::keyPressEvent(e);
  }
  e->accept();
}

// ---------------------------------------------------------------------------
// Descriptor

constexpr host::PropertyRow kOwnProperties[] = {
    {"日期", "Date", "the selected date", kDateTimeKind, nullptr},
    {"农历年", "LunarYear", "lunar year", kIntegerKind, nullptr},
    {"农历月", "LunarMonth", "lunar month 1-12", kIntegerKind, nullptr},
    {"农历日", "LunarDay", "lunar day 1-30", kIntegerKind, nullptr},
    {"是否闰月", "IsLeapMonth", "in a leap month", kLogicalKind, nullptr},
    {"模式", "Mode", "1 Gregorian, otherwise lunar view and selectors", kPickKind, nullptr},
    {"干支年", "YearName", "stem and branch of the year", kTextKind, nullptr},
    {"农历月名", "MonthName", "lunar month name", kTextKind, nullptr},
    {"农历日名", "DayName", "lunar day name", kTextKind, nullptr},
    {"生肖", "Zodiac", "zodiac animal of the year", kTextKind, nullptr},
    {"节气", "SolarTerm", "solar term beginning that day", kTextKind, nullptr},
    {"星期", "Weekday", "1 Monday .. 7 Sunday", kIntegerKind, nullptr},
    {"月天数", "MonthDays", "days of the lunar month", kIntegerKind, nullptr},
    {"年天数", "YearDays", "days of the lunar year", kIntegerKind, nullptr},
    {"", "", "", kIntegerKind, nullptr},
    {"", "", "", kIntegerKind, nullptr},
    {"", "", "", kIntegerKind, nullptr},
    {"格式", "Format", "display template, empty for the default", kTextKind, nullptr},
    {"内容", "Text", "the display text", kTextKind, nullptr},
};
// The static_assert ties the table's length to the last ldb property number, so rows and those
// numbers must change together.
constexpr auto kProperties = propertyTable(kOwnProperties);
static_assert(kProperties.size() == ldb::kDisplayText + 1);

// The host's size for a newly placed box.
void defaultSize(int* width, int* height) {
  *width = kDefaultWidth;
  *height = kDefaultHeight;
}

host::AnyOperation lunarDateBoxOperations(host::InterfaceCode code) {
  // Only the default size is answered here; every other code goes to kindOperations. The host must
  // call the pointer with the defaultSize signature.
  if (code == host::InterfaceCode::kDefaultSize) return reinterpret_cast<host::AnyOperation>(&defaultSize);
  return kindOperations<LunarDateBox>(code);
}

// Code 1 hands over the host's service entry; the library answers no other.
std::intptr_t notifyDateBoxLibrary(int code, std::uintptr_t p1, std::uintptr_t p2) {
  return code == host::kNotifyInit ? notifyLibrary(code, p1, p2) : -1;
}

}  // namespace

// The box's open pop-up, or null when the object is not a lunar date box or none is open.
QWidget* lunarDateBox::openPopup(host::ComponentObject* box) {
  auto* b = dynamic_cast<LunarDateBox*>(box);
  return b != nullptr ? b->popup() : nullptr;
}

const host::ComponentType& lunarDateBoxType() {
  // Built once on first use; later calls return the same descriptor.
  static const host::ComponentType type = {
      "农历日期框", "CnCalendar", "a date box with a lunar month calendar", host::kTypeRaisesEvents,
      static_cast<std::uint32_t>(kProperties.size()), kProperties.data(), lunarDateBoxOperations};
  return type;
}

const host::SupportLibrary& lunarDateBoxLibrary() {
  // A library with this one kind.
  static const KindLibrary library({{kLunarDateBoxType, lunarDateBoxType()}}, notifyDateBoxLibrary);
  return library.descriptor();
}

}  // namespace zelvo::components
