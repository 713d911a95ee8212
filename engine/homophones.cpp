/*
 * Turns tone-marked pinyin into toneless letters and a tone, and checks the runs of a name against
 * the sorted kNegativeWords list. findHomophones walks every run of two to four characters,
 * longest first, skipping runs that lie wholly in the surname or inside a run already warned
 * about. For each run, runWarning builds a toneless key, finds the listed words with that key, and
 * prefers one whose tones match through sameTones and readsInTone; these consult the character
 * table through findHan. A whole name found in kFamousNames gives no warnings.
 */
#include "engine/homophones.h"

#include "engine/han_table.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace zelvo::engine {
namespace {

struct NegativeWord {
  std::string_view syllables;  // toneless, one space between
  std::u32string_view codePoints;
  std::string_view text;       // UTF-8
  std::uint8_t kind;
};

#include "homophone_table.inc"

struct MarkedLetter {
  std::string_view marked;  // UTF-8
  char letter;              // 0: the mark alone, the letter before it stays
  int tone;                 // 0: no tone (ü)
};

// Scanned in order and matched as a prefix at each position: a precomposed letter gives its base
// letter and tone, ü gives v, and a combining mark gives only a tone to the letter already
// written.
constexpr MarkedLetter kMarkedLetters[] = {
    {"ā", 'a', 1}, {"á", 'a', 2}, {"ǎ", 'a', 3}, {"à", 'a', 4}, {"ē", 'e', 1}, {"é", 'e', 2}, {"ě", 'e', 3},
    {"è", 'e', 4}, {"ī", 'i', 1}, {"í", 'i', 2}, {"ǐ", 'i', 3}, {"ì", 'i', 4}, {"ō", 'o', 1}, {"ó", 'o', 2},
    {"ǒ", 'o', 3}, {"ò", 'o', 4}, {"ū", 'u', 1}, {"ú", 'u', 2}, {"ǔ", 'u', 3}, {"ù", 'u', 4}, {"ǖ", 'v', 1},
    {"ǘ", 'v', 2}, {"ǚ", 'v', 3}, {"ǜ", 'v', 4}, {"ü", 'v', 0}, {"ê", 'e', 0}, {"ḿ", 'm', 2}, {"ń", 'n', 2},
    {"ň", 'n', 3}, {"ǹ", 'n', 4}, {"Ā", 'a', 1}, {"Á", 'a', 2}, {"Ǎ", 'a', 3}, {"À", 'a', 4},
    {"Ē", 'e', 1}, {"É", 'e', 2}, {"Ě", 'e', 3}, {"È", 'e', 4}, {"Ō", 'o', 1}, {"Ó", 'o', 2}, {"Ǒ", 'o', 3},
    {"Ò", 'o', 4},
    // Combining marks, as some readings write them (m̀, ê̄).
    {"\xCC\x84", 0, 1}, {"\xCC\x81", 0, 2}, {"\xCC\x8C", 0, 3}, {"\xCC\x80", 0, 4},
};

// Whether the word's character, in a reading of the character table with
// `letters`, takes `tone`; a character the table lacks, or a neutral tone
// on either side, matches any tone.
bool readsInTone(char32_t cp, std::string_view letters, int tone) {
  const std::optional<HanEntry> e = findHan(cp);
  if (!e || tone == 5) return true;
  // A neutral reading in the table matches any tone of the name, just as a neutral tone in the
  // name does.
  return std::any_of(e->readings.begin(), e->readings.end(), [&](std::string_view r) {
    const PlainSyllable s = plainSyllable(r);
    return s.letters == letters && (s.tone == tone || s.tone == 5);
  });
}

bool sameTones(const NegativeWord& w, const std::vector<ReadCharacter>& name, std::size_t start) {
  std::size_t at = 0;
  for (std::size_t k = 0; k < w.codePoints.size(); ++k) {
    // The last syllable has no space after it, so substr takes the rest; this relies on the word
    // having one syllable for each code point.
    const std::size_t space = w.syllables.find(' ', at);
    const std::string_view letters = w.syllables.substr(at, space - at);
    if (!readsInTone(w.codePoints[k], letters, name[start + k].reading.tone)) return false;
    at = space + 1;
  }
  return true;
}

// The word for the run name[start, start + length), if any: same tones first.
std::optional<HomophoneWarning> runWarning(const std::vector<ReadCharacter>& name, std::size_t start,
                                           std::size_t length) {
  std::string key;
  std::string run;
  for (std::size_t k = start; k < start + length; ++k) {
    // One character of unknown reading ends the check for the whole run.
    if (name[k].reading.letters.empty()) return std::nullopt;
    if (k > start) key += ' ';
    key += name[k].reading.letters;
    run += name[k].character;
  }
  // equal_range needs kNegativeWords sorted by syllables; the key matches only with the same
  // toneless letters, spaced the same way.
  const auto [first, last] = std::equal_range(
      std::begin(kNegativeWords), std::end(kNegativeWords), NegativeWord{key, {}, {}, 0},
      [](const NegativeWord& a, const NegativeWord& b) { return a.syllables < b.syllables; });
  if (first == last) return std::nullopt;
  const auto same = std::find_if(first, last, [&](const NegativeWord& w) { return sameTones(w, name, start); });
  // With no word in the same tones, the first word of the range is reported, marked as a match in
  // other tones.
  const NegativeWord& w = same != last ? *same : *first;
  return HomophoneWarning{run, std::string(w.text), kWordKinds[w.kind], same != last};
}

}  // namespace

