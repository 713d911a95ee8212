#include "host/host_service.h"

#include "host/blocks.h"
#include "host/host_state.h"
#include "host/memory.h"
#include "host/runtime_error.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <cstring>

namespace zelvo::host {

QPixmap* decodePicture(std::span<const std::byte> data);

namespace {

// The framework object that services 1007-1010 hand out for a window handle.
struct FrameworkWindow {
  QPointer<QWidget> widget;
};

// "DEFAULT_ICON": the program's icon from its resources, every size it has;
// a plain emblem when it carries none.
QIcon* drawDefaultIcon(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xD8, 0x3A, 0x3A));
  p.drawRoundedRect(QRectF(0.5, 0.5, size - 1.0, size - 1.0), size / 5.0, size / 5.0);
  p.setBrush(QColor(0xFF, 0xE0, 0x8A));
  const double r = size * 0.28;
  p.drawEllipse(QPointF(size / 2.0, size / 2.0), r, r);
  p.end();
  return new QIcon(pixmap);
}

// The icon's files are named by their size ("48.png") and decoded when a
// picture is first asked for: every window is given the icon as it is made,
// but only a desktop that shows window icons, or a message box, draws it.
class ResourceIconEngine final : public QIconEngine {
 public:
  explicit ResourceIconEngine(QStringList files) : files_(std::move(files)) {
    for (const QString& file : files_) {
      const int side = QFileInfo(file).baseName().toInt();
      if (side > 0) sizes_.append(QSize(side, side));
    }
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return icon().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return mode == QIcon::Normal && state == QIcon::Off ? sizes_ : icon().availableSizes(mode, state);
  }
  bool isNull() override { return files_.isEmpty(); }
  QString key() const override { return QStringLiteral("zelvo-resource"); }
  QIconEngine* clone() const override { return new ResourceIconEngine(*this); }

 private:
  const QIcon& icon() {
    if (decoded_.isNull())
      for (const QString& file : files_) {
        // Named by its suffix and read by that reader only: guessing the
        // form would load Qt's image plug-ins one after the other.
        QImageReader reader(file, QFileInfo(file).suffix().toLatin1());
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull()) decoded_.addPixmap(QPixmap::fromImage(image));
      }
    return decoded_;
  }

  QStringList files_;
  QList<QSize> sizes_;
  QIcon decoded_;
};

QIcon* resourceIcon() {
  const QDir dir(QStringLiteral(":/default_icon"));
  QStringList files = dir.entryList(QDir::Files);
  if (files.isEmpty()) return nullptr;
  for (QString& file : files) file = dir.filePath(file);
  return new QIcon(new ResourceIconEngine(std::move(files)));
}

void defaultIcons(std::uintptr_t large, std::uintptr_t small) {
  static QIcon* largeIcon = nullptr;
  static QIcon* smallIcon = nullptr;
  if (largeIcon == nullptr) {
    largeIcon = resourceIcon();
    smallIcon = largeIcon;
    if (largeIcon == nullptr) {
      largeIcon = drawDefaultIcon(32);
      smallIcon = drawDefaultIcon(16);
    }
  }
  if (auto* out = reinterpret_cast<QIcon**>(large)) *out = largeIcon;
  if (auto* out = reinterpret_cast<QIcon**>(small)) *out = smallIcon;
}

std::uint64_t toNumber(const NumberRecord* r) {
  if (r == nullptr) fail(msg::kNotNumeric);
  switch (r->tag) {
    case tag::kByte: return static_cast<std::uint8_t>(r->value);
    case tag::kShort: return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(r->value)));
    case tag::kInt: return lowWord(r->value);
    case tag::kLong: return static_cast<std::uint32_t>(static_cast<std::int64_t>(r->value));
    case tag::kFloat: {
      float f;
      const std::uint32_t w = lowWord(r->value);
      std::memcpy(&f, &w, sizeof f);
      return fromDouble(f);
    }
    case tag::kDouble: return r->value;
    default: fail(msg::kNotNumeric);
  }
}

// The host keeps owning the object of a destroyed component and frees it with
// its window; only the dead widget is forgotten.
void forgetDestroyed(WindowId window, ComponentId component) {
  if (state().recreating) return;
  WindowTemplateState* ws = findWindowState(window);
  if (ws == nullptr || !ws->loaded) return;
  const std::optional<std::size_t> index = recordIndex(*ws, component);
  if (index == std::optional<std::size_t>(0)) {
    windowDestroyed(window);
    return;
  }
  if (index && *index < ws->loaded->components.size()) {
    LiveComponent& c = ws->loaded->components[*index];
    c.cursor.reset();
    c.widget = nullptr;
  }
}

const char* hostText(const std::string& utf8Path, std::string& cache) {
  cache = gbk(utf8Path);
  return cache.c_str();
}

}  // namespace

