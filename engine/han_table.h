#pragma once
// The compiled-in character table behind the name details: every Han
// character with a Mandarin reading, generated from the Unihan database.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zelvo::engine {

struct HanEntry {
  char32_t codePoint = 0;
  int strokes = 0;                        // kTotalStrokes, first value
  int level = 0;                          // 通用规范汉字表: 1, 2, 3; 0 outside it
  std::vector<std::string_view> readings;  // tone-marked pinyin, UTF-8; the main one first
  std::string_view gloss;                  // English, UTF-8; may be empty
};

std::optional<HanEntry> findHan(char32_t codePoint);
std::size_t hanTableSize();

}  // namespace zelvo::engine
