#pragma once
// The picture service's own PCX decoder.
#include <QImage>

#include <cstddef>
#include <span>

namespace zelvo::host {

// A null image for anything outside the forms it reads, or cut short.
QImage decodePcx(std::span<const std::byte> data);

}  // namespace zelvo::host
