/*
 * Binds ten DLL commands and runs them in sequence to copy a text to the clipboard. The two name
 * tables and DllIndex share one order, so an index picks both a command's library and function
 * names and the call itself. Each DllSignature gives the result tag and the argument tags that the
 * runtime's DLL call uses to decode the slots.
 */
#include "mainwindow/clipboard_copy.h"

#include "host/dll_commands.h"
#include "host/runtime_host.h"

#include <cstdint>
#include <initializer_list>

namespace zelvo::mainwindow {
namespace {

using host::fromPointer;
using host::lowWord;
namespace tag = host::tag;

// Entry k is the library of DllIndex k, matching kDllFunctions entry k.
constexpr const char* kDllLibraries[] = {"user32",   "user32",   "kernel32", "kernel32", "kernel32",
                                         "kernel32", "kernel32", "",         "kernel32", "user32"};
constexpr const char* kDllFunctions[] = {"OpenClipboard", "EmptyClipboard", "lstrlenA",         "GlobalAlloc",
                                         "GlobalLock",    "RtlMoveMemory",  "GlobalUnlock",     "SetClipboardData",
                                         "GlobalFree",    "CloseClipboard"};
// Stops the build when a name is added to one table but not the other. The enum's order is not
// checked.
static_assert(std::size(kDllLibraries) == std::size(kDllFunctions));
enum DllIndex : std::uint32_t {
  kOpenClipboard, kEmptyClipboard, kStrlen, kGlobalAlloc, kGlobalLock,
  kMoveMemory, kGlobalUnlock, kSetClipboardData, kGlobalFree, kCloseClipboard,
};
constexpr host::TypeTag kAddr = host::kAddressTag;
constexpr host::TypeTag kHandleArg[] = {kAddr};
constexpr host::TypeTag kTextArg[] = {tag::kText};
constexpr host::TypeTag kAllocArgs[] = {tag::kInt, kAddr};
constexpr host::TypeTag kMoveArgs[] = {kAddr, tag::kText, kAddr};
constexpr host::TypeTag kSetArgs[] = {tag::kInt, kAddr};
constexpr host::DllSignature kOpenSig{tag::kInt, kHandleArg};
constexpr host::DllSignature kNoArgsSig{tag::kInt, {}};
constexpr host::DllSignature kLengthSig{tag::kInt, kTextArg};
constexpr host::DllSignature kAllocSig{kAddr, kAllocArgs};
constexpr host::DllSignature kLockSig{kAddr, kHandleArg};
constexpr host::DllSignature kMoveSig{tag::kNone, kMoveArgs};
constexpr host::DllSignature kUnlockSig{tag::kInt, kHandleArg};
constexpr host::DllSignature kSetSig{kAddr, kSetArgs};
constexpr host::DllSignature kFreeSig{kAddr, kHandleArg};

// The initializer list's values live until the caller's full-expression ends, which is after this
// call returns.
std::uint64_t dll(DllIndex index, const host::DllSignature& signature, std::initializer_list<std::uint64_t> args) {
  return host::runtimeCallTable().dllCall(index, &signature, std::span(args.begin(), args.size()));
}

}  // namespace

std::span<const char* const> dllLibraryNames() { return kDllLibraries; }
std::span<const char* const> dllFunctionNames() { return kDllFunctions; }

bool CopyTextToClipboard(const char* text) {
  // A zero low word means the clipboard could not be opened. Nothing else runs then, and no close
  // is issued.
  if (lowWord(dll(kOpenClipboard, kOpenSig, {0})) == 0) return false;
  dll(kEmptyClipboard, kNoArgsSig, {});
  const std::uint32_t n = lowWord(dll(kStrlen, kLengthSig, {fromPointer(text)}));
  // Asks for the text's length plus one byte for the terminating zero. For example, "ab" gives n =
  // 2 and a request for 3.
  const std::uint64_t h = dll(kGlobalAlloc, kAllocSig, {0x42, std::uint64_t{n} + 1});
  std::uint64_t r = 0;
  // When the allocation fails, r stays 0: the clipboard is still closed, and the result is false.
  if (h != 0) {
    const std::uint64_t p = dll(kGlobalLock, kLockSig, {h});
    dll(kMoveMemory, kMoveSig, {p, fromPointer(text), lowWord(dll(kStrlen, kLengthSig, {fromPointer(text)}))});
    dll(kGlobalUnlock, kUnlockSig, {h});
    r = dll(kSetClipboardData, kSetSig, {1, h});
    // The block is freed here only when setting the data failed. Once set, it is handed over.
    if (r == 0) dll(kGlobalFree, kFreeSig, {h});
  }
  // Reached on every path that got past the open, so an opened clipboard is always closed again.
  dll(kCloseClipboard, kNoArgsSig, {});
  return r != 0;
}

}  // namespace zelvo::mainwindow
