/*
 * Provides the engine's random source, scores, threshold parsing, candidate lines, the set of
 * listed lines and the forming of one candidate from the form settings. Every pick reseeds before
 * it draws, so the accumulator changes the seed even when the tick count stays the same.
 * SimulatedRun joins the pieces: each step forms a candidate, formats its line, and tries to add
 * it to the set. After each new line it moves an injected clock on by a drawn pause.
 */
#include "engine/naming.h"

#include "engine/name_data.h"
#include "engine/text_functions.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zelvo::engine {

void RandomDraw::reseed() {
  // Without a tick source, only the accumulator feeds the seed.
  const std::uint32_t seed = (ticks_ ? ticks_() : 0u) + accumulator_;  // unsigned: wraps
  // For example, with ticks 1000 and accumulator 0, the seed is 1000 and the accumulator becomes 0
  // + (1000 & 0xFF = 232) + 100 = 332.
  accumulator_ += (seed & 0xFFu) + 100u;
  state_ = seed;
}

std::uint32_t RandomDraw::next() {
  state_ = state_ * 214013u + 2531011u;
  // Returns bits 16 to 30 of the new state.
  return (state_ >> 16) & 0x7FFFu;
}

std::int32_t RandomDraw::draw(std::int32_t lo, std::int32_t hi) {
  // Negative bounds become 0 and the bounds are ordered, so draw(-5, 3) draws from 0 to 3.
  const std::int64_t a = std::min(std::max(lo, 0), std::max(hi, 0));
  const std::int64_t b = std::max(std::max(lo, 0), std::max(hi, 0));
  if (a == b) return static_cast<std::int32_t>(a);
  const std::int64_t range = b - a + 1;  // up to 2^31: 64 bits keep it exact
  // The result is a + next() mod range. For example, draw(1, 5) with next() = 12 gives 1 + 2 = 3.
  return static_cast<std::int32_t>(a + static_cast<std::int64_t>(next()) % range);
}

std::int32_t DrawScore(RandomDraw& random) { return random.reseedAndDraw(80, 100); }

