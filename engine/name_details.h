#pragma once
// A name's details for a parent weighing it: per character its readings,
// tone, strokes, level in 通用规范汉字表 and English gloss; for the whole name
// its pinyin, tone pattern and hints. Plain data from the compiled-in
// character table; the input is the program's GBK (GB18030) text, the output
// is UTF-8 for display.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::engine {

// 通用规范汉字表 (2013): 一级 1-3500, 二级 3501-6500, 三级 6501-8105; 表外 outside.
enum class CharacterLevel { kOutside = 0, kFirst = 1, kSecond = 2, kThird = 3 };

struct CharacterDetails {
  std::string character;                  // UTF-8
  bool known = false;                     // false: the table lacks it; the fields below stay empty
  std::string reading;                    // the reading shown, tone-marked; a surname's as a surname
  std::vector<std::string> otherReadings; // further readings of a 多音字, none in the neutral tone;
                                          // of a surname only its other reading in real use (乐 lè)
  int tone = 0;                           // of the main reading: 1-4, 5 neutral; 0 unknown
  int strokes = 0;
  CharacterLevel level = CharacterLevel::kOutside;
  std::string gloss;                      // English; may be empty
};

// Printed after "提示：", "多音：", "谐音：" and "谐音（声调不同）：" (see hintLabel).
enum class HintKind { kTip, kPolyphone, kHomophone, kHomophoneOtherTones };
struct NameHint {
  HintKind kind;
  std::string text;
};

struct NameDetails {
  std::string name;                       // UTF-8
  std::vector<CharacterDetails> characters;
  std::size_t surnameLength = 0;          // characters: the longest listed surname the name begins
                                          // with that leaves a given name, else 1
  std::string pinyin;                     // surname and given name as words: "Lǐ Hàoyǔ"
  std::string readings;                   // main readings, spaced: "lǐ hào yǔ"
  std::string tonePattern;                // "3-4-3"; "?" for an unknown character
  std::vector<NameHint> hints;
};

// The details of a full name (surname first), given as GBK/GB18030 text.
// An empty text gives empty details; undecodable bytes are unknown characters.
NameDetails nameDetails(std::string_view gbkName);

// The name part of a list line: "李浩宇 [96分]" -> "李浩宇" (GBK in, GBK out).
std::string_view candidateName(std::string_view gbkLine);

// "提示：", "多音：", "谐音：" or "谐音（声调不同）：".
std::string_view hintLabel(HintKind kind);

// "一级", "二级", "三级" or "表外".
std::string_view levelName(CharacterLevel level);

// Tone of a tone-marked pinyin syllable (UTF-8): 1-4, 5 when unmarked.
int pinyinTone(std::string_view syllable);

// How many characters the table holds.
std::size_t characterTableSize();

}  // namespace zelvo::engine
