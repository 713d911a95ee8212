/*
 * Reads and writes image-list blobs: an 8-byte mark, a 28-byte little-endian header, then one or
 * two whole BMP files, a colour sheet and an optional monochrome mask. readImageList checks the
 * header against fixed bounds and decodes each BMP through bitmapAt, which advances a shared
 * offset so the mask is read right after the sheet. It then cuts the sheet into equal tiles row by
 * row and clears each tile pixel whose mask pixel is light. writeImageList lays the images out
 * four to a row, builds the mask from zero alpha, and emits the same header and both bitmaps, so
 * readImageList can take its output back.
 */
#include "components/list_view_images.h"

#include "templates/kind_data.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <cstdint>
#include <optional>

namespace zelvo::components {
namespace {

constexpr std::size_t kMarkSize = 8;     // "MITL" and the word after it
constexpr std::size_t kHeaderSize = 28;  // the image list's own header
constexpr std::size_t kBmpFileHeaderSize = 14;
constexpr std::uint16_t kImageListMagic = 0x4C49;  // "IL"
constexpr std::uint16_t kImageListVersion = 0x0101;
constexpr std::uint16_t kMaskFlag = 0x0001;
constexpr std::uint16_t kColour24Flag = 0x0018;
constexpr std::uint32_t kNoBackground = 0xFFFFFFFF;
// Bounds we trust from a blob: icons are small and lists short.
constexpr int kMaxImageSide = 256;
constexpr int kMaxImages = 4096;
constexpr int kImagesPerRow = 4;  // what our writer uses
constexpr qint64 kMaxSheetPixels = qint64{1} << 22;  // 4096 images of 32 x 32

std::uint32_t le(std::span<const std::byte> b, std::size_t at, std::size_t width) {
  std::uint32_t v = 0;
  // Assembles `width` bytes from `at`, lowest first; callers keep at + width inside the span.
  for (std::size_t k = 0; k < width; ++k) v |= std::to_integer<std::uint32_t>(b[at + k]) << (8 * k);
  return v;
}

// One whole BMP file starting at `offset`; its length is in its file header.
// Moves `offset` past it.
std::optional<QImage> bitmapAt(std::span<const std::byte> data, std::size_t& offset) {
  // The first test keeps the subtraction in the second from wrapping when offset is past the end.
  if (offset > data.size() || data.size() - offset < kBmpFileHeaderSize) return std::nullopt;
  if (data[offset] != std::byte{'B'} || data[offset + 1] != std::byte{'M'}) return std::nullopt;
  const std::uint32_t size = le(data, offset + 2, 4);
  // The declared length must cover at least the file header, fit in what is left of the blob, and
  // fit the signed size the QByteArray below takes.
  if (size < kBmpFileHeaderSize || size > data.size() - offset || size > 0x7FFFFFFF) return std::nullopt;
  // A run-length encoded bitmap of a few bytes can claim a huge sheet: its
  // size is checked before anything is decoded.
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data.data() + offset),
                                             static_cast<qsizetype>(size));
  // fromRawData does not copy, so the buffer reads straight from the blob's bytes while this call
  // runs.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "BMP");
  // size() reads only the headers; for example 256 x 16384 is exactly kMaxSheetPixels and passes,
  // while one more row fails.
  const QSize sheet = reader.size();
  if (!sheet.isValid() || static_cast<qint64>(sheet.width()) * sheet.height() > kMaxSheetPixels) return std::nullopt;
  QImage image = reader.read();
  if (image.isNull()) return std::nullopt;
  // The offset moves only on success, so a failed read leaves it where it was.
  offset += size;
  return image;
}

void append(std::vector<std::byte>& out, std::uint32_t value, std::size_t width) {
  for (std::size_t k = 0; k < width; ++k) out.push_back(static_cast<std::byte>((value >> (8 * k)) & 0xFF));
}

void appendBmp(std::vector<std::byte>& out, const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  const auto* p = reinterpret_cast<const std::byte*>(bytes.constData());
  out.insert(out.end(), p, p + bytes.size());
}

}  // namespace

QPixmap ImageList::at(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= images.size()) return {};
  return images[static_cast<std::size_t>(index)];
}

