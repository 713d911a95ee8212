/*
 * Lays out and reads host memory blocks obtained from allocate. A text is zero-terminated, and a
 * byte set has two 4-byte words (1, then its length) before its bytes. An array holds a dimension
 * count, one word per dimension, and then zero-filled elements. A null pointer stands for an empty
 * text or byte set. freeArray releases each element of a text or byte-set array before releasing
 * the array itself.
 */
#include "host/blocks.h"

#include "host/memory.h"

#include <cstring>
#include <limits>

namespace zelvo::host {
namespace {

// memcpy reads a word at any alignment, in native byte order.
std::uint32_t readWord(const std::byte* p) {
  std::uint32_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}
void writeWord(std::byte* p, std::uint32_t w) { std::memcpy(p, &w, sizeof w); }

}  // namespace

char* newText(std::string_view text) {
  // An empty text gets no block; textOf turns null back into an empty view.
  if (text.empty()) return nullptr;
  auto* block = static_cast<char*>(allocate(text.size() + 1));
  std::memcpy(block, text.data(), text.size());
  block[text.size()] = '\0';
  return block;
}

std::string_view textOf(const char* text) { return text == nullptr ? std::string_view{} : text; }

std::byte* newByteSet(std::span<const std::byte> bytes) {
  if (bytes.empty()) return nullptr;
  auto* block = static_cast<std::byte*>(allocate(8 + bytes.size()));
  writeWord(block, 1);
  writeWord(block + 4, static_cast<std::uint32_t>(bytes.size()));
  std::memcpy(block + 8, bytes.data(), bytes.size());
  return block;
}

std::span<const std::byte> byteSetOf(const std::byte* block) {
  if (block == nullptr) return {};
  // The length comes from the second word, and the bytes start at offset 8.
  return {block + 8, readWord(block + 4)};
}

std::span<std::byte> byteSetOf(std::byte* block) {
  if (block == nullptr) return {};
  return {block + 8, readWord(block + 4)};
}

std::size_t elementWidth(TypeTag t) {
  switch (elementOf(t)) {
    case tag::kByte: return 1;
    case tag::kShort: return 2;
    case tag::kInt: case tag::kFloat: case tag::kBool: case tag::kWord: return 4;
    case tag::kLong: case tag::kDouble: case tag::kDateTime: case tag::kEightBytes: return 8;
    // Texts, byte sets and library objects are stored as pointers.
    default: return sizeof(void*);  // texts, byte sets, library objects: pointers
  }
}

std::byte* newArray(std::span<const std::uint32_t> dimensions, TypeTag element) {
  std::size_t count = 1;
  for (std::uint32_t d : dimensions) {
    // Each product is checked before it is formed, so an oversized array gives null instead of a
    // wrapped size. A zero dimension makes count 0.
    if (d != 0 && count > std::numeric_limits<std::size_t>::max() / d) return nullptr;
    count *= d;
  }
  // For example, a 3 × 4 int array has a header of 4 + 8 = 12 bytes and 12 × 4 = 48 element bytes,
  // 60 bytes in all.
  const std::size_t header = 4 + 4 * dimensions.size();
  const std::size_t width = elementWidth(element);
  if (count > (std::numeric_limits<std::size_t>::max() - header) / width) return nullptr;
  auto* block = static_cast<std::byte*>(allocate(header + count * width));
  writeWord(block, static_cast<std::uint32_t>(dimensions.size()));
  for (std::size_t k = 0; k < dimensions.size(); ++k) writeWord(block + 4 + 4 * k, dimensions[k]);
  // Zeroing makes every pointer element null, which reads as an empty text or byte set.
  std::memset(block + header, 0, count * width);
  return block;
}

std::size_t arrayElementCount(const std::byte* array) {
  if (array == nullptr) return 0;
  const std::uint32_t d = readWord(array);
  std::size_t count = 1;
  // An array with zero dimensions counts as one element, matching newArray's starting count of 1.
  for (std::uint32_t k = 0; k < d; ++k) count *= readWord(array + 4 + 4 * k);
  return count;
}

// Needs a non-null array and returns the address just after the header.
std::byte* arrayElements(std::byte* array) { return array + 4 + 4 * readWord(array); }

std::size_t arrayBlockSize(const std::byte* array, TypeTag element) {
  return 4 + 4 * readWord(array) + arrayElementCount(array) * elementWidth(element);
}

void freeArray(TypeTag arrayTag, std::byte* array) {
  if (array == nullptr) return;
  const TypeTag element = elementOf(arrayTag);
  // Elements of a block in the static region are not released.
  if ((element == tag::kText || element == tag::kByteSet) && !inStaticRegion(array)) {
    std::byte* elements = arrayElements(array);
    for (std::size_t k = 0, n = arrayElementCount(array); k < n; ++k) {
      void* item;
      // Element slots may not be aligned, so each pointer is copied out with memcpy.
      std::memcpy(&item, elements + k * sizeof(void*), sizeof item);
      release(item);
    }
  }
  release(array);
}

}  // namespace zelvo::host
