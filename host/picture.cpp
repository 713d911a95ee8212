// The picture service: recognises a picture by its first bytes and decodes it.
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace zelvo::host {
namespace {

enum class PictureForm { kNone, kJpeg, kBmp, kIcon, kCursor, kGif, kPcx };

std::uint8_t at(std::span<const std::byte> d, std::size_t i) { return static_cast<std::uint8_t>(d[i]); }

PictureForm recognise(std::span<const std::byte> d) {
  if (d.size() <= 5) return PictureForm::kNone;
  if (at(d, 0) == 0xFF && at(d, 1) == 0xD8) return PictureForm::kJpeg;
  if (at(d, 0) == 'B' && at(d, 1) == 'M') return PictureForm::kBmp;
  const bool iconHeader = at(d, 0) == 0 && at(d, 1) == 0 && at(d, 3) == 0 && (at(d, 4) | at(d, 5)) != 0;
  if (iconHeader && at(d, 2) == 1) return PictureForm::kIcon;
  if (iconHeader && at(d, 2) == 2) return PictureForm::kCursor;
  if (std::memcmp(d.data(), "GIF87a", 6) == 0 || std::memcmp(d.data(), "GIF89a", 6) == 0)
    return PictureForm::kGif;
  if (at(d, 0) == 0x0A && ((at(d, 1) <= 5 && at(d, 2) == 1 && at(d, 3) == 8) ||
                           (at(d, 1) == 3 && at(d, 2) == 1 && at(d, 3) == 1)))
    return PictureForm::kPcx;
  return PictureForm::kNone;
}

const char* qtFormat(PictureForm f) {
  switch (f) {
    case PictureForm::kJpeg: return "JPEG";
    case PictureForm::kBmp: return "BMP";
    case PictureForm::kIcon: case PictureForm::kCursor: return "ICO";
    case PictureForm::kGif: return "GIF";
    default: return nullptr;
  }
}

}  // namespace

QImage decodePcx(std::span<const std::byte> data);

// A new pixmap owned by the caller, or null.
QPixmap* decodePicture(std::span<const std::byte> data) {
  const PictureForm form = recognise(data);
  if (form == PictureForm::kNone) return nullptr;
  QImage image;
  if (form == PictureForm::kPcx) {
    image = decodePcx(data);
  } else if (form == PictureForm::kCursor) {
    // A cursor file is an icon file with hot spots; the icon reader takes it as type 1.
    QByteArray copy(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
    copy[2] = 1;
    image.loadFromData(copy, "ICO");
  } else {
    image.loadFromData(reinterpret_cast<const uchar*>(data.data()), static_cast<int>(data.size()),
                       qtFormat(form));
  }
  if (image.isNull()) return nullptr;
  if (form == PictureForm::kIcon || form == PictureForm::kCursor) {
    QImage white(image.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    QPainter p(&white);
    p.drawImage(0, 0, image);
    p.end();
    image = white;
  }
  return new QPixmap(QPixmap::fromImage(image));
}

}  // namespace zelvo::host
