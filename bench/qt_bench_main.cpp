// The main of the benchmarks that run the program's windows: offscreen unless
// told otherwise, with the web engine's module from the build tree.
#include "platform/modules.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // As the program does for its web view.
  if (geteuid() == 0) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --no-sandbox");
  zelvo::platform::setPluginPathForTests("zelvo-webview.so", ZELVO_BENCH_WEB_MODULE);
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
