#include "platform/modules.h"

#include "platform/clipboard.h"
#include "platform/global_memory.h"

#include <dlfcn.h>

#include <array>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace zelvo::platform {
namespace {

// Drawing here is never batched, so there is never anything to flush.
int GdiFlush() { return 1; }

struct Export {
  std::string_view name;
  void* (*address)();
};

// Keeps the tables constexpr: the cast to an address happens when it is asked for.
template <auto F>
void* addressOf() {
  return reinterpret_cast<void*>(F);
}

// An export's place in its table is its ordinal (from 1): append only.
constexpr Export kKernel32[] = {
    {"lstrlenA", &addressOf<&lstrlenA>},       {"GlobalAlloc", &addressOf<&GlobalAlloc>},
    {"GlobalLock", &addressOf<&GlobalLock>},   {"GlobalUnlock", &addressOf<&GlobalUnlock>},
    {"GlobalFree", &addressOf<&GlobalFree>},   {"RtlMoveMemory", &addressOf<&RtlMoveMemory>},
    {"GlobalSize", &addressOf<&GlobalSize>},
};
// GdiFlush here is the local function above, which only returns 1.
constexpr Export kGdi32[] = {
    {"GdiFlush", &addressOf<&GdiFlush>},
};
constexpr Export kUser32[] = {
    {"OpenClipboard", &addressOf<&OpenClipboard>},
    {"EmptyClipboard", &addressOf<&EmptyClipboard>},
    {"SetClipboardData", &addressOf<&SetClipboardData>},
    {"CloseClipboard", &addressOf<&CloseClipboard>},
};

struct StandIn {
  std::string_view name;  // without ".dll"
  std::span<const Export> exports;
};

constexpr StandIn kStandIns[] = {
    {"Kernel32", kKernel32}, {"Gdi32", kGdi32}, {"User32", kUser32},
    {"Advapi32", {}},        {"Mpr", {}},       {"Shell32", {}},
};

// Stand-ins have the fixed handles 1 to 6; shared libraries count on from here.
constexpr std::uintptr_t kFirstLibraryHandle = 0x100;
static_assert(std::size(kStandIns) < kFirstLibraryHandle);

struct Loaded {
  std::string name;
  const StandIn* standIn = nullptr;
  void* library = nullptr;  // from dlopen
  int loads = 0;
};

// next only grows, so a library that was freed never hands its handle to a later library.
struct Registry {
  std::mutex mutex;
  std::map<std::uintptr_t, Loaded> modules;
  std::uintptr_t next = kFirstLibraryHandle;
  ModuleObserver observer;
};

// Never destroyed, so modules may still be freed while the process exits.
Registry& registry() {
  static Registry* r = new Registry;
  return *r;
}

// Reports outside the registry's lock, so an observer may use the registry.
void report(ModuleEvent::Kind kind, std::string_view name, ModuleHandle module) {
  // The observer is copied under the lock and called outside it, so a concurrent setModuleObserver
  // cannot swap it in the middle of the call.
  ModuleObserver observer;
  {
    std::lock_guard lock(registry().mutex);
    observer = registry().observer;
  }
  if (observer) observer(ModuleEvent{kind, std::string(name), module});
}

// Only ASCII A to Z are lowered; every other byte, GBK bytes included, compares as it is.
constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// One ".dll" is stripped, in any case, only when something precedes it. For example, "USER32.DLL"
// becomes "USER32", matches index 2 and so gets handle 3; ".dll" alone is kept whole and matches
// nothing.
std::optional<std::size_t> standInIndex(std::string_view name) {
  constexpr std::string_view kSuffix = ".dll";
  if (name.size() > kSuffix.size() && equalNoCase(name.substr(name.size() - kSuffix.size()), kSuffix))
    name.remove_suffix(kSuffix.size());
  for (std::size_t i = 0; i < std::size(kStandIns); ++i)
    if (equalNoCase(name, kStandIns[i].name)) return i;
  return std::nullopt;
}

bool usableName(std::string_view name) {
  return !name.empty() && name.find('\0') == std::string_view::npos;
}

ModuleHandle loadStandIn(Registry& r, std::size_t index, std::string_view name) {
  // operator[] creates the record on the first load, and that load's spelling (say "user32.dll")
  // is the name kept for the free event.
  const std::uintptr_t h = index + 1;
  Loaded& m = r.modules[h];
  if (m.loads++ == 0) {
    m.name = name;
    m.standIn = &kStandIns[index];
  }
  return ModuleHandle{h};
}

ModuleHandle loadLibrary(Registry& r, std::string_view name) {
  // An empty name would give the program itself; a zero byte would cut the name short.
  if (!usableName(name)) return ModuleHandle::kNone;
  const std::string path(name);
  // RTLD_NOW binds every symbol now, so a library with unresolved symbols fails this load instead
  // of a later call.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return ModuleHandle::kNone;
  // dlopen returns the same pointer for a library already open, so a load under another path finds
  // the existing record by that pointer and adds to its count.
  for (auto& [h, m] : r.modules) {
    if (m.library == library) {
      dlclose(library);  // the record keeps the one reference it needs
      ++m.loads;
      return ModuleHandle{h};
    }
  }
  // The first new library gets 0x100 and the next 0x101.
  const std::uintptr_t h = r.next++;
  r.modules[h] = Loaded{path, nullptr, library, 1};
  return ModuleHandle{h};
}

const Loaded* findLoaded(Registry& r, ModuleHandle module) {
  const auto it = r.modules.find(static_cast<std::uintptr_t>(module));
  // A record whose count is zero counts as not loaded.
  return it == r.modules.end() || it->second.loads == 0 ? nullptr : &it->second;
}

void* lookUp(ModuleHandle module, std::string_view exportName, std::optional<std::uint16_t> ordinal) {
  void* address = nullptr;
  {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (const Loaded* m = findLoaded(r, module)) {
      if (m->standIn != nullptr) {
        const auto exports = m->standIn->exports;
        if (ordinal) {
          // Ordinal 0 and any ordinal past the table's size miss; ordinal 1 in Kernel32 is
          // lstrlenA.
          if (*ordinal >= 1 && *ordinal <= exports.size()) address = exports[*ordinal - 1].address();
        } else {
          for (const Export& e : exports)
            if (e.name == exportName) address = e.address();
        }
      } else if (!ordinal && usableName(exportName)) {
        address = dlsym(m->library, std::string(exportName).c_str());
      }
    }
  }
  report(address != nullptr ? ModuleEvent::Kind::kFound : ModuleEvent::Kind::kNotFound, exportName, module);
  return address;
}

// Test overrides keyed by plug-in file name; std::less<> lets find take the string_view without
// building a string.
struct Plugins {
  std::mutex mutex;
  std::map<std::string, std::string, std::less<>> testPaths;
};

Plugins& plugins() {
  static Plugins* p = new Plugins;
  return *p;
}

std::vector<std::filesystem::path> pluginCandidates(std::string_view fileName) {
  Plugins& p = plugins();
  {
    std::lock_guard lock(p.mutex);
    if (const auto it = p.testPaths.find(fileName); it != p.testPaths.end()) return {it->second};
  }
  std::error_code failed;
  // The executable's directory comes from /proc/self/exe; when it cannot be read, no place is
  // tried at all.
  const std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", failed).parent_path();
  if (failed) return {};
  // For /opt/z/bin/prog the places are /opt/z/bin/NAME, then /opt/z/lib/zelvo/NAME; the second is
  // normalised, so messages show no "..".
  return {dir / fileName, (dir / "../lib/zelvo" / fileName).lexically_normal()};
}

}  // namespace

