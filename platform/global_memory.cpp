/*
 * Keeps every block in one process-wide table keyed by handles from a counter, each entry holding
 * the heap pointer, the requested size, a lock count and a clipboard flag. Each function holds the
 * table's mutex for its whole lookup and change. Locking only counts: blocks never move, so an
 * address stays valid until the block is freed. GlobalFree refuses adopted blocks, which only
 * releaseAdopted frees.
 */
#include "platform/global_memory.h"

#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace zelvo::platform {
namespace {

struct Block {
  void* bytes = nullptr;
  // The requested size: a zero-byte block reports 0 though one byte is allocated.
  std::size_t size = 0;
  int locks = 0;
  bool adopted = false;  // belongs to the clipboard
};

struct Table {
  std::mutex mutex;
  std::unordered_map<GlobalHandle, Block> blocks;
  // Starts at 1 so that 0 never names a block and can signal failure.
  GlobalHandle next = 1;
};

// Never destroyed: blocks the clipboard holds may be reached during exit.
Table& table() {
  static Table* t = new Table;
  return *t;
}

Block* find(Table& t, GlobalHandle handle) {
  const auto it = t.blocks.find(handle);
  return it == t.blocks.end() ? nullptr : &it->second;
}

}  // namespace

GlobalHandle GlobalAlloc(std::uint32_t flags, std::size_t bytes) {
  // The cap is checked before any allocation.
  if (bytes > kGlobalMaxBytes) return 0;
  // A zero-byte block still gets an address of its own.
  const std::size_t n = bytes == 0 ? 1 : bytes;
  void* p = (flags & kGlobalZeroFill) ? std::calloc(n, 1) : std::malloc(n);
  if (p == nullptr) return 0;
  Table& t = table();
  std::lock_guard lock(t.mutex);
  // Handles only grow, so one freed is never handed out again.
  const GlobalHandle h = t.next++;
  t.blocks.emplace(h, Block{p, bytes, 0, false});
  return h;
}

void* GlobalLock(GlobalHandle handle) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  Block* b = find(t, handle);
  if (b == nullptr) return nullptr;
  ++b->locks;
  return b->bytes;
}

int GlobalUnlock(GlobalHandle handle) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  Block* b = find(t, handle);
  // Unlocking an unlocked block returns 0 without going negative; after two locks, the first
  // unlock returns 1 and the second 0.
  if (b == nullptr || b->locks == 0) return 0;
  return --b->locks != 0 ? 1 : 0;
}

GlobalHandle GlobalFree(GlobalHandle handle) {
  if (handle == 0) return 0;
  Table& t = table();
  std::lock_guard lock(t.mutex);
  const auto it = t.blocks.find(handle);
  // An unknown or adopted handle comes back unchanged to signal failure.
  if (it == t.blocks.end() || it->second.adopted) return handle;
  std::free(it->second.bytes);
  t.blocks.erase(it);
  return 0;
}

std::size_t GlobalSize(GlobalHandle handle) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  const Block* b = find(t, handle);
  return b == nullptr ? 0 : b->size;
}

bool adoptGlobal(GlobalHandle handle) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  Block* b = find(t, handle);
  if (b == nullptr) return false;
  b->adopted = true;
  return true;
}

void releaseAdopted(GlobalHandle handle) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  const auto it = t.blocks.find(handle);
  // A block not adopted is left to its owner.
  if (it == t.blocks.end() || !it->second.adopted) return;
  std::free(it->second.bytes);
  t.blocks.erase(it);
}

}  // namespace zelvo::platform
