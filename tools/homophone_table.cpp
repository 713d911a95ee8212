// Build-time generator: the table of words a name should not sound like.
//
//   zelvo-homophone-table OUTPUT.inc RIME_DICT NEGATIVE_WORDS
//
// RIME_DICT is rime-data-pinyin-simp's pinyin_simp.dict.yaml (word, toneless
// pinyin, weight a line); NEGATIVE_WORDS is engine/data/negative_words.txt.
// Every listed word takes its reading from the dictionary (the heaviest
// entry when it has several) unless the list gives one; a word with neither,
// or whose reading does not have one syllable a character, stops the build.
// The section [名人] holds full names that never warn.
// The output is sorted by reading so that the engine can search it.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

struct Word {
  std::string text;       // UTF-8
  std::u32string codePoints;
  std::string syllables;  // toneless, one space between
  std::size_t kind = 0;   // index into the kinds
};

std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += cp;
    i += extra + 1;
  }
  return out;
}

std::size_t syllableCount(std::string_view s) {
  return s.empty() ? 0 : static_cast<std::size_t>(std::count(s.begin(), s.end(), ' ')) + 1;
}

// word -> (reading, weight)
using Dictionary = std::map<std::string, std::pair<std::string, long>>;

// The dictionary's body: the lines after the "..." line.
Dictionary readDictionary(const char* path, bool& ok) {
  Dictionary words;
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::string line;
  bool body = false;
  while (std::getline(in, line)) {
    if (!body) {
      body = line == "...";
      continue;
    }
    const auto tab1 = line.find('\t');
    if (line.empty() || line[0] == '#' || tab1 == std::string::npos) continue;
    const auto tab2 = line.find('\t', tab1 + 1);
    std::string word = line.substr(0, tab1);
    std::string reading = line.substr(tab1 + 1, tab2 == std::string::npos ? std::string::npos : tab2 - tab1 - 1);
    long weight = 0;
    if (tab2 != std::string::npos) std::from_chars(line.data() + tab2 + 1, line.data() + line.size(), weight);
    auto [it, fresh] = words.try_emplace(std::move(word), reading, weight);
    if (!fresh && weight > it->second.second) it->second = {reading, weight};
  }
  ok = ok && body;
  return words;
}

std::string cEscaped(std::string_view utf8) {
  std::string out;
  char buf[8];
  for (unsigned char c : utf8) {
    std::snprintf(buf, sizeof buf, "\\x%02X", c);
    out += buf;
  }
  return out;
}

std::string codePointLiteral(std::u32string_view cps) {
  std::string out = "U\"";
  char buf[16];
  for (char32_t cp : cps) {
    std::snprintf(buf, sizeof buf, "\\U%08X", static_cast<unsigned>(cp));
    out += buf;
  }
  return out + '"';
}

int fail(const std::string& message) {
  std::cerr << "zelvo-homophone-table: " << message << '\n';
  return 1;
}

// A listed word and its reading, given after '=' or else the dictionary's;
// empty when it is sound, else what is wrong with it.
std::string readWord(const std::string& token, std::istringstream& tokens, const Dictionary& dictionary, Word& w) {
  const auto equals = token.find('=');
  w.text = token.substr(0, equals);
  if (equals != std::string::npos) {
    w.syllables = token.substr(equals + 1);
    for (std::string more; syllableCount(w.syllables) < decodeUtf8(w.text).size() && tokens >> more;)
      w.syllables += ' ' + more;
    if (dictionary.contains(w.text)) return w.text + " is in the dictionary: drop its reading";
  } else if (const auto found = dictionary.find(w.text); found != dictionary.end()) {
    w.syllables = found->second.first;
  } else {
    return w.text + " is not in the dictionary: give its reading as " + w.text + "=pin yin";
  }
  w.codePoints = decodeUtf8(w.text);
  if (w.codePoints.size() < 2 || w.codePoints.size() > 4 || syllableCount(w.syllables) != w.codePoints.size())
    return w.text + ": 2 to 4 characters, one syllable each";
  return {};
}

constexpr std::string_view kFamousNames = "名人";

struct NegativeList {
  std::vector<std::string> kinds;
  std::vector<Word> words;
  std::vector<std::string> famous;
};

// The list's kinds, its words sorted by reading, and the famous names; empty
// when it is sound, else what is wrong and where.
std::string readList(std::istream& list, const std::string& path, const Dictionary& dictionary, NegativeList& out) {
  std::vector<std::string>& kinds = out.kinds;
  std::string line;
  for (int number = 1; std::getline(list, line); ++number) {
    const std::string where = path + ":" + std::to_string(number) + ": ";
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      if (!kinds.empty() && kinds.back() == kFamousNames) return where + "[名人] must be the last section";
      kinds.push_back(line.substr(1, line.find(']') - 1));
      continue;
    }
    if (kinds.empty()) return where + "a word before the first [kind]";
    std::istringstream tokens(line);
    std::string token;
    while (tokens >> token) {
      if (kinds.back() == kFamousNames) {
        out.famous.push_back(token);
        continue;
      }
      Word w;
      w.kind = kinds.size() - 1;
      if (const std::string error = readWord(token, tokens, dictionary, w); !error.empty()) return where + error;
      out.words.push_back(std::move(w));
    }
  }
  if (!kinds.empty() && kinds.back() == kFamousNames) kinds.pop_back();
  std::stable_sort(out.words.begin(), out.words.end(),
                   [](const Word& a, const Word& b) { return a.syllables < b.syllables; });
  return {};
}

bool writeTable(const char* path, const NegativeList& list) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "// Generated by zelvo-homophone-table: do not edit.\n";
  out << "inline constexpr std::string_view kWordKinds[] = {\n";
  for (const std::string& k : list.kinds) out << "    \"" << cEscaped(k) << "\",\n";
  out << "};\n";
  out << "inline constexpr std::string_view kFamousNames[] = {\n";
  for (const std::string& name : list.famous) out << "    \"" << cEscaped(name) << "\",\n";
  out << "};\n";
  out << "inline constexpr NegativeWord kNegativeWords[] = {\n";
  for (const Word& w : list.words)
    out << "    {\"" << w.syllables << "\", " << codePointLiteral(w.codePoints) << ", \"" << cEscaped(w.text) << "\", "
        << w.kind << "},\n";
  out << "};\n";
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return fail("usage: zelvo-homophone-table OUTPUT.inc RIME_DICT NEGATIVE_WORDS");
  bool ok = false;
  const auto dictionary = readDictionary(argv[2], ok);
  if (!ok) return fail(std::string(argv[2]) + ": not a rime dictionary (install rime-data-pinyin-simp)");
  std::ifstream list(argv[3], std::ios::binary);
  if (!list) return fail(std::string(argv[3]) + ": cannot read");
  NegativeList negative;
  if (const std::string error = readList(list, argv[3], dictionary, negative); !error.empty()) return fail(error);
  if (!writeTable(argv[1], negative)) return fail(std::string("cannot write ") + argv[1]);
  return 0;
}
