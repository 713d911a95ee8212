// Build-time generator: the character table behind the name details, from
// the Unihan database (decompressed text files), and the surname table.
//
//   zelvo-han-table OUTPUT.inc Unihan_Readings.txt Unihan_IRGSources.txt Unihan_OtherMappings.txt
//                   name_readings.txt surnames.txt
//
// It keeps every Han character with a Mandarin reading that GB18030 can
// hold, sorted by code point, as parallel arrays (see engine/han_table.h):
// code point, strokes and level packed in one word; an index into a pool of
// distinct reading lists; an offset into a pool of distinct glosses. The
// surnames follow as rows sorted by surname.
#include "platform/codec.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

struct Fields {
  std::string mandarin, hanyuPinyin, xhc1983, tghz2013, totalStrokes, tgh, definition;
};

std::vector<std::string_view> splitOn(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = s.find(sep, start);
    const std::string_view part = s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!part.empty()) parts.push_back(part);
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

bool readFields(const std::string& path, std::map<char32_t, Fields>& table) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("U+", 0) != 0) continue;
    const auto parts = splitOn(line, '\t');
    if (parts.size() != 3) continue;
    unsigned cp = 0;
    const auto hex = parts[0].substr(2);
    if (std::from_chars(hex.data(), hex.data() + hex.size(), cp, 16).ec != std::errc{}) continue;
    std::string* slot = nullptr;
    Fields& f = table[static_cast<char32_t>(cp)];
    if (parts[1] == "kMandarin") slot = &f.mandarin;
    else if (parts[1] == "kHanyuPinyin") slot = &f.hanyuPinyin;
    else if (parts[1] == "kXHC1983") slot = &f.xhc1983;
    else if (parts[1] == "kTGHZ2013") slot = &f.tghz2013;
    else if (parts[1] == "kTotalStrokes") slot = &f.totalStrokes;
    else if (parts[1] == "kTGH") slot = &f.tgh;
    else if (parts[1] == "kDefinition") slot = &f.definition;
    if (slot != nullptr) *slot = std::string(parts[2]);
  }
  return true;
}

// The readings of a kHanyuPinyin or kXHC1983 value: "0442.080:háng 1290.030:xíng"
// or "20811.060:háng,xìng", in order, without repeats.
std::vector<std::string> locatedReadings(std::string_view value) {
  std::vector<std::string> out;
  for (std::string_view entry : splitOn(value, ' ')) {
    const auto colon = entry.find(':');
    if (colon == std::string_view::npos) continue;
    for (std::string_view r : splitOn(entry.substr(colon + 1), ','))
      if (std::find(out.begin(), out.end(), r) == out.end()) out.emplace_back(r);
  }
  return out;
}

// Tone-marked vowels and their plain letters, to compare syllables without tones.
constexpr std::pair<std::string_view, char> kMarked[] = {
    {"ā", 'a'}, {"á", 'a'}, {"ǎ", 'a'}, {"à", 'a'}, {"ē", 'e'}, {"é", 'e'}, {"ě", 'e'}, {"è", 'e'},
    {"ī", 'i'}, {"í", 'i'}, {"ǐ", 'i'}, {"ì", 'i'}, {"ō", 'o'}, {"ó", 'o'}, {"ǒ", 'o'}, {"ò", 'o'},
    {"ū", 'u'}, {"ú", 'u'}, {"ǔ", 'u'}, {"ù", 'u'}, {"ǖ", 'v'}, {"ǘ", 'v'}, {"ǚ", 'v'}, {"ǜ", 'v'},
    {"ü", 'v'}, {"ń", 'n'}, {"ň", 'n'}, {"ǹ", 'n'}, {"ḿ", 'm'}};

std::string toneless(std::string_view syllable) {
  std::string out;
  for (std::size_t i = 0; i < syllable.size();) {
    bool marked = false;
    for (const auto& [mark, plain] : kMarked)
      if (syllable.substr(i).starts_with(mark)) {
        out += plain;
        i += mark.size();
        marked = true;
        break;
      }
    if (!marked) out += syllable[i++];
  }
  return out;
}

// A syllable without a tone mark is in the neutral tone.
bool toned(std::string_view syllable) { return toneless(syllable) != syllable; }

void addOnce(std::vector<std::string>& list, std::string_view r) {
  if (std::find(list.begin(), list.end(), r) == list.end()) list.emplace_back(r);
}

