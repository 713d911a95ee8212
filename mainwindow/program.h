#pragma once
// The application layer: the program's header for the runtime host, its entry
// routine and handler table, and the services tests substitute.
#include "engine/naming.h"
#include "host/runtime_host.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace zelvo::mainwindow {

// What the header carries: the window templates, the program's libraries,
// the ten DLL commands, and the handler table as the code base.
const host::ProgramHeader& programHeader();

// The program entry that host::hostMain calls: initialises the host, runs the
// start routine, loads MainWindow and runs the loop. Returns 0.
int programEntry();

// The program's own start routine without the host's initialisation and the
// loop (tests run these separately): state, clean-up routine, MainWindow.
void startProgram();

// The handler table (the code base).
std::span<const host::HandlerEntry> handlerTable();

// Services tests substitute; defaults are the system tick count, a real sleep
// and the desktop's opener.
struct ProgramServices {
  engine::TickSource ticks;
  std::function<void(std::uint32_t milliseconds)> sleep;
  std::function<void(std::string_view address)> shellOpen;
};
// Empty members keep (or restore) the defaults. Also restarts the random
// source, so a fixed tick source gives a fixed sequence.
void setProgramServices(ProgramServices services);

// The vendor site's pages.
std::string_view vendorPage();   // opened from the exit prompt
std::string_view consultPage();  // shown in the consult window

// Message box facility: GBK text, style word, caption "信息：" by default.
// Task-modal unless the style asks for system-modal; returns 0 (OK) to 6 (No).
int messageBox(std::string_view text, std::uint32_t style);
int messageBox(std::string_view text, std::uint32_t style, std::string_view caption);

// Puts GBK text on the clipboard through the ten bound DLL commands; true
// when the clipboard took it.
bool CopyTextToClipboard(const char* text);

}  // namespace zelvo::mainwindow
