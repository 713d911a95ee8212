/*
 * Binds and calls the application's DLL commands. DllCommandTable keeps one DllCommand per
 * declared name, and bind resolves its address on first use, through the system library list or
 * the candidate paths, then caches the module and address so later calls skip the lookup. call
 * maps each declared TypeTag to a Pass. From that Pass it takes an ffi_type and a Slot holding the
 * converted argument, prepares a libffi call interface, calls, and turns the raw Result back into
 * one 64-bit slot. freeModules, run by assign and the destructor, unloads every bound module and
 * empties the table.
 */
#include "host/dll_commands.h"

#include "host/blocks.h"
#include "host/runtime_error.h"

#include <ffi.h>

#include <cstring>
#include <optional>

namespace zelvo::host {
namespace {

using platform::ModuleHandle;

// Tried in this order when a command names no library; the first module that exports the function
// is the one kept loaded.
constexpr std::string_view kSystemLibraries[] = {
    "Kernel32.dll", "Gdi32.dll", "User32.dll", "Advapi32.dll", "Mpr.dll", "Shell32.dll",
};

// "#n": n in decimal, only its low 16 bits kept; digits end at the first non-digit.
std::optional<std::uint16_t> ordinalOf(std::string_view function) {
  // Anything not starting with '#' is a plain name; "#" alone gives ordinal 0. Masking at each
  // step keeps n within 16 bits, so n * 10 + 9 cannot overflow: "#70000" gives 70000 & 0xFFFF =
  // 4464, and "#12ab" gives 12.
  if (function.empty() || function.front() != '#') return std::nullopt;
  std::uint32_t n = 0;
  for (const char c : function.substr(1)) {
    if (c < '0' || c > '9') break;
    n = (n * 10 + static_cast<std::uint32_t>(c - '0')) & 0xFFFF;
  }
  return static_cast<std::uint16_t>(n);
}

void* lookUp(ModuleHandle module, std::string_view function) {
  const std::optional<std::uint16_t> ordinal = ordinalOf(function);
  return ordinal ? platform::findExportByOrdinal(module, *ordinal) : platform::findExport(module, function);
}

// The places a named library is looked for, in order. A stand-in's name goes
// straight to the stand-in: a file of that name beside the program must never
// replace the system modules.
std::vector<std::string> candidatePaths(std::string_view library, const DllSearchSettings& s) {
  // Only called with a non-empty library, since bind sends empty names to the system list, so
  // front() has a character. Example: search "/opt/x", program "/home/p", module "/m/", name
  // "a.dll" gives "/opt/x/a.dll", "/home/p/a.dll", "/m/a.dll", "a.dll".
  std::vector<std::string> paths;
  if (library.front() != '/' && !platform::isStandInName(library)) {
    if (!s.searchDirectory.empty()) {
      std::string path(s.searchDirectory);
      // searchDirectory is non-empty here, so back() is valid; a separator is added only when
      // missing.
      if (path.back() != '/') path += '/';
      paths.push_back(path.append(library));
    }
    // An empty directory is no directory: "/" + name would be the filesystem root.
    if (!s.programDirectory.empty()) paths.push_back(std::string(s.programDirectory) + "/" + std::string(library));
    // moduleDirectory already ends in a slash, so the name is appended directly.
    if (!s.moduleDirectory.empty()) paths.push_back(std::string(s.moduleDirectory) + std::string(library));
  }
  // The bare name always comes last; for absolute paths and names isStandInName accepts, it is the
  // only entry.
  paths.emplace_back(library);
  return paths;
}

struct Binding {
  ModuleHandle module = ModuleHandle::kNone;
  void* address = nullptr;
};

Binding bindInSystemLibraries(std::string_view function) {
  for (const std::string_view name : kSystemLibraries) {
    const ModuleHandle module = platform::loadModule(name);
    if (module == ModuleHandle::kNone) continue;
    // A module without the export is unloaded before the next name is tried, so only the returned
    // module stays loaded.
    if (void* address = lookUp(module, function)) return {module, address};
    platform::freeModule(module);
  }
  return {};
}

Binding bindInLibrary(std::string_view library, std::string_view function, const DllSearchSettings& s) {
  for (const std::string& path : candidatePaths(library, s)) {
    const ModuleHandle module = platform::loadModule(path);
    if (module == ModuleHandle::kNone) continue;
    if (void* address = lookUp(module, function)) return {module, address};
    platform::freeModule(module);
    // The loaded module was already freed, so a miss returns an empty Binding with nothing left
    // loaded.
    break;  // only the first library that loads is searched
  }
  return {};
}

// How one declared type crosses the call.
enum class Pass { kU8, kS16, kS32, kU32, kS64, kU64, kFloat, kDouble, kAddress, kText, kByteSet, kArray };

std::optional<Pass> passOf(TypeTag t) {
  // These types cross as the raw slot taken as an address. An array whose typeName is empty, like
  // any unlisted tag, has no Pass and becomes error 11 in call.
  if (t == tag::kNone || isApplicationType(t) || isLibraryType(t)) return Pass::kAddress;
  if (isArray(t)) return typeName(t).empty() ? std::nullopt : std::optional(Pass::kArray);
  switch (t) {
    case tag::kByte: return Pass::kU8;
    case tag::kShort: return Pass::kS16;
    case tag::kInt: case tag::kBool: return Pass::kS32;
    case tag::kWord: return Pass::kU32;
    case tag::kLong: return Pass::kS64;
    case tag::kEightBytes: return Pass::kU64;
    case tag::kFloat: return Pass::kFloat;
    case tag::kDouble: case tag::kDateTime: return Pass::kDouble;
    case tag::kText: return Pass::kText;
    case tag::kByteSet: return Pass::kByteSet;
    default: return std::nullopt;  // not a type this host knows
  }
}

// Text, byte set, array and address passes all go as pointers; only numeric passes get their own
// ffi_type.
ffi_type* ffiTypeOf(Pass p) {
  switch (p) {
    case Pass::kU8: return &ffi_type_uint8;
    case Pass::kS16: return &ffi_type_sint16;
    case Pass::kS32: return &ffi_type_sint32;
    case Pass::kU32: return &ffi_type_uint32;
    case Pass::kS64: return &ffi_type_sint64;
    case Pass::kU64: return &ffi_type_uint64;
    case Pass::kFloat: return &ffi_type_float;
    case Pass::kDouble: return &ffi_type_double;
    default: return &ffi_type_pointer;
  }
}

// One argument's value in the form libffi reads it.
union Slot {
  std::uint8_t u8;
  std::int16_t s16;
  std::int32_t s32;
  std::uint32_t u32;
  std::int64_t s64;
  std::uint64_t u64;
  float f;
  double d;
  void* p;
};

// Narrower passes keep the low bits of v, so kS16 with v = 0x1FFFF gives 0xFFFF, that is -1. For
// kFloat the low word is the float's bit pattern, copied unchanged. Byte sets and arrays pass the
// address of their data past the block header; a zero slot stays null.
Slot slotOf(Pass pass, std::uint64_t v) {
  Slot s{};
  switch (pass) {
    case Pass::kU8: s.u8 = static_cast<std::uint8_t>(v); break;
    case Pass::kS16: s.s16 = static_cast<std::int16_t>(v); break;
    case Pass::kS32: s.s32 = static_cast<std::int32_t>(lowWord(v)); break;
    case Pass::kU32: s.u32 = lowWord(v); break;
    case Pass::kS64: s.s64 = static_cast<std::int64_t>(v); break;
    case Pass::kU64: s.u64 = v; break;
    case Pass::kFloat: {
      const std::uint32_t w = lowWord(v);
      std::memcpy(&s.f, &w, sizeof s.f);
      break;
    }
    case Pass::kDouble: s.d = toDouble(v); break;
    case Pass::kByteSet: s.p = v == 0 ? nullptr : byteSetOf(toPointer<std::byte>(v)).data(); break;
    case Pass::kArray: s.p = v == 0 ? nullptr : arrayElements(toPointer<std::byte>(v)); break;
    case Pass::kAddress: case Pass::kText: s.p = toPointer<void>(v); break;
  }
  return s;
}

// Large enough for any result libffi writes, small integers widened to ffi_arg.
union Result {
  ffi_arg a;
  ffi_sarg s;
  float f;
  double d;
  void* p;
};

std::uint64_t resultSlot(Pass pass, const Result& r) {
  switch (pass) {
    case Pass::kU8: return static_cast<std::uint8_t>(r.a);
    // The low 16 bits are sign-extended to 32 and kept in the low half: 0xFFFF becomes
    // 0x00000000FFFFFFFF.
    case Pass::kS16: return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(r.s)));
    case Pass::kS32: case Pass::kU32: return static_cast<std::uint32_t>(r.a);
    case Pass::kS64: case Pass::kU64: return static_cast<std::uint64_t>(r.a);
    case Pass::kFloat: {
      std::uint32_t w;
      std::memcpy(&w, &r.f, sizeof w);
      return w;
    }
    case Pass::kDouble: return fromDouble(r.d);
    // The function's text stays its own: the caller gets a block it may free.
    case Pass::kText: return fromPointer(newText(textOf(static_cast<const char*>(r.p))));
    default: return fromPointer(r.p);
  }
}

