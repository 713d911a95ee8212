#pragma once
// HostService: the one entry through which support libraries use the host.
// Codes and the records some of them take.
#include "host/values.h"

#include <cstdint>

class QWidget;

namespace zelvo::host {

enum ServiceCode : std::uint32_t {
  kServiceDefaultIcons = 1001,      // (QIcon** large, QIcon** small)
  kServicePicture = 1003,           // (const std::byte* data, size) -> new QPixmap* or 0
  kServiceAttachWindow = 1007,      // (QWidget*) -> new framework object
  kServiceDeleteObject = 1008,      // (framework object)
  kServiceDetachWindow = 1009,      // (framework object) -> QWidget*
  kServiceObjectWindow = 1010,      // (framework object) -> QWidget* or 0
  kServiceAddIdleCallback = 1012,   // (const IdleCallbackRecord*)
  kServiceRemoveIdleCallback = 1013,  // (QWidget*)
  kServiceDestroyed = 2000,         // (window id, component id)
  kServiceToNumber = 2001,          // (const NumberRecord*)
  kServiceProgramDirectory = 2003,
  kServiceProgramFileName = 2004,
  kServiceLoadWindow = 2005,        // (const LoadWindowRecord*) -> 0 or -1
  kServiceLiveObject = 2006,        // (window id, component id)
  kServiceLiveObjectOrError = 2007,
  kServiceDispatchEvent = 2008,     // (EventRecord*)
  kServiceSuppressEvents = 2009,
  kServiceResumeEvents = 2010,
  kServiceEventSource = 2017,       // (EventSourceRecord*)
  kServiceProcessMessages = 2018,
  kServiceTypeOf = 2022,            // (window id, component id)
  kServiceFreeArray = 2023,         // (array tag, array)
  kServiceAllocate = 2024,          // (size, no-check flag)
  kServiceFree = 2025,
  kServiceReallocate = 2026,        // (block, size)
  kServiceRuntimeError = 2027,      // (GBK message)
  kServiceEndProgram = 2028,        // (exit code)
  kServiceTypeClass = 2029,         // (type tag) -> 2, 1 or 0
  kServiceRunMode = 2030,
  kServiceDispatchTypedEvent = 2031,  // (TypedEventRecord*)
  kServiceWaitMessages = 2032,      // (milliseconds): as 2018, but waits for messages that long
};

struct IdleCallbackRecord {
  QWidget* window;
  void (*function)(std::uintptr_t argument);
  std::uintptr_t argument;
};

struct NumberRecord {
  std::uint64_t value;
  TypeTag tag;
};

struct LoadWindowRecord {
  WindowId window;
  void* parent;
  std::uint32_t modal;
};

struct EventSourceRecord {
  WindowId window;
  ComponentId component;
};

}  // namespace zelvo::host
