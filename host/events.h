#pragma once
// Event records that components raise through the host, and the handlers the
// application binds to them.
#include "host/values.h"

#include <cstdint>
#include <span>

namespace zelvo::host {

struct EventRecord {
  WindowId window = 0;
  ComponentId component = 0;  // 0: the window itself
  std::int32_t event = 0;
  std::uint32_t argCount = 0;
  std::uint32_t args[5] = {};
  std::uint32_t hasResult = 0;
  std::uint32_t result = 0;
};

struct TypedEventArg {
  std::uint64_t value = 0;
  TypeTag tag = tag::kNone;
  std::uint32_t flags = 0;  // bit 0: an address (pointer-sized, passed whole); bit 1: both words
};

struct TypedEventRecord {
  WindowId window = 0;
  ComponentId component = 0;
  std::int32_t event = 0;
  std::uint32_t argCount = 0;
  TypedEventArg args[12] = {};
  std::uint32_t hasResult = 0;
  std::uint64_t result = 0;
};

// A handler returns its value, if any, with hasValue set.
struct HandlerResult {
  bool hasValue = false;
  std::uint64_t value = 0;
};
using EventHandler = HandlerResult (*)(std::span<const std::uint64_t> args);

// The application's routines by their offset from the code base; templates
// bind events through these offsets.
struct HandlerEntry {
  std::uint32_t offset;
  EventHandler handler;
};

inline constexpr std::uint32_t kNoHandler = 0xFFFFFFFF;

// Dispatch (services 2008 and 2031): true when a handler ran.
bool dispatchEvent(EventRecord& record);
bool dispatchTypedEvent(TypedEventRecord& record);

// The innermost running handler's source; false when none runs.
bool currentEventSource(WindowId* window, ComponentId* component);

// Events reach no handler while the count is above 0. The count is part of the
// host's state: window creation, re-creation, run-time errors and the
// program's end raise it too.
void suppressEvents();
void resumeEvents();  // never below 0
int eventSuppressionCount();

}  // namespace zelvo::host
