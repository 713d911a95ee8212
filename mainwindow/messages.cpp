/*
 * Fills in the default caption and the modality bit before passing a message box on to the
 * platform layer.
 */
#include "mainwindow/messages.h"

#include "platform/message_box.h"

namespace zelvo::mainwindow {

int messageBox(std::string_view text, std::uint32_t style) { return messageBox(text, style, text::kInfoCaption); }

int messageBox(std::string_view text, std::uint32_t style, std::string_view caption) {
  constexpr std::uint32_t kTaskModal = 0x2000, kSystemModal = 0x1000;
  // Adds task-modal only when the caller did not ask for system-modal. An empty caption also falls
  // back to the default.
  if ((style & kSystemModal) == 0) style |= kTaskModal;
  return platform::showMessageBox(text, style, caption.empty() ? text::kInfoCaption : caption);
}

}  // namespace zelvo::mainwindow
