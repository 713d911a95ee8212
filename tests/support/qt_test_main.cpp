// A GoogleTest main with a QApplication. Listing tests (which CTest does at
// build time, without the test environment) must not need a display.
#include "platform/modules.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <unistd.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // As the program does: Chromium refuses to run as root with its sandbox on.
  // (The web view's shared GL context comes with the first view.)
  if (geteuid() == 0) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --no-sandbox");
#ifdef ZELVO_TEST_WEB_MODULE
  // Test programs live apart from the program, where the web engine's module is built.
  zelvo::platform::setPluginPathForTests("zelvo-webview.so", ZELVO_TEST_WEB_MODULE);
#endif
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  return RUN_ALL_TESTS();
}
