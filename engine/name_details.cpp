/*
 * Builds the details of a GBK name in a fixed order. The name is decoded to code points, the
 * longest listed surname that fits is found, and each character is looked up in the han table.
 * Surname characters then get their surname readings, and one loop builds the readings, tone
 * pattern and pinyin. Hints come last because they read the final readings and tones: same tone,
 * unknown or rare characters, polyphones, and then homophones.
 */
#include "engine/name_details.h"

#include "engine/han_table.h"
#include "engine/homophones.h"
#include "platform/codec.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zelvo::engine {
namespace {

// Tone-marked letters (UTF-8), and the combining marks some readings use.
constexpr std::array<std::string_view, 4> kToneMarks[] = {
    {"ā", "á", "ǎ", "à"}, {"ē", "é", "ě", "è"}, {"ī", "í", "ǐ", "ì"}, {"ō", "ó", "ǒ", "ò"},
    {"ū", "ú", "ǔ", "ù"}, {"ǖ", "ǘ", "ǚ", "ǜ"}, {"\xCC\x84", "\xCC\x81", "\xCC\x8C", "\xCC\x80"},
    {"", "ḿ", "", ""},    {"", "ń", "ň", "ǹ"},
};

// Capitals of the letters a pinyin word can start with.
constexpr std::pair<std::string_view, std::string_view> kCapitals[] = {
    {"ā", "Ā"}, {"á", "Á"}, {"ǎ", "Ǎ"}, {"à", "À"}, {"ē", "Ē"}, {"é", "É"}, {"ě", "Ě"}, {"è", "È"},
    {"ō", "Ō"}, {"ó", "Ó"}, {"ǒ", "Ǒ"}, {"ò", "Ò"}, {"ê", "Ê"}, {"ḿ", "Ḿ"}, {"ń", "Ń"}, {"ň", "Ň"},
    {"ǹ", "Ǹ"},
};

// Capitalises only the first letter. An ASCII letter is shifted to upper case, a tone-marked
// initial is replaced through kCapitals, and anything else, such as "?", is returned unchanged.
// For example, "lǐ" becomes "Lǐ".
std::string capitalised(std::string_view syllable) {
  if (syllable.empty()) return {};
  if (syllable[0] >= 'a' && syllable[0] <= 'z')
    return static_cast<char>(syllable[0] - 'a' + 'A') + std::string(syllable.substr(1));
  for (const auto& [lower, upper] : kCapitals)
    if (syllable.starts_with(lower)) return std::string(upper) + std::string(syllable.substr(lower.size()));
  return std::string(syllable);
}

// Inside a word, a syllable starting with a, o or e takes an apostrophe (Xī'ān).
bool startsWithAoe(std::string_view syllable) {
  // Plain and tone-marked a, o and e, plus ê.
  constexpr std::string_view kStarts[] = {"a", "ā", "á", "ǎ", "à", "o", "ō", "ó", "ǒ",
                                          "ò", "e", "ē", "é", "ě", "è", "ê"};
  return std::any_of(std::begin(kStarts), std::end(kStarts), [&](std::string_view s) { return syllable.starts_with(s); });
}

CharacterDetails characterDetails(char32_t cp) {
  CharacterDetails d;
  d.character = platform::utf8Of(cp);
  const std::optional<HanEntry> e = findHan(cp);
  // An unknown character, or one with no readings, keeps only its UTF-8 text and known stays
  // false.
  if (!e || e->readings.empty()) return d;
  d.known = true;
  d.reading = std::string(e->readings.front());
  // A neutral-tone reading (家 jia) lives only inside words; a name is never read so.
  for (std::size_t k = 1; k < e->readings.size(); ++k)
    if (pinyinTone(e->readings[k]) != 5) d.otherReadings.emplace_back(e->readings[k]);
  // The tone comes from the first reading even when the other readings are filtered.
  d.tone = pinyinTone(d.reading);
  d.strokes = e->strokes;
  d.level = static_cast<CharacterLevel>(e->level);
  d.gloss = std::string(e->gloss);
  return d;
}

// The surname's characters take its readings as a surname: the first shown,
// a second one in real use kept as the only other reading.
void readAsSurname(std::vector<CharacterDetails>& cs, const SurnameEntry& surname) {
  // Surname readings come in groups of n, one group per reading of the whole surname. Character i
  // takes readings[i], and its other readings are readings[i + n], readings[i + 2n], and so on.
  // For a two-character surname with readings {a0, b0, a1, b1}, the first character gets a0 and
  // the other reading a1.
  const std::size_t n = surname.surname.size();
  for (std::size_t i = 0; i < n && i < cs.size(); ++i) {
    CharacterDetails& c = cs[i];
    // Unknown characters are skipped, so they keep no reading and tonePattern still shows "?" for
    // them.
    if (!c.known) continue;
    c.reading = std::string(surname.readings[i]);
    c.tone = pinyinTone(c.reading);
    // The table's own polyphone readings are dropped in favour of the surname's.
    c.otherReadings.clear();
    for (std::size_t k = i + n; k < surname.readings.size(); k += n) c.otherReadings.emplace_back(surname.readings[k]);
  }
}

// "谐音：杨伟 读如 阳痿": the name read as its characters are read above.
void addHomophoneHints(NameDetails& d) {
  std::vector<ReadCharacter> read;
  for (const CharacterDetails& c : d.characters)
    read.push_back({c.character, c.known ? plainSyllable(c.reading) : PlainSyllable{}});
  for (const HomophoneWarning& w : findHomophones(read, d.surnameLength))
    d.hints.push_back({w.sameTones ? HintKind::kHomophone : HintKind::kHomophoneOtherTones, w.run + " 读如 " + w.word});
}

void addHints(NameDetails& d) {
  const auto& cs = d.characters;
  // The same-tone tip needs at least two characters, all of them known.
  const bool allKnown = std::all_of(cs.begin(), cs.end(), [](const CharacterDetails& c) { return c.known; });
  if (cs.size() >= 2 && allKnown &&
      std::all_of(cs.begin(), cs.end(), [&](const CharacterDetails& c) { return c.tone == cs.front().tone; }))
    d.hints.push_back({HintKind::kTip, "声调相同，读来平直"});
  for (std::size_t i = 0; i < cs.size(); ++i) {
    const CharacterDetails& c = cs[i];
    if (!c.known) {
      d.hints.push_back({HintKind::kTip, c.character + "：字表未收，读音、笔画不详"});
    } else if (c.level == CharacterLevel::kOutside) {
      d.hints.push_back({HintKind::kTip, "生僻字，" + c.character + "不在通用规范汉字表内，户口登记可能不予受理，也不好输入"});
    } else if (c.level == CharacterLevel::kThird) {
      d.hints.push_back({HintKind::kTip, c.character + "是通用规范汉字表的三级字，收人名、地名用字；个别旧系统、字体可能显示不了"});
    }
    if (!c.known || c.otherReadings.empty()) continue;
    // The polyphone hint is the character, then its main reading, then each other reading, all
    // separated by spaces.
    std::string text = c.character + " " + c.reading;
    for (const std::string& r : c.otherReadings) text += " " + r;
    if (i < d.surnameLength) text += "（姓，两读都有人用）";
    d.hints.push_back({HintKind::kPolyphone, std::move(text)});
  }
  // Homophone hints follow all per-character hints.
  addHomophoneHints(d);
}

}  // namespace

