#pragma once
// The compiled-in tables behind the name details: every Han character with a
// Mandarin reading, generated from the Unihan database, and the surnames with
// their readings as surnames.
#include <cstdint>
#include <optional>
#include <string>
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

struct SurnameEntry {
  std::u32string_view surname;
  // One tone-marked syllable a character; a single surname read two ways in
  // real use has a second syllable after the one shown.
  std::vector<std::string_view> readings;
};

// The longest listed surname of at most maxLength characters that the name
// begins with.
std::optional<SurnameEntry> findSurname(std::u32string_view name, std::size_t maxLength);
std::size_t surnameTableSize();

}  // namespace zelvo::engine
