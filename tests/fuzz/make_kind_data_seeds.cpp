// kind_data_fuzz_seeds DIR: writes, for every reader of the kind data fuzzer,
// a selector byte followed by a sample it accepts.
#include "kind_data_check.h"
#include "kind_data_samples.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Writes one selector byte, then the body. kindDataHolds takes that byte modulo kSelectorCount, so
// a selector below kSelectorCount reaches exactly that reader. Returns false if the file could not
// be opened or either write failed.
bool writeSeed(const std::filesystem::path& dir, std::size_t selector, const zelvo::templates::Bytes& body) {
  // Shared by every call, so files are named seed-0, seed-1 and so on in call order; a second run
  // into the same DIR overwrites them.
  static int n = 0;
  std::ofstream out(dir / ("seed-" + std::to_string(n++) + ".bin"), std::ios::binary);
  const char first = static_cast<char>(selector);
  out.write(&first, 1);
  out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zelvo::templates;
  if (argc != 2) {
    std::fprintf(stderr, "usage: kind_data_fuzz_seeds DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  bool ok = true;
  for (const AnyKindData& sample : samples::everyKind()) {
    const auto selector = static_cast<std::size_t>(kindOf(sample));
    ok &= writeSeed(dir, selector, writeKindData(sample));
    // An empty body also gives each kind's reader the shortest possible input.
    ok &= writeSeed(dir, selector, {});
  }
  ok &= writeSeed(dir, kKindCount, writeLogFont(samples::songTi16()));
  ok &= writeSeed(dir, kKindCount + 1, writeListViewColumns({{1, -1, 1, 120, "name"}, {0, 2, 0, 60, ""}}));
  ok &= writeSeed(dir, kKindCount + 2, writeListViewItems({{0, 1, 2, 3, 98, "a", "tip"}, {1, -1, 0, 0, 0, "b", ""}}));
  return ok ? 0 : 1;
}
