#pragma once
#include <optional>

namespace zelvo::platform {

// True when the process runs with the effective user id 0 (root): the web
// engine then runs without its sandbox, so remote pages stay unloaded.
bool runningAsRoot();

// Tests substitute the answer; nullopt restores the real one.
void substituteRunningAsRoot(std::optional<bool> answer);

}  // namespace zelvo::platform
