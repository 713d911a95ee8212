#pragma once
// The picture service's decoders.
#include <QPixmap>

#include <cstddef>
#include <span>

namespace zelvo::host {

// Recognises a picture by its first bytes (JPEG, BMP, GIF, icon, cursor, PCX)
// and decodes it: a new pixmap owned by the caller, or null.
QPixmap* decodePicture(std::span<const std::byte> data);

}  // namespace zelvo::host
