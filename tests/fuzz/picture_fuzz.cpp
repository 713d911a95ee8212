// Any bytes, the first picking the list view's image-list reader or the
// host's picture service (see picture_check.h).
#include "picture_check.h"

#include <QGuiApplication>
#include <QImageReader>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Pixmaps need a GUI application; no display is needed for that.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication app(*argc, *argv);
  // Decoded pictures stay well under the fuzzer's allocation limit.
  QImageReader::setAllocationLimit(32);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!zelvo::fuzz::pictureInputHolds({reinterpret_cast<const std::byte*>(data), size})) std::abort();
  return 0;
}
