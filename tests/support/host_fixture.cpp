/*
 * Starts the host from a template block built in a test, with the libraries and handlers the test
 * passes in, and offers an empty library to fill library slots.
 */
#include "tests/support/host_fixture.h"

#include "host/blocks.h"
#include "host/test_hooks.h"

#include <cstdint>
#include <vector>

namespace zelvo::testing {

void startHost(const templates::TemplateData& data, std::span<const host::SupportLibrary* const> libraries,
               std::span<const host::HandlerEntry> handlers) {
  // Static storage, because the host keeps pointing into the block and the header after this
  // returns.
  static std::vector<std::byte> block;
  static host::ProgramHeader header;
  host::resetForTests();
  block = templates::writeTemplateData(data);
  // Clearing the header first stops any field set by an earlier start from carrying over.
  header = {};
  header.runMode = 3;
  header.codeBase = handlers;
  header.templateStart = block.data();
  header.templateSize = block.size();
  header.libraryCount = static_cast<std::uint32_t>(libraries.size());
  header.libraries = libraries.data();
  host::runtimeCallTable().primitiveCall(host::kPrimitiveInitialise, reinterpret_cast<std::uintptr_t>(&header), 0);
}

const host::SupportLibrary* noKindsLibrary() {
  // No kinds, and a notify handler that answers 0 to everything.
  static const host::SupportLibrary library = {0, nullptr, [](int, std::uintptr_t, std::uintptr_t) -> std::intptr_t {
                                                 return 0;
                                               }};
  return &library;
}

}  // namespace zelvo::testing
