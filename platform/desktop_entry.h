#pragma once

namespace zelvo::platform {

// Names the desktop entry (without ".desktop") that describes this program, so
// that the window system matches its windows to the menu entry and its icon;
// on Wayland it becomes the windows' application id. Call it before the
// application object exists.
void setDesktopEntry(const char* applicationId);

}  // namespace zelvo::platform
