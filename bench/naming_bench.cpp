// One step of a run per kind of step: what the engine spends forming one candidate.
#include "engine/name_data.h"
#include "engine/naming.h"

#include <benchmark/benchmark.h>

#include <cstdint>

using namespace zelvo::engine;

namespace {

enum StepKind : std::int64_t { kOneChar, kTwoChars, kFixedFirst, kFixedSecond };

FormSettings settingsFor(std::int64_t kind, bool boy) {
  FormSettings s;
  s.surname = "\xC0\xEE";  // 李
  s.boy = boy;
  s.girl = !boy;
  s.lengthText = std::string(kind == kOneChar ? kOneCharacter : kTwoCharacters);
  s.fixedMode = kind == kFixedFirst || kind == kFixedSecond;
  s.positionText = std::string(kind == kFixedFirst ? kOneCharacter : kTwoCharacters);
  s.fixedText = "\xCC\xEC";  // 天
  return s;
}

void BM_Step(benchmark::State& state) {
  const FormSettings s = settingsFor(state.range(0), state.range(1) != 0);
  std::uint32_t tick = 1;
  RandomDraw random([&tick] { return tick += 7; });
  for (auto _ : state) benchmark::DoNotOptimize(FormCandidate(s, random));
}
BENCHMARK(BM_Step)
    ->ArgNames({"kind", "boy"})
    ->ArgsProduct({{kOneChar, kTwoChars, kFixedFirst, kFixedSecond}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// The same two-character pick splitting its list afresh, for comparison.
void BM_TwoCharPickSplittingAfresh(benchmark::State& state) {
  std::uint32_t tick = 1;
  RandomDraw random([&tick] { return tick += 7; });
  for (auto _ : state) benchmark::DoNotOptimize(PickListEntry("\xC0\xEE", BoyNameList, random));
}
BENCHMARK(BM_TwoCharPickSplittingAfresh)->Unit(benchmark::kMicrosecond);

}  // namespace
