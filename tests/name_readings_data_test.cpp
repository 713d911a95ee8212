// The readings the character table gives the characters of the built-in
// pools and name lists, checked against Unihan itself: every main reading has
// a tone, and it is one that 通用规范汉字字典 (kTGHZ2013) gives the character,
// unless our table of readings in names settles it.
#include "engine/han_table.h"
#include "engine/name_data.h"
#include "engine/name_details.h"
#include "platform/codec.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

using namespace zelvo::engine;

// kTGHZ2013 values ("040.080:cháo 467.170:zhāo") by character (UTF-8).
std::map<std::string, std::set<std::string>> standardReadings() {
  std::map<std::string, std::set<std::string>> out;
  // If the file cannot be opened, getline fails at once and the map is empty, which the test's
  // size assertion rejects.
  std::ifstream in(ZELVO_UNIHAN_READINGS);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.starts_with("U+")) continue;
    std::istringstream fields(line);
    std::string code, key, value;
    // Only the kTGHZ2013 field counts; other keys on a character's lines are skipped.
    if (!std::getline(fields, code, '\t') || !std::getline(fields, key, '\t') || key != "kTGHZ2013") continue;
    // The code point is parsed from the hex after "U+" and stored under its UTF-8 spelling, the
    // same form the test looks up.
    std::set<std::string>& readings = out[zelvo::platform::utf8Of(static_cast<char32_t>(std::stoul(code.substr(2), nullptr, 16)))];
    while (fields >> value)
      for (std::size_t at = value.find(':'); at != std::string::npos;) {
        const std::size_t end = value.find(',', at + 1);
        readings.insert(value.substr(at + 1, end == std::string::npos ? end : end - at - 1));
        at = end;
      }
  }
  return out;
}

// Reads pairs of character and reading, skipping blank lines, '#' lines and lines with fewer than
// two words; a later line for a character overwrites an earlier one.
std::map<std::string, std::string> nameReadings() {
  std::map<std::string, std::string> out;
  std::ifstream in(ZELVO_NAME_READINGS);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string character, reading;
    if (line.empty() || line[0] == '#' || !(words >> character >> reading)) continue;
    out[character] = reading;
  }
  return out;
}

TEST(NameReadingsData, PoolCharactersReadWithATonedStandardOrNameReading) {
  const auto standard = standardReadings();
  const auto named = nameReadings();
  ASSERT_GT(standard.size(), 8000u) << ZELVO_UNIHAN_READINGS;
  ASSERT_GE(named.size(), 10u) << ZELVO_NAME_READINGS;

  // Collects both pools and every entry of both lists into one GBK string, decoded below to code
  // points.
  std::string text = std::string(BoyCharPool) + std::string(GirlCharPool);
  for (const auto* list : {&BoyNameEntries(), &GirlNameEntries()})
    for (const std::string& entry : *list) text += entry;
  std::set<char32_t> seen;
  for (const char32_t cp : zelvo::platform::codePoints(zelvo::platform::gbkToUtf16(text))) {
    // Code points below U+3400 are skipped, and the set lets each character be checked only once.
    if (cp < 0x3400 || !seen.insert(cp).second) continue;
    const std::string c = zelvo::platform::utf8Of(cp);
    const auto e = findHan(cp);
    ASSERT_TRUE(e && !e->readings.empty()) << c;
    const std::string main(e->readings.front());
    // pinyinTone returns 5 for a syllable without a tone mark, so the main reading must carry one.
    EXPECT_NE(pinyinTone(main), 5) << c << " " << main;
    // A name reading, when listed, must equal the main reading exactly. Only otherwise is the
    // Unihan set consulted, and a character in neither source is not checked further.
    if (const auto n = named.find(c); n != named.end()) {
      EXPECT_EQ(main, n->second) << c;
    } else if (const auto s = standard.find(c); s != standard.end()) {
      EXPECT_TRUE(s->second.contains(main)) << c << " " << main;
    }
  }
  EXPECT_GT(seen.size(), 1000u);
}

}  // namespace
