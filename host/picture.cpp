// The picture service: recognises a picture by its first bytes and decodes it.
// JPEG goes through libjpeg from memory, BMP, GIF, icons and cursors through
// Qt's readers, PCX through our own decoder.
#include "host/picture.h"

#include "host/pcx.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <span>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace zelvo::host {
namespace {

enum class PictureForm { kNone, kJpeg, kBmp, kIcon, kCursor, kGif, kPcx };

std::uint8_t at(std::span<const std::byte> d, std::size_t i) { return static_cast<std::uint8_t>(d[i]); }
std::uint16_t u16At(std::span<const std::byte> d, std::size_t i) {
  return static_cast<std::uint16_t>(at(d, i) | at(d, i + 1) << 8);
}
std::uint32_t u32At(std::span<const std::byte> d, std::size_t i) {
  return static_cast<std::uint32_t>(u16At(d, i)) | static_cast<std::uint32_t>(u16At(d, i + 2)) << 16;
}

PictureForm recognise(std::span<const std::byte> d) {
  if (d.size() <= 5) return PictureForm::kNone;
  if (at(d, 0) == 0xFF && at(d, 1) == 0xD8) return PictureForm::kJpeg;
  if (at(d, 0) == 'B' && at(d, 1) == 'M') return PictureForm::kBmp;
  const bool iconHeader = at(d, 0) == 0 && at(d, 1) == 0 && at(d, 3) == 0 && u16At(d, 4) != 0;
  if (iconHeader && at(d, 2) == 1) return PictureForm::kIcon;
  if (iconHeader && at(d, 2) == 2) return PictureForm::kCursor;
  if (std::memcmp(d.data(), "GIF87a", 6) == 0 || std::memcmp(d.data(), "GIF89a", 6) == 0)
    return PictureForm::kGif;
  if (at(d, 0) == 0x0A && ((at(d, 1) <= 5 && at(d, 2) == 1 && at(d, 3) == 8) ||
                           (at(d, 1) == 3 && at(d, 2) == 1 && at(d, 3) == 1)))
    return PictureForm::kPcx;
  return PictureForm::kNone;
}

// Decoded pictures stay within Qt's own allocation limit for image readers
// (0 there means none).
std::size_t byteLimit() {
  const int megabytes = QImageReader::allocationLimit();
  return megabytes > 0 ? static_cast<std::size_t>(megabytes) << 20 : std::numeric_limits<std::size_t>::max();
}

// libjpeg reports errors by calling error_exit, which must not return: we jump
// back to the decoder. Everything the jump could skip lives in JpegJob, which
// belongs to the caller, so no destructor is ever bypassed.
struct JpegJob {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  std::jmp_buf jump{};
  QImage image;
  std::vector<JSAMPLE> row;  // CMYK input before conversion
};

[[noreturn]] void jpegFailed(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegJob*>(info->client_data)->jump, 1);
}

// Warnings are kept quiet; running out of data is a failure, not a grey tail.
void jpegMessage(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) jpegFailed(info);
}

// Adobe's CMYK files, the usual kind, store the inks inverted (255: no ink).
void cmykToRgb(const JSAMPLE* in, uchar* out, JDIMENSION width, bool inverted) {
  for (JDIMENSION x = 0; x < width; ++x, in += 4, out += 3) {
    auto left = [&](int c) { return inverted ? in[c] : 255 - in[c]; };  // what the ink leaves of the paper
    for (int c = 0; c < 3; ++c) out[c] = static_cast<uchar>(left(c) * left(3) / 255);
  }
}