constexpr int kErrorUnbalancedCall = 6;
constexpr int kErrorBadArgumentType = 11;
constexpr int kErrorIndexOutOfRange = 1;

}  // namespace

// freeModules has already emptied commands_, so the new names form the whole table, each unbound.
void DllCommandTable::assign(std::span<const DllCommandName> names) {
  freeModules();
  commands_.reserve(names.size());
  for (const DllCommandName& n : names) commands_.push_back({std::string(n.library), std::string(n.function)});
}

void* DllCommandTable::bind(std::size_t index, const DllSearchSettings& settings) {
  if (index >= commands_.size()) raiseError(kErrorIndexOutOfRange);
  DllCommand& c = commands_[index];
  // A bound command returns its cached address without loading anything again.
  if (c.address != nullptr) return c.address;
  const Binding b = c.library.empty() ? bindInSystemLibraries(c.function)
                                      : bindInLibrary(c.library, c.function, settings);
  // Both helpers unload what they loaded before returning an empty Binding, so nothing is left
  // loaded for a failed command.
  if (b.address == nullptr) {
    if (c.library.empty()) reportError(formatNames(gbk(msg::kDllExportNotFound), {c.function}), 0);
    reportError(formatNames(gbk(msg::kDllLibraryExportNotFound), {c.library, c.function}), 0);
  }
  c.module = b.module;
  c.address = b.address;
  return c.address;
}

