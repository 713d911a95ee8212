#include "host/runtime_host.h"

#include "host/blocks.h"
#include "host/host_service.h"
#include "host/host_state.h"
#include "host/memory.h"
#include "host/runtime_error.h"
#include "host/test_hooks.h"
#include "platform/fonts.h"
#include "platform/process.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QLoggingCategory>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace zelvo::host {

// ---------------------------------------------------------------------------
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

HostState* g_state = nullptr;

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

[[noreturn]] void exitProcess(int code) {
  std::fflush(nullptr);
  std::_Exit(code);
}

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

std::uint64_t primitiveCall(int primitive, std::uintptr_t a, std::uintptr_t b) {
  switch (primitive) {
    case kPrimitiveMakeArrayWritable: {
      auto** variable = reinterpret_cast<std::byte**>(a);
      if (variable == nullptr || *variable == nullptr || !inStaticRegion(*variable)) return 0;
      const auto element = static_cast<TypeTag>(b);
      const std::size_t size = arrayBlockSize(*variable, element);
      auto* copy = static_cast<std::byte*>(allocate(size));
      std::memcpy(copy, *variable, size);
      *variable = copy;
      return 1;
    }
    case kPrimitiveRegisterCleanup:
      registerCleanup(reinterpret_cast<CleanupRoutine>(a));
      return 0;
    case kPrimitiveInitialise:
      initialise(*reinterpret_cast<const ProgramHeader*>(a));
      return 0;
    default:
      return 0;  // file search and the forwarders serve nothing in this program
  }
}

CommandResult commandCall(CommandFunction command, std::uint32_t count, CommandArg* args) {
  CommandResult result{};
  command(&result, count, args);
  return result;
}

CommandResult libraryCommandCall(CommandFunction command, std::uint32_t, std::uint32_t count,
                                 CommandArg* args) {
  return commandCall(command, count, args);
}

void loadWindowEntry(WindowId window) {
  if (!loadWindow(window)) fail(msg::kLoadStartWindowFailed);
}

void raiseErrorEntry(int code) { raiseError(code); }
void endProgramEntry(int code) { endProgram(code); }

std::uint64_t dllCallEntry(std::uint32_t index, const void* signature, std::span<const std::uint64_t> args);

constexpr RuntimeCallTable kCallTable = {
    run,
    loadWindowEntry,
    primitiveCall,
    release,
    commandCall,
    libraryCommandCall,
    allocate,
    setProperty,
    getProperty,
    raiseErrorEntry,
    dllCallEntry,
    reallocate,
    endProgramEntry,
};

// The executable's path, split at its last slash.
struct ProgramPath {
  std::string directory;        // without trailing slash; empty when there is none
  std::string fileName;
  std::string moduleDirectory;  // with trailing slash; empty when the path has no slash
};

ProgramPath programPath() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  const std::string path = n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return {{}, path, {}};
  return {path.substr(0, slash), path.substr(slash + 1), path.substr(0, slash + 1)};
}

bool bindHandlers(WindowTemplateState& ws, std::span<const HandlerEntry> codeBase) {
  auto lookup = [&](templates::HandlerRef ref, EventHandler& out) {
    out = nullptr;
    if (ref == templates::kNoHandler) return true;
    for (const HandlerEntry& e : codeBase)
      if (e.offset == ref) {
        out = e.handler;
        return true;
      }
    return false;  // an offset that names no routine: the data is broken
  };
  ws.handlers.clear();
  for (const templates::TemplateRecord& r : ws.tmpl.records) {
    std::vector<EventHandler> hs;
    if (const auto* c = std::get_if<templates::ComponentRecord>(&r)) {
      for (const templates::EventBinding& b : c->bindings) {
        EventHandler h;
        if (!lookup(b.handler, h)) return false;
        hs.push_back(h);
      }
    } else {
      EventHandler h;
      if (!lookup(std::get<templates::MenuItemRecord>(r).handler, h)) return false;
      hs.push_back(h);
    }
    ws.handlers.push_back(std::move(hs));
  }
  return true;
}

}  // namespace

HostState& state() {
  if (g_state == nullptr) g_state = new HostState;
  return *g_state;
}

void fail(std::string_view utf8Message) { reportError(gbk(utf8Message), 0); }

const RuntimeCallTable& runtimeCallTable() { return kCallTable; }

const ComponentType* findType(TypeTag type) {
  const HostState& s = state();
  const std::uint32_t lib = libraryNumber(type);
  const std::uint32_t num = typeNumber(type);
  if (!isLibraryType(type) || lib == 0 || lib > s.libraries.size() || num == 0) return nullptr;
  const SupportLibrary* library = s.libraries[lib - 1];
  if (library == nullptr || num > library->typeCount) return nullptr;
  return &library->types[num - 1];
}

WindowTemplateState* findWindowState(WindowId window) {
  auto it = state().windows.find(window);
  return it == state().windows.end() ? nullptr : &it->second;
}

