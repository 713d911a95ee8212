// picture_fuzz_seeds DIR: writes a first corpus for the picture fuzzer: image
// lists from our writer (selector 0) and one small picture of every form the
// picture service knows (selector 1).
#include "components/list_view_images.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The selector's lowest bit picks the reader: 0 for the image-list reader, 1 for the picture
// service. The shared counter keeps file names distinct across calls.
bool writeSeed(const std::filesystem::path& dir, char selector, const QByteArray& body) {
  static int n = 0;
  std::ofstream out(dir / ("seed-" + std::to_string(n++) + ".bin"), std::ios::binary);
  out.write(&selector, 1);
  out.write(body.constData(), body.size());
  return static_cast<bool>(out);
}

// Transparent ARGB image with its left half red and its bottom-right quarter blue. For 16 x 16,
// columns 0–7 are red, columns 8–15 of rows 8–15 are blue, and the top-right quarter stays clear.
QImage sample(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.fillRect(0, 0, width / 2, height, QColor(0xD8, 0x3A, 0x3A));
  p.fillRect(width / 2, height / 2, width / 2, height / 2, QColor(0x2A, 0x6A, 0xD8));
  return image;
}

// Encodes through a QBuffer that writes into the returned array. If Qt has no writer for the
// format, the array stays empty and the seed is the selector byte alone.
QByteArray encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// Each int becomes one byte, so 255 is written as 0xFF.
QByteArray fromBytes(std::initializer_list<int> values) {
  QByteArray b;
  for (int v : values) b.append(static_cast<char>(v));
  return b;
}

// 4 x 2 pixels, 8 bits, one plane, run-length lines and the 256-colour palette.
QByteArray pcx() {
  QByteArray h(128, '\0');
  h[0] = 0x0A, h[1] = 5, h[2] = 1, h[3] = 8;
  h[8] = 3, h[10] = 1;  // right and bottom edges
  h[65] = 1, h[66] = 4;
  QByteArray file = h + fromBytes({0xC4, 1, 2, 3, 0xC2, 1});
  file += QByteArray(1, '\x0C');
  // 256 entries of three bytes each, 768 bytes in all; entry 10, for instance, is 10, 245, 5.
  for (int k = 0; k < 256; ++k) file += fromBytes({k, 255 - k, k / 2});
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: picture_fuzz_seeds DIR\n");
    return 2;
  }
  // Set before the application is constructed, so it starts without a display.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  const auto list = [](std::vector<QImage> images) {
    const std::vector<std::byte> blob = zelvo::components::writeImageList(images);
    return QByteArray(reinterpret_cast<const char*>(blob.data()), static_cast<qsizetype>(blob.size()));
  };
  bool ok = true;
  // mirrored() with its default arguments flips vertically, so the three images differ but share
  // one size. The next list holds one image of another size.
  ok &= writeSeed(dir, 0, list({sample(16, 16), sample(16, 16).mirrored(), sample(16, 16)}));
  ok &= writeSeed(dir, 0, list({sample(32, 24)}));
  // JPEG stores no alpha, so the transparent sample is converted to an opaque format first.
  ok &= writeSeed(dir, 1, encoded(sample(24, 16).convertToFormat(QImage::Format_RGB32), "JPEG"));
  ok &= writeSeed(dir, 1, encoded(sample(24, 16), "BMP"));
  ok &= writeSeed(dir, 1, encoded(sample(16, 16), "ICO"));
  // The smallest GIF: 1 x 1, a two-colour table, one pixel.
  ok &= writeSeed(dir, 1, fromBytes({'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
                                     0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3B}));
  ok &= writeSeed(dir, 1, pcx());
  return ok ? 0 : 1;
}