std::uint64_t DllCommandTable::call(std::size_t index, const DllSignature* signature,
                                    std::span<const std::uint64_t> arguments,
                                    const DllSearchSettings& settings) {
  // Binding comes first, so a command is bound even when its arguments then fail the checks below.
  void* address = bind(index, settings);

  std::vector<Pass> passes;
  Pass resultPass = Pass::kU64;
  if (signature != nullptr) {
    // The count is checked before any slot is read, so arguments[k] below stays in range of
    // passes.
    if (signature->arguments.size() != arguments.size()) raiseError(kErrorUnbalancedCall);
    for (const TypeTag t : signature->arguments) {
      const std::optional<Pass> p = passOf(t);
      if (!p) raiseError(kErrorBadArgumentType);
      passes.push_back(*p);
    }
    const std::optional<Pass> r = passOf(signature->result);
    if (!r) raiseError(kErrorBadArgumentType);
    resultPass = *r;
  } else {
    passes.assign(arguments.size(), Pass::kU64);
  }
  // passOf(kNone) is kAddress, so a declared kNone result is told apart here and given a void
  // return instead.
  const bool noResult = signature != nullptr && signature->result == tag::kNone;

  std::vector<ffi_type*> types;
  std::vector<Slot> storage;
  std::vector<void*> values;
  types.reserve(passes.size());
  storage.reserve(passes.size());  // no reallocation: values point into it
  values.reserve(passes.size());
  for (std::size_t k = 0; k < passes.size(); ++k) {
    types.push_back(ffiTypeOf(passes[k]));
    storage.push_back(slotOf(passes[k], arguments[k]));
    values.push_back(&storage.back());
  }

  ffi_cif cif;
  // A call interface libffi refuses to build is reported as error 11, like a type that has no
  // Pass.
  if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(types.size()),
                   noResult ? &ffi_type_void : ffiTypeOf(resultPass), types.data()) != FFI_OK)
    raiseError(kErrorBadArgumentType);
  Result result{};
  ffi_call(&cif, FFI_FN(address), &result, values.data());
  // With no result the Result union is never read and the call yields 0.
  return noResult ? 0 : resultSlot(resultPass, result);
}

// Each bound command holds its own load of its module, made in bind, so freeing once per command
// balances those loads even when commands share a library.
void DllCommandTable::freeModules() {
  for (const DllCommand& c : commands_)
    if (c.module != platform::ModuleHandle::kNone) platform::freeModule(c.module);
  commands_.clear();
}

}  // namespace zelvo::host