std::uint64_t hostService(std::uint32_t code, std::uintptr_t p1, std::uintptr_t p2) {
  HostState& s = state();
  switch (code) {
    case kServiceDefaultIcons: defaultIcons(p1, p2); return 0;
    case kServicePicture:
      return fromPointer(decodePicture({reinterpret_cast<const std::byte*>(p1), p1 == 0 ? 0 : p2}));
    case kServiceAttachWindow: return fromPointer(new FrameworkWindow{reinterpret_cast<QWidget*>(p1)});
    case kServiceDeleteObject: delete reinterpret_cast<FrameworkWindow*>(p1); return 0;
    case kServiceDetachWindow:
    case kServiceObjectWindow: {
      auto* fw = reinterpret_cast<FrameworkWindow*>(p1);
      if (fw == nullptr) return 0;
      QWidget* w = fw->widget.data();
      if (code == kServiceDetachWindow) fw->widget = nullptr;
      return fromPointer(w);
    }
    case kServiceAddIdleCallback: {
      const auto* r = reinterpret_cast<const IdleCallbackRecord*>(p1);
      if (r == nullptr || r->function == nullptr) return 0;
      for (const IdleCallback& cb : s.idleCallbacks)
        if (cb.window == r->window) return 0;
      s.idleCallbacks.push_back({r->window, r->function, r->argument});
      return 1;
    }
    case kServiceRemoveIdleCallback: {
      auto* w = reinterpret_cast<QWidget*>(p1);
      std::erase_if(s.idleCallbacks, [w](const IdleCallback& cb) { return cb.window == w; });
      return 0;
    }
    case kServiceDestroyed: forgetDestroyed(static_cast<WindowId>(p1), static_cast<ComponentId>(p2)); return 0;
    case kServiceToNumber: return toNumber(reinterpret_cast<const NumberRecord*>(p1));
    case kServiceProgramDirectory: {
      static std::string cache;
      return fromPointer(hostText(s.programDirectory, cache));
    }
    case kServiceProgramFileName: {
      static std::string cache;
      return fromPointer(hostText(s.programFileName, cache));
    }
    case kServiceLoadWindow: {
      const auto* r = reinterpret_cast<const LoadWindowRecord*>(p1);
      if (r == nullptr) return static_cast<std::uint64_t>(-1);
      return loadWindow(r->window, r->modal != 0) ? 0 : static_cast<std::uint64_t>(-1);
    }
    case kServiceLiveObject:
    case kServiceLiveObjectOrError: {
      ComponentObject* o = liveObject(static_cast<WindowId>(p1), static_cast<ComponentId>(p2));
      if (o == nullptr && code == kServiceLiveObjectOrError) fail(msg::kNoSuchWindowOrComponent);
      return fromPointer(o);
    }
    // A null record is refused, as every other record service refuses one.
    case kServiceDispatchEvent:
      return p1 != 0 && dispatchEvent(*reinterpret_cast<EventRecord*>(p1)) ? 1 : 0;
    case kServiceDispatchTypedEvent:
      return p1 != 0 && dispatchTypedEvent(*reinterpret_cast<TypedEventRecord*>(p1)) ? 1 : 0;
    case kServiceSuppressEvents: processPendingMessages(); suppressEvents(); return 0;
    case kServiceResumeEvents: processPendingMessages(); resumeEvents(); return 0;
    case kServiceEventSource: {
      auto* r = reinterpret_cast<EventSourceRecord*>(p1);
      WindowId w = 0;
      ComponentId c = 0;
      const bool running = currentEventSource(&w, &c);
      if (r != nullptr) *r = {w, c};
      return running ? 1 : 0;
    }
    case kServiceProcessMessages: processPendingMessages(); return 0;
    case kServiceWaitMessages: waitForMessages(static_cast<std::uint32_t>(p1)); return 0;
    case kServiceTypeOf: {
      WindowTemplateState* ws = findWindowState(static_cast<WindowId>(p1));
      if (ws == nullptr) return 0;
      const auto* r = p2 == 0 ? ws->tmpl.record(0) : ws->tmpl.findRecord(static_cast<ComponentId>(p2));
      return r == nullptr ? 0 : std::visit([](const auto& x) { return x.type; }, *r);
    }
    case kServiceFreeArray: freeArray(static_cast<TypeTag>(p1), reinterpret_cast<std::byte*>(p2)); return 0;
    case kServiceAllocate: return fromPointer(p2 != 0 ? tryAllocate(p1) : allocate(p1));
    case kServiceFree: release(reinterpret_cast<void*>(p1)); return 0;
    case kServiceReallocate: return fromPointer(reallocate(reinterpret_cast<void*>(p1), p2));
    case kServiceRuntimeError: reportError(textOf(reinterpret_cast<const char*>(p1)), 0);
    case kServiceEndProgram: endProgram(static_cast<int>(p1));
    case kServiceTypeClass: {
      const ComponentType* t = findType(static_cast<TypeTag>(p1));
      if (t == nullptr) return 0;
      if (t->flags & kTypeEventClass2) return 2;
      if (t->flags & kTypeEventClass1) return 1;
      return 0;
    }
    case kServiceRunMode: return s.runMode;
    default: return 0;  // services of components this program does not have
  }
}

}  // namespace zelvo::host
