// The naming engine's arithmetic: the random source, scores, thresholds,
// candidate lines and the forming of one candidate.
#include "engine/name_data.h"
#include "engine/naming.h"
#include "engine/text_functions.h"
#include "platform/codec.h"

#include <gtest/gtest.h>

#include <climits>

using namespace zelvo;
using namespace zelvo::engine;

namespace {

std::string g(const char* utf8) { return platform::utf8ToGbk(utf8); }

TickSource fixedTick(std::uint32_t t) {
  return [t] { return t; };
}

}  // namespace

TEST(RandomDraw, ReseedAndGeneratorFollowTheFixedSequence) {
  // Worked out by hand: seed = tick + accumulator, accumulator += (seed & 0xFF) + 100,
  // state = state * 214013 + 2531011, output = bits 16-30.
  RandomDraw r(fixedTick(1000));
  struct Step {
    std::uint32_t output, accumulator;
    std::int32_t score;
  };
  const Step steps[] = {{3304, 332, 87}, {4388, 484, 100}, {4884, 788, 92}};
  RandomDraw scores(fixedTick(1000));
  for (const Step& s : steps) {
    r.reseed();
    EXPECT_EQ(r.next(), s.output);
    EXPECT_EQ(r.seedAccumulator(), s.accumulator);
    EXPECT_EQ(DrawScore(scores), s.score);
  }

  // The seed wraps at 32 bits.
  RandomDraw wrap(fixedTick(0xFFFFFFF0));
  wrap.reseed();
  EXPECT_EQ(wrap.seedAccumulator(), 340u);
  wrap.reseed();
  EXPECT_EQ(wrap.state(), 0x144u);
  EXPECT_EQ(wrap.seedAccumulator(), 508u);
}

TEST(RandomDraw, BoundsRules) {
  struct Case {
    std::int32_t lo, hi;
    std::int64_t base, range;  // expected: base + output % range; range 0: exactly base
  };
  const Case cases[] = {
      {80, 100, 80, 21}, {100, 80, 80, 21},  {-5, 3, 0, 4},       {3, -5, 0, 4},
      {-3, -7, 0, 0},    {5, 5, 5, 0},       {1, 0, 0, 2},        {0, INT32_MAX, 0, std::int64_t{INT32_MAX} + 1},
      {INT32_MIN, 7, 0, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi);
    RandomDraw drawn(fixedTick(4242)), raw(fixedTick(4242));
    drawn.reseed();
    raw.reseed();
    const std::int32_t v = drawn.draw(c.lo, c.hi);
    if (c.range == 0) {
      EXPECT_EQ(v, c.base);
      EXPECT_EQ(drawn.state(), raw.state());  // equal bounds draw nothing
    } else {
      EXPECT_EQ(v, c.base + raw.next() % c.range);
    }
  }
  // Every score over many ticks stays within 80..100 and reaches both ends.
  std::uint32_t tick = 0;
  RandomDraw r([&tick] { return tick++; });
  bool low = false, high = false;
  for (int k = 0; k < 5000; ++k) {
    const std::int32_t s = DrawScore(r);
    ASSERT_GE(s, 80);
    ASSERT_LE(s, 100);
    low |= s == 80;
    high |= s == 100;
  }
  EXPECT_TRUE(low && high);
}

TEST(Threshold, ReadsFullWidthDigitsThenAsAtoi) {
  struct Case {
    std::string text;
    std::int32_t value;
  };
  const Case cases[] = {
      {g("９０"), 90},
      {g("85分"), 85},
      {"", 0},
      {"98", 98},
      {g("分"), 0},
      {"abc", 0},
      {g("　 \t-12x"), -12},  // ideographic space, space, tab
      {g("＋７"), 7},
      {g("－５"), -5},
      {"+-3", 0},
      {"- 3", 0},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"2147483648", INT32_MAX},
      {"99999999999999999999999", INT32_MAX},
      {"-99999999999999999999999", INT32_MIN},
      {"\xA3", 0},  // a lead byte with nothing after it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::gbkToUtf8(c.text));
    EXPECT_EQ(ThresholdValue(c.text), c.value);
  }
}

TEST(CandidateLines, FormatAndOneListingPerRun) {
  EXPECT_EQ(CandidateLine(g("李浩然"), 98), g("李浩然 [98分]"));
  EXPECT_EQ(CandidateLine("", 0), g(" [0分]"));
  EXPECT_EQ(CandidateLine(g("李"), 100), g("李 [100分]"));

  ListedNameSet set;
  EXPECT_TRUE(set.add(g("李明 [90分]")));
  EXPECT_TRUE(set.add(g("李明 [91分]")));  // same name, other score
  EXPECT_FALSE(set.add(g("李明 [90分]")));
  EXPECT_TRUE(set.add("a"));
  EXPECT_TRUE(set.add("A"));  // byte for byte, case and all
  EXPECT_EQ(set.lines(), (std::vector<std::string>{g("李明 [90分]"), g("李明 [91分]"), "a", "A"}));
}

