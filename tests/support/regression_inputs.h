#pragma once
// The inputs kept in a fuzz regression folder: every regular file with its
// bytes, the folder's README too (each target must take any bytes).
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace zelvo::testing {

struct RegressionInput {
  std::filesystem::path path;
  std::vector<std::byte> bytes;
};

inline std::vector<RegressionInput> regressionInputs(const std::filesystem::path& dir) {
  std::vector<RegressionInput> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* data = reinterpret_cast<const std::byte*>(raw.data());
    inputs.push_back({entry.path(), {data, data + raw.size()}});
  }
  return inputs;
}

}  // namespace zelvo::testing
