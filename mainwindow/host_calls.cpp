/*
 * Wraps the runtime call table and the host's services as typed helpers for the rest of the
 * application. Property reads and writes go through rt().getProperty and rt().setProperty with
 * index -1. Commands pack their arguments into a CommandArg vector that is passed as a count and a
 * pointer. Whether a window is loaded, raising it and reading its size all come from the
 * live-object service's ComponentObject. Integer reads keep only the low word of the host's
 * answer. Text reads copy the host's block into a std::string before handing the block back to the
 * host's free.
 */
#include "mainwindow/host_calls.h"

#include "components/standard_controls.h"

#include <QWidget>

namespace zelvo::mainwindow {
namespace {

using host::fromPointer;
using host::lowWord;

// Asks the live-object service for the window's object. A zero answer, for a window that is not
// loaded, gives a null pointer, and every caller below treats null as not loaded.
QWidget* windowWidget(WindowId w) {
  auto* o = host::toPointer<host::ComponentObject>(service(host::kServiceLiveObject, w, 0));
  return o != nullptr ? o->widget() : nullptr;
}

}  // namespace

std::int32_t getInt(WindowId w, ComponentId c, std::int32_t property) {
  // Keeps only the low word of the host's answer as lowWord takes it, then casts it to signed.
  return static_cast<std::int32_t>(lowWord(rt().getProperty(w, c, property, -1)));
}
// Tests only bit 0 of the checked property, so any other bits set in the value are ignored.
bool getChecked(ComponentId c) { return (getInt(kMainWindow, c, components::checkBox::kChecked) & 1) != 0; }
std::string getText(WindowId w, ComponentId c, std::int32_t property) {
  char* block = host::toPointer<char>(rt().getProperty(w, c, property, -1));
  // The host hands back a block or null. It is copied here before rt().free releases it, so the
  // returned string owns its own text.
  std::string text = block != nullptr ? std::string(block) : std::string();
  rt().free(block);
  return text;
}
void setInt(WindowId w, ComponentId c, std::int32_t property, std::int32_t value) {
  rt().setProperty(w, c, property, -1, static_cast<std::uint32_t>(value));
}
void setText(WindowId w, ComponentId c, std::int32_t property, const std::string& gbk) {
  // Passes a pointer into gbk's buffer, so gbk must stay alive for the length of the call.
  rt().setProperty(w, c, property, -1, fromPointer(gbk.c_str()));
}

host::CommandArg ref(WindowId w, ComponentId c) { return {host::componentRef(w, c), 0}; }
host::CommandArg intArg(std::int32_t v) { return {static_cast<std::uint32_t>(v), host::tag::kInt}; }
// The argument holds a pointer into gbk, so that string must outlive the command call that
// receives this argument.
host::CommandArg textArg(const std::string& gbk) { return {fromPointer(gbk.c_str()), host::tag::kText}; }

host::CommandResult command(host::CommandFunction f, std::vector<host::CommandArg> args) {
  return rt().libraryCommandCall(f, 0, static_cast<std::uint32_t>(args.size()), args.data());
}
std::int32_t commandInt(host::CommandFunction f, std::vector<host::CommandArg> args) {
  return static_cast<std::int32_t>(lowWord(command(f, std::move(args)).value));
}

// A window counts as loaded when the live-object service gives a non-zero answer for its id.
bool windowAlive(WindowId w) { return service(host::kServiceLiveObject, w, 0) != 0; }
void bringForward(WindowId w) {
  if (QWidget* widget = windowWidget(w)) {
    widget->raise();
    widget->activateWindow();
  }
}
std::optional<ClientSize> clientSize(WindowId w) {
  const QWidget* widget = windowWidget(w);
  if (widget == nullptr) return std::nullopt;
  return ClientSize{widget->width(), widget->height()};
}

void handlePendingMessages() { service(host::kServiceProcessMessages); }
void waitForMessages(std::uint32_t milliseconds) { service(host::kServiceWaitMessages, milliseconds); }

}  // namespace zelvo::mainwindow
