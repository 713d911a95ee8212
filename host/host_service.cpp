// HostService: the one dispatch switch through which support libraries use
// the host; each service is a line or two, or a call into the part that owns it.
#include "host/host_service.h"

#include "host/blocks.h"
#include "host/default_icons.h"
#include "host/host_state.h"
#include "host/memory.h"
#include "host/picture.h"
#include "host/runtime_error.h"
#include "host/runtime_host.h"
#include "host/window_loader.h"

#include <QPointer>
#include <QWidget>

#include <cstring>

namespace zelvo::host {
namespace {

// The framework object that services 1007-1010 hand out for a window handle.
struct FrameworkWindow {
  // A QPointer, so the object yields 0 instead of a dangling widget once that widget is destroyed;
  // the object itself lives until service 1008 deletes it.
  QPointer<QWidget> widget;
};

// A null record or an unknown tag is a run-time error. Integer tags come back as a 32-bit word: a
// byte zero-extended, a short sign-extended to 32 bits (0xFFFF gives 0xFFFFFFFF), an int as its
// low word. A float's low word is read as a float, widened and passed through fromDouble; a
// double's stored value returns whole.
std::uint64_t toNumber(const NumberRecord* r) {
  if (r == nullptr) fail(msg::kNotNumeric);
  switch (r->tag) {
    case tag::kByte: return static_cast<std::uint8_t>(r->value);
    case tag::kShort: return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(r->value)));
    case tag::kInt: return lowWord(r->value);
    case tag::kLong: return static_cast<std::uint32_t>(static_cast<std::int64_t>(r->value));
    case tag::kFloat: {
      float f;
      const std::uint32_t w = lowWord(r->value);
      std::memcpy(&f, &w, sizeof f);
      return fromDouble(f);
    }
    case tag::kDouble: return r->value;
    default: fail(msg::kNotNumeric);
  }
}

// The path is converted to GBK into the caller's cache, which keeps the returned pointer valid
// until that cache is filled again.
const char* hostText(const std::string& utf8Path, std::string& cache) {
  cache = gbk(utf8Path);
  return cache.c_str();
}

}  // namespace

