// The RuntimeCallTable: the application's one way into the host, each entry
// a thin forwarder to the part of the host that does the work.
#include "host/blocks.h"
#include "host/dll_glue.h"
#include "host/memory.h"
#include "host/runtime_error.h"
#include "host/runtime_host.h"

#include <cstring>

namespace zelvo::host {
namespace {

// For kPrimitiveMakeArrayWritable, a is the address of a variable holding an array and b its
// element tag. An array in the static region is replaced by a heap copy of arrayBlockSize bytes,
// so later writes leave the static data untouched. It answers 1; 0 means nothing was copied: null
// variable, null array, or an array already outside the static region.
std::uint64_t primitiveCall(int primitive, std::uintptr_t a, std::uintptr_t b) {
  switch (primitive) {
    case kPrimitiveMakeArrayWritable: {
      auto** variable = reinterpret_cast<std::byte**>(a);
      if (variable == nullptr || *variable == nullptr || !inStaticRegion(*variable)) return 0;
      const auto element = static_cast<TypeTag>(b);
      const std::size_t size = arrayBlockSize(*variable, element);
      auto* copy = static_cast<std::byte*>(allocate(size));
      std::memcpy(copy, *variable, size);
      *variable = copy;
      return 1;
    }
    case kPrimitiveRegisterCleanup:
      registerCleanup(reinterpret_cast<CleanupRoutine>(a));
      return 0;
    case kPrimitiveInitialise:
      initialise(*reinterpret_cast<const ProgramHeader*>(a));
      return 0;
    default:
      return 0;  // file search and the forwarders serve nothing in this program
  }
}

CommandResult commandCall(CommandFunction command, std::uint32_t count, CommandArg* args) {
  // The command writes its result through the pointer; the zeroed start is what the caller gets
  // for any part it leaves unwritten.
  CommandResult result{};
  command(&result, count, args);
  return result;
}

// The library index is ignored: a library command is called exactly like any other command.
CommandResult libraryCommandCall(CommandFunction command, std::uint32_t, std::uint32_t count,
                                 CommandArg* args) {
  return commandCall(command, count, args);
}

void loadWindowEntry(WindowId window) {
  if (!loadWindow(window)) fail(msg::kLoadStartWindowFailed);
}

void raiseErrorEntry(int code) { raiseError(code); }
void endProgramEntry(int code) { endProgram(code); }

// Entries are positional, each filling the next member of RuntimeCallTable, so their order must
// follow that declaration.
constexpr RuntimeCallTable kCallTable = {
    run,
    loadWindowEntry,
    primitiveCall,
    release,
    commandCall,
    libraryCommandCall,
    allocate,
    setProperty,
    getProperty,
    raiseErrorEntry,
    callDllCommand,
    reallocate,
    endProgramEntry,
};

}  // namespace

const RuntimeCallTable& runtimeCallTable() { return kCallTable; }

}  // namespace zelvo::host
