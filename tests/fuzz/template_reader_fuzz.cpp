// Any bytes: the reader refuses or accepts without crashing, and whatever it
// accepts survives a write and a second read unchanged.
#include "templates/template_format.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelvo::templates;
  const auto read = readTemplateData({reinterpret_cast<const std::byte*>(data), size});
  if (!read) return 0;
  const std::vector<std::byte> written = writeTemplateData(read.value());
  const auto again = readTemplateData(written);
  if (!again || !(again.value() == read.value())) std::abort();
  // Written bytes are canonical: writing them again changes nothing.
  if (writeTemplateData(again.value()) != written) std::abort();
  return 0;
}
