// The `window` kind: a top-level window built from its kind data.
#include "components/accessibility.h"
#include "components/kind_support.h"
#include "components/standard_kinds.h"
#include "host/host_service.h"
#include "platform/geometry.h"
#include "platform/process.h"
#include "platform/qtext.h"
#include "templates/kind_data.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstring>
#include <memory>

namespace zelvo::components {
namespace {

using templates::WindowData;

// Event numbers passed to raise(); kCloseQuery is the one whose answer is read back, in onClose.
enum WindowEvent : std::int32_t { kCreated = 0, kCloseQuery = 1, kMoved = 3, kResized = 4, kFirstActivation = 8 };

// setProperty and getProperty add 8 to the index they get, so index 0 reaches kTitle; the numbers
// follow the rows of kOwnProperties in the same order.
enum WindowProperty : int {  // own property numbers
  kTitle = 8, kBorder = 9, kBackgroundColour = 10, kBackgroundPicture = 11, kPictureLayout = 12,
  kFurtherBlob13 = 13, kFurther14 = 14, kSystemMenu = 15, kMaximiseButton = 16, kMinimiseButton = 17,
  kDisplayState = 18, kCloseButton = 19, kIcon = 20, kFurther21 = 21, kFurther22 = 22, kFurther23 = 23,
  kFurtherText24 = 24, kFurther25 = 25, kInTaskbar = 26, kFurther27 = 27, kFurther28 = 28,
  kAlwaysOnTop = 29, kFurther30 = 30, kFurtherText31 = 31,
};

// Values of data_.displayState and of kDisplayState; kCentred acts only when applied, and reading
// the property back gives 0, 2 or 3.
enum DisplayState : std::uint32_t { kNormal = 0, kCentred = 1, kMinimised = 2, kMaximised = 3 };

// Only borders 1, 3 and 5 may be resized; any other border gets a fixed size at construction and
// never a maximise button.
bool resizable(std::uint32_t border) { return border == 1 || border == 3 || border == 5; }

// Border 3 or 4, or inTaskbar 0, makes a Qt::Tool window; border 0 is frameless and takes none of
// the button flags. CustomizeWindowHint drops the default decorations, so only the buttons asked
// for appear. Example: border 2 with maximiseButton set still gets no maximise button.
Qt::WindowFlags flagsFor(const WindowData& d) {
  Qt::WindowFlags f = (d.border == 3 || d.border == 4 || d.inTaskbar == 0) ? Qt::Tool : Qt::Window;
  if (d.border == 0) return f | Qt::FramelessWindowHint;
  f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (d.systemMenu) f |= Qt::WindowSystemMenuHint;
  if (d.minimiseButton) f |= Qt::WindowMinimizeButtonHint;
  if (d.maximiseButton && resizable(d.border)) f |= Qt::WindowMaximizeButtonHint;
  if (d.closeButton) f |= Qt::WindowCloseButtonHint;
  if (d.alwaysOnTop) f |= Qt::WindowStaysOnTopHint;
  return f;
}

// Copies the bytes so the data_ field owns them once the argument is gone.
templates::Bytes toBytes(std::span<const std::byte> b) { return {b.begin(), b.end()}; }

// Empty data gives no picture without calling the host; otherwise the host's picture service makes
// the pixmap from the bytes and the caller owns what comes back.
std::unique_ptr<QPixmap> pictureOf(const templates::Bytes& data) {
  if (data.empty()) return nullptr;
  return std::unique_ptr<QPixmap>(
      host::toPointer<QPixmap>(callHost(host::kServicePicture, reinterpret_cast<std::uintptr_t>(data.data()), data.size())));
}

class WindowObject;

// The Qt window of a WindowObject. It forwards its events to the object while owner_ is set and is
// deleted on close on its own, so each side drops its link to the other: the object disowns it and
// holds it in a QPointer.
class WindowWidget : public QWidget {
 public:
  WindowWidget(WindowObject* owner, Qt::WindowFlags flags) : QWidget(nullptr, flags), owner_(owner) {}
  // Called from ~WindowObject, so events that arrive afterwards reach no object.
  void disown() { owner_ = nullptr; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  WindowObject* owner_;
  // Set by the first paintEvent; painted_ follows one event-loop turn later, once that paint has
  // been flushed, and onActivated reads painted_.
  bool paintStarted_ = false;
  bool painted_ = false;
};

// Holds the window's WindowData. Property writes go into data_ and then into the widget, and
// save() writes data_ back out.
class WindowObject : public KindObject {
 public:
  static host::ComponentObject* create(const host::CreateParams& p) {
    return createFrom<WindowObject>(p, templates::readWindowData);
  }

