#pragma once
// The clipboard as the copy routine drives it: open, empty, hand over a global
// memory block of GBK text, close. The text goes to the desktop through a
// backend (QClipboard by default; tests substitute their own).
//
// X11 and Wayland have no clipboard lock another program could hold, so
// "open" is this process's own state: opening fails while it is open here.
// Call these on the GUI thread only, as the clipboard itself requires.
//
// The functions are the stand-in User32 and Kernel32 exports, named as exported.
#include "platform/global_memory.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace zelvo::platform {

class ClipboardBackend {
 public:
  virtual ~ClipboardBackend() = default;
  virtual bool clear() = 0;
  virtual bool setText(const QString& text) = 0;
};

// Not owned; null restores the system clipboard.
void setClipboardBackend(ClipboardBackend* backend);

inline constexpr std::uint32_t kClipboardText = 1;  // GBK text ending at its first zero byte

// Non-zero on success; 0 while the clipboard is already open. The owner window
// is accepted and not used: nothing here talks to windows.
int OpenClipboard(std::uintptr_t owner);

// Empties the clipboard and frees the block it held. Only while open.
int EmptyClipboard();

// Format kClipboardText: the block's bytes up to the first zero (or its end)
// are decoded from GBK and handed to the backend; on success the block
// belongs to the clipboard (GlobalFree refuses it, EmptyClipboard frees it)
// and the handle is returned. 0 when the clipboard is not open, the format is
// another, the handle is not a block, or the backend refuses; the block then
// stays the caller's.
GlobalHandle SetClipboardData(std::uint32_t format, GlobalHandle data);

// Non-zero when it was open.
int CloseClipboard();

// The length in bytes of a zero-terminated text; a null text counts 0.
int lstrlenA(const char* text);

// Copies `length` bytes; the ranges may overlap. A null address with a
// non-zero length copies nothing.
void RtlMoveMemory(void* destination, const void* source, std::size_t length);

}  // namespace zelvo::platform
