#include "platform/message_box.h"

#include "platform/qtext.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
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

// The style's message icons are 32-pixel bitmaps, scaled up (blurred) on a
// denser screen. There the box shows the same four shapes drawn as vectors at
// the screen's pixel size; at ratio 1 it keeps the style's own bitmap.
void drawMessageIcon(QPainter& p, QMessageBox::Icon icon) {  // in a 32-unit square
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  const QColor shadow(0x80, 0x80, 0x80, 0xC0);
  auto withShadow = [&p, &shadow](const QPainterPath& shape, const QColor& fill, const QColor& line) {
    p.fillPath(shape.translated(2, 2), shadow);
    p.fillPath(shape, fill);
    p.strokePath(shape, QPen(line, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  };
  auto mark = [&p](const QString& text) {
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Serif"), QStringLiteral("Noto Serif CJK SC")});
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0, 0, 0xFF));
    p.drawText(QRectF(1, 1, 28, 24), Qt::AlignCenter, text);
  };
  QPainterPath shape;
  switch (icon) {
    case QMessageBox::Information:
    case QMessageBox::Question: {
      shape.addEllipse(QRectF(1.5, 1.5, 27, 23));
      QPainterPath tail;
      tail.addPolygon(QPolygonF({QPointF(11, 22), QPointF(18, 30), QPointF(17.5, 23)}));
      tail.closeSubpath();
      shape = shape.united(tail);
      withShadow(shape, Qt::white, Qt::black);
      mark(icon == QMessageBox::Information ? QStringLiteral("i") : QStringLiteral("?"));
      return;
    }
    case QMessageBox::Warning: {
      shape.addPolygon(QPolygonF({QPointF(15.5, 1.5), QPointF(29.5, 27.5), QPointF(1.5, 27.5)}));
      shape.closeSubpath();
      withShadow(shape, QColor(0xFF, 0xFF, 0), Qt::black);
      QPainterPath stem;
      stem.addPolygon(QPolygonF({QPointF(13.5, 9), QPointF(17.5, 9), QPointF(16.5, 19.5), QPointF(14.5, 19.5)}));
      stem.closeSubpath();
      stem.addEllipse(QPointF(15.5, 23.5), 2, 2);
      p.fillPath(stem, Qt::black);
      return;
    }
    case QMessageBox::Critical: {
      shape.addEllipse(QPointF(15.5, 15.5), 14, 14);
      withShadow(shape, QColor(0xFF, 0, 0), QColor(0xA0, 0, 0));
      p.setPen(QPen(Qt::white, 4.5, Qt::SolidLine, Qt::SquareCap));
      p.drawLine(QPointF(10.5, 10.5), QPointF(20.5, 20.5));
      p.drawLine(QPointF(20.5, 10.5), QPointF(10.5, 20.5));
      return;
    }
    default: return;
  }
}

QPixmap messageIcon(QMessageBox::Icon icon, QSize size, qreal ratio) {
  QPixmap pixmap(size * ratio);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.scale(pixmap.width() / 32.0, pixmap.height() / 32.0);
  drawMessageIcon(p, icon);
  p.end();
  pixmap.setDevicePixelRatio(ratio);
  return pixmap;
}

// The box keeps its icon kind (for its sound and its accessible role) and the
// size its style gave the icon; only the picture its icon label shows is
// replaced.
void sharpenIcon(QMessageBox& box) {
  const qreal ratio = box.devicePixelRatio();
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
  if (ratio <= 1.0 || box.icon() == QMessageBox::NoIcon || label == nullptr || label->pixmap().isNull()) return;
  label->setPixmap(messageIcon(box.icon(), label->pixmap().deviceIndependentSize().toSize(), ratio));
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
  sharpenIcon(box);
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
