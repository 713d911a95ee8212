// Start-up window until the runtime host builds the form from its templates.
#include "platform/fonts.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zelvo::platform::applyDefaultFont(app);

  QWidget window;
  window.setWindowTitle(QStringLiteral("Zelvo - 宝宝取名软件"));
  window.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                        Qt::MSWindowsFixedSizeDialogHint);
  window.setFixedSize(597, 520);
  auto* layout = new QVBoxLayout(&window);
  auto* label = new QLabel(QStringLiteral("宝贝取名"), &window);
  label->setAlignment(Qt::AlignCenter);
  layout->addWidget(label);

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
  }
  window.show();
  return app.exec();
}