TEST(Picks, OneCharacterOrEntryAfterAReseed) {
  // Tick 1000: first output 3304.
  RandomDraw r(fixedTick(1000));
  EXPECT_EQ(PickChar(g("李"), g("甲乙丙"), r), g("李乙"));  // 1 + 3304 % 3 = 2
  RandomDraw e(fixedTick(1000));
  EXPECT_EQ(PickListEntry(g("王"), g("浩然 子轩\r\n梦琪 思远"), e), g("王浩然"));  // 1 + 3304 % 4 = 1
  // Nothing to pick from: the prefix alone, whatever the draw.
  for (std::uint32_t t : {0u, 1u, 2u, 3u}) {
    RandomDraw z(fixedTick(t));
    EXPECT_EQ(PickChar(g("李"), "", z), g("李"));
    EXPECT_EQ(PickListEntry(g("李"), "", z), g("李"));
  }
  // Every pick from the real pools is one character of the pool.
  std::uint32_t tick = 7;
  RandomDraw many([&tick] { return tick += 13; });
  for (int k = 0; k < 200; ++k) {
    const std::string c = PickChar({}, GirlCharPool, many);
    ASSERT_EQ(取字符串长度(c), 1);
    ASSERT_NE(GirlCharPool.find(c), std::string_view::npos);
  }
}

// Two-character steps draw from lists split once; the picks must be exactly
// those of splitting the list afresh at every step.
TEST(FormCandidate, SplitOnceListsPickAsSplittingAfresh) {
  EXPECT_EQ(BoyNameEntries(), splitNameList(BoyNameList));
  EXPECT_EQ(GirlNameEntries(), splitNameList(GirlNameList));
  for (const bool boy : {true, false}) {
    FormSettings s;
    s.surname = g("欧阳");
    s.boy = boy;
    s.girl = !boy;
    s.lengthText = std::string(kTwoCharacters);
    const std::string_view list = boy ? BoyNameList : GirlNameList;
    // Ticks that step irregularly, so seeds cover every low byte and many entries.
    std::uint32_t tick = 0, expectTick = 0;
    RandomDraw r([&tick] { return tick = tick * 1103515245u + 12345u; });
    RandomDraw expect([&expectTick] { return expectTick = expectTick * 1103515245u + 12345u; });
    for (int k = 0; k < 5000; ++k) {
      const NameCandidate c = FormCandidate(s, r);
      ASSERT_EQ(c.name, PickListEntry(s.surname, list, expect)) << "step " << k;
      ASSERT_EQ(c.score, DrawScore(expect)) << "step " << k;
    }
  }
}

TEST(FormCandidate, ModesAndMissingSettings) {
  const std::string surname = g("李");
  auto settings = [&] {
    FormSettings s;
    s.surname = surname;
    s.boy = true;
    s.lengthText = std::string(kTwoCharacters);
    s.positionText = std::string(kOneCharacter);
    return s;
  };

  // Free mode, two characters: one entry of the boys' list, then the score.
  {
    RandomDraw r(fixedTick(500)), expect(fixedTick(500));
    const NameCandidate c = FormCandidate(settings(), r);
    EXPECT_EQ(c.name, PickListEntry(surname, BoyNameList, expect));
    EXPECT_EQ(c.score, DrawScore(expect));
  }
  // Free mode, one character, girl.
  {
    FormSettings s = settings();
    s.boy = false;
    s.girl = true;
    s.lengthText = std::string(kOneCharacter);
    RandomDraw r(fixedTick(77)), expect(fixedTick(77));
    const NameCandidate c = FormCandidate(s, r);
    EXPECT_EQ(c.name, PickChar(surname, GirlCharPool, expect));
    EXPECT_EQ(c.score, DrawScore(expect));
  }
  // Fixed mode ignores the length; position "一字" puts the fixed text first.
  for (const bool first : {true, false}) {
    for (const char* length : {"", "一字", "二字"}) {
      FormSettings s = settings();
      s.fixedMode = true;
      s.lengthText = g(length);
      s.positionText = first ? std::string(kOneCharacter) : std::string(kTwoCharacters);
      s.fixedText = g("天");
      RandomDraw r(fixedTick(31)), expect(fixedTick(31));
      const NameCandidate c = FormCandidate(s, r);
      const std::string x = PickChar({}, BoyCharPool, expect);
      EXPECT_EQ(c.name, first ? surname + g("天") + x : surname + x + g("天"));
      EXPECT_EQ(c.score, DrawScore(expect));
    }
  }
  // Fixed text used as typed: empty, or longer than one character.
  {
    FormSettings s = settings();
    s.fixedMode = true;
    s.fixedText = g("天明");
    RandomDraw r(fixedTick(9)), expect(fixedTick(9));
    EXPECT_EQ(FormCandidate(s, r).name, surname + g("天明") + PickChar({}, BoyCharPool, expect));
  }
  // No sex, or no length in free mode: no name and score 0; fixed mode still draws a score.
  {
    FormSettings noSex = settings();
    noSex.boy = false;
    RandomDraw r(fixedTick(3));
    const NameCandidate c = FormCandidate(noSex, r);
    EXPECT_EQ(c.name, "");
    EXPECT_EQ(c.score, 0);
    EXPECT_EQ(r.seedAccumulator(), 0u);  // nothing drawn

    FormSettings noLength = settings();
    noLength.lengthText.clear();
    EXPECT_EQ(FormCandidate(noLength, r).score, 0);
    EXPECT_EQ(CandidateLine(FormCandidate(noLength, r).name, 0), g(" [0分]"));

    noSex.fixedMode = true;
    const NameCandidate fixed = FormCandidate(noSex, r);
    EXPECT_EQ(fixed.name, "");
    EXPECT_GE(fixed.score, 80);
  }
}
