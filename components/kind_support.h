#pragma once
// What every component kind shares: the host's service entry (kept from
// notify code 1), raising events, the live object base, command arguments
// and results, property tables.
#include "host/component.h"
#include "host/events.h"
#include "host/values.h"
#include "templates/kind_data.h"

#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

class QAbstractScrollArea;
class QStyle;

namespace zelvo::components {

// The LibraryNotify of every library of ours: code 1 keeps the service entry.
std::intptr_t notifyLibrary(int code, std::uintptr_t p1, std::uintptr_t p2);
std::uint64_t callHost(std::uint32_t code, std::uintptr_t p1 = 0, std::uintptr_t p2 = 0);

// A support library of ours: each kind at its type number (the low half of
// its tag); the numbers between name no kind, and creating one fails.
class KindLibrary {
 public:
  struct Kind {
    host::TypeTag tag;
    const host::ComponentType& type;
  };
  explicit KindLibrary(std::initializer_list<Kind> kinds, host::LibraryNotify notify = notifyLibrary);
  const host::SupportLibrary& descriptor() const { return library_; }

 private:
  std::vector<host::ComponentType> types_;
  host::SupportLibrary library_;
};

struct EventOutcome {
  bool ran = false;
  bool hasResult = false;
  std::uint32_t result = 0;
  // A handler that ran and answered 0 refuses the component's default action.
  bool refused() const { return ran && hasResult && result == 0; }
};

EventOutcome raiseEvent(host::WindowId window, host::ComponentId component, std::int32_t event,
                        std::initializer_list<std::uint32_t> args = {});

// The base of live objects: owns its widget, knows its ids.
class KindObject : public host::ComponentObject {
 public:
  explicit KindObject(const host::CreateParams& params);
  ~KindObject() override;
  KindObject(const KindObject&) = delete;
  KindObject& operator=(const KindObject&) = delete;

  QWidget* widget() override { return widget_.data(); }
  host::WindowId windowId() const { return window_; }
  host::ComponentId componentId() const { return component_; }
  EventOutcome raise(std::int32_t event, std::initializer_list<std::uint32_t> args = {}) const {
    return raiseEvent(window_, component_, event, args);
  }

 protected:
  // Takes the widget: placed at the designed rectangle (children) and, for a
  // component, reported to the host when it is destroyed on its own.
  void adopt(QWidget* widget, const host::CreateParams& params);

 private:
  QPointer<QWidget> widget_;
  // Set once the widget's destruction has begun, when the guarded pointer
  // still answers: the object then never deletes it a second time.
  std::shared_ptr<bool> widgetGone_ = std::make_shared<bool>(false);
  host::WindowId window_;
  host::ComponentId component_;
};

// The live object a command's component reference (argument 0) names; a
// reference that names none is the host's run-time error.
host::ComponentObject* commandTarget(std::span<const host::CommandArg> args);
// The run-time error of a reference that names no component of the kind.
void reportNoSuchComponent();

// What a command does when argument 0 names a live component of another kind.
enum class OtherKind {
  kRefused,       // the command gives its empty result
  kRuntimeError,  // the run-time error, as for a reference that names nothing
};

inline std::span<const host::CommandArg> argsOf(std::uint32_t count, const host::CommandArg* args) {
  return args == nullptr ? std::span<const host::CommandArg>() : std::span<const host::CommandArg>(args, count);
}

// The object of the kind that a command's argument 0 names, or null: the
// command then gives its empty result. (With the host there, a run-time
// error ends the program before that.) An object that offers live() and
// answers false names no component.
template <class Object>
Object* commandObject(std::uint32_t count, const host::CommandArg* args, OtherKind other = OtherKind::kRefused) {
  Object* object = nullptr;
  if (count != 0 && args != nullptr) object = dynamic_cast<Object*>(commandTarget(argsOf(count, args)));
  if constexpr (requires(const Object& o) { o.live(); }) {
    if (object != nullptr && !object->live()) object = nullptr;
  }
  if (object == nullptr && other == OtherKind::kRuntimeError) reportNoSuchComponent();
  return object;
}

// An argument the caller gave: within the count and with a tag (an omitted
// one has tag 0).
bool isGiven(std::span<const host::CommandArg> args, std::size_t i);
std::optional<std::int32_t> givenInt(std::span<const host::CommandArg> args, std::size_t i);

// Command results; an empty text is null.
void resultInt(host::CommandResult* result, std::int32_t value);
void resultText(host::CommandResult* result, const QString& text);

// A stored logical font as a QFont (negative height: pixels); nullopt, the application font.
QFont fontFrom(const std::optional<templates::LogFont>& font);

// Colours are 0x00BBGGRR; 0xFF000000 stands for a default.
inline constexpr std::uint32_t kDefaultColour = 0xFF000000;
QColor colourFrom(std::uint32_t bgr);

// The lists' scroll bars draw their thumb darker than the groove, so where
// the view is reads at a glance.
void markScrollThumbs(QAbstractScrollArea* area);

// Drop-down lists open as a list below their box, never as a menu over it:
// a menu ignores the row limit (a combo box's dropped height, the date box's
// 146 years). Set once as the application's style, over the desktop's, where
// a style sheet on every box would restyle each one at creation.
void useDropDownListStyle();
// A new instance of the desktop's style under that one (Fusion if it has
// none), to build further styles on.
QStyle* newDesktopStyle();

}  // namespace zelvo::components