PlainSyllable plainSyllable(std::string_view toneMarked) {
  PlainSyllable s;
  // Starts as neutral, so a syllable with no mark, such as "ma", keeps tone 5.
  s.tone = 5;
  for (std::size_t i = 0; i < toneMarked.size();) {
    // Each position tries the marks before plain ASCII; letters other than a-z and A-Z, such as
    // digits, are dropped.
    const auto mark = std::find_if(std::begin(kMarkedLetters), std::end(kMarkedLetters),
                                   [&](const MarkedLetter& m) { return toneMarked.substr(i).starts_with(m.marked); });
    if (mark != std::end(kMarkedLetters)) {
      if (mark->letter != 0) s.letters += mark->letter;
      if (mark->tone != 0) s.tone = mark->tone;
      i += mark->marked.size();
      continue;
    }
    const char c = toneMarked[i++];
    if (c >= 'A' && c <= 'Z')
      s.letters += static_cast<char>(c - 'A' + 'a');
    else if (c >= 'a' && c <= 'z')
      s.letters += c;
  }
  // Example: "nüè" gives n, then v with no tone, then e in tone 4, so "nve", which is rewritten to
  // "nue" in tone 4.
  if (s.letters.ends_with("ve")) s.letters.replace(s.letters.size() - 2, 2, "ue");
  return s;
}

std::vector<HomophoneWarning> findHomophones(const std::vector<ReadCharacter>& name, std::size_t surnameLength) {
  std::vector<HomophoneWarning> warnings;
  std::string whole;
  for (const ReadCharacter& c : name) whole += c.character;
  // The comparison is on the whole UTF-8 name, so a famous name warns nothing even where its runs
  // would.
  if (std::find(std::begin(kFamousNames), std::end(kFamousNames), whole) != std::end(kFamousNames)) return warnings;
  std::vector<std::pair<std::size_t, std::size_t>> warned;  // runs warned about: [start, end)
  constexpr std::size_t kLongestWord = 4;
  // With fewer than two characters the loop does not run, since length starts below 2.
  for (std::size_t length = std::min(name.size(), kLongestWord); length >= 2; --length) {
    for (std::size_t start = 0; start + length <= name.size(); ++start) {
      const std::size_t end = start + length;
      // With a surname of two, the run [0, 2) is skipped, but [1, 3) is checked because it takes
      // in a given-name character.
      if (end <= surnameLength) continue;  // the surname alone is not the parent's choice
      // Only containment blocks a run: after [0, 3) is warned about, [0, 2) and [1, 3) are
      // skipped, but [2, 4) is still checked.
      if (std::any_of(warned.begin(), warned.end(), [&](const auto& r) { return r.first <= start && end <= r.second; }))
        continue;
      std::optional<HomophoneWarning> w = runWarning(name, start, length);
      if (!w) continue;
      warned.emplace_back(start, end);
      warnings.push_back(std::move(*w));
    }
  }
  return warnings;
}

// Copies a view of each entry in table order; the views point into the compiled-in table and stay
// valid.
std::vector<NegativeWordView> negativeWords() {
  std::vector<NegativeWordView> out;
  for (const NegativeWord& w : kNegativeWords) out.push_back({w.text, w.codePoints, w.syllables, kWordKinds[w.kind]});
  return out;
}

}  // namespace zelvo::engine
