#pragma once
// The host heap. Blocks inside a StaticRegion (the application's constants) are
// never freed: free ignores them and reallocate copies them to the heap.
#include <cstddef>

namespace zelvo::host {

// Takes n bytes; a failure is the run-time error "分配 %d 字节内存失败!".
void* allocate(std::size_t n);
// Like allocate, but a failure returns null.
void* tryAllocate(std::size_t n);
// Nothing for null or for a pointer into a StaticRegion.
void release(void* p);
// Null behaves as allocate; a StaticRegion block is copied into a new one.
void* reallocate(void* p, std::size_t n);

// [start, start + size) becomes a StaticRegion; size 0 registers nothing.
void addStaticRegion(const void* start, std::size_t size);
void clearStaticRegions();
bool inStaticRegion(const void* p);

}  // namespace zelvo::host
