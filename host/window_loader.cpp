// Creating a window and its components from the window's template.
#include "host/host_state.h"
#include "host/runtime_error.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QPointer>
#include <QWidget>

#include <cstring>

namespace zelvo::host {
namespace {

using templates::ComponentRecord;

constexpr std::uint32_t kFlagVisible = 0x1;
constexpr std::uint32_t kFlagDisabled = 0x2;
constexpr std::uint32_t kFlagTabStop = 0x4;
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

int containerPageOf(const templates::WindowTemplate& tmpl, const ComponentRecord& record) {
  if (record.container == 0) return -1;
  const ComponentRecord* container = nullptr;
  if (auto* r = const_cast<templates::WindowTemplate&>(tmpl).findRecord(record.container))
    container = std::get_if<ComponentRecord>(r);
  return container == nullptr ? -1 : pageOf(tmpl, *container, record.id);
}

bool isWindowLoaded(WindowId window) {
  WindowTemplateState* ws = findWindowState(window);
  return ws != nullptr && ws->loaded != nullptr;
}

ComponentObject* liveObject(WindowId window, ComponentId component) {
  WindowTemplateState* ws = findWindowState(window);
  if (ws == nullptr || !ws->loaded) return nullptr;
  const std::optional<std::size_t> index =
      component == 0 ? std::optional<std::size_t>(0) : ws->tmpl.indexOf(component);
  if (!index || *index >= ws->loaded->components.size()) return nullptr;
  const LiveComponent& c = ws->loaded->components[*index];
  return c.widget.isNull() ? nullptr : c.object;
}

bool loadWindow(WindowId window, bool modal) {
  HostState& s = state();
  WindowTemplateState* ws = findWindowState(window);
  if (ws == nullptr) return false;
  templates::WindowTemplate& tmpl = ws->tmpl;

  // 1. An existing window is only brought forward.
  if (ws->loaded) {
    QWidget* w = ws->loaded->components.empty() ? nullptr : ws->loaded->components[0].widget.data();
    if (w != nullptr) {
      if (w->isMinimized()) {
        restoreMinimised(w);
      } else {
        w->raise();
        w->activateWindow();
      }
    }
    return true;
  }
  const ComponentRecord* own = tmpl.component(0);
  if (own == nullptr) return false;

  QPointer<QWidget> focusBefore = QApplication::focusWidget();
  suppressEvents();  // 2.
  auto loaded = std::make_unique<LoadedWindow>();
  loaded->modal = modal;
  loaded->components.resize(tmpl.records.size());

  // 3, 4. The window's own record first, then the others from last to first.
  auto create = [&](std::size_t index, QWidget* parent, int controlId) -> bool {
    const ComponentRecord* r = tmpl.component(index);
    if (r == nullptr) return true;  // menu items have no live object here
    const ComponentType* type = findType(r->type);
    if (type == nullptr) return false;
    const auto createOp = operationOf<CreateOperation>(type->iface, InterfaceCode::kCreate);
    if (createOp == nullptr) return false;
    CreateParams p;
    p.data = r->kindData;
    if ((type->flags & kTypeOwnVisibility) == 0) {
      if (r->flags & kFlagDisabled) p.style |= kStyleDisabled;
      if (r->flags & kFlagTabStop) p.style |= kStyleTabStop;
    }
    p.parent = parent;
    p.controlId = controlId;
    p.left = r->left;
    p.top = r->top;
    p.width = r->width;
    p.height = r->height;
    p.window = window;
    p.component = index == 0 ? 0 : r->id;
    ComponentObject* object = createOp(p);
    if (object == nullptr || object->widget() == nullptr) {
      delete object;
      return false;
    }
    object->widget()->hide();
    loaded->components[index].object = object;
    loaded->components[index].widget = object->widget();
    return true;
  };

  bool ok = create(0, nullptr, 0);
  QWidget* windowWidget = ok ? loaded->components[0].widget.data() : nullptr;
  int controlId = kFirstControlId;
  for (std::size_t k = tmpl.records.size(); ok && k-- > 1;) {
    ok = create(k, windowWidget, controlId);
    controlId += kControlIdStep;
  }
  if (!ok) {
    destroyLive(*loaded);
    resumeEvents();
    return false;
  }

  // 5, 7. Containers: re-parent members into their page; later pages hide.
  for (std::size_t k = 1; k < tmpl.records.size(); ++k) {
    const ComponentRecord* r = tmpl.component(k);
    LiveComponent& live = loaded->components[k];
    if (r == nullptr || live.object == nullptr || r->container == 0) continue;
    const std::optional<std::size_t> ci = tmpl.indexOf(r->container);
    if (!ci || loaded->components[*ci].object == nullptr) continue;
    const int page = containerPageOf(tmpl, *r);
    ComponentObject* container = loaded->components[*ci].object;
    QWidget* pageWidget = container->pageWidget(page < 0 ? 0 : page);
    if (pageWidget != nullptr && live.widget->parentWidget() != pageWidget) {
      live.widget->setParent(pageWidget);
      live.widget->hide();
    }
    // A container with a widget per page hides the members of the pages not
    // showing by itself; one without keeps them hidden here until chosen.
    if (page > 0 && pageWidget == container->widget()) live.markedHidden = true;
  }

  // 6. Z-order: directly below the nearest earlier record of the same container.
  for (std::size_t k = 1; k < tmpl.records.size(); ++k) {
    const ComponentRecord* r = tmpl.component(k);
    if (r == nullptr || loaded->components[k].object == nullptr) continue;
    QWidget* w = loaded->components[k].widget;
    QWidget* above = nullptr;
    for (std::size_t j = k; j-- > 1;) {
      const ComponentRecord* e = tmpl.component(j);
      if (e != nullptr && e->container == r->container && loaded->components[j].object != nullptr) {
        above = loaded->components[j].widget;
        break;
      }
    }
    if (above != nullptr && above->parentWidget() == w->parentWidget())
      w->stackUnder(above);
    else
      w->raise();
  }

  chainTabOrder(*loaded);

  // 8. Mouse pointers.
  for (std::size_t k = 0; k < tmpl.records.size(); ++k) {
    const ComponentRecord* r = tmpl.component(k);
    LiveComponent& live = loaded->components[k];
    if (r == nullptr || live.object == nullptr) continue;
    live.cursor = cursorFrom(r->pointer);
    if (live.cursor) live.widget->setCursor(*live.cursor);
  }

  ws->loaded = std::move(loaded);
  LoadedWindow& lw = *ws->loaded;
  QObject::connect(windowWidget, &QObject::destroyed, [window] { windowDestroyed(window); });

  // 9. Host messages.
  for (std::size_t k = lw.components.size(); k-- > 1;)
    if (lw.components[k].object != nullptr) lw.components[k].object->hostMessage(kHostMessageCreated);
  lw.components[0].object->hostMessage(kHostMessageWindowReady);

  // 10. Show the visible components that sit on a showing page.
  for (std::size_t k = 1; k < lw.components.size(); ++k) {
    const ComponentRecord* r = tmpl.component(k);
    LiveComponent& live = lw.components[k];
    if (r == nullptr || live.object == nullptr || live.markedHidden) continue;
    const ComponentType* type = findType(r->type);
    if (type != nullptr && (type->flags & kTypeOwnVisibility)) continue;
    if (r->flags & kFlagVisible) {
      live.widget->setAttribute(Qt::WA_ShowWithoutActivating);
      live.widget->show();
    }
  }

  // 11. Events of a new window: created, moved, resized.
  resumeEvents();
  for (std::int32_t event : {0, 3, 4}) {
    if (!isWindowLoaded(window)) break;
    EventRecord e;
    e.window = window;
    e.event = event;
    dispatchEvent(e);
  }

  // 12. Show the window.
  if (isWindowLoaded(window) && (own->flags & kFlagVisible)) windowWidget->show();

  // 13. Last set-up messages, then the focus goes back where it was.
  if (WindowTemplateState* again = findWindowState(window); again && again->loaded) {
    for (std::size_t k = again->loaded->components.size(); k-- > 1;)
      if (ComponentObject* o = again->loaded->components[k].object) o->hostMessage(kHostMessageShown);
  }
  if (focusBefore && QApplication::focusWidget() != focusBefore) focusBefore->setFocus();
  (void)s;

  if (modal && isWindowLoaded(window)) {
    runModalLoop(window);  // a modal window runs the loop until it is gone
  }
  return true;
}

void windowDestroyed(WindowId window) {
  WindowTemplateState* ws = findWindowState(window);
  if (ws == nullptr || !ws->loaded) return;
  std::shared_ptr<LoadedWindow> loaded = std::move(ws->loaded);
  // We are inside the window widget's destructor and its children are still
  // going: the objects are freed once that has finished.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [loaded] {
        for (std::size_t k = loaded->components.size(); k-- > 0;) delete loaded->components[k].object;
      },
      Qt::QueuedConnection);
  hostService(2000, window, 0);
  HostState& s = state();
  if (s.startupFinished && !s.shuttingDown) {
    bool any = false;
    for (auto& [id, w] : s.windows)
      if (w.loaded) any = true;
    if (!any) postQuit(0);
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