std::optional<std::size_t> recordIndex(const WindowTemplateState& ws, ComponentId component) {
  return component == 0 ? std::optional<std::size_t>(0) : ws.tmpl.indexOf(component);
}

bool anyWindowLoaded() {
  for (auto& [id, ws] : state().windows)
    if (ws.loaded) return true;
  return false;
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

void initialise(const ProgramHeader& header) {
  HostState& s = state();
  s.runMode = header.runMode;
  s.reserved = header.reserved;
  s.buildNumber = header.buildNumber + 1;
  s.codeBase = header.codeBase;
  s.oleInitialised = true;

  ProgramPath path = programPath();
  s.programDirectory = std::move(path.directory);
  s.programFileName = std::move(path.fileName);
  if (s.moduleDirectory.empty()) s.moduleDirectory = std::move(path.moduleDirectory);
  if (!s.programDirectory.empty() && chdir(s.programDirectory.c_str()) != 0) {
    // An unreachable program directory leaves the current directory as it is.
  }

  if (s.messageWindow == nullptr) s.messageWindow = new HostMessageWindow;
  s.mainThread = std::this_thread::get_id();
  addStaticRegion(header.constantsStart, header.constantsSize);
  initialiseDllCommands(header);

  for (std::uint32_t k = 0; k < header.libraryCount; ++k) {
    const SupportLibrary* lib = header.libraries[k];
    if (lib != nullptr && lib->notify != nullptr)
      lib->notify(kNotifyInit, reinterpret_cast<std::uintptr_t>(&hostService), 0);
  }
  s.libraries.assign(header.libraries, header.libraries + header.libraryCount);
  s.libraryData.assign(header.libraryCount, 0);

  if (header.templateSize != 0) {
    templates::TemplateReadResult read =
        templates::readTemplateData({header.templateStart, header.templateSize});
    if (!read) fail(msg::kBadTemplateData);
    std::map<WindowId, WindowTemplateState> loaded;
    for (templates::WindowTemplate& w : std::move(read).value().windows) {
      WindowTemplateState ws;
      ws.tmpl = std::move(w);
      if (!bindHandlers(ws, header.codeBase)) fail(msg::kBadTemplateData);
      loaded.emplace(ws.tmpl.id, std::move(ws));
    }
    for (auto& [id, ws] : loaded) s.windows.insert_or_assign(id, std::move(ws));
  }

  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    static PreTranslator* translator = nullptr;
    if (translator == nullptr) {
      translator = new PreTranslator;
      app->installEventFilter(translator);
    }
  }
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
  delete s.messageWindow;
  s.messageWindow = nullptr;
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
    if (!s.shuttingDown) exitProcess(exitCode);
    for (;;) pause();  // the main thread is ending the process
  }
  shutdownSequence();
  exitProcess(exitCode);
}

int hostMain(int argc, char** argv, int (*programEntry)()) {
  platform::readQuitMilestone();
  // What came before is the loading of the program and its libraries.
  platform::reachMilestone("started");
  // Chromium refuses root without its sandbox switched off. Set here although
  // the engine is only loaded with the first web view: it reads it when it
  // starts. (The GL context it shares comes with that view: see web_module.cpp.)
  if (geteuid() == 0) {
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--no-sandbox")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + " --no-sandbox");
  }
  // The web engine reports its GL set-up on every start; users need not see it.
  // QT_LOGGING_RULES still overrides this.
  QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
  int qtArgc = argc > 0 ? 1 : 0;  // the program reads no command line
  QApplication app(qtArgc, argv);
  QApplication::setQuitOnLastWindowClosed(false);  // the host decides when to quit
  platform::applyDefaultFont(app);
  const platform::FontWarmUp fonts;
  // Windows without an icon of their own, message boxes among them, show the program's.
  QIcon* icon = nullptr;
  hostService(kServiceDefaultIcons, reinterpret_cast<std::uintptr_t>(&icon), 0);
  if (icon != nullptr) QApplication::setWindowIcon(*icon);
  state().moduleDirectory = programPath().moduleDirectory;

  programEntry();
  // The exit hook.
  const int code = state().quitCode;
  shutdownSequence();
  exitProcess(code);
  return code;
}

void resetForTests() {
  HostState& s = state();
  for (auto& [id, ws] : s.windows)
    if (ws.loaded) destroyWindow(id);
  // Let the objects of the destroyed windows go now, not in some later test.
  if (QCoreApplication::instance() != nullptr) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  delete s.messageWindow;
  freeDllCommands();
  clearStaticRegions();
  *g_state = HostState{};
}

namespace {
std::uint64_t dllCallEntry(std::uint32_t index, const void* signature, std::span<const std::uint64_t> args) {
  return callDllCommand(index, signature, args);
}
}  // namespace

}  // namespace zelvo::host
