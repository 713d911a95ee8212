#pragma once
// Larger renditions of designed pictures, for high-density screens. A program
// registers, beside a picture's designed bytes, the same picture drawn at a
// multiple of its size; whoever draws the designed picture at a device pixel
// ratio above 1 may ask for the rendition and draw that instead. The designed
// bytes stay what they are: the rendition is looked up by their content.
#include <QImage>

#include <cstddef>
#include <span>

namespace zelvo::platform {

// `larger` is any format Qt reads, drawn `scale` times the designed size.
// Registering the same designed bytes again replaces the rendition.
void addPictureRendition(std::span<const std::byte> designed, std::span<const std::byte> larger, int scale);

// The rendition registered for these designed bytes, decoded, with its device
// pixel ratio set to its scale; null when there is none or it does not decode.
QImage pictureRendition(std::span<const std::byte> designed);

}  // namespace zelvo::platform
