// The host's one process-wide state and the lookups every part of the host
// makes on it. Nothing here calls into the rest of the host.
#include "host/host_state.h"

namespace zelvo::host {

HostState& state() {
  static HostState* s = new HostState;  // never destroyed: the process ends by _Exit
  return *s;
}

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

bool isWindowLoaded(WindowId window) {
  WindowTemplateState* ws = findWindowState(window);
  return ws != nullptr && ws->loaded != nullptr;
}

void suppressEvents() { ++state().eventSuppression; }
void resumeEvents() {
  if (state().eventSuppression > 0) --state().eventSuppression;
}
int eventSuppressionCount() { return state().eventSuppression; }

}  // namespace zelvo::host
