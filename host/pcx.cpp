// A small PCX decoder: 8-bit palette images and 1-bit monochrome ones, run-length encoded.
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <span>

namespace zelvo::host {
namespace {

std::uint16_t word(std::span<const std::byte> d, std::size_t i) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(d[i]) | (static_cast<std::uint8_t>(d[i + 1]) << 8));
}

constexpr std::size_t kHeaderSize = 128;
constexpr int kMaxSide = 16384;

}  // namespace

QImage decodePcx(std::span<const std::byte> d) {
  if (d.size() < kHeaderSize) return {};
  const int bitsPerPixel = static_cast<std::uint8_t>(d[3]);
  const int width = word(d, 8) - word(d, 4) + 1;
  const int height = word(d, 10) - word(d, 6) + 1;
  const int planes = static_cast<std::uint8_t>(d[65]);
  const int bytesPerLine = word(d, 66);
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || planes != 1) return {};
  if ((bitsPerPixel != 8 && bitsPerPixel != 1) || bytesPerLine * 8 < width * bitsPerPixel) return {};

  QImage image(width, height, bitsPerPixel == 8 ? QImage::Format_Indexed8 : QImage::Format_Mono);
  if (image.isNull()) return {};
  if (bitsPerPixel == 8) {
    QList<QRgb> palette(256, qRgb(0, 0, 0));
    if (d.size() >= kHeaderSize + 769 && static_cast<std::uint8_t>(d[d.size() - 769]) == 0x0C) {
      const std::size_t p = d.size() - 768;
      for (int k = 0; k < 256; ++k)
        palette[k] = qRgb(static_cast<std::uint8_t>(d[p + 3 * k]), static_cast<std::uint8_t>(d[p + 3 * k + 1]),
                          static_cast<std::uint8_t>(d[p + 3 * k + 2]));
    }
    image.setColorTable(palette);
  } else {
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  }

  std::size_t pos = kHeaderSize;
  std::vector<std::uint8_t> line(static_cast<std::size_t>(bytesPerLine));
  for (int y = 0; y < height; ++y) {
    std::size_t x = 0;
    while (x < line.size()) {
      if (pos >= d.size()) return {};
      std::uint8_t b = static_cast<std::uint8_t>(d[pos++]);
      std::size_t count = 1;
      if ((b & 0xC0) == 0xC0) {
        count = b & 0x3F;
        if (pos >= d.size()) return {};
        b = static_cast<std::uint8_t>(d[pos++]);
      }
      for (; count > 0 && x < line.size(); --count) line[x++] = b;
    }
    uchar* out = image.scanLine(y);
    const std::size_t used = static_cast<std::size_t>((width * bitsPerPixel + 7) / 8);
    std::copy(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(used), out);
  }
  return image;
}

}  // namespace zelvo::host
