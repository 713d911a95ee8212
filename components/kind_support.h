#pragma once
// What every component kind shares: the host's service entry (kept from
// notify code 1), raising events, the live object base, command arguments.
#include "host/component.h"
#include "host/events.h"
#include "host/values.h"
#include "templates/kind_data.h"

#include <QFont>

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace zelvo::components {

// The LibraryNotify of every library of ours: code 1 keeps the service entry.
std::intptr_t notifyLibrary(int code, std::uintptr_t p1, std::uintptr_t p2);
std::uint64_t callHost(std::uint32_t code, std::uintptr_t p1 = 0, std::uintptr_t p2 = 0);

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
  host::WindowId window_;
  host::ComponentId component_;
};

// The live object a command's component reference (argument 0) names; a
// reference that names none is the host's run-time error.
host::ComponentObject* commandTarget(std::span<const host::CommandArg> args);
template <class T>
T* commandTargetAs(std::span<const host::CommandArg> args) {
  return dynamic_cast<T*>(commandTarget(args));
}

// A stored logical font as a QFont (negative height: pixels); nullopt, the application font.
QFont fontFrom(const std::optional<templates::LogFont>& font);

// Colours are 0x00BBGGRR; 0xFF000000 stands for a default.
inline constexpr std::uint32_t kDefaultColour = 0xFF000000;
QColor colourFrom(std::uint32_t bgr);

}  // namespace zelvo::components

namespace zelvo::components {

// Blocks for results, taken from the host's heap through its service; an
// empty result is null.
char* newHostText(std::string_view gbk);
std::byte* newHostByteSet(std::span<const std::byte> bytes);

}  // namespace zelvo::components
