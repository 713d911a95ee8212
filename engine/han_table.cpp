/*
 * Looks up Han characters and surnames in the tables of han_table.inc. A character is found by
 * binary search over kHanCodes, whose words pack the code point with its stroke count and level.
 * The row index found there picks the character's reading set and gloss from parallel arrays, and
 * each reading set expands to syllables held in one shared pool. Surnames are matched against the
 * sorted kSurnames, trying the longest prefix of the name first.
 */
#include "engine/han_table.h"

#include <algorithm>
#include <iterator>

namespace zelvo::engine {
namespace {

struct SurnameRow {
  std::u32string_view surname;
  std::string_view readings;  // syllables spaced
};

#include "han_table.inc"

constexpr std::size_t kLongestSurname = 4;

// Row i of kHanCodes, kHanReadingSet and kHanGloss describe the same character, so the three must
// have equal length; gloss offsets must fit the 32-bit offsets kept for them.
static_assert(std::size(kHanCodes) == std::size(kHanReadingSet) && std::size(kHanCodes) == std::size(kHanGloss));
static_assert(std::size(kGlossPool) < (std::size_t{1} << 32));

constexpr std::uint32_t kCodeMask = 0x1FFFFF;  // bits 0-20; strokes 21-28, level 29-30

// A syllable runs from its start offset to the next syllable's start, so kSyllableStart holds one
// entry more than there are syllables.
std::string_view syllable(std::uint16_t id) {
  return std::string_view(kSyllablePool + kSyllableStart[id], kSyllableStart[id + 1] - kSyllableStart[id]);
}

}  // namespace

std::optional<HanEntry> findHan(char32_t codePoint) {
  const auto* end = std::end(kHanCodes);
  // The search compares only the code-point bits, so kHanCodes must be sorted by them; the stroke
  // and level bits above do not affect the order.
  const auto* it = std::lower_bound(std::begin(kHanCodes), end, static_cast<std::uint32_t>(codePoint),
                                    [](std::uint32_t word, std::uint32_t cp) { return (word & kCodeMask) < cp; });
  if (it == end || (*it & kCodeMask) != codePoint) return std::nullopt;
  const auto row = static_cast<std::size_t>(it - std::begin(kHanCodes));
  HanEntry e;
  e.codePoint = codePoint;
  e.strokes = static_cast<int>((*it >> 21) & 0xFF);
  e.level = static_cast<int>((*it >> 29) & 0x3);
  const std::uint16_t set = kHanReadingSet[row];
  for (std::uint32_t k = kReadingSetStart[set]; k < kReadingSetStart[set + 1]; ++k)
    e.readings.push_back(syllable(kReadingSetSyllables[k]));
  // The gloss is read up to its terminating zero in kGlossPool, so an empty gloss is a bare
  // terminator.
  e.gloss = std::string_view(kGlossPool + kHanGloss[row]);
  return e;
}

std::size_t hanTableSize() { return std::size(kHanCodes); }

std::optional<SurnameEntry> findSurname(std::u32string_view name, std::size_t maxLength) {
  // Tries prefixes from the longest allowed down to one character, so a listed two-character
  // surname wins over its listed first character; an empty name or a maxLength of 0 finds nothing.
  for (std::size_t n = std::min({name.size(), maxLength, kLongestSurname}); n > 0; --n) {
    const std::u32string_view head = name.substr(0, n);
    const auto* it = std::lower_bound(std::begin(kSurnames), std::end(kSurnames), head,
                                      [](const SurnameRow& row, std::u32string_view s) { return row.surname < s; });
    if (it == std::end(kSurnames) || it->surname != head) continue;
    SurnameEntry e{it->surname, {}};
    // Readings are split on single spaces; the last one runs to the end of the string because find
    // gives npos there.
    for (std::size_t start = 0; start < it->readings.size();) {
      const std::size_t end = std::min(it->readings.find(' ', start), it->readings.size());
      e.readings.push_back(it->readings.substr(start, end - start));
      start = end + 1;
    }
    return e;
  }
  return std::nullopt;
}

std::size_t surnameTableSize() { return std::size(kSurnames); }

}  // namespace zelvo::engine
