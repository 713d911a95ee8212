// Dispatching component events to the application's handlers.
#include "host/events.h"

#include "host/host_state.h"
#include "host/runtime_error.h"

#include <vector>

namespace zelvo::host {
namespace {

// Records of this type tag, like menu item records, keep a single handler that answers every event
// number.
constexpr TypeTag kSingleHandlerType = 0x10003;

// Finds the handler bound to an event; null when the event is unbound.
EventHandler findHandler(WindowId window, ComponentId component, std::int32_t event,
                         ComponentId* sourceId) {
  // An unknown window, unknown component or non-raising type is a run-time error rather than an
  // unbound event; component 0 selects the window's own record.
  WindowTemplateState* ws = findWindowState(window);
  if (ws == nullptr) fail(msg::kEventWindowNotFound);
  const std::optional<std::size_t> index = recordIndex(*ws, component);
  if (!index) fail(msg::kEventComponentNotFound);
  const templates::TemplateRecord& record = ws->tmpl.records[*index];
  const std::uint32_t type = std::visit([](const auto& r) { return r.type; }, record);
  const ComponentType* kind = findType(type);
  if (kind == nullptr || (kind->flags & kTypeRaisesEvents) == 0) fail(msg::kEventComponentInvalid);
  *sourceId = templates::recordId(record);
  // Handlers run parallel to the template's records, and within an ordinary component handler k
  // belongs to binding k.
  const std::vector<EventHandler>& handlers = ws->handlers[*index];
  if (type == kSingleHandlerType || std::holds_alternative<templates::MenuItemRecord>(record))
    return handlers.empty() ? nullptr : handlers.front();
  const auto& bindings = std::get<templates::ComponentRecord>(record).bindings;
  // The first binding whose event number matches wins; a component with no such binding yields
  // null.
  for (std::size_t k = 0; k < bindings.size(); ++k)
    if (bindings[k].event == event) return handlers[k];
  return nullptr;
}

// Runs a handler with its source set; an outer handler's source comes back after.
HandlerResult callHandler(EventHandler handler, WindowId window, ComponentId source,
                          std::span<const std::uint64_t> args) {
  // The previous source is saved and put back afterwards, so a handler that raises an event inside
  // another handler leaves currentEventSource reporting the outer one once the inner returns.
  HostState& s = state();
  const bool wasRunning = s.handlerRunning;
  const WindowId outerWindow = s.sourceWindow;
  const ComponentId outerComponent = s.sourceComponent;
  s.handlerRunning = true;
  s.sourceWindow = window;
  s.sourceComponent = source;
  const HandlerResult result = handler(args);
  s.handlerRunning = wasRunning;
  s.sourceWindow = outerWindow;
  s.sourceComponent = outerComponent;
  return result;
}

// Texts, byte sets, arrays and objects travel as addresses, which are
// pointer-sized here: cutting them to the first word would break them.
bool isAddressTag(TypeTag t) {
  return t == tag::kText || t == tag::kByteSet || isArray(t) || isApplicationType(t) || isLibraryType(t);
}

std::uint64_t typedArgument(const TypedEventArg& a) {
  // Bit 0 or bit 1 of flags, or an address tag, passes the value whole. Otherwise it is narrowed
  // by tag: a byte is zero-extended (0x1FF gives 0xFF), a short sign-extended to 64 bits (0xFFFF
  // gives all bits set), eight-byte kinds pass whole, and the rest keep the low word.
  if ((a.flags & 1) || (a.flags & 2) || isAddressTag(a.tag)) return a.value;
  switch (a.tag) {
    case tag::kByte: return static_cast<std::uint8_t>(a.value);
    case tag::kShort:
      return static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int16_t>(a.value)));
    case tag::kDateTime: case tag::kEightBytes: case tag::kLong: case tag::kDouble: return a.value;
    default: return lowWord(a.value);
  }
}

}  // namespace

bool dispatchEvent(EventRecord& record) {
  // While suppressed, the handler is not even looked up, so an invalid record raises no error
  // either.
  if (state().eventSuppression > 0) return false;
  ComponentId source = 0;
  const EventHandler handler = findHandler(record.window, record.component, record.event, &source);
  if (handler == nullptr) return false;
  std::uint64_t args[5];
  // A count above five is clamped to the five words the record holds.
  const std::uint32_t n = std::min<std::uint32_t>(record.argCount, 5);
  for (std::uint32_t k = 0; k < n; ++k) args[k] = record.args[k];
  const HandlerResult r = callHandler(handler, record.window, source, {args, n});
  if (r.hasValue) {
    record.hasResult = 1;
    // The record's result is a 32-bit field, so only the low word of the handler's value is kept;
    // hasResult stays untouched when the handler returns nothing.
    record.result = lowWord(r.value);
  }
  return true;
}

bool dispatchTypedEvent(TypedEventRecord& record) {
  if (state().eventSuppression > 0) return false;
  ComponentId source = 0;
  const EventHandler handler = findHandler(record.window, record.component, record.event, &source);
  if (handler == nullptr) return false;
  std::uint64_t args[12];
  // Up to twelve arguments, each widened by typedArgument instead of copied.
  const std::uint32_t n = std::min<std::uint32_t>(record.argCount, 12);
  for (std::uint32_t k = 0; k < n; ++k) args[k] = typedArgument(record.args[k]);
  const HandlerResult r = callHandler(handler, record.window, source, {args, n});
  if (r.hasValue) {
    record.hasResult = 1;
    // Here the result keeps all 64 bits.
    record.result = r.value;
  }
  return true;
}

bool currentEventSource(WindowId* window, ComponentId* component) {
  const HostState& s = state();
  *window = s.handlerRunning ? s.sourceWindow : 0;
  *component = s.handlerRunning ? s.sourceComponent : 0;
  return s.handlerRunning;
}

}  // namespace zelvo::host
