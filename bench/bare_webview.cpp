// The start-up benchmark's yardstick for the consult page: a bare Qt program
// with one web view loading the address given (argument 1), ending at the
// milestone that ZELVO_QUIT_AFTER names ("loaded": the first load finished).
// With --maximized (argument 2) the view fills the screen, as the consult
// window does: the engine then draws as many pixels.
#include "bench/milestone.h"

#include <QApplication>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>

#include <unistd.h>

int main(int argc, char** argv) {
  bench::readQuitAfter();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  if (geteuid() == 0) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --no-sandbox");
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  QWebEngineView view;
  QObject::connect(&view, &QWebEngineView::loadFinished, [] { bench::reach("loaded"); });
  view.resize(1024, 768);
  if (argc > 2 && qstrcmp(argv[2], "--maximized") == 0)
    view.showMaximized();
  else
    view.show();
  if (argc > 1) view.load(QUrl::fromUserInput(QString::fromLocal8Bit(argv[1])));
  return app.exec();
}
