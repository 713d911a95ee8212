#include "host/values.h"

#include "host/blocks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zelvo::host {

std::string_view typeName(TypeTag t) {
  struct Row {
    TypeTag tag;
    std::string_view name;
  };
  static constexpr Row kNames[] = {
      {tag::kByte, "byte"},       {tag::kShort, "short"},   {tag::kInt, "int"},
      {tag::kLong, "long"},       {tag::kFloat, "float"},   {tag::kDouble, "double"},
      {tag::kBool, "bool"},       {tag::kDateTime, "datetime"}, {tag::kText, "text"},
      {tag::kByteSet, "byteset"}, {tag::kWord, "word"},     {tag::kEightBytes, "eightbytes"},
  };
  static constexpr Row kArrayNames[] = {
      {tag::kByte, "byte[]"},       {tag::kShort, "short[]"},   {tag::kInt, "int[]"},
      {tag::kLong, "long[]"},       {tag::kFloat, "float[]"},   {tag::kDouble, "double[]"},
      {tag::kBool, "bool[]"},       {tag::kDateTime, "datetime[]"}, {tag::kText, "text[]"},
      {tag::kByteSet, "byteset[]"}, {tag::kWord, "word[]"},     {tag::kEightBytes, "eightbytes[]"},
  };
  // Both tables are keyed by the element tag, so an array tag is first reduced to its element
  // before the lookup.
  const TypeTag base = elementOf(t);
  for (const Row& r : isArray(t) ? std::span<const Row>(kArrayNames) : std::span<const Row>(kNames))
    if (r.tag == base) return r.name;
  // A tag found in neither table gives an empty name.
  return {};
}

namespace {
const CommandArg* at(std::span<const CommandArg> args, std::size_t i) {
  return i < args.size() ? &args[i] : nullptr;
}
}  // namespace

namespace {
// A float occupies only the low 32 bits of the slot, so its bits are copied out of the low word.
float floatOf(std::uint64_t v) {
  float f;
  const std::uint32_t w = lowWord(v);
  std::memcpy(&f, &w, sizeof f);
  return f;
}

// Toward zero; values past the range stop at its ends, NaN is 0.
std::int32_t saturated(double d) {
  // The cast truncates toward zero, so -2.7 gives -2, while 3e9 stops at INT32_MAX.
  if (std::isnan(d)) return 0;
  if (d <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  if (d >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(d);
}

std::int32_t saturated(std::int64_t v) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

std::int32_t argInt(std::span<const CommandArg> args, std::size_t i, std::int32_t fallback) {
  const CommandArg* a = at(args, i);
  if (a == nullptr) return fallback;
  switch (a->tag) {
    // A byte is unsigned, so 0xFF gives 255; a short is sign-extended, so 0xFFFF gives -1.
    case tag::kByte: return static_cast<std::uint8_t>(a->value);
    case tag::kShort: return static_cast<std::int16_t>(a->value);
    case tag::kLong: return saturated(static_cast<std::int64_t>(a->value));
    case tag::kFloat: return saturated(static_cast<double>(floatOf(a->value)));
    case tag::kDouble: case tag::kDateTime: return saturated(toDouble(a->value));
    // The remaining tags use the low word reinterpreted as signed, so 0xFFFFFFFF gives -1 and any
    // high bits are dropped.
    default: return static_cast<std::int32_t>(lowWord(a->value));
  }
}

double argDouble(std::span<const CommandArg> args, std::size_t i, double fallback) {
  const CommandArg* a = at(args, i);
  if (a == nullptr) return fallback;
  switch (a->tag) {
    case tag::kDouble: case tag::kDateTime: return toDouble(a->value);
    case tag::kFloat: return floatOf(a->value);
    case tag::kLong: return static_cast<double>(static_cast<std::int64_t>(a->value));
    // Tags without their own case are read through argInt on the same slot, so an eight-byte value
    // keeps only its low word here.
    default: return argInt(args, i, 0);
  }
}

bool argBool(std::span<const CommandArg> args, std::size_t i, bool fallback) {
  const CommandArg* a = at(args, i);
  if (a == nullptr) return fallback;
  switch (a->tag) {
    // 2.0 has no bits in its low word: numbers that fill the slot are tested whole.
    case tag::kDouble: case tag::kDateTime: return toDouble(a->value) != 0;
    case tag::kFloat: return floatOf(a->value) != 0;
    // These tags fill the whole slot, so all 64 bits are tested rather than just the low word.
    case tag::kLong: case tag::kEightBytes: return a->value != 0;
    default: return lowWord(a->value) != 0;
  }
}

std::string_view argText(std::span<const CommandArg> args, std::size_t i, std::string_view fallback) {
  const CommandArg* a = at(args, i);
  // A null text pointer is treated like a missing argument and yields the fallback.
  if (a == nullptr || a->value == 0) return fallback;
  return textOf(toPointer<const char>(a->value));
}

std::span<const std::byte> argBytes(std::span<const CommandArg> args, std::size_t i) {
  const CommandArg* a = at(args, i);
  if (a == nullptr) return {};
  return byteSetOf(toPointer<const std::byte>(a->value));
}

}  // namespace zelvo::host
