#pragma once
// The process: who runs it, where its file is, and how it ends.
#include <optional>
#include <string>
#include <string_view>

namespace zelvo::platform {

// True when the process runs with the effective user id 0 (root): the web
// engine then runs without its sandbox, so remote pages stay unloaded.
bool runningAsRoot();

// Tests substitute the answer; nullopt restores the real one.
void substituteRunningAsRoot(std::optional<bool> answer);

// The running executable's full path; empty when the system does not say.
std::string executablePath();

// Makes the directory the current one; false (nothing changed) when it cannot.
bool setCurrentDirectory(const std::string& directory);

// Ends the process at once with the code, after flushing the C streams: no
// destructors, no atexit handlers.
[[noreturn]] void exitProcess(int code);

// Blocks this thread for good: for a thread that has handed the process's end
// to another one.
[[noreturn]] void waitForProcessEnd();

// The start-up benchmark's switch: ZELVO_QUIT_AFTER names a milestone
// ("started", "shown", "painted", "loaded"); reaching it ends the process at
// once with status 0, after writing "milestone NAME SECONDS" (CLOCK_MONOTONIC)
// to stdout. Read once, at start; without it, reaching a milestone does
// nothing.
// On the way to "loaded", message boxes answer OK without showing.
void readQuitMilestone();
void reachMilestone(std::string_view name);

}  // namespace zelvo::platform