std::uint64_t hostService(std::uint32_t code, std::uintptr_t p1, std::uintptr_t p2) {
  HostState& s = state();
  switch (code) {
    case kServiceDefaultIcons:
      defaultIcons(reinterpret_cast<QIcon**>(p1), reinterpret_cast<QIcon**>(p2));
      return 0;
    case kServicePicture:
      // A null data pointer forces the size to 0, so the decoder gets an empty span whatever p2
      // holds.
      return fromPointer(decodePicture({reinterpret_cast<const std::byte*>(p1), p1 == 0 ? 0 : p2}));
    case kServiceAttachWindow: return fromPointer(new FrameworkWindow{reinterpret_cast<QWidget*>(p1)});
    case kServiceDeleteObject: delete reinterpret_cast<FrameworkWindow*>(p1); return 0;
    case kServiceDetachWindow:
    case kServiceObjectWindow: {
      auto* fw = reinterpret_cast<FrameworkWindow*>(p1);
      if (fw == nullptr) return 0;
      QWidget* w = fw->widget.data();
      // Detaching hands the widget back and clears the object's pointer, so later 1009 or 1010
      // calls on the same object return 0; 1010 leaves the pointer set.
      if (code == kServiceDetachWindow) fw->widget = nullptr;
      return fromPointer(w);
    }
    case kServiceAddIdleCallback: {
      const auto* r = reinterpret_cast<const IdleCallbackRecord*>(p1);
      if (r == nullptr || r->function == nullptr) return 0;
      // One callback per window: a second request for the same window returns 0 and keeps the
      // first. A null record or function also returns 0, and 1 means the callback was added.
      for (const IdleCallback& cb : s.idleCallbacks)
        if (cb.window == r->window) return 0;
      s.idleCallbacks.push_back({r->window, r->function, r->argument});
      return 1;
    }
    case kServiceRemoveIdleCallback: {
      auto* w = reinterpret_cast<QWidget*>(p1);
      // Every entry for that widget goes; entries whose widget is already destroyed are dropped by
      // the idle phase.
      std::erase_if(s.idleCallbacks, [w](const IdleCallback& cb) { return cb.window == w; });
      return 0;
    }
    case kServiceDestroyed: componentDestroyed(static_cast<WindowId>(p1), static_cast<ComponentId>(p2)); return 0;
    case kServiceToNumber: return toNumber(reinterpret_cast<const NumberRecord*>(p1));
    case kServiceProgramDirectory: {
      // Each service has its own static cache, so asking for the file name does not invalidate the
      // directory text returned earlier.
      static std::string cache;
      return fromPointer(hostText(s.programDirectory, cache));
    }
    case kServiceProgramFileName: {
      static std::string cache;
      return fromPointer(hostText(s.programFileName, cache));
    }
    case kServiceLoadWindow: {
      const auto* r = reinterpret_cast<const LoadWindowRecord*>(p1);
      // -1 as an unsigned 64-bit value, all bits set, means a null record or a failed load; 0
      // means the window loaded.
      if (r == nullptr) return static_cast<std::uint64_t>(-1);
      return loadWindow(r->window, r->modal != 0) ? 0 : static_cast<std::uint64_t>(-1);
    }
    case kServiceLiveObject:
    case kServiceLiveObjectOrError: {
      ComponentObject* o = liveObject(static_cast<WindowId>(p1), static_cast<ComponentId>(p2));
      // Both codes make the same lookup; only 2007 turns a missing object into a run-time error.
      if (o == nullptr && code == kServiceLiveObjectOrError) fail(msg::kNoSuchWindowOrComponent);
      return fromPointer(o);
    }
    // A null record is refused, as every other record service refuses one.
    case kServiceDispatchEvent:
      return p1 != 0 && dispatchEvent(*reinterpret_cast<EventRecord*>(p1)) ? 1 : 0;
    case kServiceDispatchTypedEvent:
      return p1 != 0 && dispatchTypedEvent(*reinterpret_cast<TypedEventRecord*>(p1)) ? 1 : 0;
    // Pending messages are handled before the count changes, unless a quit is pending, so events
    // already queued before suppression still reach their handlers and events queued before
    // resumption are still suppressed.
    case kServiceSuppressEvents: processPendingMessages(); suppressEvents(); return 0;
    case kServiceResumeEvents: processPendingMessages(); resumeEvents(); return 0;
    case kServiceEventSource: {
      auto* r = reinterpret_cast<EventSourceRecord*>(p1);
      WindowId w = 0;
      ComponentId c = 0;
      const bool running = currentEventSource(&w, &c);
      // When a record is given it is written even when no handler runs, then with zeros.
      if (r != nullptr) *r = {w, c};
      return running ? 1 : 0;
    }
    case kServiceProcessMessages: processPendingMessages(); return 0;
    // waitForMessages caps the wait at 60000 milliseconds.
    case kServiceWaitMessages: waitForMessages(static_cast<std::uint32_t>(p1)); return 0;
    case kServiceTypeOf: {
      WindowTemplateState* ws = findWindowState(static_cast<WindowId>(p1));
      if (ws == nullptr) return 0;
      // Component 0 reads the window's own record. The result is that record's type tag, or 0 for
      // an unknown window or component.
      const auto* r = p2 == 0 ? ws->tmpl.record(0) : ws->tmpl.findRecord(static_cast<ComponentId>(p2));
      return r == nullptr ? 0 : std::visit([](const auto& x) { return x.type; }, *r);
    }
    case kServiceFreeArray: freeArray(static_cast<TypeTag>(p1), reinterpret_cast<std::byte*>(p2)); return 0;
    // A nonzero p2 selects tryAllocate, which returns 0 on failure; otherwise a failure is the
    // allocation run-time error.
    case kServiceAllocate: return fromPointer(p2 != 0 ? tryAllocate(p1) : allocate(p1));
    case kServiceFree: release(reinterpret_cast<void*>(p1)); return 0;
    case kServiceReallocate: return fromPointer(reallocate(reinterpret_cast<void*>(p1), p2));
    case kServiceRuntimeError: reportError(textOf(reinterpret_cast<const char*>(p1)), 0);
    case kServiceEndProgram: endProgram(static_cast<int>(p1));
    case kServiceTypeClass: {
      const ComponentType* t = findType(static_cast<TypeTag>(p1));
      if (t == nullptr) return 0;
      // Class 2 is tested first, so a type carrying both flags reports 2; a tag naming no known
      // type reports 0.
      if (t->flags & kTypeEventClass2) return 2;
      if (t->flags & kTypeEventClass1) return 1;
      return 0;
    }
    case kServiceRunMode: return s.runMode;
    default: return 0;  // services of components this program does not have
  }
}

}  // namespace zelvo::host
