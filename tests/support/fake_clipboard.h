#pragma once
// Stands in for the desktop's clipboard while it lives, and remembers what
// reached it. Going, it empties and closes the clipboard (freeing a block the
// clipboard still holds) and gives the system clipboard back.
#include "platform/clipboard.h"

#include <QString>

#include <string>
#include <vector>

namespace zelvo::testing {

class FakeClipboard final : public platform::ClipboardBackend {
 public:
  FakeClipboard() { platform::setClipboardBackend(this); }
  ~FakeClipboard() override {
    if (platform::OpenClipboard(0) != 0) platform::EmptyClipboard();
    platform::CloseClipboard();
    platform::setClipboardBackend(nullptr);
  }
  FakeClipboard(const FakeClipboard&) = delete;
  FakeClipboard& operator=(const FakeClipboard&) = delete;

  bool clear() override {
    log.push_back("clear");
    return true;
  }
  bool setText(const QString& text) override {
    if (refuse) return false;
    log.push_back(text.toStdString());
    return true;
  }

  std::vector<std::string> log;  // "clear" or the UTF-8 text set
  bool refuse = false;
};

}  // namespace zelvo::testing
