#pragma once
#include <optional>
#include <string_view>

namespace zelvo::platform {

// True when the process runs with the effective user id 0 (root): the web
// engine then runs without its sandbox, so remote pages stay unloaded.
bool runningAsRoot();

// Tests substitute the answer; nullopt restores the real one.
void substituteRunningAsRoot(std::optional<bool> answer);

// The start-up benchmark's switch: ZELVO_QUIT_AFTER names a milestone
// ("started", "shown", "painted", "loaded"); reaching it ends the process at
// once with status 0, after writing "milestone NAME SECONDS" (CLOCK_MONOTONIC)
// to stdout. Read once, at start; without it, reaching a milestone does
// nothing.
// On the way to "loaded", message boxes answer OK without showing.
void readQuitMilestone();
void reachMilestone(std::string_view name);

}  // namespace zelvo::platform
