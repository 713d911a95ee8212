#pragma once
// The runtime host: the process's application object. The application reaches
// it only through the RuntimeCallTable, support libraries only through
// HostService.
#include "host/component.h"
#include "host/events.h"
#include "host/values.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace zelvo::host {

// What the application carries for the host. Fields that hold addresses are
// pointer-sized; the code base is the application's handler table.
struct ProgramHeader {
  std::uint32_t runMode = 0;
  std::uint32_t reserved = 0;
  std::uint32_t buildNumber = 0;
  std::span<const HandlerEntry> codeBase;
  const void* constantsStart = nullptr;
  std::size_t constantsSize = 0;
  const std::byte* templateStart = nullptr;
  std::size_t templateSize = 0;
  std::uint32_t libraryCount = 0;
  const SupportLibrary* const* libraries = nullptr;
  std::uint32_t dllCommandCount = 0;
  const char* const* dllLibraryNames = nullptr;
  const char* const* dllFunctionNames = nullptr;
};

// A command: (result record, argument count, arguments).
using CommandFunction = void (*)(CommandResult* result, std::uint32_t count, CommandArg* args);
using CleanupRoutine = void (*)();

// Primitive numbers of the primitive call entry.
enum Primitive : int {
  kPrimitiveFindFile = 0,
  kPrimitiveCloseFind = 1,
  kPrimitiveMakeArrayWritable = 2,  // (address of the array variable, element tag)
  kPrimitiveRegisterCleanup = 3,    // (CleanupRoutine)
  kPrimitiveForward4 = 4,
  kPrimitiveForward5 = 5,
  kPrimitiveInitialise = 6,  // (const ProgramHeader*)
};

struct RuntimeCallTable {
  void (*run)();
  void (*loadWindow)(WindowId window);
  std::uint64_t (*primitiveCall)(int primitive, std::uintptr_t a, std::uintptr_t b);
  void (*free)(void* block);
  CommandResult (*coreCommandCall)(CommandFunction command, std::uint32_t count, CommandArg* args);
  CommandResult (*libraryCommandCall)(CommandFunction command, std::uint32_t library,
                                      std::uint32_t count, CommandArg* args);
  void* (*allocate)(std::size_t size);
  void (*setProperty)(WindowId window, ComponentId component, std::int32_t property,
                      std::int32_t subField, std::uint64_t value);
  std::uint64_t (*getProperty)(WindowId window, ComponentId component, std::int32_t property,
                               std::int32_t subField);
  void (*raiseError)(int code);
  std::uint64_t (*dllCall)(std::uint32_t index, const void* signature, std::span<const std::uint64_t> args);
  void* (*reallocate)(void* block, std::size_t size);
  void (*endProgram)(int exitCode);
};

const RuntimeCallTable& runtimeCallTable();

// The HostService entry that libraries receive with notify code 1.
std::uint64_t hostService(std::uint32_t code, std::uintptr_t p1, std::uintptr_t p2);

// The application's own entry, which the host's process entry hands control to.
using ApplicationEntry = int (*)();

// The process entry: builds the GUI application object, calls the
// application's entry and then the exit hook (the shutdown sequence), which
// ends the process with the quit message's code.
int hostMain(int argc, char** argv, ApplicationEntry application);

// The pieces of the host the table entries call (also used by tests), by role.

// Start-up (primitive 6).
void initialise(const ProgramHeader& header);

// Windows from their templates.
// Creates a window from its template, or brings an existing one forward.
// False when the id is unknown or a component cannot be created.
bool loadWindow(WindowId window, bool modal = false);
bool isWindowLoaded(WindowId window);
// Destroys a loaded window (as closing it does).
void destroyWindow(WindowId window);
// The live object of a component (0: the window), or null.
ComponentObject* liveObject(WindowId window, ComponentId component);

// The message loop and the program's end.
void run();
// Dispatches what is queued without waiting; stops before a pending quit.
void processPendingMessages();
// Dispatches messages as they come until `milliseconds` have passed, sleeping
// while none is queued; returns at once when a quit is pending.
void waitForMessages(std::uint32_t milliseconds);
bool quitPending();
[[noreturn]] void endProgram(int exitCode);
void registerCleanup(CleanupRoutine routine);
void forgetCleanup();

// Properties by number.
std::uint64_t getProperty(WindowId window, ComponentId component, std::int32_t property,
                          std::int32_t subField = -1);
void setProperty(WindowId window, ComponentId component, std::int32_t property,
                 std::int32_t subField, std::uint64_t value);

}  // namespace zelvo::host
