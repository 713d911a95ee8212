#include "engine/name_details.h"
#include "platform/codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace zelvo::engine;
using zelvo::platform::utf8ToGbk;

NameDetails details(const std::string& utf8) { return nameDetails(utf8ToGbk(utf8)); }

struct CharacterCase {
  const char* name;       // UTF-8
  std::size_t index;      // character within the name
  const char* reading;
  int tone;
  int strokes;
  CharacterLevel level;
  const char* glossStart;
};

TEST(NameDetails, CharactersCarryReadingStrokesLevelAndGloss) {
  const CharacterCase cases[] = {
      {"李浩宇", 0, "lǐ", 3, 7, CharacterLevel::kFirst, "plum; judge; surname"},
      {"李浩宇", 1, "hào", 4, 10, CharacterLevel::kFirst, "great, numerous"},
      {"李浩宇", 2, "yǔ", 3, 6, CharacterLevel::kFirst, "house;"},
      {"刘喆", 1, "zhé", 2, 12, CharacterLevel::kThird, "a sage"},         // 三级
      {"刘婧", 1, "jìng", 4, 11, CharacterLevel::kSecond, "modest"},       // 二级
      {"刘龑", 1, "yǎn", 3, 20, CharacterLevel::kOutside, "used in personal names"},  // 表外
      {"李𠀀", 1, "hē", 1, 2, CharacterLevel::kOutside, "the sound made"},  // beyond the BMP
      {"张𬌗", 1, "hé", 2, 10, CharacterLevel::kThird, ""},                // beyond the BMP, 三级, no gloss
      {"李行", 1, "xíng", 2, 6, CharacterLevel::kFirst, "go; walk"},
  };
  for (const CharacterCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " #" + std::to_string(c.index));
    const NameDetails d = details(c.name);
    ASSERT_GT(d.characters.size(), c.index);
    const CharacterDetails& ch = d.characters[c.index];
    EXPECT_TRUE(ch.known);
    EXPECT_EQ(ch.reading, c.reading);
    EXPECT_EQ(ch.tone, c.tone);
    EXPECT_EQ(ch.strokes, c.strokes);
    EXPECT_EQ(ch.level, c.level);
    EXPECT_TRUE(ch.gloss.starts_with(c.glossStart)) << ch.gloss;
  }
}

struct NameCase {
  const char* name;
  const char* pinyin;
  const char* readings;
  const char* tonePattern;
  std::vector<std::string> hints;  // "提示：" / "多音：" and the text
};

std::vector<std::string> hintLines(const NameDetails& d) {
  std::vector<std::string> lines;
  for (const NameHint& h : d.hints) lines.push_back((h.kind == HintKind::kTip ? "提示：" : "多音：") + h.text);
  return lines;
}

TEST(NameDetails, WholeNamePinyinTonePatternAndHints) {
  const NameCase cases[] = {
      {"李浩宇", "Lǐ Hàoyǔ", "lǐ hào yǔ", "3-4-3", {}},
      {"张三", "Zhāng Sān", "zhāng sān", "1-1", {"提示：声调相同，读来平直"}},
      {"刘喆", "Liú Zhé", "liú zhé", "2-2",
       {"提示：声调相同，读来平直", "提示：生僻字，喆是通用规范汉字表的三级字，登记、输入时可能遇到麻烦"}},
      {"刘龑", "Liú Yǎn", "liú yǎn", "2-3", {"提示：生僻字，龑不在通用规范汉字表内，登记、输入时可能遇到麻烦"}},
      {"李行", "Lǐ Xíng", "lǐ xíng", "3-2", {"多音：行 xíng háng hàng xìng"}},
      {"李家", "Lǐ Jiā", "lǐ jiā", "3-1", {}},  // 家 jia, jie: neutral tone only, no 多音字
      {"欧阳浩", "Ōuyáng Hào", "ōu yáng hào", "1-2-4", {}},  // a compound surname is one word
      {"李西安", "Lǐ Xī'ān", "lǐ xī ān", "3-1-1", {}},       // a, o, e inside a word
      {"李A宇", "Lǐ ?yǔ", "lǐ ? yǔ", "3-?-3", {"提示：A：字表未收，读音、笔画不详"}},
      {"李", "Lǐ", "lǐ", "3", {}},
      {"", "", "", "", {}},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    const NameDetails d = details(c.name);
    EXPECT_EQ(d.name, c.name);
    EXPECT_EQ(d.pinyin, c.pinyin);
    EXPECT_EQ(d.readings, c.readings);
    EXPECT_EQ(d.tonePattern, c.tonePattern);
    EXPECT_EQ(hintLines(d), c.hints);
  }
}

TEST(NameDetails, UnknownAndUndecodableCharactersAreShownAsUnknown) {
  // A lone lead byte and a broken four-byte sequence decode to U+FFFD.
  const NameDetails d = nameDetails(std::string("\xC0\xEE") + "\x81\x30" + "\xD3");
  ASSERT_GE(d.characters.size(), 2u);
  EXPECT_TRUE(d.characters[0].known);
  for (std::size_t k = 1; k < d.characters.size(); ++k) {
    EXPECT_FALSE(d.characters[k].known);
    EXPECT_EQ(d.characters[k].strokes, 0);
    EXPECT_EQ(d.characters[k].level, CharacterLevel::kOutside);
  }
}

TEST(NameDetails, CandidateNameIsTheLineBeforeItsScore) {
  EXPECT_EQ(candidateName(utf8ToGbk("李浩宇 [96分]")), utf8ToGbk("李浩宇"));
  EXPECT_EQ(candidateName(utf8ToGbk("李浩宇")), utf8ToGbk("李浩宇"));
  EXPECT_EQ(candidateName(""), "");
  // 乕 is 0x81 0x5B in GBK: its trail byte is "[" and must not cut the name.
  EXPECT_EQ(candidateName(utf8ToGbk("李乕 [80分]")), utf8ToGbk("李乕"));
}

TEST(NameDetails, PinyinTones) {
  const std::pair<const char*, int> cases[] = {
      {"mā", 1}, {"má", 2}, {"mǎ", 3}, {"mà", 4}, {"ma", 5}, {"lǜ", 4}, {"nǚ", 3}, {"ń", 2},
      {"ň", 3},  {"ǹ", 4},  {"ḿ", 2},  {"m\xCC\x84", 1}, {"ê\xCC\x8C", 3}, {"", 5},
  };
  for (const auto& [syllable, tone] : cases) EXPECT_EQ(pinyinTone(syllable), tone) << syllable;
}

TEST(NameDetails, TableHoldsTheCommonCharactersAndLevelNames) {
  EXPECT_GT(characterTableSize(), 40000u);
  EXPECT_EQ(levelName(CharacterLevel::kFirst), "一级");
  EXPECT_EQ(levelName(CharacterLevel::kSecond), "二级");
  EXPECT_EQ(levelName(CharacterLevel::kThird), "三级");
  EXPECT_EQ(levelName(CharacterLevel::kOutside), "表外");
}

}  // namespace
