/*
 * Runs the clipboard calls over state kept in this process: a static State records whether the
 * clipboard is open, an optional substituted backend, and the handle of the block the clipboard
 * currently holds. SetClipboardData reads the block's GBK text, hands it to the backend, then
 * adopts the block through global memory so the caller can no longer free it. EmptyClipboard frees
 * the held block again. Each call other than OpenClipboard returns 0 while the clipboard is
 * closed.
 */
#include "platform/clipboard.h"

#include "platform/qtext.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QThread>

#include <climits>
#include <cstring>
#include <optional>
#include <string_view>

namespace zelvo::platform {
namespace {

// Each call returns false without touching QClipboard when there is no GUI application or the
// caller is off its thread, so the exported calls then report 0.
class SystemClipboard final : public ClipboardBackend {
 public:
  bool clear() override {
    QClipboard* c = clipboard();
    if (c == nullptr) return false;
    c->clear();
    return true;
  }
  bool setText(const QString& text) override {
    QClipboard* c = clipboard();
    if (c == nullptr) return false;
    c->setText(text);
    return true;
  }

 private:
  // QClipboard exists only with a GUI application and only on its thread.
  static QClipboard* clipboard() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app == nullptr || QThread::currentThread() != app->thread()) return nullptr;
    return QGuiApplication::clipboard();
  }
};

// held is 0 when no block is held; global memory never hands out handle 0.
struct State {
  ClipboardBackend* backend = nullptr;
  bool open = false;
  GlobalHandle held = 0;  // the text block the clipboard owns
};

State& state() {
  static State s;
  return s;
}

ClipboardBackend& backend() {
  static SystemClipboard system;
  // Chosen on every call, so setClipboardBackend takes effect at once, and null falls back to the
  // system clipboard.
  return state().backend != nullptr ? *state().backend : system;
}

void dropHeld() {
  releaseAdopted(state().held);
  state().held = 0;
}

// The block's text: its bytes up to the first zero, never past its end.
std::optional<QString> blockText(GlobalHandle data) {
  const auto* bytes = static_cast<const char*>(GlobalLock(data));
  if (bytes == nullptr) return std::nullopt;
  const std::size_t size = GlobalSize(data);
  const void* zero = std::memchr(bytes, 0, size);
  // A block holding "ab", a zero byte and five more bytes gives n = 2; a block with no zero byte
  // gives its whole size.
  const std::size_t n = zero == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(zero) - bytes);
  QString text = fromGbk(std::string_view(bytes, n));
  GlobalUnlock(data);
  return text;
}

}  // namespace

void setClipboardBackend(ClipboardBackend* b) { state().backend = b; }

int OpenClipboard(std::uintptr_t /*owner*/) {
  // A second open without a close fails.
  if (state().open) return 0;
  state().open = true;
  return 1;
}

int EmptyClipboard() {
  if (!state().open) return 0;
  dropHeld();
  return backend().clear() ? 1 : 0;
}

GlobalHandle SetClipboardData(std::uint32_t format, GlobalHandle data) {
  if (!state().open || format != kClipboardText) return 0;
  const std::optional<QString> text = blockText(data);
  // The backend is tried before the block is adopted, so a refusal leaves the block with the
  // caller.
  if (!text || !backend().setText(*text)) return 0;
  // Setting the held handle again keeps it; dropping it first would free the block just handed
  // over.
  if (data != state().held) {
    dropHeld();
    adoptGlobal(data);
    state().held = data;
  }
  return data;
}

int CloseClipboard() {
  if (!state().open) return 0;
  // Closing keeps the held block, which stays until the next EmptyClipboard or replacement.
  state().open = false;
  return 1;
}

int lstrlenA(const char* text) {
  if (text == nullptr) return 0;
  const std::size_t n = std::strlen(text);
  // A text longer than INT_MAX counts as INT_MAX.
  return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

void RtlMoveMemory(void* destination, const void* source, std::size_t length) {
  if (length == 0 || destination == nullptr || source == nullptr) return;
  std::memmove(destination, source, length);
}

}  // namespace zelvo::platform
