/*
 * Shared support for the component kinds. The host's service entry arrives in notifyLibrary at
 * init and is the route for every callHost, which in turn backs event dispatch, runtime errors,
 * allocation and the destroyed notice. KindObject ties a component to its widget and deletes that
 * widget only if it still exists. Helpers move values across the host boundary: text and byte sets
 * are either allocated by the host or kept in a per-object scratch buffer. Byte sets are laid out
 * as an 8-byte header followed by the bytes. Two proxy styles adjust combo box drop-downs and
 * scroll bar thumbs.
 */
#include "components/kind_support.h"

#include "host/host_service.h"
#include "host/runtime_error.h"
#include "platform/qtext.h"

#include <algorithm>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QColor>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <cstring>
#include <string>

namespace zelvo::components {
namespace {

// Null until notifyLibrary receives the init notice; callHost returns 0 before then.
host::HostServiceEntry g_service = nullptr;

// The base style draws a scroll bar's thumb lighter than its groove, so a list
// scrolled to its end reads as one scrolled to the top. A mid-grey thumb
// drawn over it shows at a glance where the view is; geometry is unchanged.
class ScrollThumbStyle final : public QProxyStyle {
 public:
  explicit ScrollThumbStyle(QStyle* base) : QProxyStyle(base) {}

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    // The base style draws first, so the grey thumb covers the base style's own thumb.
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // A bar with nothing to scroll gets no thumb drawn over it.
    if (control != CC_ScrollBar || bar == nullptr || bar->maximum <= bar->minimum) return;
    // The thumb is inset by 2 pixels on every side inside the base style's slider rectangle.
    const QRectF thumb = QRectF(subControlRect(control, bar, SC_ScrollBarSlider, widget)).adjusted(2, 2, -2, -2);
    if (thumb.isEmpty()) return;
    const bool pressed = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken);
    const bool hot = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_MouseOver);
    // Disabled wins over pressed, and pressed over hovered; the thumb darkens from hovered to
    // pressed.
    QColor colour = !(bar->state & State_Enabled) ? QColor(0xD0, 0xD0, 0xD0)
                    : pressed                      ? QColor(0x80, 0x80, 0x80)
                    : hot                          ? QColor(0x98, 0x98, 0x98)
                                                   : QColor(0xB0, 0xB0, 0xB0);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->drawRoundedRect(thumb, 2.5, 2.5);
    painter->restore();
  }
};

class DropDownListStyle final : public QProxyStyle {
 public:
  explicit DropDownListStyle(QStyle* base) : QProxyStyle(base) {}
  int styleHint(StyleHint hint, const QStyleOption* o, const QWidget* w, QStyleHintReturn* r) const override {
    // Answering 0 asks for a list-style drop-down rather than a menu-style popup; every other hint
    // goes to the base style.
    return hint == SH_ComboBox_Popup ? 0 : QProxyStyle::styleHint(hint, o, w, r);
  }
};

}  // namespace

void useDropDownListStyle() {
  // Only a QApplication has widget styles, so a core application is left alone.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
  // A second call finds the proxy already installed and adds no further layer.
  if (dynamic_cast<DropDownListStyle*>(QApplication::style()) != nullptr) return;
  QApplication::setStyle(new DropDownListStyle(newDesktopStyle()));
}

QStyle* newDesktopStyle() {
  QStyle* style = QApplication::style();
  // A proxy is unwrapped so that a fresh copy of the underlying style is made rather than of the
  // proxy. The new instance can then be owned by a new proxy without taking the application's
  // current style.
  if (auto* proxy = qobject_cast<QProxyStyle*>(style)) style = proxy->baseStyle();
  QStyle* made = QStyleFactory::create(style->name());
  // Fusion is used when the factory knows no style of that name.
  return made != nullptr ? made : QStyleFactory::create(QStringLiteral("Fusion"));
}

// Other codes and the second parameter are ignored, and the result is always 0.
std::intptr_t notifyLibrary(int code, std::uintptr_t p1, std::uintptr_t) {
  if (code == host::kNotifyInit) {
    g_service = reinterpret_cast<host::HostServiceEntry>(p1);
    useDropDownListStyle();  // before the first window: no control is restyled
  }
  return 0;
}

namespace {
host::AnyOperation noOperations(host::InterfaceCode) { return nullptr; }
constexpr host::ComponentType kUnusedType = {"", "", "", 0, 0, nullptr, noOperations};
}  // namespace

KindLibrary::KindLibrary(std::initializer_list<Kind> kinds, host::LibraryNotify notify) {
  std::uint32_t count = 0;
  // The count is the highest type number; kinds numbered 1 and 3, for example, give three slots,
  // with the middle one left as kUnusedType.
  for (const Kind& k : kinds) count = std::max(count, host::typeNumber(k.tag));
  types_.assign(count, kUnusedType);
  for (const Kind& k : kinds)
    if (host::typeNumber(k.tag) != 0) types_[host::typeNumber(k.tag) - 1] = k.type;
  // library_ points into types_, so types_ must not be resized afterwards.
  library_ = {count, types_.data(), notify};
}

