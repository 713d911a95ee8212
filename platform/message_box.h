#pragma once
// Message boxes: application-modal, no owner window. The style word picks the
// buttons (low nibble), the icon (0x10 critical, 0x20 question, 0x30 warning,
// 0x40 information) and the default button (0x100 second, 0x200 third). The
// result is the program's own button code.
#include <cstdint>
#include <functional>
#include <string_view>

namespace zelvo::platform {

enum MessageBoxResult : int { kOk = 0, kCancel = 1, kAbort = 2, kRetry = 3, kIgnore = 4, kYes = 5, kNo = 6 };

// Texts are GBK byte strings.
using MessageBoxPresenter =
    std::function<int(std::string_view text, std::uint32_t style, std::string_view caption)>;

int showMessageBox(std::string_view text, std::uint32_t style, std::string_view caption);

// Tests answer boxes through a presenter; an empty one restores the real boxes.
void setMessageBoxPresenter(MessageBoxPresenter presenter);

}  // namespace zelvo::platform