// Main reading first: a name's reading from the project's table; else
// kMandarin's first value where 通用规范汉字字典 (kTGHZ2013) lists it, or that
// dictionary's reading of the same syllable, or its first toned one; never
// the neutral tone where a toned reading exists. The others come from
// kTGHZ2013 where it has the character, else from the modern dictionary
// (kXHC1983): the historical one (kHanyuPinyin) lists many long-dead readings
// that would make nearly every character a 多音字.
std::vector<std::string> readingsOf(const Fields& f, const std::string& nameReading) {
  const auto mandarin = splitOn(f.mandarin, ' ');
  std::vector<std::string> standard;
  for (const std::string& r : locatedReadings(f.tghz2013))
    if (toned(r)) standard.push_back(r);
  std::vector<std::string> others = standard;
  if (standard.empty()) {
    if (!mandarin.empty()) others.emplace_back(mandarin.front());
    for (const std::string& r : locatedReadings(f.xhc1983.empty() ? f.hanyuPinyin : f.xhc1983)) addOnce(others, r);
  }
  std::string main = nameReading;
  if (main.empty() && !mandarin.empty()) {
    const std::string first(mandarin.front());
    const std::vector<std::string>& pool = standard.empty() ? others : standard;
    const auto same = std::find_if(pool.begin(), pool.end(),
                                   [&](const std::string& r) { return toned(r) && toneless(r) == toneless(first); });
    const auto anyToned = std::find_if(pool.begin(), pool.end(), [](const std::string& r) { return toned(r); });
    if (toned(first) && (standard.empty() || std::find(pool.begin(), pool.end(), first) != pool.end())) main = first;
    else if (same != pool.end()) main = *same;
    else if (anyToned != pool.end()) main = *anyToned;
    else main = first;
  }
  std::vector<std::string> readings;
  if (!main.empty()) readings.push_back(main);
  for (const std::string& r : others) addOnce(readings, r);
  return readings;
}

// Every reading Unihan gives a character, to catch a mistyped one in our tables.
bool unihanHas(const Fields& f, std::string_view reading) {
  for (const std::string* v : {&f.tghz2013, &f.xhc1983, &f.hanyuPinyin})
    for (const std::string& r : locatedReadings(*v))
      if (r == reading) return true;
  for (std::string_view r : splitOn(f.mandarin, ' '))
    if (r == reading) return true;
  return false;
}

// The lines of one of our tables: words split on white space, without
// comments and blank lines.
bool readTable(const std::string& path, std::vector<std::vector<std::string>>& rows) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> words;
    for (std::string_view w : splitOn(line, ' ')) words.emplace_back(w);
    if (!words.empty()) rows.push_back(std::move(words));
  }
  return true;
}

struct Surname {
  std::u32string characters;
  std::string readings;  // syllables spaced
};

// Surname readings of 现代汉语词典 that Unihan does not give the character.
constexpr std::string_view kUnihanLacks[] = {"贠 yùn", "黑 hè"};

// Surname rows: the surname (at most four characters), a syllable for each
// of its characters, and for a single surname read two ways in real use a
// second syllable. Each must be a toned reading Unihan gives the character,
// or one of kUnihanLacks.
bool surnamesOf(const std::vector<std::vector<std::string>>& rows, const std::map<char32_t, Fields>& table,
                std::vector<Surname>& out) {
  for (const auto& row : rows) {
    Surname s{zelvo::platform::codePointsOfUtf8(row[0]), {}};
    const std::size_t n = s.characters.size(), syllables = row.size() - 1;
    if (n == 0 || n > 4 || syllables == 0 || (n == 1 ? syllables > 2 : syllables != n)) {
      std::cerr << "zelvo-han-table: surname '" << row[0] << "' needs one reading a character\n";
      return false;
    }
    for (std::size_t k = 0; k < syllables; ++k) {
      const auto f = table.find(s.characters[k % n]);
      const std::string entry = row[0] + ' ' + row[k + 1];
      const bool lacking = std::find(std::begin(kUnihanLacks), std::end(kUnihanLacks), entry) != std::end(kUnihanLacks);
      if (f == table.end() || !toned(row[k + 1]) || (!lacking && !unihanHas(f->second, row[k + 1]))) {
        std::cerr << "zelvo-han-table: surname '" << row[0] << "': '" << row[k + 1] << "' is not a reading of it\n";
        return false;
      }
      s.readings += (k ? " " : "") + row[k + 1];
    }
    out.push_back(std::move(s));
  }
  std::sort(out.begin(), out.end(), [](const Surname& a, const Surname& b) { return a.characters < b.characters; });
  const auto repeat = std::adjacent_find(out.begin(), out.end(),
                                         [](const Surname& a, const Surname& b) { return a.characters == b.characters; });
  if (repeat != out.end()) {
    std::cerr << "zelvo-han-table: a surname is listed twice\n";
    return false;
  }
  return true;
}