  // The flags must be known when the widget is made. The size is set before setFixedSize so the
  // size frozen is the one asked for, and placement comes last because centring needs the final
  // outer size.
  WindowObject(const host::CreateParams& p, WindowData data) : KindObject(p), data_(std::move(data)) {
    auto* w = new WindowWidget(this, flagsFor(data_));
    widget_ = w;
    readAsFrame(w);
    w->setAttribute(Qt::WA_DeleteOnClose);
    adopt(w, p);
    w->setWindowTitle(platform::fromGbk(data_.title));
    applyIcon();
    applyBackground();
    platform::resizeOuter(w, {p.width, p.height});
    if (!resizable(data_.border)) w->setFixedSize(w->size());
    placeAtCreation(p);
  }
  ~WindowObject() override {
    if (widget_) widget_->disown();
  }

  void onClose(QCloseEvent* e) {
    // A handler that answers false keeps the window open.
    if (raise(kCloseQuery).refused())
      e->ignore();
    else
      e->accept();
  }
  // activatedOnce_ is set even when the event is deferred, so later activations never raise it
  // again.
  void onActivated(bool painted) {
    if (activatedOnce_) return;
    activatedOnce_ = true;
    // A first activation that comes before the window's first paint waits
    // for it: what its handler starts (another window) need not keep this
    // one off the screen.
    if (!painted) {
      activationWaits_ = true;
      return;
    }
    raise(kFirstActivation);
  }
  // Raises only a deferred activation, so it does nothing when no activation came before the first
  // paint.
  void onFirstPainted() {
    if (!activationWaits_) return;
    activationWaits_ = false;
    raise(kFirstActivation);
  }
  // Layout 1 tiles, 2 stretches to the whole area, 3 centres at natural size, and any other value
  // draws at the top left. Example for 3: in a 400×300 widget rect() centres at (199, 149), so a
  // 100×60 picture goes at (149, 119).
  void paint(QPainter& p) {
    if (!picture_) return;
    const QRect area = widget_->rect();
    switch (data_.pictureLayout) {
      case 1: p.drawTiledPixmap(area, *picture_); break;
      case 2: p.drawPixmap(area, *picture_); break;
      case 3: p.drawPixmap(area.center() - QPoint(picture_->width() / 2, picture_->height() / 2), *picture_); break;
      default: p.drawPixmap(0, 0, *picture_);
    }
  }

  // Each value comes as a 64-bit word whose low word holds numbers and flags. Returns 0 when the
  // change took effect in place, and 1 only for kBorder.
  int setProperty(int index, std::uint64_t value) {
    const auto word = host::lowWord(value);
    switch (index + 8) {
      case kTitle:
        data_.title = std::string(textArgument(value));
        widget_->setWindowTitle(platform::fromGbk(data_.title));
        return 0;
      case kBackgroundColour: data_.backgroundColour = word; applyBackground(); return 0;
      case kBackgroundPicture: data_.backgroundPicture = toBytes(byteSetArgument(value)); applyBackground(); return 0;
      case kPictureLayout: data_.pictureLayout = word; widget_->update(); return 0;
      case kIcon: data_.icon = toBytes(byteSetArgument(value)); applyIcon(); return 0;
      case kDisplayState: setDisplayState(word); return 0;
      case kBorder: data_.border = word; return 1;  // a new frame needs a new window
      // Each of these button and taskbar settings rebuilds the window flags at once.
      case kSystemMenu: data_.systemMenu = word; return applyFlags();
      case kMaximiseButton: data_.maximiseButton = word; return applyFlags();
      case kMinimiseButton: data_.minimiseButton = word; return applyFlags();
      case kCloseButton: data_.closeButton = word; return applyFlags();
      case kAlwaysOnTop: data_.alwaysOnTop = word; return applyFlags();
      case kInTaskbar: data_.inTaskbar = word; return applyFlags();
      case kFurtherBlob13: data_.furtherBlob13 = toBytes(byteSetArgument(value)); return 0;
      case kFurtherText24: data_.furtherText24 = std::string(textArgument(value)); return 0;
      case kFurtherText31: data_.furtherText31 = std::string(textArgument(value)); return 0;
      // The further settings have no visible effect; they are only stored so getProperty and
      // save() give them back. A number with no field in wordField is dropped.
      default: storeFurther(index + 8, word); return 0;
    }
  }

  // Text and byte-set values go out as words made by scratch_; the display state is read from the
  // widget, so a window the user minimised reads as minimised.
  void getProperty(int index, std::uint64_t* value) {
    switch (index + 8) {
      case kTitle: *value = scratch_.text(data_.title); return;
      case kBackgroundPicture: *value = scratch_.byteSet(data_.backgroundPicture); return;
      case kIcon: *value = scratch_.byteSet(data_.icon); return;
      case kFurtherBlob13: *value = scratch_.byteSet(data_.furtherBlob13); return;
      case kFurtherText24: *value = scratch_.text(data_.furtherText24); return;
      case kFurtherText31: *value = scratch_.text(data_.furtherText31); return;
      case kDisplayState: *value = displayState(); return;
      default: *value = *wordField(index + 8); return;
    }
  }

