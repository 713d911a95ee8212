#pragma once
// Texts, byte sets and arrays on the host heap. Every block that a command, a
// property read or a host service returns is new and belongs to the receiver.
// An empty result is never a block: it is null.
//
//   text      GBK bytes and a terminating zero
//   byte set  {u32 1, u32 length n, n bytes}
//   array     {u32 dimension count d, d u32 sizes, elements in row-major order}
#include "host/values.h"

#include <span>
#include <string_view>

namespace zelvo::host {

// A new text block, or null for the empty text.
char* newText(std::string_view text);
// The bytes of a text block (null reads as empty).
std::string_view textOf(const char* text);

// A new byte-set block, or null for no bytes.
std::byte* newByteSet(std::span<const std::byte> bytes);
// The bytes of a byte-set block (null reads as empty).
std::span<const std::byte> byteSetOf(const std::byte* block);
std::span<std::byte> byteSetOf(std::byte* block);

// Array blocks.
// Element width in memory for arrays of a basic type (pointers for texts and byte sets).
std::size_t elementWidth(TypeTag t);
std::byte* newArray(std::span<const std::uint32_t> dimensions, TypeTag element);
std::size_t arrayElementCount(const std::byte* array);
std::byte* arrayElements(std::byte* array);
std::size_t arrayBlockSize(const std::byte* array, TypeTag element);

// Frees an array; for arrays of texts and byte sets every element first.
void freeArray(TypeTag arrayTag, std::byte* array);

}  // namespace zelvo::host
