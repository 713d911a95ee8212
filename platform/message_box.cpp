#include "platform/message_box.h"

#include "platform/qtext.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include <array>
#include <vector>

namespace zelvo::platform {
namespace {

MessageBoxPresenter& presenter() {
  static MessageBoxPresenter p;
  return p;
}

struct ButtonSet {
  std::vector<std::pair<QMessageBox::StandardButton, int>> buttons;
};

ButtonSet buttonsFor(std::uint32_t style) {
  using B = QMessageBox;
  switch (style & 0xF) {
    case 1: return {{{B::Ok, kOk}, {B::Cancel, kCancel}}};
    case 2: return {{{B::Abort, kAbort}, {B::Retry, kRetry}, {B::Ignore, kIgnore}}};
    case 3: return {{{B::Yes, kYes}, {B::No, kNo}, {B::Cancel, kCancel}}};
    case 4: return {{{B::Yes, kYes}, {B::No, kNo}}};
    case 5: return {{{B::Retry, kRetry}, {B::Cancel, kCancel}}};
    default: return {{{B::Ok, kOk}}};
  }
}

QString buttonText(int code) {
  switch (code) {
    case kOk: return QStringLiteral("确定");
    case kCancel: return QStringLiteral("取消");
    case kAbort: return QStringLiteral("中止(&A)");
    case kRetry: return QStringLiteral("重试(&R)");
    case kIgnore: return QStringLiteral("忽略(&I)");
    case kYes: return QStringLiteral("是(&Y)");
    default: return QStringLiteral("否(&N)");
  }
}

QMessageBox::Icon iconFor(std::uint32_t style) {
  switch (style & 0xF0) {
    case 0x10: return QMessageBox::Critical;
    case 0x20: return QMessageBox::Question;
    case 0x30: return QMessageBox::Warning;
    case 0x40: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// A box is at least as wide as its caption needs: the window manager draws
// the caption beside the window's icon and caption buttons and cuts it
// ("信…") where the box is narrower. A row of the box's grid reserves it.
void fitCaption(QMessageBox& box) {
  constexpr int kCaptionDecoration = 120;  // icon, three caption buttons, margins
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  const int width = QFontMetrics(box.font()).horizontalAdvance(box.windowTitle()) + kCaptionDecoration;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                grid->columnCount());
}

int showQtMessageBox(std::string_view text, std::uint32_t style, std::string_view caption) {
  if (QApplication::instance() == nullptr) return kOk;
  // Windows boxes break lines at CR LF; Qt wants LF alone.
  QString body = fromGbk(text);
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox box(iconFor(style), fromGbk(caption), body);
  box.setWindowModality(Qt::ApplicationModal);
  const ButtonSet set = buttonsFor(style);
  // The program speaks Chinese; its boxes' buttons do too, whatever the locale.
  for (const auto& [button, code] : set.buttons) box.addButton(button)->setText(buttonText(code));
  const std::size_t defaultIndex = (style & 0x200) ? 2 : (style & 0x100) ? 1 : 0;
  if (defaultIndex < set.buttons.size()) box.setDefaultButton(set.buttons[defaultIndex].first);
  fitCaption(box);
  // Closing the box without a button answers Cancel where there is one, else the only button.
  const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
  for (const auto& [button, code] : set.buttons)
    if (button == pressed) return code;
  for (const auto& [button, code] : set.buttons)
    if (code == kCancel) return code;
  return set.buttons.front().second;
}

}  // namespace

int showMessageBox(std::string_view text, std::uint32_t style, std::string_view caption) {
  if (presenter()) return presenter()(text, style, caption);
  return showQtMessageBox(text, style, caption);
}

void setMessageBoxPresenter(MessageBoxPresenter p) { presenter() = std::move(p); }

}  // namespace zelvo::platform
