// template_fuzz_seeds DIR: writes each template fixture into DIR as seed-N.bin,
// and the program's own block (what zelvo-templates dump --builtin reads) as
// builtin.bin.
#include "mainwindow/builtin_templates.h"
#include "template_fixtures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: template_fuzz_seeds DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  int n = 0;
  for (const auto& data : zelvo::templates::fixtures::all()) {
    const auto bytes = zelvo::templates::writeTemplateData(data);
    std::ofstream out(dir / ("seed-" + std::to_string(n++) + ".bin"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return 1;
  }
  const auto builtin = zelvo::mainwindow::builtinTemplateBlock();
  std::ofstream out(dir / "builtin.bin", std::ios::binary);
  out.write(reinterpret_cast<const char*>(builtin.data()), static_cast<std::streamsize>(builtin.size()));
  return out ? 0 : 1;
}