// 通用规范汉字表 (2013): 1-3500 一级, 3501-6500 二级, 6501-8105 三级, else 0.
unsigned levelOf(std::string_view tgh) {
  const auto colon = tgh.find(':');
  if (colon == std::string_view::npos) return 0;
  unsigned n = 0;
  const auto num = tgh.substr(colon + 1);
  if (std::from_chars(num.data(), num.data() + num.size(), n).ec != std::errc{}) return 0;
  return n >= 1 && n <= 3500 ? 1 : n <= 6500 ? 2 : n <= 8105 ? 3 : 0;
}

bool gb18030Holds(char32_t cp) {
  const std::u16string u16 = zelvo::platform::utf16Of(cp);
  return zelvo::platform::gbkToUtf16(zelvo::platform::utf16ToGbk(u16)) == u16;
}

// Octal escapes never swallow a following digit the way \x does.
void writeString(std::ostream& os, std::string_view bytes) {
  os << '"';
  for (unsigned char c : bytes) {
    if (c == '"' || c == '\\') os << '\\' << c;
    else if (c < 0x20 || c >= 0x7F || c == '?') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      os << buf;
    } else {
      os << c;
    }
  }
  os << '"';
}

template <class T>
void writeArray(std::ostream& os, const char* type, const char* name, const std::vector<T>& values) {
  os << "inline constexpr " << type << ' ' << name << '[' << values.size() << "] = {";
  for (std::size_t i = 0; i < values.size(); ++i) os << (i % 16 == 0 ? "\n  " : " ") << values[i] << ',';
  os << "\n};\n";
}

// A name's reading of a character: one character and a toned reading Unihan gives it.
bool nameReadingsOf(const std::vector<std::vector<std::string>>& rows, const std::map<char32_t, Fields>& table,
                    std::map<char32_t, std::string>& out) {
  for (const auto& row : rows) {
    const std::u32string c = zelvo::platform::codePointsOfUtf8(row[0]);
    const auto f = c.size() == 1 ? table.find(c[0]) : table.end();
    if (row.size() < 2 || f == table.end() || !toned(row[1]) || !unihanHas(f->second, row[1])) {
      std::cerr << "zelvo-han-table: name reading '" << row[0] << "' is not one character and a reading of it\n";
      return false;
    }
    out[c[0]] = row[1];
  }
  return true;
}

struct Inputs {
  std::map<char32_t, Fields> table;
  std::map<char32_t, std::string> nameReadings;
  std::vector<Surname> surnames;
};

// The three Unihan files, then our name readings and surnames; false once
// it has said what is wrong.
bool readInputs(char** argv, Inputs& in) {
  for (int a = 2; a < 5; ++a)
    if (!readFields(argv[a], in.table)) {
      std::cerr << "zelvo-han-table: cannot read '" << argv[a] << "'\n";
      return false;
    }
  std::vector<std::vector<std::string>> nameRows, surnameRows;
  if (!readTable(argv[5], nameRows) || !readTable(argv[6], surnameRows)) {
    std::cerr << "zelvo-han-table: cannot read '" << argv[nameRows.empty() ? 5 : 6] << "'\n";
    return false;
  }
  return nameReadingsOf(nameRows, in.table, in.nameReadings) && surnamesOf(surnameRows, in.table, in.surnames);
}

// The parallel arrays and the pools they index, with the indexes that keep
// each reading list, syllable and gloss once.
struct Pools {
  std::vector<std::uint32_t> codes, glossOffsets;
  std::vector<unsigned> readingSetOf;
  std::map<std::vector<std::string>, unsigned> readingSetIndex;
  std::vector<unsigned> readingSetStart{0}, readingSetSyllables;
  std::unordered_map<std::string, unsigned> syllableIndex, glossIndex;
  std::vector<unsigned> syllableStart{0};
  std::string syllablePool, glossPool;
};

