// The message loop: its idle and message phases, the pre-translation of
// input, quit, the hand-over from other threads, and the program's end.
#include "host/message_loop.h"

#include "host/dll_glue.h"
#include "host/host_state.h"
#include "host/memory.h"
#include "host/runtime_host.h"
#include "host/test_hooks.h"
#include "platform/process.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace zelvo::host {

// The hidden message window: the loop's quit message and the end-program
// request from other threads arrive here.

class HostMessageWindow : public QObject {
 public:
  static constexpr int kWakeEvent = QEvent::User + 0x7F;
  void wake() { QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(kWakeEvent))); }

 protected:
  void customEvent(QEvent*) override {}  // waking the loop is all it does
};

namespace {

// Offers key and mouse events to the component objects of the target and its
// ancestors before they are dispatched. Only components that take
// pre-translation are asked, from a snapshot, each looked up afresh: an object
// may close its window (and free the list's components) while it is asked.
class PreTranslator : public QObject {
 protected:
  // The web view's quick item sends key events to items it is destroying
  // (when its render process dies); asking such a target whether it is a
  // widget reads only its QObject part, which still stands, so the
  // sanitizer's check of the object's dynamic type is left out here.
  __attribute__((no_sanitize("vptr"))) bool eventFilter(QObject* target, QEvent* event) override {
    if (state().preTranslators.empty()) return false;
    switch (event->type()) {
      case QEvent::KeyPress: case QEvent::KeyRelease: case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick: case QEvent::MouseMove:
      case QEvent::Wheel: break;
      default: return false;
    }
    const QPointer<QObject> guard(target);
    std::vector<QPointer<QWidget>> chain;
    QWidget* widget = target->isWidgetType() ? static_cast<QWidget*>(target) : nullptr;
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
      chain.emplace_back(w);
      if (w->isWindow()) break;
    }
    const auto snapshot = state().preTranslators;
    for (const QPointer<QWidget>& w : chain) {
      for (const auto& [window, index] : snapshot) {
        if (guard.isNull()) return true;  // nothing left to deliver to
        const WindowTemplateState* ws = findWindowState(window);
        if (w.isNull() || ws == nullptr || !ws->loaded || index >= ws->loaded->components.size()) continue;
        const LiveComponent& c = ws->loaded->components[index];
        if (c.object != nullptr && c.widget == w && c.object->preTranslate(target, event)) return true;
      }
    }
    return guard.isNull();
  }
};

void runIdlePhase() {
  auto& callbacks = state().idleCallbacks;
  for (std::size_t k = callbacks.size(); k-- > 0;) {
    if (k >= callbacks.size()) continue;  // a callback removed entries
    if (callbacks[k].window.isNull()) {
      callbacks.erase(callbacks.begin() + static_cast<std::ptrdiff_t>(k));
      continue;
    }
    const IdleCallback cb = callbacks[k];
    cb.function(cb.argument);
  }
  // The framework's idle step: deferred deletions.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The loop of run, and of modal windows (which stop when their window goes
// and leave a quit queued for the outer loop).
void messageLoop(WindowId modalWindow) {
  HostState& s = state();
  bool idle = true;
  for (;;) {
    if (idle) {
      runIdlePhase();
      idle = false;
    }
    if (modalWindow != 0 && !isWindowLoaded(modalWindow)) return;
    if (s.quitPosted) {
      if (modalWindow == 0) s.quitPosted = false;  // the main loop takes the quit
      return;
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    idle = true;
  }
}

}  // namespace

void createMessageWindow() {
  HostState& s = state();
  if (s.messageWindow == nullptr) s.messageWindow = new HostMessageWindow;
}

void destroyMessageWindow() {
  HostState& s = state();
  delete s.messageWindow;
  s.messageWindow = nullptr;
}

void installPreTranslator() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    static PreTranslator* translator = nullptr;
    if (translator == nullptr) {
      translator = new PreTranslator;
      app->installEventFilter(translator);
    }
  }
}

void postQuit(int code) {
  HostState& s = state();
  s.quitPosted = true;
  s.quitCode = code;
  if (s.messageWindow != nullptr) s.messageWindow->wake();
}

bool quitPending() { return state().quitPosted; }

void processPendingMessages() {
  // A pending quit stays queued for the loop: nothing more is taken before it.
  if (state().quitPosted || QCoreApplication::instance() == nullptr) return;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void waitForMessages(std::uint32_t milliseconds) {
  if (state().quitPosted || QCoreApplication::instance() == nullptr) return;
  bool due = false;
  QTimer wake;  // ends the last wait; a precise timer never fires early
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  QObject::connect(&wake, &QTimer::timeout, [&due] { due = true; });
  wake.start(static_cast<int>(std::min<std::uint32_t>(milliseconds, 60000)));
  while (!due && !state().quitPosted)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void run() {
  HostState& s = state();
  s.startupFinished = true;
  if (!anyWindowLoaded()) return;
  messageLoop(0);
}

void runModalLoop(WindowId window) { messageLoop(window); }

void registerCleanup(CleanupRoutine routine) { state().cleanup = routine; }
void forgetCleanup() { state().cleanup = nullptr; }

void shutdownSequence() {
  HostState& s = state();
  ++s.eventSuppression;
  s.shuttingDown = true;
  s.idleCallbacks.clear();
  // Templates go; windows that still exist are left to the process exit.
  for (auto& [id, ws] : s.windows) ws.loaded.release();  // NOLINT: intentionally not destroyed
  s.windows.clear();
  if (CleanupRoutine cleanup = s.cleanup) {
    s.cleanup = nullptr;
    cleanup();
  }
  for (std::size_t k = 0; k < s.libraries.size(); ++k)
    if (s.libraries[k] != nullptr && s.libraries[k]->notify != nullptr)
      s.libraries[k]->notify(kNotifyShutdown, static_cast<std::uintptr_t>(s.libraryData[k]), 0);
  s.libraries.clear();
  s.libraryData.clear();
  freeDllCommands();
  s.dllSearchDirectory.clear();
  clearStaticRegions();
  destroyMessageWindow();
  s.oleInitialised = false;
}

bool onOtherThread() {
  const HostState& s = state();
  return s.mainThread != std::thread::id() && std::this_thread::get_id() != s.mainThread;
}

bool sendToMainThread(const std::function<void()>& work) {
  HostState& s = state();
  if (!onOtherThread() || s.messageWindow == nullptr) return false;
  QMetaObject::invokeMethod(s.messageWindow, work, Qt::BlockingQueuedConnection);
  return true;
}

void endProgram(int exitCode) {
  HostState& s = state();
  if (onOtherThread()) {
    sendToMainThread([exitCode] { endProgram(exitCode); });
    if (!s.shuttingDown) platform::exitProcess(exitCode);
    platform::waitForProcessEnd();  // the main thread is ending the process
  }
  shutdownSequence();
  platform::exitProcess(exitCode);
}

}  // namespace zelvo::host
