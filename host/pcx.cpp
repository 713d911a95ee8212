// A small PCX decoder for the forms the picture service recognises:
//   8 bits, 1 plane   256 colours, the palette after a 0x0C mark at the end
//                     (grey levels without it)
//   8 bits, 3 planes  true colour, each line red, green, blue
//   1 bit, 1 plane    black and white
//   1 bit, 2-4 planes up to 16 colours of the default palette (the version
//                     that carries no palette)
// Runs of the encoding may cross line ends; the decoder follows them across.
#include "host/pcx.h"

#include <QImage>
#include <QImageReader>
#include <QList>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zelvo::host {
namespace {

constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kPaletteSize = 768;
constexpr int kMaxSide = 16384;
// One two-byte run yields at most 63 bytes.
constexpr std::size_t kMaxExpansion = 32;

std::uint8_t byteAt(std::span<const std::byte> d, std::size_t i) { return static_cast<std::uint8_t>(d[i]); }
int wordAt(std::span<const std::byte> d, std::size_t i) { return byteAt(d, i) | byteAt(d, i + 1) << 8; }

constexpr std::array<QRgb, 16> kDefaultPalette = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

// The run-length decoded byte stream after the header.
class Runs {
 public:
  explicit Runs(std::span<const std::byte> d) : d_(d), pos_(kHeaderSize) {}

  // Fills `out`; false when the data ends first.
  bool fill(std::span<std::uint8_t> out) {
    for (std::uint8_t& b : out) {
      while (left_ == 0) {
        if (pos_ >= d_.size()) return false;
        value_ = byteAt(d_, pos_++);
        left_ = 1;
        if ((value_ & 0xC0) == 0xC0) {
          left_ = value_ & 0x3F;  // 0xC0 is an empty run
          if (pos_ >= d_.size()) return false;
          value_ = byteAt(d_, pos_++);
        }
      }
      b = value_;
      --left_;
    }
    return true;
  }

 private:
  std::span<const std::byte> d_;
  std::size_t pos_;
  std::uint8_t value_ = 0;
  int left_ = 0;
};

QList<QRgb> eightBitPalette(std::span<const std::byte> d) {
  QList<QRgb> palette(256);
  const bool present = d.size() >= kHeaderSize + kPaletteSize + 1 && byteAt(d, d.size() - kPaletteSize - 1) == 0x0C;
  const std::size_t p = d.size() - kPaletteSize;
  for (int k = 0; k < 256; ++k) {
    const auto i = static_cast<std::size_t>(3 * k);
    palette[k] = present ? qRgb(byteAt(d, p + i), byteAt(d, p + i + 1), byteAt(d, p + i + 2)) : qRgb(k, k, k);
  }
  return palette;
}

}  // namespace

QImage decodePcx(std::span<const std::byte> d) {
  if (d.size() < kHeaderSize) return {};
  const int bits = byteAt(d, 3);
  const int width = wordAt(d, 8) - wordAt(d, 4) + 1;
  const int height = wordAt(d, 10) - wordAt(d, 6) + 1;
  const int planes = byteAt(d, 65);
  const int bytesPerLine = wordAt(d, 66);
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return {};
  const bool palette8 = bits == 8 && planes == 1, rgb = bits == 8 && planes == 3;
  const bool mono = bits == 1 && planes == 1, planar = bits == 1 && planes >= 2 && planes <= 4;
  if (!(palette8 || rgb || mono || planar) || bytesPerLine * 8 < width * bits) return {};
  const std::size_t lineBytes = static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(planes);
  if (lineBytes * static_cast<std::size_t>(height) > (d.size() - kHeaderSize) * kMaxExpansion) return {};
  // Nor more than Qt's own image readers would allocate (0: no limit).
  const int megabytes = QImageReader::allocationLimit();
  const std::size_t imageBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * (rgb ? 3 : 1);
  if (megabytes > 0 && imageBytes > static_cast<std::size_t>(megabytes) << 20) return {};

  QImage image(width, height,
               rgb ? QImage::Format_RGB888 : mono ? QImage::Format_Mono : QImage::Format_Indexed8);
  if (image.isNull()) return {};
  if (palette8) image.setColorTable(eightBitPalette(d));
  if (mono) image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  if (planar) image.setColorTable(QList<QRgb>(kDefaultPalette.begin(), kDefaultPalette.end()));

  Runs runs(d);
  std::vector<std::uint8_t> line(lineBytes);
  const auto pitch = static_cast<std::size_t>(bytesPerLine);
  for (int y = 0; y < height; ++y) {
    if (!runs.fill(line)) return {};
    uchar* out = image.scanLine(y);
    if (mono) {  // already the image's own bit order
      std::copy_n(line.begin(), (width + 7) / 8, out);
      continue;
    }
    for (int x = 0; x < width; ++x) {
      const auto ux = static_cast<std::size_t>(x);
      if (palette8) {
        out[x] = line[ux];
      } else if (rgb) {
        for (std::size_t c = 0; c < 3; ++c) out[3 * ux + c] = line[c * pitch + ux];
      } else {
        const int bit = 7 - (x & 7);
        int index = 0;
        for (int p = 0; p < planes; ++p)
          index |= ((line[static_cast<std::size_t>(p) * pitch + ux / 8] >> bit) & 1) << p;
        out[x] = static_cast<uchar>(index);
      }
    }
  }
  return image;
}

}  // namespace zelvo::host
