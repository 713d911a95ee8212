/*
 * Wraps malloc, realloc and free for the host and keeps a list of static regions whose blocks must
 * never reach free or realloc: release skips them, and reallocate copies their bytes into a new
 * heap block. addStaticRegion adds to the list and clearStaticRegions empties it, and each pointer
 * check scans the list in order. When allocate or reallocate fails, the result is a run-time error
 * that names the requested size; tryAllocate returns null instead.
 */
#include "host/memory.h"

#include "host/runtime_error.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zelvo::host {
namespace {

struct StaticRegion {
  std::uintptr_t start, end;  // end exclusive
};

std::vector<StaticRegion>& regions() {
  static std::vector<StaticRegion> r;
  return r;
}

const StaticRegion* regionOf(const void* p) {
  const auto a = reinterpret_cast<std::uintptr_t>(p);
  for (const StaticRegion& r : regions())
    if (a >= r.start && a < r.end) return &r;
  return nullptr;
}

[[noreturn]] void allocationFailed(std::size_t n) {
  char message[100];
  std::snprintf(message, sizeof message, "\xB7\xD6\xC5\xE4 %zu \xD7\xD6\xBD\xDA\xC4\xDA\xB4\xE6\xCA\xA7\xB0\xDC!",
                n);  // 分配 %d 字节内存失败!
  reportError(message, 0);
}

}  // namespace

// A zero-byte request asks malloc for one byte, so a success still yields a usable non-null block.
void* tryAllocate(std::size_t n) { return std::malloc(n == 0 ? 1 : n); }

void* allocate(std::size_t n) {
  void* p = tryAllocate(n);
  if (p == nullptr) allocationFailed(n);
  return p;
}

void release(void* p) {
  if (p == nullptr || regionOf(p) != nullptr) return;
  std::free(p);
}

void* reallocate(void* p, std::size_t n) {
  if (p == nullptr) return allocate(n);
  if (const StaticRegion* r = regionOf(p)) {
    void* copy = allocate(n);
    // Only the bytes from p to the region's end can be read, so the copy takes the smaller of that
    // and n: growing to 10 bytes a block that starts 4 bytes before the end copies 4.
    const std::size_t available = r->end - reinterpret_cast<std::uintptr_t>(p);
    std::memcpy(copy, p, std::min(n, available));
    return copy;
  }
  // Zero is raised to one byte here as in tryAllocate.
  void* moved = std::realloc(p, n == 0 ? 1 : n);
  if (moved == nullptr) allocationFailed(n);
  return moved;
}

void addStaticRegion(const void* start, std::size_t size) {
  if (size == 0) return;
  const auto s = reinterpret_cast<std::uintptr_t>(start);
  regions().push_back({s, s + size});
}

void clearStaticRegions() { regions().clear(); }

bool inStaticRegion(const void* p) { return regionOf(p) != nullptr; }

}  // namespace zelvo::host
