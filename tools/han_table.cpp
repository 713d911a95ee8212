// Build-time generator: the character table behind the name details, from
// the Unihan database (decompressed text files).
//
//   zelvo-han-table OUTPUT.inc Unihan_Readings.txt Unihan_IRGSources.txt Unihan_OtherMappings.txt
//
// It keeps every Han character with a Mandarin reading that GB18030 can
// hold (the main reading is kMandarin's first value), sorted by code point, as parallel arrays (see engine/han_table.h):
// code point, strokes and level packed in one word; an index into a pool of
// distinct reading lists; an offset into a pool of distinct glosses.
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
  std::string mandarin, hanyuPinyin, xhc1983, totalStrokes, tgh, definition;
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

// Main reading first. The others come from the modern dictionary (kXHC1983)
// where it has the character: the historical dictionary (kHanyuPinyin) lists
// many long-dead readings that would make nearly every character a 多音字.
std::vector<std::string> readingsOf(const Fields& f) {
  std::vector<std::string> readings;
  const auto mandarin = splitOn(f.mandarin, ' ');
  if (!mandarin.empty()) readings.emplace_back(mandarin.front());
  const auto others = locatedReadings(f.xhc1983.empty() ? f.hanyuPinyin : f.xhc1983);
  for (const std::string& r : others)
    if (std::find(readings.begin(), readings.end(), r) == readings.end()) readings.push_back(r);
  return readings;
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
  std::u16string u16;
  if (cp >= 0x10000) {
    u16 += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
    u16 += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
  } else {
    u16 += static_cast<char16_t>(cp);
  }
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: zelvo-han-table OUTPUT Unihan_Readings.txt Unihan_IRGSources.txt Unihan_OtherMappings.txt\n";
    return 2;
  }
  std::map<char32_t, Fields> table;
  for (int a = 2; a < 5; ++a)
    if (!readFields(argv[a], table)) {
      std::cerr << "zelvo-han-table: cannot read '" << argv[a] << "'\n";
      return 2;
    }

  std::vector<std::uint32_t> codes, glossOffsets;
  std::vector<unsigned> readingSetOf;
  std::map<std::vector<std::string>, unsigned> readingSetIndex;
  std::vector<unsigned> readingSetStart{0}, readingSetSyllables;
  std::unordered_map<std::string, unsigned> syllableIndex, glossIndex;
  std::vector<unsigned> syllableStart{0};
  std::string syllablePool, glossPool;
  for (const auto& [cp, f] : table) {
    const std::vector<std::string> readings = readingsOf(f);
    if (readings.empty() || !gb18030Holds(cp)) continue;
    const auto strokeParts = splitOn(f.totalStrokes, ' ');
    unsigned strokes = 0;
    if (!strokeParts.empty())
      std::from_chars(strokeParts[0].data(), strokeParts[0].data() + strokeParts[0].size(), strokes);
    if (strokes > 255) {
      std::cerr << "zelvo-han-table: too many strokes at U+" << std::hex << static_cast<unsigned>(cp) << '\n';
      return 2;
    }
    codes.push_back(static_cast<std::uint32_t>(cp) | strokes << 21 | levelOf(f.tgh) << 29);

    auto [set, fresh] = readingSetIndex.try_emplace(readings, static_cast<unsigned>(readingSetStart.size() - 1));
    if (fresh) {
      for (const std::string& r : readings) {
        auto [syl, added] = syllableIndex.try_emplace(r, static_cast<unsigned>(syllableStart.size() - 1));
        if (added) {
          syllablePool += r;
          syllableStart.push_back(static_cast<unsigned>(syllablePool.size()));
        }
        readingSetSyllables.push_back(syl->second);
      }
      readingSetStart.push_back(static_cast<unsigned>(readingSetSyllables.size()));
    }
    readingSetOf.push_back(set->second);

    auto [gloss, newGloss] = glossIndex.try_emplace(f.definition, static_cast<unsigned>(glossPool.size()));
    if (newGloss) {
      glossPool += f.definition;
      glossPool += '\0';
    }
    glossOffsets.push_back(gloss->second);
  }
  if (readingSetStart.size() > 65536 || syllableStart.size() > 65536 || syllablePool.size() > 65535) {
    std::cerr << "zelvo-han-table: the reading pools outgrew their 16-bit indexes\n";
    return 2;
  }

  std::ostringstream os;
  os << "// Generated by zelvo-han-table from the Unihan database; do not edit.\n";
  os << "// " << codes.size() << " characters.\n";
  writeArray(os, "std::uint32_t", "kHanCodes", codes);
  writeArray(os, "std::uint16_t", "kHanReadingSet", readingSetOf);
  writeArray(os, "std::uint32_t", "kHanGloss", glossOffsets);
  writeArray(os, "std::uint32_t", "kReadingSetStart", readingSetStart);
  writeArray(os, "std::uint16_t", "kReadingSetSyllables", readingSetSyllables);
  writeArray(os, "std::uint16_t", "kSyllableStart", syllableStart);
  os << "inline constexpr char kSyllablePool[] =\n  ";
  writeString(os, syllablePool);
  os << ";\ninline constexpr char kGlossPool[] =";
  constexpr std::size_t kChunk = 2000;  // bytes a source line
  for (std::size_t i = 0; i < glossPool.size(); i += kChunk) {
    os << "\n  ";
    writeString(os, std::string_view(glossPool).substr(i, kChunk));
  }
  os << ";\n";
  std::ofstream out(argv[1], std::ios::binary);
  out << os.str();
  if (!out) {
    std::cerr << "zelvo-han-table: cannot write '" << argv[1] << "'\n";
    return 2;
  }
  return 0;
}
