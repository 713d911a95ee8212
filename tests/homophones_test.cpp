/*
 * Tests the homophone checker. It checks how pinyin with tone marks becomes plain letters and a
 * tone, that names are warned when a run of their syllables reads like a listed word, and that
 * ordinary and famous names and surnames alone are left alone. It also checks the listed words
 * against the character table. Each test name is built by pairing each UTF-8 character with one
 * space-separated syllable. Warnings are flattened to one text line each, so whole results compare
 * as plain strings.
 */
#include "engine/han_table.h"
#include "engine/homophones.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace zelvo::engine;

// A name with its readings given: "杨伟", "yáng wěi".
std::vector<ReadCharacter> readName(const std::string& utf8, const std::string& pinyin) {
  // Takes 4 bytes for a character whose lead byte is 0xF0 or above, and 3 otherwise. So "杨伟", 6
  // bytes, becomes two characters, and only multi-byte text splits correctly. Stops when either
  // the text or the syllables run out; "?" gives an empty syllable.
  std::vector<ReadCharacter> name;
  std::istringstream syllables(pinyin);
  std::string syllable;
  for (std::size_t i = 0; i < utf8.size() && syllables >> syllable;) {
    const std::size_t length = (static_cast<unsigned char>(utf8[i]) >= 0xF0) ? 4 : 3;
    name.push_back({utf8.substr(i, length), syllable == "?" ? PlainSyllable{} : plainSyllable(syllable)});
    i += length;
  }
  return name;
}

// One line a warning: "杨伟 读如 阳痿", other tones marked with "~".
std::string warningLines(const std::vector<HomophoneWarning>& warnings) {
  std::string lines;
  for (const HomophoneWarning& w : warnings)
    lines += (lines.empty() ? "" : "\n") + std::string(w.sameTones ? "" : "~") + w.run + " 读如 " + w.word;
  return lines;
}

}  // namespace

TEST(Homophones, PlainSyllables) {
  const struct {
    const char* marked;
    const char* letters;
    int tone;
  } cases[] = {
      {"zhāng", "zhang", 1}, {"lǜ", "lv", 4}, {"lüè", "lue", 4}, {"nǚ", "nv", 3}, {"ma", "ma", 5},
      {"m̀", "m", 4},        {"ê̄", "e", 1},  {"Ōu", "ou", 1},    {"ǹg", "ng", 4}, {"", "", 5},
  };
  // Tone 5 is expected where there is no tone mark, as in "ma" and the empty string. ü is expected
  // as v in "lǜ" but as u in "lüè", and capitals are lowered.
  for (const auto& c : cases) {
    const PlainSyllable s = plainSyllable(c.marked);
    EXPECT_EQ(s.letters, c.letters) << c.marked;
    EXPECT_EQ(s.tone, c.tone) << c.marked;
  }
}

