#pragma once
// Designed window sizes are outer sizes, frame included. Where the window
// system reports the frame we use it; before mapping and offscreen we assume a
// Windows-like frame (3 px sides and bottom, 26 px caption) so the form fits.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace zelvo::platform {

QMargins frameMargins(const QWidget* window);
// Position and size of a widget in its parent's client coordinates; for a
// top-level window the frame's screen rectangle.
QRect outerGeometry(const QWidget* widget);
void moveOuter(QWidget* widget, QPoint topLeft);
void resizeOuter(QWidget* widget, QSize size);

}  // namespace zelvo::platform
