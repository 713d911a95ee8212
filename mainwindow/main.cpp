// The process entry: the runtime host runs the program.
#include "host/runtime_host.h"
#include "mainwindow/program.h"
#include "platform/desktop_entry.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

bool isSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Without a display Qt aborts deep inside its start; say what is missing
// instead. A platform chosen through QT_QPA_PLATFORM other than the two
// desktop ones (offscreen, say) needs no display.
bool displayMissing() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const std::string_view chosen = platform == nullptr ? "" : platform;
  const bool desktop = chosen.empty() || chosen.starts_with("xcb") || chosen.starts_with("wayland");
  return desktop && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
  if (displayMissing()) {
    std::fputs("zelvo: 找不到图形显示（DISPLAY 和 WAYLAND_DISPLAY 均未设置）/ no display: neither DISPLAY nor "
               "WAYLAND_DISPLAY is set\n",
               stderr);
    return 1;
  }
  zelvo::platform::setDesktopEntry(ZELVO_APP_ID);
  return zelvo::host::hostMain(argc, argv, zelvo::mainwindow::programEntry);
}