namespace {

std::string fullWidthToAscii(std::string_view gbk) {
  std::string out;
  out.reserve(gbk.size());
  for (std::string_view c : splitCharacters(gbk)) {
    // Single-byte and four-byte characters get 0 here and pass through unchanged.
    const auto first = c.size() == 2 ? static_cast<unsigned char>(c[0]) : 0u;
    const auto second = c.size() == 2 ? static_cast<unsigned char>(c[1]) : 0u;
    // A full-width character maps to its ASCII form by its second byte: A3 B1 becomes 0xB1 & 0x7F
    // = 0x31, which is '1'.
    if (first == 0xA3 && second >= 0xA1 && second <= 0xFE)
      out.push_back(static_cast<char>(second & 0x7F));
    else if (first == 0xA1 && second == 0xA1)
      out.push_back(' ');
    else
      out.append(c);
  }
  return out;
}

// The characters C's isspace accepts in the "C" locale.
bool isCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::int32_t ThresholdValue(std::string_view gbk) {
  const std::string text = fullWidthToAscii(gbk);
  std::size_t i = 0;
  while (i < text.size() && isCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulate the magnitude with a ceiling just past the 32-bit range.
  constexpr std::int64_t kCeiling = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    magnitude = std::min(kCeiling, magnitude * 10 + (text[i] - '0'));
  // For example, "-9999999999" saturates to -2^31, which is INT32_MIN.
  if (negative) return static_cast<std::int32_t>(-magnitude);  // -2^31 fits
  // A positive value stops at 2^31 - 1.
  return static_cast<std::int32_t>(std::min(magnitude, kCeiling - 1));
}

std::string CandidateLine(std::string_view name, std::int32_t score) {
  std::string line(name);
  line += " [";
  line += std::to_string(score);
  line += "\xB7\xD6]";  // 分]
  return line;
}

bool ListedNameSet::contains(std::string_view line) const {
  // A linear search, so each add costs time proportional to the number of lines held.
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

bool ListedNameSet::add(std::string_view line) {
  // Lines compare with their score included, so the same name with a different score is a new
  // line.
  if (contains(line)) return false;
  lines_.emplace_back(line);
  return true;
}

std::string PickChar(std::string_view prefix, std::string_view pool, RandomDraw& random) {
  const std::int64_t n = 取字符串长度(pool);
  // The pool size is counted in characters, not bytes. An empty pool makes draw(1, 0), which gives
  // 0 or 1, and either one appends nothing.
  const std::int32_t r =
      random.reseedAndDraw(1, static_cast<std::int32_t>(std::min<std::int64_t>(n, INT32_MAX)));
  std::string result(prefix);
  // Position 0 (an empty pool draws it) takes no character.
  if (r >= 1) result += 取字符串中间(pool, r, 1);
  return result;
}

std::string PickListEntry(std::string_view prefix, std::string_view list, RandomDraw& random) {
  // Splitting draws nothing, so reseeding after it keeps the sequence.
  return PickListEntry(prefix, splitNameList(list), random);
}

std::string PickListEntry(std::string_view prefix, const std::vector<std::string>& entries,
                          RandomDraw& random) {
  random.reseed();
  // An empty list makes draw(1, 0), which can give 1, so the r <= m test keeps such a draw from
  // indexing.
  const auto m = static_cast<std::int32_t>(std::min<std::size_t>(entries.size(), INT32_MAX));
  const std::int32_t r = random.draw(1, m);
  std::string result(prefix);
  if (r >= 1 && r <= m) result += entries[static_cast<std::size_t>(r - 1)];
  return result;
}

namespace {

std::string fixedName(const FormSettings& s, std::string_view pool, RandomDraw& random) {
  const std::string x = PickChar({}, pool, random);
  // With 一字 as the position, the fixed text comes before the drawn character; with any other
  // position it comes after.
  if (s.positionText == kOneCharacter) return s.surname + s.fixedText + x;
  return s.surname + x + s.fixedText;
}

void freeName(const FormSettings& s, std::string_view pool, const std::vector<std::string>& list,
              RandomDraw& random, NameCandidate& c) {
  // A length text that is neither 一字 nor 二字 leaves the candidate unchanged and draws nothing.
  if (s.lengthText == kOneCharacter) {
    c.name = PickChar(s.surname, pool, random);
    c.score = DrawScore(random);
  } else if (s.lengthText == kTwoCharacters) {
    c.name = PickListEntry(s.surname, list, random);
    c.score = DrawScore(random);
  }
}

}  // namespace

NameCandidate FormCandidate(const FormSettings& s, RandomDraw& random) {
  NameCandidate c;
  if (s.fixedMode) {
    // When both sexes are set, the girl's name replaces the boy's, but the boy's draws have still
    // moved the accumulator.
    if (s.boy) c.name = fixedName(s, BoyCharPool, random);
    if (s.girl) c.name = fixedName(s, GirlCharPool, random);
    c.score = DrawScore(random);
  } else {
    if (s.boy) freeName(s, BoyCharPool, BoyNameEntries(), random, c);
    if (s.girl) freeName(s, GirlCharPool, GirlNameEntries(), random, c);
  }
  return c;
}

std::vector<std::string> SimulatedRun(const FormSettings& settings, std::size_t count, std::uint32_t startTick) {
  std::uint32_t clock = startTick;
  // The lambda holds clock by reference, so each reseed sees the latest pause.
  RandomDraw random([&clock] { return clock; });
  ListedNameSet listed;
  constexpr int kStepsWithoutNews = 10000;
  // The run stops after count lines, or after 10,000 steps in a row with no new line.
  for (int idle = 0; listed.size() < count && idle < kStepsWithoutNews;) {
    const NameCandidate c = FormCandidate(settings, random);
    if (!listed.add(CandidateLine(c.name, c.score))) {
      ++idle;  // no pause: the next draw differs through the reseed's accumulator
      continue;
    }
    idle = 0;
    // The pause is 50 to 100 ticks, and it is drawn only after a new line.
    clock += static_cast<std::uint32_t>(random.reseedAndDraw(50, 100));  // the pause after a listed line
  }
  return listed.lines();
}

}  // namespace zelvo::engine
