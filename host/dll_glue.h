#pragma once
// The host's one DllCommand table, filled from the program header and bound
// on first use. Internal to host/.
#include "host/runtime_host.h"

#include <cstdint>
#include <span>

namespace zelvo::host {

void initialiseDllCommands(const ProgramHeader& header);
void freeDllCommands();
std::uint64_t callDllCommand(std::uint32_t index, const void* signature, std::span<const std::uint64_t> args);

}  // namespace zelvo::host
