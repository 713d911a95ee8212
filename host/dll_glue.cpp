// Wiring between the runtime host and its DllCommand table.
#include "host/host_state.h"

namespace zelvo::host {

void initialiseDllCommands(const ProgramHeader&) {}
void freeDllCommands() {}
std::uint64_t callDllCommand(std::uint32_t, const void*, std::span<const std::uint64_t>) { return 0; }

}  // namespace zelvo::host