unsigned readingSetIn(Pools& p, const std::vector<std::string>& readings) {
  auto [set, fresh] = p.readingSetIndex.try_emplace(readings, static_cast<unsigned>(p.readingSetStart.size() - 1));
  if (fresh) {
    for (const std::string& r : readings) {
      auto [syl, added] = p.syllableIndex.try_emplace(r, static_cast<unsigned>(p.syllableStart.size() - 1));
      if (added) {
        p.syllablePool += r;
        p.syllableStart.push_back(static_cast<unsigned>(p.syllablePool.size()));
      }
      p.readingSetSyllables.push_back(syl->second);
    }
    p.readingSetStart.push_back(static_cast<unsigned>(p.readingSetSyllables.size()));
  }
  return set->second;
}

unsigned glossIn(Pools& p, const std::string& definition) {
  auto [gloss, newGloss] = p.glossIndex.try_emplace(definition, static_cast<unsigned>(p.glossPool.size()));
  if (newGloss) {
    p.glossPool += definition;
    p.glossPool += '\0';
  }
  return gloss->second;
}

bool buildPools(const Inputs& in, Pools& p) {
  for (const auto& [cp, f] : in.table) {
    const auto nameReading = in.nameReadings.find(cp);
    const std::vector<std::string> readings =
        readingsOf(f, nameReading == in.nameReadings.end() ? "" : nameReading->second);
    if (readings.empty() || !gb18030Holds(cp)) continue;
    const auto strokeParts = splitOn(f.totalStrokes, ' ');
    unsigned strokes = 0;
    if (!strokeParts.empty())
      std::from_chars(strokeParts[0].data(), strokeParts[0].data() + strokeParts[0].size(), strokes);
    if (strokes > 255) {
      std::cerr << "zelvo-han-table: too many strokes at U+" << std::hex << static_cast<unsigned>(cp) << '\n';
      return false;
    }
    p.codes.push_back(static_cast<std::uint32_t>(cp) | strokes << 21 | levelOf(f.tgh) << 29);
    p.readingSetOf.push_back(readingSetIn(p, readings));
    p.glossOffsets.push_back(glossIn(p, f.definition));
  }
  if (p.readingSetStart.size() > 65536 || p.syllableStart.size() > 65536 || p.syllablePool.size() > 65535) {
    std::cerr << "zelvo-han-table: the reading pools outgrew their 16-bit indexes\n";
    return false;
  }
  return true;
}

void writePools(std::ostream& os, const Pools& p) {
  os << "// Generated by zelvo-han-table from the Unihan database; do not edit.\n";
  os << "// " << p.codes.size() << " characters.\n";
  writeArray(os, "std::uint32_t", "kHanCodes", p.codes);
  writeArray(os, "std::uint16_t", "kHanReadingSet", p.readingSetOf);
  writeArray(os, "std::uint32_t", "kHanGloss", p.glossOffsets);
  writeArray(os, "std::uint32_t", "kReadingSetStart", p.readingSetStart);
  writeArray(os, "std::uint16_t", "kReadingSetSyllables", p.readingSetSyllables);
  writeArray(os, "std::uint16_t", "kSyllableStart", p.syllableStart);
  os << "inline constexpr char kSyllablePool[] =\n  ";
  writeString(os, p.syllablePool);
  os << ";\ninline constexpr char kGlossPool[] =";
  constexpr std::size_t kChunk = 2000;  // bytes a source line
  for (std::size_t i = 0; i < p.glossPool.size(); i += kChunk) {
    os << "\n  ";
    writeString(os, std::string_view(p.glossPool).substr(i, kChunk));
  }
  os << ";\n";
}

void writeSurnames(std::ostream& os, const std::vector<Surname>& surnames) {
  os << "inline constexpr SurnameRow kSurnames[" << surnames.size() << "] = {";
  for (const Surname& s : surnames) {
    os << "\n  {U\"";
    for (char32_t c : s.characters) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "\\U%08X", static_cast<unsigned>(c));
      os << buf;
    }
    os << "\", ";
    writeString(os, s.readings);
    os << "},";
  }
  os << "\n};\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::cerr << "usage: zelvo-han-table OUTPUT Unihan_Readings.txt Unihan_IRGSources.txt Unihan_OtherMappings.txt"
                 " name_readings.txt surnames.txt\n";
    return 2;
  }
  Inputs in;
  Pools pools;
  if (!readInputs(argv, in) || !buildPools(in, pools)) return 2;
  std::ostringstream os;
  writePools(os, pools);
  writeSurnames(os, in.surnames);
  std::ofstream out(argv[1], std::ios::binary);
  out << os.str();
  if (!out) {
    std::cerr << "zelvo-han-table: cannot write '" << argv[1] << "'\n";
    return 2;
  }
  return 0;
}
