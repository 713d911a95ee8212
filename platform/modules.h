#pragma once
// Modules: loading by name and export lookup by name or ordinal.
//
// Six names are built-in stand-in modules whose exports are functions of this
// layer: "Kernel32", "Gdi32", "User32", "Advapi32", "Mpr", "Shell32". They
// match without regard to case, with or without ".dll", but only as the whole
// name: a path that ends in "user32.dll" is a file to load, not the stand-in.
// Every other name goes to dlopen, so a real shared library can be bound too.
//
// Loads are counted per module, as the design's callers expect: free a module
// once for every successful load. Handles are never reused, so a handle that
// was freed, or never was one, fails cleanly everywhere.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zelvo::platform {

enum class ModuleHandle : std::uintptr_t { kNone = 0 };

// Loads a module; kNone when the name is neither a stand-in nor a loadable
// shared library (a name with a zero byte in it is neither).
ModuleHandle loadModule(std::string_view name);

// Drops one load. The module goes when its last load does. False for a
// handle that is not loaded.
bool freeModule(ModuleHandle module);

// The address of an export by its exact name; null when the module lacks it
// or the handle is not loaded.
void* findExport(ModuleHandle module, std::string_view name);

// The address of the export with ordinal n: the n-th entry of a stand-in's
// export table, counted from 1. Shared libraries have no ordinals (ELF keeps
// none), so for them every ordinal is not found; so is ordinal 0.
void* findExportByOrdinal(ModuleHandle module, std::uint16_t ordinal);

// True when the name is one of the six stand-ins (whole name, any case, with
// or without ".dll"): such a name binds to the stand-in, never to a file.
bool isStandInName(std::string_view name);

// How many loads a stand-in module holds now (0 for other names).
int standInLoadCount(std::string_view name);

// The program's own plug-in modules, built with it (the web engine's, say):
// opened by file name from beside the program, then from lib/zelvo next to
// its bin/ (an installed tree), and from nowhere else: no environment
// variable names another place. A plug-in stays loaded once opened, since
// the objects it makes live on. The address of `symbol`, or null with
// `error` saying why at each place tried.
void* openPluginExport(std::string_view fileName, std::string_view symbol, std::string* error);

// Test builds open the plug-in `fileName` from `path` instead (their programs
// live apart from the program); an empty path restores the usual places.
void setPluginPathForTests(std::string_view fileName, std::string path);

// Test hook: every load attempt, lookup and free, as it happens.
struct ModuleEvent {
  enum class Kind { kLoaded, kLoadFailed, kFreed, kFound, kNotFound };
  Kind kind;
  std::string name;  // the name loaded, or the export's name ("#n" for an ordinal)
  ModuleHandle module = ModuleHandle::kNone;
};
using ModuleObserver = std::function<void(const ModuleEvent&)>;
// An empty observer stops the reports.
void setModuleObserver(ModuleObserver observer);

}  // namespace zelvo::platform
