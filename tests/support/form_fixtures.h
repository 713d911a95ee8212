#pragma once
// Pieces for window templates built in tests: kind data as bytes, a component
// record, the host initialised with a block, and a JPEG picture as the start
// button's pictures are.
#include "components/libraries.h"
#include "host/runtime_host.h"
#include "templates/template_format.h"
#include "tests/support/fake_kinds.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageWriter>

#include <cstddef>
#include <vector>

namespace zelvo::testing {

template <class Bytes>
std::vector<std::byte> raw(const Bytes& b) {
  return {b.begin(), b.end()};
}

// A visible, enabled component record (flags 1 | 4) in container (0: the window).
inline templates::ComponentRecord component(host::ComponentId id, host::TypeTag type, int left, int top, int width,
                                            int height, std::vector<std::byte> kindData, host::ComponentId container = 0) {
  templates::ComponentRecord r = record(id, type, left, top, width, height, 1 | 4);
  r.container = container;
  r.kindData = std::move(kindData);
  return r;
}

// A template block's data holding one window made of records (its own first).
inline templates::TemplateData oneWindow(host::WindowId id, std::vector<templates::ComponentRecord> records) {
  templates::WindowTemplate w;
  w.id = id;
  for (auto& r : records) w.records.emplace_back(std::in_place_type<templates::ComponentRecord>, std::move(r));
  templates::TemplateData data;
  data.windows.push_back(std::move(w));
  return data;
}

// Initialises the host with a template block (kept alive by the caller) and
// the program's own libraries.
inline void initialiseWithProgramLibraries(const std::vector<std::byte>& block) {
  host::ProgramHeader header;
  header.templateStart = block.data();
  header.templateSize = block.size();
  header.libraryCount = components::kLibraryCount;
  header.libraries = components::programLibraries();
  host::initialise(header);
}

// A 162 x 52 picture of one colour.
inline std::vector<std::byte> jpegPicture(QColor colour) {
  QImage image(162, 52, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "JPEG");
  writer.setQuality(95);
  writer.write(image);
  return {reinterpret_cast<const std::byte*>(bytes.constData()),
          reinterpret_cast<const std::byte*>(bytes.constData()) + bytes.size()};
}

}  // namespace zelvo::testing
