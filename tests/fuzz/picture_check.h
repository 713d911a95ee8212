#pragma once
// What the picture fuzzer checks, shared with the test that replays its
// regressions. The first byte picks the reader, the rest is its input:
//   even  the list view's image-list blob ("MITL" ...)
//   odd   the host's picture service (JPEG, BMP, GIF, icons, cursors, PCX)
// Either reader must refuse or accept without crashing; an accepted image
// list holds images of its one size, an accepted picture is not empty.
#include "components/list_view_images.h"
#include "host/picture.h"

#include <QPixmap>

#include <cstddef>
#include <memory>
#include <span>

namespace zelvo::fuzz {

inline bool pictureInputHolds(std::span<const std::byte> input) {
  if (input.empty()) return true;
  const std::span<const std::byte> body = input.subspan(1);
  if ((std::to_integer<unsigned>(input[0]) & 1) == 0) {
    const components::ImageList list = components::readImageList(body);
    if (list.empty()) return list.imageSize.isEmpty();
    for (const QPixmap& image : list.images)
      if (image.size() != list.imageSize) return false;
    return true;
  }
  const std::unique_ptr<QPixmap> picture(host::decodePicture(body));
  return picture == nullptr || (!picture->isNull() && picture->width() > 0 && picture->height() > 0);
}

}  // namespace zelvo::fuzz
