#pragma once
// What the host knows of component kinds: the descriptors a support library
// publishes, the operations behind ComponentInterface, and the live object.
#include "host/values.h"

#include <cstddef>
#include <cstdint>
#include <span>

class QEvent;
class QObject;
class QWidget;

namespace zelvo::host {

// The live object of a created component. It owns its widget.
class ComponentObject {
 public:
  virtual ~ComponentObject() = default;
  virtual QWidget* widget() = 0;
  // Host messages 0x806F and 0x8076 (sent to a component after creation) and
  // 0x8004 (sent to the window): a kind finishes its set-up once siblings exist.
  virtual void hostMessage(std::uint32_t /*code*/) {}
  // Offered key and mouse events before dispatch; true consumes the event.
  // Only objects that say they take them are offered any (none do today, and
  // offering every mouse move to every component costs a walk per event).
  virtual bool takesPreTranslation() const { return false; }
  virtual bool preTranslate(QObject* /*target*/, QEvent* /*event*/) { return false; }
  // Containers with pages: where members of a page live, and which page shows.
  virtual QWidget* pageWidget(int /*page*/) { return widget(); }
  virtual int currentPage() const { return 0; }
  virtual void setCurrentPage(int /*page*/) {}
};

inline constexpr std::uint32_t kHostMessageCreated = 0x806F;
inline constexpr std::uint32_t kHostMessageWindowReady = 0x8004;
inline constexpr std::uint32_t kHostMessageShown = 0x8076;

// What the host tells every component's widget of its record, for the
// accessibility names: the record's name is the widget's object name, and
// the tag (text) is this dynamic property, set again when the tag changes.
inline constexpr char kTagProperty[] = "zelvoTag";

enum class InterfaceCode : int {
  kCreate = 1,
  kSetProperty = 4,
  kSaveProperties = 5,
  kGetProperty = 6,
  kDefaultSize = 12,
};

struct CreateParams {
  std::span<const std::byte> data;  // the kind data of the record, or saved properties
  std::uint32_t style = 0;          // kStyleDisabled, kStyleTabStop
  QWidget* parent = nullptr;        // the window's widget; null for the window itself
  int controlId = 0;
  int left = 0, top = 0, width = 0, height = 0;
  WindowId window = 0;
  ComponentId component = 0;
};
inline constexpr std::uint32_t kStyleDisabled = 0x1;
inline constexpr std::uint32_t kStyleTabStop = 0x2;

// Null means the kind refused: the creation of the window fails.
using CreateOperation = ComponentObject* (*)(const CreateParams& params);
// Returns 1 when the component must be re-created for the change to show.
using SetPropertyOperation = int (*)(ComponentObject* object, int index, std::uint64_t value);
// A block of saved properties that create takes back; the host releases it.
using SavePropertiesOperation = std::byte* (*)(ComponentObject* object, std::size_t* size);
using GetPropertyOperation = void (*)(ComponentObject* object, int index, std::uint64_t* value);
using DefaultSizeOperation = void (*)(int* width, int* height);

using AnyOperation = void (*)();
using ComponentInterface = AnyOperation (*)(InterfaceCode code);

template <class Operation>
Operation operationOf(ComponentInterface iface, InterfaceCode code) {
  return iface == nullptr ? nullptr : reinterpret_cast<Operation>(iface(code));
}

// Low 16 bits of a property row's kind word: how the host passes the value.
enum PropertyKind : std::uint16_t {
  kWordKind = 1000,      // a word as is: positions, sizes, colours, settings
  kIntegerKind = 1001,   // a number of the kind's own: an item index, a lunar year
  kDoubleKind = 1002, kLogicalKind = 1003, kDateTimeKind = 1004,
  kTextKind = 1005,
  kPickKind = 1006,      // an index into a pick list: a negative write stores 0
  kBlobKind = 1009,      // a byte set: a picture, records, data
  kMediaKind = 1010,     // a byte set of media: an image list, a sound
  kPointerKind = 1011,   // a byte set whose first word is a mouse pointer code
  kFontKind = 1013,
  kItemListKind = 1016,  // a text: items joined by CR LF
};
// Kinds no kind of ours declares, passed as words or as byte sets.
inline constexpr std::uint16_t kFurtherWordKinds[] = {1014, 1015, 1017};
inline constexpr std::uint16_t kFurtherBlobKinds[] = {1012, 1023, 1024};

struct PropertyRow {
  const char* name;
  const char* englishName;
  const char* description;
  std::uint32_t kind;  // PropertyKind in the low half, flag bits in the high half
  const char* pickList;
};

// Type flags the host tests. Either event bit lets a type raise events;
// service 2029 tells a library which of the two a type carries.
inline constexpr std::uint32_t kTypeEventClass1 = 0x40;  // service 2029 answers 1
inline constexpr std::uint32_t kTypeEventClass2 = 0x04;  // service 2029 answers 2, before class 1
inline constexpr std::uint32_t kTypeRaisesEvents = kTypeEventClass1 | kTypeEventClass2;
inline constexpr std::uint32_t kTypeOwnVisibility = 0x8000;
inline constexpr std::uint32_t kTypeNotifyParentOnRecreate = 0x100000;

struct ComponentType {
  const char* name;
  const char* englishName;
  const char* description;
  std::uint32_t flags;
  std::uint32_t propertyCount;
  const PropertyRow* properties;  // rows 0-7 are the common properties
  ComponentInterface iface;
};

using HostServiceEntry = std::uint64_t (*)(std::uint32_t code, std::uintptr_t p1, std::uintptr_t p2);
// code 1: (HostService entry, 0), returns the library's data word; code 6: (data word, 0).
using LibraryNotify = std::intptr_t (*)(int code, std::uintptr_t p1, std::uintptr_t p2);
inline constexpr int kNotifyInit = 1;
inline constexpr int kNotifyShutdown = 6;

struct SupportLibrary {
  std::uint32_t typeCount;
  const ComponentType* types;
  LibraryNotify notify;
};

}  // namespace zelvo::host