namespace zelvo::components {

// Blocks for results, taken from the host's heap through its service; an
// empty result is null.
char* newHostText(std::string_view gbk);
std::byte* newHostByteSet(std::span<const std::byte> bytes);

}  // namespace zelvo::components

namespace zelvo::components {

// The host's property kinds by name, for the kinds' property tables.
using enum host::PropertyKind;

// The common rows 0-7 that every kind's property table starts with.
inline constexpr host::PropertyRow kCommonPropertyRows[8] = {
    {"左边", "Left", "", kWordKind, nullptr},        {"顶边", "Top", "", kWordKind, nullptr},
    {"宽度", "Width", "", kWordKind, nullptr},       {"高度", "Height", "", kWordKind, nullptr},
    {"标记", "Tag", "", kTextKind, nullptr},         {"可视", "Visible", "", kLogicalKind, nullptr},
    {"禁止", "Disable", "", kLogicalKind, nullptr}, {"鼠标指针", "MousePointer", "", kPointerKind, nullptr},
};

// A whole property table: the common rows, then the kind's own from number 8.
template <std::size_t N>
constexpr std::array<host::PropertyRow, 8 + N> propertyTable(const host::PropertyRow (&own)[N]) {
  std::array<host::PropertyRow, 8 + N> rows{};
  for (std::size_t k = 0; k < 8; ++k) rows[k] = kCommonPropertyRows[k];
  for (std::size_t k = 0; k < N; ++k) rows[8 + k] = own[k];
  return rows;
}

// What a property write hands over: a text (null = empty) or a byte set's bytes.
std::string_view textArgument(std::uint64_t value);
std::span<const std::byte> byteSetArgument(std::uint64_t value);

// Property reads hand the host a pointer to the kind's own data, which it
// copies at once; this keeps that data alive until the next read.
class PropertyScratch {
 public:
  std::uint64_t text(std::string_view gbk);
  std::uint64_t byteSet(std::span<const std::byte> bytes);

 private:
  std::vector<std::byte> buffer_;
};

// A create operation's object from the kind data, as the kind's reader takes
// it; null when the data does not read (a newer version, a block cut short).
template <class Object, class Read>
Object* createFrom(const host::CreateParams& params, Read read) {
  auto data = read(params.data);
  return data ? new Object(params, std::move(data).value()) : nullptr;
}

// A saved-properties block on the host heap, for re-creation.
std::byte* savedBlock(std::span<const std::byte> bytes, std::size_t* size);

// The ComponentInterface of a kind whose live object class T offers
//   static host::ComponentObject* create(const host::CreateParams&)   (null refuses)
//   int setProperty(int index, std::uint64_t value)                    (1: re-create)
//   void getProperty(int index, std::uint64_t* value)
//   std::vector<std::byte> save()
template <class T>
host::AnyOperation kindOperations(host::InterfaceCode code) {
  struct Ops {
    static host::ComponentObject* create(const host::CreateParams& p) { return T::create(p); }
    static int set(host::ComponentObject* o, int index, std::uint64_t value) {
      return static_cast<T*>(o)->setProperty(index, value);
    }
    static void get(host::ComponentObject* o, int index, std::uint64_t* value) {
      static_cast<T*>(o)->getProperty(index, value);
    }
    static std::byte* save(host::ComponentObject* o, std::size_t* size) {
      return savedBlock(static_cast<T*>(o)->save(), size);
    }
  };
  switch (code) {
    case host::InterfaceCode::kCreate: return reinterpret_cast<host::AnyOperation>(&Ops::create);
    case host::InterfaceCode::kSetProperty: return reinterpret_cast<host::AnyOperation>(&Ops::set);
    case host::InterfaceCode::kGetProperty: return reinterpret_cast<host::AnyOperation>(&Ops::get);
    case host::InterfaceCode::kSaveProperties: return reinterpret_cast<host::AnyOperation>(&Ops::save);
    default: return nullptr;
  }
}

}  // namespace zelvo::components