  // The title is read back from the widget so data_ matches what is shown, then all of data_ is
  // written.
  templates::Bytes save() {
    data_.title = platform::toGbk(widget_->windowTitle());
    return templates::writeWindowData(data_);
  }

 private:
  // A number with no field gets the static none, reset to 0 on each call, so it reads 0 and a
  // write to it is lost; that word is shared by every window.
  std::uint32_t* wordField(int property) {
    static std::uint32_t none = 0;
    switch (property) {
      case kBorder: return &data_.border;
      case kBackgroundColour: return &data_.backgroundColour;
      case kPictureLayout: return &data_.pictureLayout;
      case kFurther14: return &data_.further14;
      case kSystemMenu: return &data_.systemMenu;
      case kMaximiseButton: return &data_.maximiseButton;
      case kMinimiseButton: return &data_.minimiseButton;
      case kCloseButton: return &data_.closeButton;
      case kFurther21: return &data_.further21;
      case kFurther22: return &data_.further22;
      case kFurther23: return &data_.further23;
      case kFurther25: return &data_.further25;
      case kInTaskbar: return &data_.inTaskbar;
      case kFurther27: return &data_.further27;
      case kFurther28: return &data_.further28;
      case kAlwaysOnTop: return &data_.alwaysOnTop;
      case kFurther30: return &data_.further30;
      default: none = 0; return &none;
    }
  }
  void storeFurther(int property, std::uint32_t word) { *wordField(property) = word; }

  // setWindowFlags hides the widget and may move it, so the geometry is saved and restored and the
  // window is shown again if it was visible.
  int applyFlags() {
    const bool visible = widget_->isVisible();
    const QRect geometry = widget_->geometry();
    widget_->setWindowFlags(flagsFor(data_));
    widget_->setGeometry(geometry);
    if (visible) widget_->show();
    return 0;
  }

  // Falls back to the host's default large icon only when the icon data makes no picture; if the
  // host gives none, the icon stays as it was.
  void applyIcon() {
    if (auto pixmap = pictureOf(data_.icon)) {
      widget_->setWindowIcon(QIcon(*pixmap));
      return;
    }
    QIcon* large = nullptr;
    QIcon* small = nullptr;
    callHost(host::kServiceDefaultIcons, reinterpret_cast<std::uintptr_t>(&large),
             reinterpret_cast<std::uintptr_t>(&small));
    if (large != nullptr) widget_->setWindowIcon(*large);
  }

  // The colour and picture setters both call this, so the picture is made again each time. The
  // default colour gives back the default palette without auto-fill.
  void applyBackground() {
    picture_ = pictureOf(data_.backgroundPicture);
    if (data_.backgroundColour != kDefaultColour) {
      QPalette pal = widget_->palette();
      pal.setColor(QPalette::Window, colourFrom(data_.backgroundColour));
      widget_->setPalette(pal);
      widget_->setAutoFillBackground(true);
    } else {
      widget_->setPalette(QPalette());
      widget_->setAutoFillBackground(false);
    }
    widget_->update();
  }

  // Maximised first moves to the given place, so restoring goes there; a window that cannot be
  // resized is then only moved. Normal and unknown values only move.
  void placeAtCreation(const host::CreateParams& p) {
    switch (data_.displayState) {
      case kCentred: centre(); break;
      case kMinimised: widget_->setWindowState(Qt::WindowMinimized); break;
      case kMaximised:
        platform::moveOuter(widget_, {p.left, p.top});
        if (resizable(data_.border)) widget_->setWindowState(Qt::WindowMaximized);
        break;
      default: platform::moveOuter(widget_, {p.left, p.top});
    }
  }

  // Example: with 1920×1040 available at (0, 0), the centre is (959, 519), so an 800×600 outer
  // window goes to (559, 219). With no screen at all the window stays where it is.
  void centre() {
    const QScreen* screen = widget_->screen() != nullptr ? widget_->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    const QSize outer = platform::outerGeometry(widget_).size();
    platform::moveOuter(widget_, area.center() - QPoint(outer.width() / 2, outer.height() / 2));
  }

  std::uint32_t displayState() const {
    if (widget_->isMinimized()) return kMinimised;
    if (widget_->isMaximized()) return kMaximised;
    return kNormal;
  }

