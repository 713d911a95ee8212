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
       {"提示：声调相同，读来平直", "提示：喆是通用规范汉字表的三级字，收人名、地名用字；个别旧系统、字体可能显示不了"}},
      {"刘龑", "Liú Yǎn", "liú yǎn", "2-3", {"提示：生僻字，龑不在通用规范汉字表内，户口登记可能不予受理，也不好输入"}},
      {"李行", "Lǐ Xíng", "lǐ xíng", "3-2", {"多音：行 xíng háng héng"}},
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

struct ReadingCase {
  const char* name;
  const char* pinyin;
  const char* tonePattern;
  std::size_t surnameLength;
};

// The surname is the longest listed one the name begins with, read as a
// surname; other names take their first character in its ordinary reading.
TEST(NameDetails, SurnamesReadAsSurnames) {
  const ReadingCase cases[] = {
      {"曾子涵", "Zēng Zǐhán", "1-3-2", 1},  {"单田芳", "Shàn Tiánfāng", "4-2-1", 1},
      {"解放", "Xiè Fàng", "4-4", 1},          {"仇英", "Qiú Yīng", "2-1", 1},
      {"查良镛", "Zhā Liángyōng", "1-2-1", 1}, {"翟明", "Zhái Míng", "2-2", 1},
      {"区明", "Ōu Míng", "1-2", 1},            {"朴明", "Piáo Míng", "2-2", 1},
      {"盖明", "Gě Míng", "3-2", 1},            {"覃明", "Qín Míng", "2-2", 1},
      {"缪明", "Miào Míng", "4-2", 1},          {"召明", "Shào Míng", "4-2", 1},
      {"种明", "Chóng Míng", "2-2", 1},         {"秘明", "Bì Míng", "4-2", 1},
      {"句明", "Gōu Míng", "1-2", 1},           {"折明", "Shé Míng", "2-2", 1},
      {"罗明", "Luó Míng", "2-2", 1},           {"卜明", "Bǔ Míng", "3-2", 1},
      {"洗明", "Xiǎn Míng", "3-2", 1},          {"葛明", "Gě Míng", "3-2", 1},
      {"尉迟恭", "Yùchí Gōng", "4-2-1", 2},     {"万俟明", "Mòqí Míng", "4-2-2", 2},
      {"单于明", "Chányú Míng", "2-2-2", 2},    {"乐正伟", "Yuèzhèng Wěi", "4-4-3", 2},
      {"段干明", "Duàngān Míng", "4-1-2", 2},   {"亓官明", "Qíguān Míng", "2-1-2", 2},
      {"颛孙明", "Zhuānsūn Míng", "1-1-2", 2},  {"长孙无忌", "Zhǎngsūn Wújì", "3-1-2-4", 2},
      {"澹台明", "Tántái Míng", "2-2-2", 2},    {"爱新觉罗明", "Àixīnjuéluó Míng", "4-1-2-2-2", 4},
      {"欧阳", "Ōu Yáng", "1-2", 1},            // a surname leaves a given name
      {"长风", "Cháng Fēng", "2-1", 1},         // 长: the given-name table's reading
      {"猫明", "Māo Míng", "1-2", 1},           // no listed surname: the first character
      {"𠀀明", "Hē Míng", "1-2", 1},
  };
  for (const ReadingCase& c : cases) {
    SCOPED_TRACE(c.name);
    const NameDetails d = details(c.name);
    EXPECT_EQ(d.pinyin, c.pinyin);
    EXPECT_EQ(d.tonePattern, c.tonePattern);
    EXPECT_EQ(d.surnameLength, c.surnameLength);
  }
}

// Only a surname read two ways in real use gets a 多音 line, naming the other.
TEST(NameDetails, SurnamePolyphoneLinesNameTheOtherSurnameReading) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"乐天", {"多音：乐 yuè lè（姓，两读都有人用）"}},
      {"盖明", {"多音：盖 gě gài（姓，两读都有人用）"}},
      {"曾明", {}},
      {"单于浩", {}},
      {"明乐", {"多音：乐 lè yuè"}},  // in a given name: the character's readings
  };
  for (const auto& [name, hints] : cases) EXPECT_EQ(hintLines(details(name)), hints) << name;
}

// Given names take the reading of 通用规范汉字字典, never the neutral tone, or
// our own table's reading in names.
TEST(NameDetails, GivenNamesTakeTheirReadingsInNames) {
  const ReadingCase cases[] = {
      {"王子涵", "Wáng Zǐhán", "2-3-2", 1},    {"张卓然", "Zhāng Zhuórán", "1-2-2", 1},
      {"李兴邦", "Lǐ Xīngbāng", "3-1-1", 1},   {"王少华", "Wáng Shàohuá", "2-4-2", 1},
      {"李冠群", "Lǐ Guànqún", "3-4-2", 1},    {"李长风", "Lǐ Chángfēng", "3-2-1", 1},
      {"李成蹊", "Lǐ Chéngxī", "3-2-1", 1},    {"徐三省", "Xú Sānxǐng", "2-1-3", 1},
      {"李劲松", "Lǐ Jìngsōng", "3-4-1", 1},   {"李拓宇", "Lǐ Tuòyǔ", "3-4-3", 1},
      {"李珩", "Lǐ Héng", "3-2", 1},           {"李帧", "Lǐ Zhēn", "3-1", 1},
      {"李佛", "Lǐ Fó", "3-2", 1},             {"王朝晖", "Wáng Zhāohuī", "2-1-1", 1},
      {"李晟睿", "Lǐ Shèngruì", "3-4-4", 1},   {"李罗", "Lǐ Luó", "3-2", 1},
      {"李卜", "Lǐ Bǔ", "3-3", 1},             {"曾曾", "Zēng Céng", "1-2", 1},
  };
  for (const ReadingCase& c : cases) {
    SCOPED_TRACE(c.name);
    const NameDetails d = details(c.name);
    EXPECT_EQ(d.pinyin, c.pinyin);
    EXPECT_EQ(d.tonePattern, c.tonePattern);
  }
  EXPECT_EQ(hintLines(details("张卓")), std::vector<std::string>{});  // no longer 声调相同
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
