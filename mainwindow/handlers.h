#pragma once
// The handlers the window templates bind, and the name lists' tips.
#include "host/events.h"

#include <span>

namespace zelvo::mainwindow {

// The handler table (the program's code base), by the offsets of ids.h.
std::span<const host::HandlerEntry> handlerTable();

// Both name lists show a name's details as its tip and remember the name
// last double-clicked; the designed double-click handler runs unchanged.
void watchNameLists();

}  // namespace zelvo::mainwindow
