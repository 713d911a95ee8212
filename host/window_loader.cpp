// Creating a window and its components from the window's template.
#include "host/window_loader.h"

#include "host/host_state.h"
#include "host/message_loop.h"
#include "host/runtime_error.h"
#include "platform/qtext.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QPointer>
#include <QWidget>

#include <cstring>

namespace zelvo::host {
namespace {

using templates::ComponentRecord;

constexpr int kFirstControlId = 100;
constexpr int kControlIdStep = 10;

// Standard pointers by small index, and system cursor ids.
std::optional<QCursor> cursorFrom(std::span<const std::byte> data) {
  if (data.size() < 4) return std::nullopt;
  std::int32_t code;
  std::memcpy(&code, data.data(), sizeof code);
  struct Row {
    std::int32_t code;
    Qt::CursorShape shape;
  };
  static constexpr Row kPointers[] = {
      {1, Qt::ArrowCursor},        {2, Qt::CrossCursor},       {3, Qt::IBeamCursor},
      {4, Qt::ForbiddenCursor},    {5, Qt::SizeAllCursor},     {6, Qt::SizeBDiagCursor},
      {7, Qt::SizeVerCursor},      {8, Qt::SizeFDiagCursor},   {9, Qt::SizeHorCursor},
      {10, Qt::UpArrowCursor},     {11, Qt::WaitCursor},       {12, Qt::BusyCursor},
      {13, Qt::PointingHandCursor}, {14, Qt::WhatsThisCursor},
      {32512, Qt::ArrowCursor},    {32513, Qt::IBeamCursor},   {32514, Qt::WaitCursor},
      {32515, Qt::CrossCursor},    {32516, Qt::UpArrowCursor}, {32642, Qt::SizeFDiagCursor},
      {32643, Qt::SizeBDiagCursor}, {32644, Qt::SizeHorCursor}, {32645, Qt::SizeVerCursor},
      {32646, Qt::SizeAllCursor},  {32648, Qt::ForbiddenCursor}, {32649, Qt::PointingHandCursor},
      {32650, Qt::BusyCursor},     {32651, Qt::WhatsThisCursor},
  };
  for (const Row& r : kPointers)
    if (r.code == code) return QCursor(r.shape);
  // -1 announces a cursor image; we draw none of our own, so it keeps the default.
  return std::nullopt;
}

// The page of a container on which a component sits (0-based), or -1.
int pageOf(const templates::WindowTemplate& tmpl, const ComponentRecord& container, ComponentId member) {
  (void)tmpl;
  int page = 0;
  for (std::uint32_t id : container.members) {
    if (id == 0) {
      ++page;
    } else if (id == member) {
      return page;
    }
  }
  return -1;
}

// The widget that takes the focus for `w`: itself, or the focus proxy a
// compound widget hands it to; null for one that never takes it (a label).
QWidget* focusTaker(QWidget* w) {
  while (w != nullptr && w->focusPolicy() == Qt::NoFocus) w = w->focusProxy();
  return w;
}

// Puts `second` (with its children) right after `first` in the focus chain.
// Qt links only widgets that take the focus themselves; a compound widget
// that hands it to a child takes its child's policy for the call, so that
// it moves together with that child.
void linkTabOrder(QWidget* first, QWidget* second) {
  struct Saved {
    QWidget* widget;
    QWidget* taker;
    Qt::FocusPolicy policy;
  };
  Saved saved[2] = {{first, focusTaker(first), first->focusPolicy()}, {second, focusTaker(second), second->focusPolicy()}};
  for (const Saved& s : saved)
    if (s.taker != s.widget) s.widget->setFocusPolicy(s.taker->focusPolicy());
  QWidget::setTabOrder(first, second);
  for (const Saved& s : saved)
    if (s.taker != s.widget) {
      const Qt::FocusPolicy own = s.taker->focusPolicy();
      s.widget->setFocusPolicy(s.policy);  // Qt hands this on to the proxy too
      s.taker->setFocusPolicy(own);
    }
}

// Tab order follows the design order, as the z-order does; Qt would take
// the creation order, which runs from last to first. Components that never
// take the focus stay out of the chain: Qt would break it at each of them.
void chainTabOrder(LoadedWindow& loaded) {
  QWidget* previous = nullptr;
  for (std::size_t k = 1; k < loaded.components.size(); ++k) {
    QWidget* w = loaded.components[k].object != nullptr ? loaded.components[k].widget.data() : nullptr;
    if (w == nullptr || focusTaker(w) == nullptr) continue;
    if (previous != nullptr) linkTabOrder(previous, w);
    previous = w;
  }
}

// A minimised window comes back as it was before, maximised included.
void restoreMinimised(QWidget* w) {
  w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  w->show();
}

void destroyLive(LoadedWindow& loaded) {
  for (std::size_t k = loaded.components.size(); k-- > 0;) {
    LiveComponent& c = loaded.components[k];
    delete c.object;
    c.object = nullptr;
  }
}

}  // namespace

std::optional<QCursor> pointerCursor(std::span<const std::byte> data) { return cursorFrom(data); }

std::uint32_t creationStyle(const ComponentType& type, const ComponentRecord& record) {
  std::uint32_t style = 0;
  if ((type.flags & kTypeOwnVisibility) == 0) {
    if (record.flags & kFlagDisabled) style |= kStyleDisabled;
    if (record.flags & kFlagTabStop) style |= kStyleTabStop;
  }
  return style;
}

int containerPageOf(const templates::WindowTemplate& tmpl, const ComponentRecord& record) {
  if (record.container == 0) return -1;
  const ComponentRecord* container = nullptr;
  if (auto* r = const_cast<templates::WindowTemplate&>(tmpl).findRecord(record.container))
    container = std::get_if<ComponentRecord>(r);
  return container == nullptr ? -1 : pageOf(tmpl, *container, record.id);
}

ComponentObject* liveObject(WindowId window, ComponentId component) {
  WindowTemplateState* ws = findWindowState(window);
  if (ws == nullptr || !ws->loaded) return nullptr;
  const std::optional<std::size_t> index = recordIndex(*ws, component);
  if (!index || *index >= ws->loaded->components.size()) return nullptr;
  const LiveComponent& c = ws->loaded->components[*index];
  return c.widget.isNull() ? nullptr : c.object;
}

namespace {

// An existing window is only brought forward.
void bringForward(LoadedWindow& loaded) {
  QWidget* w = loaded.components.empty() ? nullptr : loaded.components[0].widget.data();
  if (w == nullptr) return;
  if (w->isMinimized()) {
    restoreMinimised(w);
  } else {
    w->raise();
    w->activateWindow();
  }
}

// Creates one record's object, hidden, with its style bits and control id.
// False when the kind is unknown or refuses.
bool createComponent(const templates::WindowTemplate& tmpl, LoadedWindow& loaded, std::size_t index,
                     QWidget* parent, int controlId) {
  const ComponentRecord* r = tmpl.component(index);
  if (r == nullptr) return true;  // menu items have no live object here
  const ComponentType* type = findType(r->type);
  if (type == nullptr) return false;
  const auto createOp = operationOf<CreateOperation>(type->iface, InterfaceCode::kCreate);
  if (createOp == nullptr) return false;
  CreateParams p;
  p.data = r->kindData;
  p.style = creationStyle(*type, *r);
  p.parent = parent;
  p.controlId = controlId;
  p.left = r->left;
  p.top = r->top;
  p.width = r->width;
  p.height = r->height;
  p.window = static_cast<WindowId>(tmpl.id);
  p.component = index == 0 ? 0 : r->id;
  ComponentObject* object = createOp(p);
  if (object == nullptr || object->widget() == nullptr) {
    delete object;
    return false;
  }
  object->widget()->hide();
  LiveComponent& live = loaded.components[index];
  live.object = object;
  live.widget = object->widget();
  live.controlId = controlId;
  publishRecord(live.widget, *r);
  return true;
}

// The window's own record first, then the others from last to first, with
// control ids from 100 in steps of 10. On failure nothing created survives.
bool createComponents(const templates::WindowTemplate& tmpl, LoadedWindow& loaded) {
  bool ok = createComponent(tmpl, loaded, 0, nullptr, 0);
  QWidget* windowWidget = ok ? loaded.components[0].widget.data() : nullptr;
  int controlId = kFirstControlId;
  for (std::size_t k = tmpl.records.size(); ok && k-- > 1;) {
    ok = createComponent(tmpl, loaded, k, windowWidget, controlId);
    controlId += kControlIdStep;
  }
  if (!ok) destroyLive(loaded);
  return ok;
}

// Members move into their container's page; members of later pages stay hidden.
void placeInContainers(const templates::WindowTemplate& tmpl, LoadedWindow& loaded) {
  for (std::size_t k = 1; k < tmpl.records.size(); ++k) {
    const ComponentRecord* r = tmpl.component(k);
    LiveComponent& live = loaded.components[k];
    if (r == nullptr || live.object == nullptr || r->container == 0) continue;
    const std::optional<std::size_t> ci = tmpl.indexOf(r->container);
    if (!ci || loaded.components[*ci].object == nullptr) continue;
    const int page = containerPageOf(tmpl, *r);
    ComponentObject* container = loaded.components[*ci].object;
    QWidget* pageWidget = container->pageWidget(page < 0 ? 0 : page);
    if (pageWidget != nullptr && live.widget->parentWidget() != pageWidget) {
      live.widget->setParent(pageWidget);
      live.widget->hide();
    }
    // A container with a widget per page hides the members of the pages not
    // showing by itself; one without keeps them hidden here until chosen.
    if (page > 0 && pageWidget == container->widget()) live.markedHidden = true;
  }
}

// Each component goes directly below the nearest earlier record of the same container.
void stackInDesignOrder(const templates::WindowTemplate& tmpl, LoadedWindow& loaded) {
  for (std::size_t k = 1; k < tmpl.records.size(); ++k) {
    const ComponentRecord* r = tmpl.component(k);
    if (r == nullptr || loaded.components[k].object == nullptr) continue;
    QWidget* w = loaded.components[k].widget;
    QWidget* above = nullptr;
    for (std::size_t j = k; j-- > 1;) {
      const ComponentRecord* e = tmpl.component(j);
      if (e != nullptr && e->container == r->container && loaded.components[j].object != nullptr) {
        above = loaded.components[j].widget;
        break;
      }
    }
    if (above != nullptr && above->parentWidget() == w->parentWidget())
      w->stackUnder(above);
    else
      w->raise();
  }
}


void applyPointers(const templates::WindowTemplate& tmpl, LoadedWindow& loaded) {
  for (std::size_t k = 0; k < tmpl.records.size(); ++k) {
    const ComponentRecord* r = tmpl.component(k);
    LiveComponent& live = loaded.components[k];
    if (r == nullptr || live.object == nullptr) continue;
    live.cursor = cursorFrom(r->pointer);
    if (live.cursor) live.widget->setCursor(*live.cursor);
  }
}

void registerPreTranslators(WindowId window, const LoadedWindow& loaded) {
  for (std::size_t k = 0; k < loaded.components.size(); ++k)
    if (loaded.components[k].object != nullptr && loaded.components[k].object->takesPreTranslation())
      state().preTranslators.emplace_back(window, k);
}

// Components get 0x806F from the last record to the first, then the window 0x8004.
void sendCreatedMessages(LoadedWindow& loaded) {
  for (std::size_t k = loaded.components.size(); k-- > 1;)
    if (loaded.components[k].object != nullptr) loaded.components[k].object->hostMessage(kHostMessageCreated);
  loaded.components[0].object->hostMessage(kHostMessageWindowReady);
}

// Shows, without activating, the visible components that sit on a showing page.
void showComponents(const templates::WindowTemplate& tmpl, LoadedWindow& loaded) {
  for (std::size_t k = 1; k < loaded.components.size(); ++k) {
    const ComponentRecord* r = tmpl.component(k);
    LiveComponent& live = loaded.components[k];
    if (r == nullptr || live.object == nullptr || live.markedHidden) continue;
    const ComponentType* type = findType(r->type);
    if (type != nullptr && (type->flags & kTypeOwnVisibility)) continue;
    if (r->flags & kFlagVisible) {
      live.widget->setAttribute(Qt::WA_ShowWithoutActivating);
      live.widget->show();
    }
  }
}

// Created, moved, resized: each only while the window still exists.
void dispatchWindowEvents(WindowId window) {
  for (std::int32_t event : {0, 3, 4}) {
    if (!isWindowLoaded(window)) break;
    EventRecord e;
    e.window = window;
    e.event = event;
    dispatchEvent(e);
  }
}

// The last set-up message, 0x8076, from the last record to the first.
void sendShownMessages(WindowId window) {
  WindowTemplateState* ws = findWindowState(window);
  if (ws == nullptr || !ws->loaded) return;
  for (std::size_t k = ws->loaded->components.size(); k-- > 1;)
    if (ComponentObject* o = ws->loaded->components[k].object) o->hostMessage(kHostMessageShown);
}

}  // namespace

bool loadWindow(WindowId window, bool modal) {
  WindowTemplateState* ws = findWindowState(window);
  if (ws == nullptr) return false;
  if (ws->loaded) {
    bringForward(*ws->loaded);
    return true;
  }
  const templates::WindowTemplate& tmpl = ws->tmpl;
  const ComponentRecord* own = tmpl.component(0);
  if (own == nullptr) return false;

  QPointer<QWidget> focusBefore = QApplication::focusWidget();
  suppressEvents();
  auto loaded = std::make_unique<LoadedWindow>();
  loaded->modal = modal;
  loaded->components.resize(tmpl.records.size());
  if (!createComponents(tmpl, *loaded)) {
    resumeEvents();
    return false;
  }
  placeInContainers(tmpl, *loaded);
  stackInDesignOrder(tmpl, *loaded);
  chainTabOrder(*loaded);
  applyPointers(tmpl, *loaded);
  registerPreTranslators(window, *loaded);

  QWidget* windowWidget = loaded->components[0].widget.data();
  ws->loaded = std::move(loaded);
  QObject::connect(windowWidget, &QObject::destroyed, [window] { windowDestroyed(window); });
  sendCreatedMessages(*ws->loaded);
  showComponents(tmpl, *ws->loaded);

  resumeEvents();
  dispatchWindowEvents(window);
  if (isWindowLoaded(window) && (own->flags & kFlagVisible)) windowWidget->show();
  sendShownMessages(window);
  // The focus goes back where it was before the set-up messages.
  if (focusBefore && QApplication::focusWidget() != focusBefore) focusBefore->setFocus();

  if (modal && isWindowLoaded(window)) runModalLoop(window);  // a modal window runs the loop until it is gone
  return true;
}

void publishTag(QWidget* widget, const std::string& tag) {
  if (widget != nullptr) widget->setProperty(kTagProperty, platform::fromGbk(tag));
}

void publishRecord(QWidget* widget, const templates::ComponentRecord& record) {
  if (widget == nullptr) return;
  widget->setObjectName(platform::fromGbk(record.name));
  publishTag(widget, record.tag);
}

void windowDestroyed(WindowId window) {
  WindowTemplateState* ws = findWindowState(window);
  if (ws == nullptr || !ws->loaded) return;
  std::shared_ptr<LoadedWindow> loaded = std::move(ws->loaded);
  std::erase_if(state().preTranslators, [window](const auto& p) { return p.first == window; });
  // We are inside the window widget's destructor and its children are still
  // going: the objects are freed once that has finished.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [loaded] {
        for (std::size_t k = loaded->components.size(); k-- > 0;) delete loaded->components[k].object;
      },
      Qt::QueuedConnection);
  HostState& s = state();
  if (s.startupFinished && !s.shuttingDown && !anyWindowLoaded()) postQuit(0);
}

// The host keeps owning the object of a destroyed component and frees it with
// its window; only the dead widget is forgotten.
void componentDestroyed(WindowId window, ComponentId component) {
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

void destroyWindow(WindowId window) {
  WindowTemplateState* ws = findWindowState(window);
  if (ws == nullptr || !ws->loaded) return;
  QWidget* w = ws->loaded->components.empty() ? nullptr : ws->loaded->components[0].widget.data();
  if (w != nullptr)
    delete w;  // its destroyed signal finishes the work
  else
    windowDestroyed(window);
}

}  // namespace zelvo::host
