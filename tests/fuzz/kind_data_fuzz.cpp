// Any bytes, the first picking a kind-data reader: it refuses or accepts
// without crashing, and whatever it accepts rewrites to stable bytes.
#include "kind_data_check.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!zelvo::templates::fuzz::kindDataHolds({reinterpret_cast<const std::byte*>(data), size})) std::abort();
  return 0;
}