// Candidates are tried in order, and the first one that opens and holds the symbol wins. A file
// that opens but lacks the symbol stays open, and the search moves on.
void* openPluginExport(std::string_view fileName, std::string_view symbol, std::string* error) {
  std::string why;  // each place tried, and what it lacked
  const auto tried = [&why](const std::string& reason) { why += (why.empty() ? "" : "; ") + reason; };
  for (const std::filesystem::path& file : pluginCandidates(fileName)) {
    std::error_code failed;
    // An error while checking counts as no such file.
    if (!std::filesystem::exists(file, failed)) {
      tried(file.string() + ": no such file");
      continue;
    }
    // Never closed: the objects the plug-in made keep running its code.
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      const char* message = dlerror();
      tried(message != nullptr ? message : file.string() + ": cannot be opened");
      continue;
    }
    if (void* address = dlsym(library, std::string(symbol).c_str())) return address;
    tried(file.string() + ": no " + std::string(symbol) + " in it");
  }
  // why is empty only when there was no candidate, that is, when the executable's path could not
  // be read.
  if (error != nullptr) *error = why.empty() ? "no place to look for " + std::string(fileName) : why;
  return nullptr;
}

void setPluginPathForTests(std::string_view fileName, std::string path) {
  Plugins& p = plugins();
  std::lock_guard lock(p.mutex);
  if (path.empty())
    p.testPaths.erase(std::string(fileName));
  else
    p.testPaths[std::string(fileName)] = std::move(path);
}

ModuleHandle loadModule(std::string_view name) {
  ModuleHandle h;
  {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const std::optional<std::size_t> standIn = standInIndex(name);
    h = standIn ? loadStandIn(r, *standIn, name) : loadLibrary(r, name);
  }
  report(h != ModuleHandle::kNone ? ModuleEvent::Kind::kLoaded : ModuleEvent::Kind::kLoadFailed, name, h);
  return h;
}

bool freeModule(ModuleHandle module) {
  std::string name;
  {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const auto it = r.modules.find(static_cast<std::uintptr_t>(module));
    if (it == r.modules.end() || it->second.loads == 0) return false;
    Loaded& m = it->second;
    name = m.name;
    if (--m.loads == 0) {
      if (m.library != nullptr) dlclose(m.library);
      r.modules.erase(it);
    }
  }
  report(ModuleEvent::Kind::kFreed, name, module);
  return true;
}

void* findExport(ModuleHandle module, std::string_view name) { return lookUp(module, name, std::nullopt); }

void* findExportByOrdinal(ModuleHandle module, std::uint16_t ordinal) {
  // "#n" only labels the event; the lookup itself goes by the ordinal.
  return lookUp(module, "#" + std::to_string(ordinal), ordinal);
}

bool isStandInName(std::string_view name) { return standInIndex(name).has_value(); }

int standInLoadCount(std::string_view name) {
  const std::optional<std::size_t> index = standInIndex(name);
  if (!index) return 0;
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  const Loaded* m = findLoaded(r, ModuleHandle{*index + 1});
  return m == nullptr ? 0 : m->loads;
}

void setModuleObserver(ModuleObserver observer) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.observer = std::move(observer);
}

}  // namespace zelvo::platform
