#include "platform/geometry.h"

#include <QGuiApplication>
#include <QWidget>

#include <algorithm>

namespace zelvo::platform {

QMargins frameMargins(const QWidget* window) {
  if (!window->isWindow() || (window->windowFlags() & Qt::FramelessWindowHint)) return {};
  // The offscreen platform draws no frame; it stands in for a desktop one.
  static const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
  const QRect frame = window->frameGeometry();
  const QRect client = window->geometry();
  if (!offscreen && window->testAttribute(Qt::WA_WState_Created) && window->isVisible() && frame != client)
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
  return {3, 26, 3, 3};
}

QRect outerGeometry(const QWidget* widget) {
  if (!widget->isWindow()) return widget->geometry();
  // pos() of a top-level widget is its frame's position.
  return {widget->pos(), widget->size().grownBy(frameMargins(widget))};
}

void moveOuter(QWidget* widget, QPoint topLeft) {
  // move() places a top-level widget's frame, a child's rectangle: both are what we want.
  widget->move(topLeft);
}

void resizeOuter(QWidget* widget, QSize size) {
  if (!widget->isWindow()) {
    widget->resize(size);
    return;
  }
  const QMargins m = frameMargins(widget);
  const QSize client(std::max(0, size.width() - m.left() - m.right()),
                     std::max(0, size.height() - m.top() - m.bottom()));
  // A fixed frame stops the user, not the program.
  if (widget->minimumSize() == widget->maximumSize())
    widget->setFixedSize(client);
  else
    widget->resize(client);
}

}  // namespace zelvo::platform
