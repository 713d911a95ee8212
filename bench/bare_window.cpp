// The start-up benchmark's yardstick: a bare Qt Widgets window (one label),
// ending at the milestone that ZELVO_QUIT_AFTER names, as zelvo does.
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

const char* g_quitAfter = "";

void reach(const char* milestone) {
  if (std::strcmp(g_quitAfter, milestone) != 0) return;
  std::fflush(nullptr);
  _exit(0);
}

class Label : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void showEvent(QShowEvent* e) override {
    QLabel::showEvent(e);
    reach("shown");
  }
  void paintEvent(QPaintEvent* e) override {
    QLabel::paintEvent(e);
    if (painted_) return;
    painted_ = true;
    QTimer::singleShot(0, this, [] { reach("painted"); });
  }

 private:
  bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (const char* q = std::getenv("ZELVO_QUIT_AFTER")) g_quitAfter = q;
  QApplication app(argc, argv);
  Label label(QStringLiteral("Hello"));
  label.resize(603, 549);
  label.show();
  return app.exec();
}
