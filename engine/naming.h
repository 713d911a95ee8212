#pragma once
// The naming engine's arithmetic: the random source, scores, the threshold
// conversion, candidate lines, the per-run set of listed lines, and the
// forming of one candidate from the form's settings. Plain C++: no Qt, no host.
// Texts are GBK byte strings.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::engine {

// Milliseconds since system start, wrapped to 32 bits.
using TickSource = std::function<std::uint32_t()>;

// The engine's one random source: a linear congruential generator reseeded
// from the tick count and an accumulator before every draw. The tick source
// is injected so that tests can fix the sequence.
class RandomDraw {
 public:
  explicit RandomDraw(TickSource ticks) : ticks_(std::move(ticks)) {}

  // seed = ticks + accumulator (mod 2^32); accumulator += (seed & 0xFF) + 100.
  void reseed();
  // 0 to 32767; advances the state.
  std::uint32_t next();
  // An integer between the bounds, both included. A negative bound counts as
  // 0; the bounds may come in either order; equal bounds give that bound.
  std::int32_t draw(std::int32_t lo, std::int32_t hi);
  // reseed() then draw(): what every routine of the engine does.
  std::int32_t reseedAndDraw(std::int32_t lo, std::int32_t hi) {
    reseed();
    return draw(lo, hi);
  }

  std::uint32_t seedAccumulator() const { return accumulator_; }
  std::uint32_t state() const { return state_; }

 private:
  TickSource ticks_;
  std::uint32_t accumulator_ = 0;
  std::uint32_t state_ = 0;
};

// A candidate's score: 80 to 100 inclusive, after a reseed.
std::int32_t DrawScore(RandomDraw& random);

// The threshold typed into the form as an integer: full-width ASCII (row 0xA3)
// and the ideographic space become ASCII first, then the text reads as atoi
// reads it (leading white space, one sign, digits up to the first non-digit,
// 0 without digits). A value beyond 32 bits saturates to INT32_MAX or
// INT32_MIN instead of wrapping.
std::int32_t ThresholdValue(std::string_view gbk);

// name + " [" + score + "分]"
std::string CandidateLine(std::string_view name, std::int32_t score);

// The lines listed in one run, in order of listing.
class ListedNameSet {
 public:
  // False (and nothing changes) when an equal line, byte for byte, is held.
  bool add(std::string_view line);
  bool contains(std::string_view line) const;
  std::size_t size() const { return lines_.size(); }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

// prefix + one character of the pool, drawn after a reseed. An empty pool
// gives the prefix alone.
std::string PickChar(std::string_view prefix, std::string_view pool, RandomDraw& random);
// prefix + one entry of a name list (see splitNameList), drawn after a
// reseed that comes before the split. A list without entries gives the prefix.
std::string PickListEntry(std::string_view prefix, std::string_view list, RandomDraw& random);
// The same pick from a list already split: the same draw, the same result.
std::string PickListEntry(std::string_view prefix, const std::vector<std::string>& entries,
                          RandomDraw& random);

// What one step of a run reads from the form.
struct FormSettings {
  std::string surname;
  bool boy = false;
  bool girl = false;
  std::string lengthText;  // the name-length box's selected item: "一字", "二字" or empty
  bool fixedMode = false;
  std::string positionText;  // "一字": the fixed text comes first
  std::string fixedText;     // used as typed, empty or long alike
};

struct NameCandidate {
  std::string name;       // empty when no name could be formed
  std::int32_t score = 0; // 0 when no score was drawn
};

// One candidate from the settings: the forming steps of a run's step, with
// their draws in order. In fixed mode the length is ignored and a score is
// drawn even when no sex is selected; in free mode a score is drawn only
// for a formed name.
NameCandidate FormCandidate(const FormSettings& settings, RandomDraw& random);

// The lines a run lists, in order, with the settings held still and a clock
// that starts at `startTick` and moves on only by each pause the run draws
// after a listed line: the same start gives the same lines. At most `count`; fewer only when 10,000
// steps in a row list nothing new.
std::vector<std::string> SimulatedRun(const FormSettings& settings, std::size_t count, std::uint32_t startTick);

// GBK texts the form and the engine compare against.
inline constexpr std::string_view kOneCharacter = "\xD2\xBB\xD7\xD6";  // 一字
inline constexpr std::string_view kTwoCharacters = "\xB6\xFE\xD7\xD6";  // 二字

}  // namespace zelvo::engine
