#pragma once
// Homophones (谐音): whether a name, read aloud, sounds like a word a parent
// would not want it heard as — sex and the body, insults, death and
// funerals, disease, crime, animals used as insults, excrement. Only the
// words of the compiled-in list warn (engine/data/negative_words.txt); the
// readings of the name are given, the tones of the words come from the
// character table. Plain C++, UTF-8 text.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::engine {

// A pinyin syllable without its tone mark: lowercase ASCII letters, ü as v
// ("lv", but "lue" for lüe, as input methods write them).
struct PlainSyllable {
  std::string letters;
  int tone = 0;  // 1-4; 5 for the neutral tone
};

// "zhāng" -> {"zhang", 1}; "lǜ" -> {"lv", 4}; "ma" -> {"ma", 5}.
PlainSyllable plainSyllable(std::string_view toneMarked);

// One character of a name in the reading chosen for it.
struct ReadCharacter {
  std::string character;  // UTF-8
  PlainSyllable reading;  // letters empty when the reading is unknown
};

struct HomophoneWarning {
  std::string run;        // the characters of the name that sound like the word
  std::string word;       // the word they sound like
  std::string_view kind;  // the word's kind: "死亡丧葬", ...
  bool sameTones = false; // false: the same syllables in other tones
};

// The warnings for a full name, surname first: every run of two or more
// syllables that takes in at least one character of the given name and reads
// like a listed word, the longest runs first. A run inside a run already
// warned about, or holding a character of unknown reading, gives none. For
// one run, a word in the same tones wins over one in other tones; the neutral
// tone matches any tone. A famous name of the list never warns.
std::vector<HomophoneWarning> findHomophones(const std::vector<ReadCharacter>& name, std::size_t surnameLength);

// The list itself, sorted by reading.
struct NegativeWordView {
  std::string_view text;          // UTF-8
  std::u32string_view codePoints;
  std::string_view syllables;     // toneless, one space between: "yang wei"
  std::string_view kind;
};
std::vector<NegativeWordView> negativeWords();

}  // namespace zelvo::engine