// No objects with destructors live in this frame, and after setjmp it changes
// nothing but *job.
bool runJpeg(JpegJob* job, std::span<const std::byte> data) {
  jpeg_decompress_struct* info = &job->info;
  info->err = jpeg_std_error(&job->errors);
  job->errors.error_exit = jpegFailed;
  job->errors.emit_message = jpegMessage;
  info->client_data = job;
  if (setjmp(job->jump) != 0) {
    jpeg_destroy_decompress(info);
    return false;
  }
  jpeg_create_decompress(info);
  info->mem->max_memory_to_use = static_cast<long>(std::min<std::size_t>(byteLimit(), LONG_MAX));
  jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned long>(data.size()));
  jpeg_read_header(info, TRUE);

  const bool grey = info->jpeg_color_space == JCS_GRAYSCALE;
  const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
  info->out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
  const std::size_t pixels = static_cast<std::size_t>(info->image_width) * info->image_height;
  if (pixels == 0 || pixels > byteLimit() / 4) {
    jpeg_destroy_decompress(info);
    return false;
  }
  jpeg_start_decompress(info);
  job->image = QImage(static_cast<int>(info->output_width), static_cast<int>(info->output_height),
                      grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
  if (job->image.isNull()) {
    jpeg_destroy_decompress(info);
    return false;
  }
  if (cmyk) job->row.resize(static_cast<std::size_t>(info->output_width) * 4);
  while (info->output_scanline < info->output_height) {
    uchar* line = job->image.scanLine(static_cast<int>(info->output_scanline));
    JSAMPROW target = cmyk ? job->row.data() : line;
    if (jpeg_read_scanlines(info, &target, 1) != 1) {  // only a suspending source returns none
      jpeg_destroy_decompress(info);
      return false;
    }
    if (cmyk) cmykToRgb(job->row.data(), line, info->output_width, info->saw_Adobe_marker != 0);
  }
  jpeg_finish_decompress(info);
  jpeg_destroy_decompress(info);
  return true;
}

QImage decodeJpeg(std::span<const std::byte> data) {
  JpegJob job;
  if (!runJpeg(&job, data)) return {};
  return std::move(job.image);
}

// Icons are at most 256 pixels a side; Qt's icon reader takes the size from
// the bitmap header when the directory says 0 and does not bound it.
bool iconSizeFits(std::span<const std::byte> d) {
  constexpr std::size_t kDirectory = 6, kEntry = 16, kInfoHeader = 40;
  if (d.size() < kDirectory + kEntry) return false;
  const std::uint32_t size = u32At(d, kDirectory + 8);
  const std::uint32_t offset = u32At(d, kDirectory + 12);
  if (offset >= d.size() || size > d.size() - offset) return false;
  const auto entry = d.subspan(offset, size);
  static constexpr unsigned char kPng[] = {0x89, 'P', 'N', 'G'};
  if (entry.size() >= 4 && std::memcmp(entry.data(), kPng, 4) == 0) return true;  // Qt's PNG reader bounds itself
  if (entry.size() < kInfoHeader) return false;
  const auto width = static_cast<std::int32_t>(u32At(entry, 4));
  const auto height = static_cast<std::int32_t>(u32At(entry, 8)) / 2;  // image and mask
  const std::uint8_t listedWidth = at(d, kDirectory), listedHeight = at(d, kDirectory + 1);
  const std::int32_t w = listedWidth != 0 ? listedWidth : width;
  const std::int32_t h = listedHeight != 0 ? listedHeight : height;
  return w > 0 && h > 0 && w <= 256 && h <= 256;
}

QImage decodeWithQt(std::span<const std::byte> data, const char* format) {
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()),
                                             static_cast<qsizetype>(data.size()));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setAutoDetectImageFormat(false);  // the first bytes decided the form
  return reader.read();
}

// Icons and cursors: their first image, on a white bitmap of its size.
QImage onWhite(const QImage& image) {
  QImage white(image.size(), QImage::Format_RGB32);
  white.fill(Qt::white);
  QPainter p(&white);
  p.drawImage(0, 0, image);
  p.end();
  return white;
}

}  // namespace

QPixmap* decodePicture(std::span<const std::byte> data) {
  QImage image;
  switch (recognise(data)) {
    case PictureForm::kNone: return nullptr;
    case PictureForm::kJpeg: image = decodeJpeg(data); break;
    case PictureForm::kBmp: image = decodeWithQt(data, "bmp"); break;
    case PictureForm::kGif: image = decodeWithQt(data, "gif"); break;
    case PictureForm::kPcx: image = decodePcx(data); break;
    case PictureForm::kIcon:
    case PictureForm::kCursor:
      // Qt's icon reader reads cursor files as they are (type 2, hot spot in
      // the entry's planes and bit-count words): the bitmap header decides.
      if (iconSizeFits(data)) image = decodeWithQt(data, "ico");
      if (!image.isNull()) image = onWhite(image);
      break;
  }
  if (image.isNull()) return nullptr;
  return new QPixmap(QPixmap::fromImage(std::move(image)));
}

}  // namespace zelvo::host
