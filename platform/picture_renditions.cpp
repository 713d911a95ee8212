/*
 * Keeps one process-wide table from a picture's designed bytes, copied whole as the key, to a
 * larger encoded rendition and its scale. Each request decodes the rendition again.
 */
#include "platform/picture_renditions.h"

#include <QByteArray>
#include <QHash>

namespace zelvo::platform {
namespace {

struct Rendition {
  QByteArray bytes;
  int scale = 1;
};

QHash<QByteArray, Rendition>& renditions() {
  static QHash<QByteArray, Rendition> table;
  return table;
}

QByteArray key(std::span<const std::byte> bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

void addPictureRendition(std::span<const std::byte> designed, std::span<const std::byte> larger, int scale) {
  // A scale below 2 or any empty input is ignored, which leaves an existing entry unchanged.
  if (designed.empty() || larger.empty() || scale < 2) return;
  renditions().insert(key(designed), {key(larger), scale});
}

QImage pictureRendition(std::span<const std::byte> designed) {
  if (designed.empty()) return {};
  const auto found = renditions().constFind(key(designed));
  if (found == renditions().constEnd()) return {};
  QImage image = QImage::fromData(found->bytes);
  // A rendition that fails to decode comes back as a null image, with no ratio set.
  if (!image.isNull()) image.setDevicePixelRatio(found->scale);
  return image;
}

}  // namespace zelvo::platform
