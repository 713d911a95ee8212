#pragma once
// The application's one way into the host: property reads and writes by
// (window, component, property number), the component kinds' commands, and
// the host's message services.
#include "host/host_service.h"
#include "host/runtime_host.h"
#include "mainwindow/ids.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelvo::mainwindow {

// Property numbers common to every kind.
inline constexpr std::int32_t kLeft = 0, kTop = 1, kWidth = 2, kHeight = 3, kTag = 4, kDisabled = 6;

inline const host::RuntimeCallTable& rt() { return host::runtimeCallTable(); }

inline std::uint64_t service(host::ServiceCode code, std::uintptr_t p1 = 0, std::uintptr_t p2 = 0) {
  return host::hostService(code, p1, p2);
}

std::int32_t getInt(WindowId w, ComponentId c, std::int32_t property);
bool getChecked(ComponentId c);  // a check box of MainWindow
std::string getText(WindowId w, ComponentId c, std::int32_t property);
void setInt(WindowId w, ComponentId c, std::int32_t property, std::int32_t value);
void setText(WindowId w, ComponentId c, std::int32_t property, const std::string& gbk);

// Command arguments: the component, an integer, a GBK text, and one left out.
host::CommandArg ref(WindowId w, ComponentId c);
host::CommandArg intArg(std::int32_t v);
host::CommandArg textArg(const std::string& gbk);
inline constexpr host::CommandArg kOmitted{0, host::tag::kNone};

host::CommandResult command(host::CommandFunction f, std::vector<host::CommandArg> args);
std::int32_t commandInt(host::CommandFunction f, std::vector<host::CommandArg> args);

// Whether the window is loaded.
bool windowAlive(WindowId w);
// Raises and activates the window if it is loaded.
void bringForward(WindowId w);
// The live window's client area; nothing when it is not loaded.
struct ClientSize {
  std::int32_t width, height;
};
std::optional<ClientSize> clientSize(WindowId w);

// The host's message services: handle what is queued now, or wait for
// messages that long and handle them as they come.
void handlePendingMessages();
void waitForMessages(std::uint32_t milliseconds);

}  // namespace zelvo::mainwindow
