#include "platform/process.h"

#include <unistd.h>

namespace zelvo::platform {
namespace {
std::optional<bool> g_substitute;
}

bool runningAsRoot() { return g_substitute ? *g_substitute : geteuid() == 0; }

void substituteRunningAsRoot(std::optional<bool> answer) { g_substitute = answer; }

}  // namespace zelvo::platform
