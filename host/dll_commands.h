#pragma once
// DLL commands: functions the application calls by library and function name,
// bound on first use and called through libffi with the types the application
// declared for them.
//
// Binding, for a command not yet bound:
//   - a function name "#n" means the export with ordinal n (decimal, low 16 bits);
//   - an empty library name tries the six system libraries in order and keeps
//     the first that exports the function, unloading the others again;
//   - any other name is tried as search directory + "/" + name (when that
//     directory is set), program directory + "/" + name, module directory +
//     name, and at last as given; a directory that is empty is skipped (it
//     would put the name at the filesystem root). An absolute path ("/...") is
//     only tried as given: on Linux that is what a name with a drive colon is
//     elsewhere. The first library that loads is the only one searched.
//   - a function that is not found is the run-time error naming it; whatever
//     was loaded for it is unloaded first.
// There is no override module: nothing in the program sets one.
#include "host/values.h"
#include "platform/modules.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::host {

// Addresses, handles and sizes are 64 bits wide on this build: declare them so,
// not as 32-bit integers.
inline constexpr TypeTag kAddressTag = tag::kLong;

// What the application declared for a call: the result type (kNone: none) and
// one type per argument. How each type is passed:
//   byte, short, integer, word, logical   as that C integer (logical: 32 bits)
//   long integer, 8-byte value            64 bits
//   float, double, date-time              as that floating type
//   text                                  the text's address (null stays null)
//   byte set, array                       the address of its first data byte
//   application and library types, none   the value slot as an address
// A text result is copied into a new text block that the caller owns; other
// address results are the function's own address, unchanged.
struct DllSignature {
  TypeTag result = tag::kNone;
  std::span<const TypeTag> arguments;
};

struct DllCommandName {
  std::string_view library;   // GBK; empty: the system libraries
  std::string_view function;  // GBK; "#n": ordinal n
};

struct DllCommand {
  std::string library;
  std::string function;
  platform::ModuleHandle module = platform::ModuleHandle::kNone;
  void* address = nullptr;
};

// The host's directories that binding searches.
struct DllSearchSettings {
  std::string_view programDirectory;  // without trailing slash; empty: skipped
  std::string_view moduleDirectory;   // with trailing slash; empty: skipped
  std::string_view searchDirectory;   // the optional DLL search directory; empty: not set
};

class DllCommandTable {
 public:
  DllCommandTable() = default;
  DllCommandTable(std::initializer_list<DllCommandName> names) { assign(names); }
  ~DllCommandTable() { freeModules(); }
  DllCommandTable(const DllCommandTable&) = delete;
  DllCommandTable& operator=(const DllCommandTable&) = delete;

  // A fresh, unbound table; the modules of the old one are freed first.
  void assign(std::span<const DllCommandName> names);

  std::size_t size() const { return commands_.size(); }
  const std::vector<DllCommand>& commands() const { return commands_; }

  // The command's address, binding it first if needed. A command that cannot
  // be bound, and an index past the table (run-time error 1), end the program.
  void* bind(std::size_t index, const DllSearchSettings& settings);

  // Binds if needed and calls with the caller's argument slots, returning the
  // result as one 64-bit slot (word-sized results in the low half). libffi
  // builds the call from the declaration, so a call cannot leave the stack
  // unbalanced; what would have unbalanced it, slots that differ in number
  // from the declared arguments, is checked before calling: run-time error 6.
  // A type that cannot be passed is error 11. A null signature passes every
  // slot as a 64-bit integer and takes a 64-bit integer back.
  std::uint64_t call(std::size_t index, const DllSignature* signature,
                     std::span<const std::uint64_t> arguments, const DllSearchSettings& settings);
  std::uint64_t call(std::size_t index, const DllSignature* signature,
                     std::initializer_list<std::uint64_t> arguments, const DllSearchSettings& settings) {
    return call(index, signature, std::span<const std::uint64_t>(arguments.begin(), arguments.size()),
                settings);
  }

  // The shutdown step: frees every module bound for a command, then the table.
  void freeModules();

 private:
  std::vector<DllCommand> commands_;
};

}  // namespace zelvo::host
