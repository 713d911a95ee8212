#pragma once
// What the naming run and the handlers share: the program-wide state, the
// services tests substitute, and the vendor site's pages.
#include "engine/naming.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::mainwindow {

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

struct ProgramState {
  ProgramServices services;
  engine::RandomDraw random;
  std::vector<engine::ListedNameSet> sets;  // one per run
  std::string lastActivated;                // GBK name, for the consult window's own page
};
ProgramState& programState();

// The vendor site's pages.
std::string_view vendorPage();   // opened from the exit prompt
std::string_view consultPage();  // shown in the consult window

}  // namespace zelvo::mainwindow
