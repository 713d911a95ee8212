// The start-up benchmark's yardstick: a bare Qt Widgets window (one label),
// ending at the milestone that ZELVO_QUIT_AFTER names, as zelvo does. With
// --chinese the label is a line of Chinese in the program's UI font.
#include "bench/milestone.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstring>


namespace {

class Label : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void showEvent(QShowEvent* e) override {
    QLabel::showEvent(e);
    bench::reach("shown");
  }
  void paintEvent(QPaintEvent* e) override {
    QLabel::paintEvent(e);
    if (painted_) return;
    painted_ = true;
    QTimer::singleShot(0, this, [] { bench::reach("painted"); });
  }

 private:
  bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  bench::readQuitAfter();
  QApplication app(argc, argv);
  const bool chinese = argc > 1 && std::strcmp(argv[1], "--chinese") == 0;
  if (chinese) {
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(12);
    QApplication::setFont(font);
  }
  Label label(chinese ? QStringLiteral("出生日期：姓：名字字数：宝宝性别：男女高分名字表复制备选名字")
                      : QStringLiteral("Hello"));
  label.resize(603, 549);
  label.show();
  return app.exec();
}