ImageList readImageList(std::span<const std::byte> blob) {
  // The size check puts every header word read below inside the blob.
  if (!templates::hasImageListMark(blob) || blob.size() < kMarkSize + kHeaderSize) return {};
  const std::size_t h = kMarkSize;
  if (le(blob, h, 2) != kImageListMagic) return {};
  // The count is a 16-bit word, so it is never negative; zero gives an empty list.
  const int count = static_cast<int>(le(blob, h + 4, 2));
  const int cx = static_cast<int>(le(blob, h + 10, 2));
  const int cy = static_cast<int>(le(blob, h + 12, 2));
  const std::uint32_t flags = le(blob, h + 18, 2);
  if (cx <= 0 || cy <= 0 || cx > kMaxImageSide || cy > kMaxImageSide || count > kMaxImages) return {};

  std::size_t offset = kMarkSize + kHeaderSize;
  const std::optional<QImage> sheet = bitmapAt(blob, offset);
  if (!sheet) return {};
  std::optional<QImage> mask;
  if (flags & kMaskFlag) {
    // A flagged mask must follow the sheet directly; if it cannot be read, the whole blob is
    // rejected.
    mask = bitmapAt(blob, offset);
    if (!mask) return {};
  }
  // Images per row come from the sheet width: a 128-pixel sheet of 32-pixel images holds 4, so
  // image 5 sits at x 32, y 32.
  const int perRow = sheet->width() / cx;
  if (perRow == 0) return {};

  // ARGB32 gives each tile an alpha channel, so writing 0 below makes that pixel fully
  // transparent.
  const QImage colours = sheet->convertToFormat(QImage::Format_ARGB32);
  const QImage bits = mask ? mask->convertToFormat(QImage::Format_RGB32) : QImage();
  ImageList out;
  out.imageSize = QSize(cx, cy);
  for (int i = 0; i < count; ++i) {
    const int x = (i % perRow) * cx;
    const int y = (i / perRow) * cy;
    // A count larger than the sheet holds stops at the last full row of tiles instead of failing.
    if (y + cy > colours.height()) break;
    QImage tile = colours.copy(x, y, cx, cy);
    // A mask that does not cover the tile's area is ignored for that tile, which stays opaque.
    if (!bits.isNull() && x + cx <= bits.width() && y + cy <= bits.height()) {
      for (int py = 0; py < cy; ++py)
        for (int px = 0; px < cx; ++px)
          if (qGray(bits.pixel(x + px, y + py)) > 127) tile.setPixel(px, py, 0);
    }
    out.images.push_back(QPixmap::fromImage(tile));
  }
  // The size goes back to its default when no tile was read, as in the early returns.
  if (out.images.empty()) out.imageSize = {};
  return out;
}

std::vector<std::byte> writeImageList(const std::vector<QImage>& images) {
  // An empty list, or one over kMaxImages, writes nothing.
  if (images.empty() || images.size() > static_cast<std::size_t>(kMaxImages)) return {};
  const QSize size = images.front().size();
  const int n = static_cast<int>(images.size());
  // Rows round up: 5 images of 16 x 16 give 2 rows, a 64 x 32 sheet.
  const int rows = (n + kImagesPerRow - 1) / kImagesPerRow;
  QImage sheet(size.width() * kImagesPerRow, size.height() * rows, QImage::Format_RGB32);
  sheet.fill(Qt::black);
  QImage mask(sheet.size(), QImage::Format_Mono);
  mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  // Index 1 is white, which readImageList treats as transparent, so cells that no image fills stay
  // transparent.
  mask.fill(1);
  for (int i = 0; i < n; ++i) {
    const QImage image =
        images[static_cast<std::size_t>(i)].scaled(size).convertToFormat(QImage::Format_ARGB32);
    const int x = (i % kImagesPerRow) * size.width();
    const int y = (i / kImagesPerRow) * size.height();
    for (int py = 0; py < size.height(); ++py)
      for (int px = 0; px < size.width(); ++px) {
        const QRgb c = image.pixel(px, py);
        sheet.setPixel(x + px, y + py, qRgb(qRed(c), qGreen(c), qBlue(c)));
        // Only fully transparent pixels are masked; partial alpha is written as opaque colour.
        mask.setPixel(x + px, y + py, qAlpha(c) == 0 ? 1 : 0);
      }
  }
  std::vector<std::byte> out;
  out.insert(out.end(), {std::byte{'M'}, std::byte{'I'}, std::byte{'T'}, std::byte{'L'}});
  append(out, 1, 4);
  append(out, kImageListMagic, 2);
  append(out, kImageListVersion, 2);
  append(out, static_cast<std::uint32_t>(n), 2);
  // Capacity repeats the count, and the growth word is the per-row count.
  append(out, static_cast<std::uint32_t>(n), 2);
  append(out, kImagesPerRow, 2);
  append(out, static_cast<std::uint32_t>(size.width()), 2);
  append(out, static_cast<std::uint32_t>(size.height()), 2);
  append(out, kNoBackground, 4);
  // Both flags are set, since a mask is always written.
  append(out, kMaskFlag | kColour24Flag, 2);
  for (int k = 0; k < 4; ++k) append(out, 0xFFFF, 2);
  appendBmp(out, sheet);
  appendBmp(out, mask);
  return out;
}

}  // namespace zelvo::components
