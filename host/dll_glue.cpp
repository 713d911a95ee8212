// The runtime host's DllCommand table, filled from the program header.
#include "host/dll_glue.h"

#include "host/dll_commands.h"
#include "host/host_state.h"

#include <vector>

namespace zelvo::host {
namespace {

// One table for the whole program, built on first use; its destructor frees the modules again at
// exit, which does nothing once freeDllCommands has emptied it.
DllCommandTable& table() {
  static DllCommandTable t;
  return t;
}

}  // namespace

// Missing name arrays and null entries become empty names, and an empty library sends the command
// to the system libraries. assign copies the names into strings, so the header's strings need not
// outlive the table.
void initialiseDllCommands(const ProgramHeader& header) {
  std::vector<DllCommandName> names;
  names.reserve(header.dllCommandCount);
  for (std::uint32_t k = 0; k < header.dllCommandCount; ++k) {
    const char* library = header.dllLibraryNames != nullptr ? header.dllLibraryNames[k] : nullptr;
    const char* function = header.dllFunctionNames != nullptr ? header.dllFunctionNames[k] : nullptr;
    names.push_back({library != nullptr ? library : "", function != nullptr ? function : ""});
  }
  table().assign(names);
}

void freeDllCommands() { table().freeModules(); }

// The directories are read from the host state on every call, so a change reaches commands not yet
// bound.
std::uint64_t callDllCommand(std::uint32_t index, const void* signature, std::span<const std::uint64_t> args) {
  const HostState& s = state();
  const DllSearchSettings settings{s.programDirectory, s.moduleDirectory, s.dllSearchDirectory};
  return table().call(index, static_cast<const DllSignature*>(signature), args, settings);
}

}  // namespace zelvo::host
