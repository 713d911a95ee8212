#pragma once
// Global memory: blocks on the heap reached through handles, as the clipboard
// wants them. A handle is an entry in a table, never an address, and never
// reused, so a stale or made-up handle fails cleanly instead of touching memory.
//
// These are the stand-in Kernel32 exports, named as exported.
#include <cstddef>
#include <cstdint>

namespace zelvo::platform {

using GlobalHandle = std::uintptr_t;

inline constexpr std::uint32_t kGlobalMovable = 0x02;
inline constexpr std::uint32_t kGlobalZeroFill = 0x40;
// Larger requests fail: the program's blocks were sized for a 32-bit address space.
inline constexpr std::size_t kGlobalMaxBytes = 0x7FFFFFFF;

// A new block of `bytes` bytes, zero-filled with kGlobalZeroFill. Movable and
// fixed blocks are alike here: both are reached through their handle, and the
// other flag bits (discard and compaction hints) mean nothing on this heap.
// 0 when the memory is not there.
GlobalHandle GlobalAlloc(std::uint32_t flags, std::size_t bytes);

// The block's address, counting one more lock; null for a bad handle.
void* GlobalLock(GlobalHandle handle);

// Counts one lock less. Non-zero while the block stays locked; 0 once it is
// unlocked, when it was not locked, or for a bad handle.
int GlobalUnlock(GlobalHandle handle);

// Frees the block: 0 on success (and for handle 0), the handle itself when it
// is not a block or the block belongs to the clipboard.
GlobalHandle GlobalFree(GlobalHandle handle);

// The block's size in bytes; 0 for a bad handle.
std::size_t GlobalSize(GlobalHandle handle);

// For the clipboard, which takes blocks over: after adoptGlobal the caller can
// no longer free the block (locking still works); releaseAdopted frees it.
bool adoptGlobal(GlobalHandle handle);
void releaseAdopted(GlobalHandle handle);

}  // namespace zelvo::platform
