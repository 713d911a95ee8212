#pragma once
// How sharp a rendering of a design is at a device pixel ratio, from the grey
// differences between neighbouring device pixels of a region:
// - inFootprint: the share of the difference energy between pixels that one
//   designed pixel covers; a designed bitmap scaled up by repeating pixels
//   has none there (every edge on one parity at ratio 2);
// - steepness: energy over total difference, about the height of a typical
//   step; an edge smeared over w pixels has 1/w of it, so a bitmap scaled up
//   smoothly loses it in proportion to the ratio, a true rendition keeps it.
#include <QImage>
#include <QRect>

#include <cmath>
#include <cstdlib>

namespace zelvo::testing {

struct Sharpness {
  double inFootprint = 0;
  double steepness = 0;
};

inline Sharpness sharpness(const QImage& image, const QRect& region, double ratio) {
  double energy = 0, inside = 0, total = 0;
  auto footprint = [ratio](int device) { return static_cast<int>(std::floor(device / ratio)); };
  auto add = [&](int a, int b, bool within) {
    const double d = std::abs(a - b);
    energy += d * d;
    total += d;
    if (within) inside += d * d;
  };
  for (int y = region.top(); y <= region.bottom(); ++y)
    for (int x = region.left(); x <= region.right(); ++x) {
      const int here = qGray(image.pixel(x, y));
      if (x < region.right()) add(here, qGray(image.pixel(x + 1, y)), footprint(x) == footprint(x + 1));
      if (y < region.bottom()) add(here, qGray(image.pixel(x, y + 1)), footprint(y) == footprint(y + 1));
    }
  if (total == 0) return {};
  return {inside / energy, energy / total};
}

}  // namespace zelvo::testing