std::uint64_t callHost(std::uint32_t code, std::uintptr_t p1, std::uintptr_t p2) {
  return g_service != nullptr ? g_service(code, p1, p2) : 0;
}

EventOutcome raiseEvent(host::WindowId window, host::ComponentId component, std::int32_t event,
                        std::initializer_list<std::uint32_t> args) {
  host::EventRecord r;
  r.window = window;
  r.component = component;
  r.event = event;
  for (std::uint32_t a : args) {
    // At most five arguments are passed; the rest are dropped.
    if (r.argCount == 5) break;
    r.args[r.argCount++] = a;
  }
  EventOutcome out;
  // A nonzero answer from the host means a handler ran; any result comes back in the record.
  out.ran = callHost(host::kServiceDispatchEvent, reinterpret_cast<std::uintptr_t>(&r)) != 0;
  out.hasResult = r.hasResult != 0;
  out.result = r.result;
  return out;
}

KindObject::KindObject(const host::CreateParams& params) : window_(params.window), component_(params.component) {}

KindObject::~KindObject() {
  // The flag is set when the widget was destroyed first, for instance along with its parent, so it
  // is not deleted twice.
  if (!*widgetGone_) delete widget_.data();
}

void KindObject::adopt(QWidget* widget, const host::CreateParams& params) {
  widget_ = widget;
  // Windows keep their own geometry.
  if (!widget->isWindow()) widget->setGeometry(params.left, params.top, params.width, params.height);
  widget->setEnabled((params.style & host::kStyleDisabled) == 0);
  // The lambda keeps its own copy of widgetGone_, so the flag can still be set after this object
  // is gone.
  QObject::connect(widget, &QObject::destroyed, [gone = widgetGone_] { *gone = true; });
  // Only a component with a nonzero id reports its widget's destruction to the host. The ids are
  // copied so that the notice needs nothing from this object.
  if (component_ != 0) {
    const host::WindowId window = window_;
    const host::ComponentId component = component_;
    QObject::connect(widget, &QObject::destroyed,
                     [window, component] { callHost(host::kServiceDestroyed, window, component); });
  }
}

host::ComponentObject* commandTarget(std::span<const host::CommandArg> args) {
  // The reference's low and high words are passed separately; with no arguments the reference is
  // 0.
  const std::uint64_t ref = args.empty() ? 0 : args[0].value;
  // Service 2007 reports a reference that names no live component.
  return host::toPointer<host::ComponentObject>(
      callHost(host::kServiceLiveObjectOrError, host::lowWord(ref), host::highWord(ref)));
}

void reportNoSuchComponent() {
  // The message is converted to GBK, and its buffer lives until the call returns.
  const std::string message = host::gbk(host::msg::kNoSuchWindowOrComponent);
  callHost(host::kServiceRuntimeError, reinterpret_cast<std::uintptr_t>(message.c_str()));
}

bool isGiven(std::span<const host::CommandArg> args, std::size_t i) {
  // An index out of range, or an argument tagged kNone, counts as not given.
  return i < args.size() && args[i].tag != host::tag::kNone;
}

std::optional<std::int32_t> givenInt(std::span<const host::CommandArg> args, std::size_t i) {
  if (!isGiven(args, i)) return std::nullopt;
  return host::argInt(args, i);
}

void resultInt(host::CommandResult* result, std::int32_t value) {
  // A null result means the caller wants no value.
  if (result == nullptr) return;
  result->value = static_cast<std::uint32_t>(value);
  result->tag = host::tag::kInt;
}

void resultText(host::CommandResult* result, const QString& text) {
  if (result == nullptr) return;
  // Empty text gives a null pointer, since newHostText allocates nothing for it.
  result->value = host::fromPointer(newHostText(platform::toGbk(text)));
  result->tag = host::tag::kText;
}

