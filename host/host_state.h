#pragma once
// The host's one process-wide state, and lookups on it. Internal to host/.
#include "host/component.h"
#include "host/events.h"
#include "host/runtime_host.h"
#include "templates/template_format.h"

#include <QCursor>
#include <QPointer>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class QWidget;

namespace zelvo::host {

class HostMessageWindow;

// Flag bits of a component record.
inline constexpr std::uint32_t kFlagVisible = 0x1;
inline constexpr std::uint32_t kFlagDisabled = 0x2;
inline constexpr std::uint32_t kFlagTabStop = 0x4;

// Per record of a loaded window.
struct LiveComponent {
  ComponentObject* object = nullptr;
  int controlId = 0;  // given at creation, kept for a re-creation
  QPointer<QWidget> widget;  // the object's widget, watched for destruction
  bool markedHidden = false;  // on a page that is not showing
  std::optional<QCursor> cursor;
};

struct LoadedWindow {
  std::vector<LiveComponent> components;  // parallel to the template's records
  bool modal = false;
};

struct WindowTemplateState {
  templates::WindowTemplate tmpl;
  // Handler per record and binding, resolved from the HandlerRefs at load.
  std::vector<std::vector<EventHandler>> handlers;
  std::unique_ptr<LoadedWindow> loaded;
};

struct IdleCallback {
  QPointer<QWidget> window;
  void (*function)(std::uintptr_t);
  std::uintptr_t argument;
};

struct HostState {
  std::uint32_t runMode = 0;
  std::uint32_t reserved = 0;
  std::uint32_t buildNumber = 0;
  std::span<const HandlerEntry> codeBase;

  std::string programDirectory;  // no trailing slash
  std::string programFileName;
  std::string moduleDirectory;  // with trailing slash
  std::string dllSearchDirectory;

  std::vector<const SupportLibrary*> libraries;
  std::vector<std::intptr_t> libraryData;

  std::map<WindowId, WindowTemplateState> windows;
  // The components that take pre-translation, by window and record index.
  std::vector<std::pair<WindowId, std::size_t>> preTranslators;
  std::vector<IdleCallback> idleCallbacks;
  CleanupRoutine cleanup = nullptr;

  int eventSuppression = 0;
  bool recreating = false;  // the old object of a re-creation goes without destroy processing
  bool startupFinished = false;
  bool shuttingDown = false;
  bool oleInitialised = false;
  bool quitPosted = false;
  int quitCode = 0;
  std::thread::id mainThread;
  HostMessageWindow* messageWindow = nullptr;

  // The innermost running handler's source.
  bool handlerRunning = false;
  WindowId sourceWindow = 0;
  ComponentId sourceComponent = 0;
};

HostState& state();

// Looks up a component type by tag, or null.
const ComponentType* findType(TypeTag type);
// The template state of a window, or null.
WindowTemplateState* findWindowState(WindowId window);
// A record's index by component id; component 0 is the window's own record.
std::optional<std::size_t> recordIndex(const WindowTemplateState& ws, ComponentId component);
// Whether any window is loaded now.
bool anyWindowLoaded();

}  // namespace zelvo::host
