#pragma once
// The list view's image lists (own properties 11, 16 and 17).
//
// A blob is "MITL" (one little-endian word), a second word that we do not
// interpret, then the platform's serialized image list as its image-list
// writer leaves it in a stream:
//   header, 28 bytes   u16 magic "IL", u16 version, u16 image count,
//                      u16 capacity, u16 growth, u16 image width, u16 image
//                      height, u32 background colour, u16 flags (bit 0: a
//                      mask follows), 4 x i16 overlay indexes
//   image bitmap       a whole BMP file (file header, info header, colours, bits)
//   mask bitmap        a whole monochrome BMP file, when flags bit 0 is set
// The images sit in the bitmap left to right, top to bottom, as many to a
// row as the bitmap is wide; a set mask bit makes that pixel transparent.
// Anything that does not read this way, or a blob without the mark, is an
// empty list; the blob's bytes are kept as they are either way.
#include <QPixmap>
#include <QSize>

#include <cstddef>
#include <span>
#include <vector>

namespace zelvo::components {

struct ImageList {
  QSize imageSize;              // (0, 0) when empty
  std::vector<QPixmap> images;  // by index from 0
  bool empty() const { return images.empty(); }
  // The image at index, or a null pixmap for -1 and indexes out of range.
  QPixmap at(int index) const;
};

ImageList readImageList(std::span<const std::byte> blob);

// The inverse: a blob that readImageList takes back, for images of one size
// (the first image's); the mask marks fully transparent pixels.
std::vector<std::byte> writeImageList(const std::vector<QImage>& images);

}  // namespace zelvo::components
