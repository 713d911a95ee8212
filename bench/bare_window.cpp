// The start-up benchmark's yardstick: a bare Qt Widgets window (one label),
// ending at the milestone that ZELVO_QUIT_AFTER names, as zelvo does.
#include "bench/milestone.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>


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
  Label label(QStringLiteral("Hello"));
  label.resize(603, 549);
  label.show();
  return app.exec();
}
