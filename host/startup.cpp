// Start-up: the process entry and the host's initialisation, step by step.
#include "host/default_icons.h"
#include "host/dll_glue.h"
#include "host/host_state.h"
#include "host/memory.h"
#include "host/message_loop.h"
#include "host/runtime_error.h"
#include "host/runtime_host.h"
#include "host/test_hooks.h"
#include "platform/fonts.h"
#include "platform/process.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QLoggingCategory>

#include <map>
#include <string>
#include <thread>

namespace zelvo::host {
namespace {

// The executable's path, split at its last slash.
struct ProgramPath {
  std::string directory;        // without trailing slash; empty when there is none
  std::string fileName;
  std::string moduleDirectory;  // with trailing slash; empty when the path has no slash
};

ProgramPath programPath() {
  const std::string path = platform::executablePath();
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return {{}, path, {}};
  return {path.substr(0, slash), path.substr(slash + 1), path.substr(0, slash + 1)};
}

// Run mode, reserved word and build number + 1 from the header; OLE counts as
// initialised from here on.
void takeHeaderWords(const ProgramHeader& header) {
  HostState& s = state();
  s.runMode = header.runMode;
  s.reserved = header.reserved;
  s.buildNumber = header.buildNumber + 1;
  s.codeBase = header.codeBase;
  s.oleInitialised = true;
}

// The program directory becomes the current directory.
void recordProgramPath() {
  HostState& s = state();
  ProgramPath path = programPath();
  s.programDirectory = std::move(path.directory);
  s.programFileName = std::move(path.fileName);
  if (s.moduleDirectory.empty()) s.moduleDirectory = std::move(path.moduleDirectory);
  // An unreachable program directory leaves the current directory as it is.
  if (!s.programDirectory.empty()) platform::setCurrentDirectory(s.programDirectory);
}

// Each library keeps the service entry for its own later calls.
void notifyLibraries(const ProgramHeader& header) {
  HostState& s = state();
  for (std::uint32_t k = 0; k < header.libraryCount; ++k) {
    const SupportLibrary* lib = header.libraries[k];
    if (lib != nullptr && lib->notify != nullptr)
      lib->notify(kNotifyInit, reinterpret_cast<std::uintptr_t>(&hostService), 0);
  }
  s.libraries.assign(header.libraries, header.libraries + header.libraryCount);
  s.libraryData.assign(header.libraryCount, 0);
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

// The header's templates, each handler reference bound to its routine; all
// of them or, on broken data, the run-time error.
void loadTemplates(const ProgramHeader& header) {
  if (header.templateSize == 0) return;
  templates::TemplateReadResult read = templates::readTemplateData({header.templateStart, header.templateSize});
  if (!read) fail(msg::kBadTemplateData);
  std::map<WindowId, WindowTemplateState> loaded;
  for (templates::WindowTemplate& w : std::move(read).value().windows) {
    WindowTemplateState ws;
    ws.tmpl = std::move(w);
    if (!bindHandlers(ws, header.codeBase)) fail(msg::kBadTemplateData);
    loaded.emplace(ws.tmpl.id, std::move(ws));
  }
  for (auto& [id, ws] : loaded) state().windows.insert_or_assign(id, std::move(ws));
}

// Chromium refuses root without its sandbox switched off. Set here although
// the engine is only loaded with the first web view: it reads it when it
// starts. (The GL context it shares comes with that view: see web_module.cpp.)
void prepareWebEngine() {
  if (platform::runningAsRoot()) {
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--no-sandbox")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + " --no-sandbox");
  }
  // The web engine reports its GL set-up on every start; users need not see it.
  // QT_LOGGING_RULES still overrides this.
  QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
}

// Windows without an icon of their own, message boxes among them, show the program's.
void setDefaultWindowIcon() {
  QIcon* icon = nullptr;
  defaultIcons(&icon, nullptr);
  if (icon != nullptr) QApplication::setWindowIcon(*icon);
}

}  // namespace

void initialise(const ProgramHeader& header) {
  takeHeaderWords(header);
  recordProgramPath();
  createMessageWindow();
  state().mainThread = std::this_thread::get_id();
  addStaticRegion(header.constantsStart, header.constantsSize);
  initialiseDllCommands(header);
  notifyLibraries(header);
  loadTemplates(header);
  installPreTranslator();
}

int hostMain(int argc, char** argv, ApplicationEntry application) {
  platform::readQuitMilestone();
  // What came before is the loading of the program and its libraries.
  platform::reachMilestone("started");
  prepareWebEngine();
  int qtArgc = argc > 0 ? 1 : 0;  // the program reads no command line
  QApplication app(qtArgc, argv);
  QApplication::setQuitOnLastWindowClosed(false);  // the host decides when to quit
  platform::applyDefaultFont(app);
  const platform::FontWarmUp fonts;
  setDefaultWindowIcon();
  state().moduleDirectory = programPath().moduleDirectory;

  application();
  // The exit hook.
  const int code = state().quitCode;
  shutdownSequence();
  platform::exitProcess(code);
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
  destroyMessageWindow();
  freeDllCommands();
  clearStaticRegions();
  s = HostState{};
}

}  // namespace zelvo::host
