#include "engine/name_details.h"

#include "engine/han_table.h"
#include "engine/homophones.h"
#include "platform/codec.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zelvo::engine {
namespace {

// Two-character surnames; any other name starts with a one-character surname.
constexpr std::u32string_view kCompoundSurnames[] = {
    U"欧阳", U"司马", U"上官", U"诸葛", U"东方", U"皇甫", U"尉迟", U"公孙", U"慕容", U"长孙", U"宇文",
    U"司徒", U"夏侯", U"轩辕", U"令狐", U"钟离", U"端木", U"独孤", U"南宫", U"西门", U"申屠", U"闻人",
    U"澹台", U"太史", U"公羊", U"赫连", U"呼延", U"万俟", U"濮阳", U"淳于", U"单于", U"拓跋", U"百里",
    U"东郭", U"司空", U"仲孙", U"左丘", U"第五", U"公冶", U"谷梁", U"宰父", U"夹谷", U"巫马", U"羊舌",
};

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
  constexpr std::string_view kStarts[] = {"a", "ā", "á", "ǎ", "à", "o", "ō", "ó", "ǒ",
                                          "ò", "e", "ē", "é", "ě", "è", "ê"};
  return std::any_of(std::begin(kStarts), std::end(kStarts), [&](std::string_view s) { return syllable.starts_with(s); });
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Code points of UTF-16 text; an unpaired surrogate stands as itself.
std::u32string codePoints(std::u16string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      out += static_cast<char32_t>(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

CharacterDetails characterDetails(char32_t cp) {
  CharacterDetails d;
  appendUtf8(d.character, cp);
  const std::optional<HanEntry> e = findHan(cp);
  if (!e || e->readings.empty()) return d;
  d.known = true;
  d.reading = std::string(e->readings.front());
  // A neutral-tone reading (家 jia) lives only inside words; a name is never read so.
  for (std::size_t k = 1; k < e->readings.size(); ++k)
    if (pinyinTone(e->readings[k]) != 5) d.otherReadings.emplace_back(e->readings[k]);
  d.tone = pinyinTone(d.reading);
  d.strokes = e->strokes;
  d.level = static_cast<CharacterLevel>(e->level);
  d.gloss = std::string(e->gloss);
  return d;
}

std::size_t surnameLength(std::u32string_view name) {
  if (name.size() < 3) return std::min<std::size_t>(name.size(), 1);
  const std::u32string_view head = name.substr(0, 2);
  return std::find(std::begin(kCompoundSurnames), std::end(kCompoundSurnames), head) != std::end(kCompoundSurnames)
             ? 2
             : 1;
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
  const bool allKnown = std::all_of(cs.begin(), cs.end(), [](const CharacterDetails& c) { return c.known; });
  if (cs.size() >= 2 && allKnown &&
      std::all_of(cs.begin(), cs.end(), [&](const CharacterDetails& c) { return c.tone == cs.front().tone; }))
    d.hints.push_back({HintKind::kTip, "声调相同，读来平直"});
  for (const CharacterDetails& c : cs) {
    if (!c.known) {
      d.hints.push_back({HintKind::kTip, c.character + "：字表未收，读音、笔画不详"});
    } else if (c.level == CharacterLevel::kOutside) {
      d.hints.push_back({HintKind::kTip, "生僻字，" + c.character + "不在通用规范汉字表内，登记、输入时可能遇到麻烦"});
    } else if (c.level == CharacterLevel::kThird) {
      d.hints.push_back({HintKind::kTip, "生僻字，" + c.character + "是通用规范汉字表的三级字，登记、输入时可能遇到麻烦"});
    }
    if (c.known && !c.otherReadings.empty()) {
      std::string text = c.character + " " + c.reading;
      for (const std::string& r : c.otherReadings) text += " " + r;
      d.hints.push_back({HintKind::kPolyphone, std::move(text)});
    }
  }
  addHomophoneHints(d);
}

}  // namespace

int pinyinTone(std::string_view syllable) {
  for (const auto& marks : kToneMarks)
    for (std::size_t t = 0; t < marks.size(); ++t)
      if (!marks[t].empty() && syllable.find(marks[t]) != std::string_view::npos) return static_cast<int>(t) + 1;
  return 5;
}

NameDetails nameDetails(std::string_view gbkName) {
  NameDetails d;
  const std::u32string cps = codePoints(platform::gbkToUtf16(gbkName));
  d.surnameLength = surnameLength(cps);
  for (std::size_t i = 0; i < cps.size(); ++i) {
    CharacterDetails c = characterDetails(cps[i]);
    const std::string_view reading = c.known ? std::string_view(c.reading) : std::string_view("?");
    d.name += c.character;
    if (i > 0) {
      d.readings += ' ';
      d.tonePattern += '-';
    }
    d.readings += reading;
    d.tonePattern += c.known ? static_cast<char>('0' + c.tone) : '?';
    const bool wordStart = i == 0 || i == d.surnameLength;
    if (wordStart) {
      if (i > 0) d.pinyin += ' ';
      d.pinyin += capitalised(reading);
    } else {
      if (startsWithAoe(reading)) d.pinyin += '\'';
      d.pinyin += reading;
    }
    d.characters.push_back(std::move(c));
  }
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
    default: return "提示：";
  }
}

std::string_view levelName(CharacterLevel level) {
  switch (level) {
    case CharacterLevel::kFirst: return "一级";
    case CharacterLevel::kSecond: return "二级";
    case CharacterLevel::kThird: return "三级";
    default: return "表外";
  }
}

std::size_t characterTableSize() { return hanTableSize(); }

}  // namespace zelvo::engine