QFont fontFrom(const std::optional<templates::LogFont>& stored) {
  QFont font = QApplication::font();
  // Without stored font data the application font is returned as it is.
  if (!stored) return font;
  const templates::LogFont& f = *stored;
  if (!f.face.empty()) {
    // A face that stands for others (宋体) names them at once: Qt would first
    // look for the face itself, miss, and ask fontconfig for fallbacks.
    const QString face = platform::fromGbk(f.face);
    const QStringList substitutes = QFont::substitutes(face);
    font.setFamilies(substitutes.isEmpty() ? QStringList{face} : substitutes);
  }
  // A positive height is the cell height; the character height is about 7/8 of
  // it. Heights are clamped first: negating INT_MIN or scaling INT_MAX would
  // overflow, and a font thousands of pixels high helps no one.
  constexpr std::int64_t kMaxPixels = 1000;
  const std::int64_t height = f.height;
  // For example, height -12 gives 12 pixels, 16 gives 14, and 1 gives 0, which is then clamped to
  // 1. A height of 5000 gives 1000, and 0 leaves the size alone.
  if (height < 0) font.setPixelSize(static_cast<int>(std::min(-height, kMaxPixels)));
  if (height > 0) font.setPixelSize(static_cast<int>(std::clamp(height * 7 / 8, std::int64_t{1}, kMaxPixels)));
  // Weight 0 leaves the application font's weight. 700 and above is bold, 600 to 699 demi-bold,
  // and anything else normal.
  if (f.weight > 0) font.setWeight(f.weight >= 700 ? QFont::Bold : f.weight >= 600 ? QFont::DemiBold : QFont::Normal);
  font.setItalic(f.italic != 0);
  font.setUnderline(f.underline != 0);
  font.setStrikeOut(f.strikeOut != 0);
  return font;
}

void markScrollThumbs(QAbstractScrollArea* area) {
  // One style is shared by all scroll bars; the QPointer lets it be made again if it is ever
  // deleted.
  static QPointer<QStyle> style;
  if (style.isNull()) {
    style = new ScrollThumbStyle(newDesktopStyle());
    style->setParent(qApp);  // outlives every scroll bar that points at it
  }
  area->verticalScrollBar()->setStyle(style);
  area->horizontalScrollBar()->setStyle(style);
}

QColor colourFrom(std::uint32_t bgr) {
  // The low byte is red, then green, then blue: 0x00FF00 is pure green and 0x0000FF pure red.
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

}  // namespace zelvo::components

namespace zelvo::components {

char* newHostText(std::string_view gbk) {
  // Empty text allocates nothing and returns null.
  if (gbk.empty()) return nullptr;
  // One extra byte holds the terminating NUL.
  auto* block = host::toPointer<char>(callHost(host::kServiceAllocate, gbk.size() + 1, 0));
  std::memcpy(block, gbk.data(), gbk.size());
  block[gbk.size()] = '\0';
  return block;
}

std::byte* newHostByteSet(std::span<const std::byte> bytes) {
  if (bytes.empty()) return nullptr;
  auto* block = host::toPointer<std::byte>(callHost(host::kServiceAllocate, bytes.size() + 8, 0));
  // The header is a 1 and the byte count, four bytes each, ahead of the data; byteSetArgument
  // reads the count from offset 4.
  const std::uint32_t header[2] = {1, static_cast<std::uint32_t>(bytes.size())};
  std::memcpy(block, header, sizeof header);
  std::memcpy(block + 8, bytes.data(), bytes.size());
  return block;
}

}  // namespace zelvo::components

namespace zelvo::components {

std::string_view textArgument(std::uint64_t value) {
  const char* t = host::toPointer<const char>(value);
  return t == nullptr ? std::string_view() : std::string_view(t);
}

std::span<const std::byte> byteSetArgument(std::uint64_t value) {
  const auto* block = host::toPointer<const std::byte>(value);
  // A null block reads as an empty set.
  if (block == nullptr) return {};
  std::uint32_t n;
  std::memcpy(&n, block + 4, sizeof n);
  return {block + 8, n};
}

std::uint64_t PropertyScratch::text(std::string_view gbk) {
  // Empty text returns 0. Otherwise the buffer is refilled, replacing whatever an earlier call on
  // this scratch left there.
  if (gbk.empty()) return 0;
  buffer_.assign(reinterpret_cast<const std::byte*>(gbk.data()), reinterpret_cast<const std::byte*>(gbk.data()) + gbk.size());
  buffer_.push_back(std::byte{0});
  return host::fromPointer(buffer_.data());
}

std::uint64_t PropertyScratch::byteSet(std::span<const std::byte> bytes) {
  if (bytes.empty()) return 0;
  // This is the same 8-byte layout as newHostByteSet, written into the reused buffer.
  buffer_.resize(8 + bytes.size());
  const std::uint32_t header[2] = {1, static_cast<std::uint32_t>(bytes.size())};
  std::memcpy(buffer_.data(), header, sizeof header);
  std::memcpy(buffer_.data() + 8, bytes.data(), bytes.size());
  return host::fromPointer(buffer_.data());
}

std::byte* savedBlock(std::span<const std::byte> bytes, std::size_t* size) {
  // An empty set still asks the host for one byte, while size reports 0.
  auto* block = host::toPointer<std::byte>(callHost(host::kServiceAllocate, bytes.empty() ? 1 : bytes.size(), 0));
  if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
  *size = bytes.size();
  return block;
}

}  // namespace zelvo::components