  // Written later: 0 normal, 1 re-centre, 2 minimise, 3 maximise. A hidden
  // window keeps the state and shows in it.
  void setDisplayState(std::uint32_t state) {
    // A visible window changes at once through the show calls; a hidden one only records the state
    // with setWindowState.
    const bool visible = widget_->isVisible();
    switch (state) {
      case kNormal:
        if (visible) widget_->showNormal(); else widget_->setWindowState(Qt::WindowNoState);
        break;
      case kCentred:
        // Centring works on the normal geometry, so a maximised or minimised window is brought
        // back to normal first.
        if (widget_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) widget_->showNormal();
        centre();
        break;
      case kMinimised:
        if (visible) widget_->showMinimized(); else widget_->setWindowState(Qt::WindowMinimized);
        break;
      case kMaximised:
        if (visible) widget_->showMaximized(); else widget_->setWindowState(Qt::WindowMaximized);
        break;
      default: break;
    }
  }

  WindowData data_;
  // Becomes null when closing deletes the widget (WA_DeleteOnClose), which ~WindowObject checks.
  QPointer<WindowWidget> widget_;
  std::unique_ptr<QPixmap> picture_;
  PropertyScratch scratch_;
  bool activatedOnce_ = false;
  bool activationWaits_ = false;
};

// With no owner the close goes ahead, since a close event starts out accepted.
void WindowWidget::closeEvent(QCloseEvent* e) {
  if (owner_ != nullptr) owner_->onClose(e);
}
void WindowWidget::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  if (owner_ != nullptr) owner_->raise(kMoved);
}
void WindowWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (owner_ != nullptr) owner_->raise(kResized);
}
bool WindowWidget::event(QEvent* e) {
  // painted_ is read here, before the base handling, so an activation that arrives before the
  // deferred paint flag is set is held back.
  if (e->type() == QEvent::WindowActivate && owner_ != nullptr) owner_->onActivated(painted_);
  return QWidget::event(e);
}
void WindowWidget::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  labelFields(this);  // every component is in place by now
  platform::reachMilestone("shown");
}
// The timer takes this widget as context, so it is dropped if the widget is deleted first; the
// owner's picture is drawn over the background that the palette filled.
void WindowWidget::paintEvent(QPaintEvent* e) {
  QWidget::paintEvent(e);
  if (!paintStarted_) {
    paintStarted_ = true;
    // Once this paint has gone to the screen, not from inside it; an
    // activation that comes in between still waits.
    QTimer::singleShot(0, this, [this] {
      painted_ = true;
      platform::reachMilestone("painted");
      if (owner_ != nullptr) owner_->onFirstPainted();
    });
  }
  if (owner_ == nullptr) return;
  QPainter p(this);
  owner_->paint(p);
}

// Rows in the order of WindowProperty from kTitle: row i is property number i + 8.
constexpr host::PropertyRow kOwnProperties[] = {
    {"标题", "Caption", "", kTextKind, nullptr},
    {"边框", "Border", "", kPickKind, nullptr},
    {"底色", "BackColor", "", kWordKind, nullptr},
    {"底图", "Picture", "", kBlobKind, nullptr},
    {"底图方式", "PictureMode", "", kPickKind, nullptr},
    {"数据", "Data", "", kBlobKind, nullptr},
    {"设置14", "Setting14", "", kWordKind, nullptr},
    {"控制按钮", "ControlBox", "", kLogicalKind, nullptr},
    {"最大化按钮", "MaxButton", "", kLogicalKind, nullptr},
    {"最小化按钮", "MinButton", "", kLogicalKind, nullptr},
    {"位置", "WindowState", "", kPickKind, nullptr},
    {"可否关闭", "CloseButton", "", kLogicalKind, nullptr},
    {"图标", "Icon", "", kBlobKind, nullptr},
    {"设置21", "Setting21", "", kWordKind, nullptr},
    {"设置22", "Setting22", "", kWordKind, nullptr},
    {"设置23", "Setting23", "", kWordKind, nullptr},
    {"文本24", "Text24", "", kTextKind, nullptr},
    {"设置25", "Setting25", "", kWordKind, nullptr},
    {"在任务条中显示", "ShowInTaskbar", "", kLogicalKind, nullptr},
    {"设置27", "Setting27", "", kWordKind, nullptr},
    {"设置28", "Setting28", "", kWordKind, nullptr},
    {"总在最前", "TopMost", "", kLogicalKind, nullptr},
    {"设置30", "Setting30", "", kWordKind, nullptr},
    {"文本31", "Text31", "", kTextKind, nullptr},
};
constexpr auto kProperties = propertyTable(kOwnProperties);

}  // namespace

// Built once on first call and shared by every caller; objects are made and driven through
// kindOperations<WindowObject>.
const host::ComponentType& windowType() {
  static const host::ComponentType type = {
      "窗口", "window", "a top-level window", host::kTypeRaisesEvents,
      static_cast<std::uint32_t>(kProperties.size()), kProperties.data(), kindOperations<WindowObject>};
  return type;
}

}  // namespace zelvo::components