// Scans the rows in order and returns at the first mark found, using its column plus one as the
// tone. For example, "hǎo" contains ǎ in column 2, so its tone is 3. Empty slots are skipped, and
// a syllable with no mark gives 5.
int pinyinTone(std::string_view syllable) {
  for (const auto& marks : kToneMarks)
    for (std::size_t t = 0; t < marks.size(); ++t)
      if (!marks[t].empty() && syllable.find(marks[t]) != std::string_view::npos) return static_cast<int>(t) + 1;
  return 5;
}

NameDetails nameDetails(std::string_view gbkName) {
  NameDetails d;
  const std::u32string cps = platform::codePoints(platform::gbkToUtf16(gbkName));
  // The surname leaves at least one character for the given name.
  const std::optional<SurnameEntry> surname = findSurname(cps, std::max<std::size_t>(cps.size(), 2) - 1);
  // Without a surname match, the first character counts as the surname, or none when the name is
  // empty.
  d.surnameLength = surname ? surname->surname.size() : std::min<std::size_t>(cps.size(), 1);
  for (char32_t cp : cps) d.characters.push_back(characterDetails(cp));
  if (surname) readAsSurname(d.characters, *surname);
  for (std::size_t i = 0; i < d.characters.size(); ++i) {
    const CharacterDetails& c = d.characters[i];
    // An unknown character shows "?" in the readings and the pinyin.
    const std::string_view reading = c.known ? std::string_view(c.reading) : std::string_view("?");
    d.name += c.character;
    if (i > 0) {
      d.readings += ' ';
      d.tonePattern += '-';
    }
    d.readings += reading;
    d.tonePattern += c.known ? static_cast<char>('0' + c.tone) : '?';
    // The first character and the first character of the given name each start a word, so they are
    // capitalised and the given name is preceded by a space, as in "Lǐ Hàoyǔ".
    const bool wordStart = i == 0 || i == d.surnameLength;
    if (wordStart) {
      if (i > 0) d.pinyin += ' ';
      d.pinyin += capitalised(reading);
    } else {
      // Inside the given name, for example, "xī" followed by "ān" becomes "Xī'ān".
      if (startsWithAoe(reading)) d.pinyin += '\'';
      d.pinyin += reading;
    }
  }
  // Hints are added only after the readings and the surname override are final.
  addHints(d);
  return d;
}

std::string_view candidateName(std::string_view gbkLine) {
  // A space byte is never part of a two- or four-byte character.
  return gbkLine.substr(0, gbkLine.find(' '));
}

std::string_view hintLabel(HintKind kind) {
  switch (kind) {
    case HintKind::kPolyphone: return "多音：";
    case HintKind::kHomophone: return "谐音：";
    case HintKind::kHomophoneOtherTones: return "谐音（声调不同）：";
    // kTip has no case of its own, so it takes this label.
    default: return "提示：";
  }
}

std::string_view levelName(CharacterLevel level) {
  switch (level) {
    case CharacterLevel::kFirst: return "一级";
    case CharacterLevel::kSecond: return "二级";
    case CharacterLevel::kThird: return "三级";
    // kOutside and any other value are labelled 表外.
    default: return "表外";
  }
}

std::size_t characterTableSize() { return hanTableSize(); }

}  // namespace zelvo::engine