TEST(Homophones, WarnsForNamesThatReadLikeAListedWord) {
  const struct {
    const char* name;
    const char* pinyin;
    std::size_t surnameLength;
    const char* warnings;
  } cases[] = {
      {"杨伟", "yáng wěi", 1, "杨伟 读如 阳痿"},
      {"王芭", "wáng bā", 1, "王芭 读如 王八"},
      {"范统", "fàn tǒng", 1, "范统 读如 饭桶"},
      {"杜子腾", "dù zǐ téng", 1, "杜子腾 读如 肚子疼"},
      {"林忠", "lín zhōng", 1, "林忠 读如 临终"},
      {"秦寿", "qín shòu", 1, "秦寿 读如 禽兽"},
      {"梅良心", "méi liáng xīn", 1, "梅良心 读如 没良心"},
      {"魏生津", "wèi shēng jīn", 1, "魏生津 读如 卫生巾"},
      {"杜琦燕", "dù qí yǎn", 1, "杜琦燕 读如 肚脐眼"},
      {"刘芒", "liú máng", 1, "刘芒 读如 流氓"},
      {"苟史", "gǒu shǐ", 1, "苟史 读如 狗屎"},
      {"范剑", "fàn jiàn", 1, "范剑 读如 犯贱"},
      {"夏建仁", "xià jiàn rén", 1, "夏建 读如 下贱\n建仁 读如 贱人"},  // two runs, overlapping
      {"张庞光", "zhāng páng guāng", 1, "庞光 读如 膀胱"},              // inside the given name
      {"欧阳伟", "ōu yáng wěi", 2, "阳伟 读如 阳痿"},                // across a compound surname's end
      {"王芭丹", "wáng bā dān", 1, "~王芭丹 读如 王八蛋"},              // the longer word only
      {"杨维", "yáng wéi", 1, "~杨维 读如 阳痿"},                      // other tones
      {"沈京兵", "shěn jīng bīng", 1, "~沈京兵 读如 神经病"},
      {"胡丽晶", "hú lì jīng", 1, "~胡丽晶 读如 狐狸精"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(warningLines(findHomophones(readName(c.name, c.pinyin), c.surnameLength)), c.warnings) << c.name;
}

TEST(Homophones, OrdinaryWordsFamousNamesAndSurnamesAloneNeverWarn) {
  const struct {
    const char* name;
    const char* pinyin;
    std::size_t surnameLength;
  } cases[] = {
      {"李安然", "lǐ ān rán", 1},       {"王晨曦", "wáng chén xī", 1},   {"李浩宇", "lǐ hào yǔ", 1},
      {"张伟", "zhāng wěi", 1},         {"毛泽东", "máo zé dōng", 1},    {"周恩来", "zhōu ēn lái", 1},
      {"鲁迅", "lǔ xùn", 1},            {"李白", "lǐ bái", 1},           {"杜甫", "dù fǔ", 1},
      {"孙中山", "sūn zhōng shān", 1},  {"姚明", "yáo míng", 1},         {"刘翔", "liú xiáng", 1},
      {"屠呦呦", "tú yōu yōu", 1},      {"钱学森", "qián xué sēn", 1},   {"袁隆平", "yuán lóng píng", 1},
      {"曹操", "cáo cāo", 1},           {"刘禅", "liú shàn", 1},         {"黄筌", "huáng quán", 1},
      {"杨威", "yáng wēi", 1},           {"诸葛亮", "zhū gě liàng", 2},   {"司马迁", "sī mǎ qiān", 2},
      {"王八", "wáng bā", 2},           // a surname alone is not the parent's to choose
      {"杨?", "yáng ?", 1},             // a character of unknown reading
  };
  // An empty string means findHomophones returned no warning at all.
  for (const auto& c : cases)
    EXPECT_EQ(warningLines(findHomophones(readName(c.name, c.pinyin), c.surnameLength)), "") << c.name;
}

// Every listed word reads, per the character table, in the syllables the
// list gives it: a wrong hand-written reading would never match a name.
TEST(Homophones, ListedWordsReadAsTheCharacterTableReadsThem) {
  const std::vector<NegativeWordView> words = negativeWords();
  // ASSERT_TRUE stops the test at the first word whose syllables run out or whose character is
  // missing from the table. A reading mismatch is only an EXPECT, so every mismatch is reported.
  EXPECT_GT(words.size(), 300U);
  std::set<std::string_view> kinds;
  for (const NegativeWordView& w : words) {
    kinds.insert(w.kind);
    std::istringstream syllables{std::string(w.syllables)};
    std::string letters;
    for (char32_t cp : w.codePoints) {
      ASSERT_TRUE(syllables >> letters) << w.text;
      const auto entry = findHan(cp);
      ASSERT_TRUE(entry) << w.text;
      bool found = false;
      for (std::string_view r : entry->readings) found = found || plainSyllable(r).letters == letters;
      EXPECT_TRUE(found) << w.text << " " << w.syllables;
    }
  }
  // The listed words fall into exactly seven distinct kinds.
  EXPECT_EQ(kinds.size(), 7U);
}
