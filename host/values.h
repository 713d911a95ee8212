#pragma once
// The host's typed value model.
//
// A TypeTag's two top bits give its kind:
//   0           none / any
//   10xx...     basic type (the codes below); bit 29 makes it an array of that type
//   01xx...     a type declared by the application itself
//   00xx...     a library type: high 16 bits the library number from 1,
//               low 16 bits the type number from 1 within the library
// Values travel as one 64-bit slot: a word-sized value in its low half, an
// 8-byte value in all of it, and a text, byte set or array as a pointer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace zelvo::host {

using TypeTag = std::uint32_t;
using WindowId = std::uint32_t;
using ComponentId = std::uint32_t;

namespace tag {
inline constexpr TypeTag kNone = 0;
inline constexpr TypeTag kByte = 0x80000101;
inline constexpr TypeTag kShort = 0x80000201;
inline constexpr TypeTag kInt = 0x80000301;
inline constexpr TypeTag kLong = 0x80000401;
inline constexpr TypeTag kFloat = 0x80000501;
inline constexpr TypeTag kDouble = 0x80000601;
inline constexpr TypeTag kBool = 0x80000002;
inline constexpr TypeTag kDateTime = 0x80000003;
inline constexpr TypeTag kText = 0x80000004;
inline constexpr TypeTag kByteSet = 0x80000005;
inline constexpr TypeTag kWord = 0x80000006;
inline constexpr TypeTag kEightBytes = 0x80000008;

inline constexpr TypeTag kKindMask = 0xC0000000;
inline constexpr TypeTag kBasicKind = 0x80000000;
inline constexpr TypeTag kApplicationKind = 0x40000000;
inline constexpr TypeTag kArrayBit = 0x20000000;
}  // namespace tag

constexpr bool isBasic(TypeTag t) { return (t & tag::kKindMask) == tag::kBasicKind; }
constexpr bool isApplicationType(TypeTag t) { return (t & tag::kKindMask) == tag::kApplicationKind; }
constexpr bool isLibraryType(TypeTag t) { return t != 0 && (t & tag::kKindMask) == 0; }
constexpr bool isArray(TypeTag t) { return isBasic(t) && (t & tag::kArrayBit) != 0; }
constexpr TypeTag elementOf(TypeTag t) { return t & ~tag::kArrayBit; }
constexpr std::uint32_t libraryNumber(TypeTag t) { return t >> 16; }
constexpr std::uint32_t typeNumber(TypeTag t) { return t & 0xFFFF; }
constexpr TypeTag libraryTag(std::uint32_t library, std::uint32_t type) { return (library << 16) | type; }

// The English name of a basic type, "array of ..." names included; "" for others.
std::string_view typeName(TypeTag t);

// One argument of a command call, and a command's result: value and tag.
struct CommandArg {
  std::uint64_t value = 0;
  TypeTag tag = tag::kNone;
};
using CommandResult = CommandArg;

constexpr std::uint32_t lowWord(std::uint64_t v) { return static_cast<std::uint32_t>(v); }
constexpr std::uint32_t highWord(std::uint64_t v) { return static_cast<std::uint32_t>(v >> 32); }
constexpr std::uint64_t twoWords(std::uint32_t low, std::uint32_t high) {
  return (static_cast<std::uint64_t>(high) << 32) | low;
}

inline std::uint64_t fromDouble(double d) {
  std::uint64_t v;
  std::memcpy(&v, &d, sizeof v);
  return v;
}
inline double toDouble(std::uint64_t v) {
  double d;
  std::memcpy(&d, &v, sizeof d);
  return d;
}
inline std::uint64_t fromPointer(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }
template <class T = char>
T* toPointer(std::uint64_t v) {
  return reinterpret_cast<T*>(static_cast<std::uintptr_t>(v));
}

// A component reference: window id in the low word, component id in the high word.
constexpr std::uint64_t componentRef(WindowId w, ComponentId c) { return twoWords(w, c); }

// Argument helpers, so no command decodes a CommandArg by hand. An absent
// argument (index past the count) reads as the fallback.
std::int32_t argInt(std::span<const CommandArg> args, std::size_t i, std::int32_t fallback = 0);
double argDouble(std::span<const CommandArg> args, std::size_t i, double fallback = 0);
bool argBool(std::span<const CommandArg> args, std::size_t i, bool fallback = false);
// A text argument as a view of its GBK bytes; null reads as the fallback.
std::string_view argText(std::span<const CommandArg> args, std::size_t i, std::string_view fallback = {});
// A byte-set argument's bytes; null reads as empty.
std::span<const std::byte> argBytes(std::span<const CommandArg> args, std::size_t i);

}  // namespace zelvo::host
