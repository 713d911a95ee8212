#include "engine/name_details.h"
#include "platform/codec.h"

#include <benchmark/benchmark.h>

using namespace zelvo::engine;

// What a tooltip costs before drawing: the details of one three-character name.
static void BM_NameDetails(benchmark::State& state) {
  const std::string name = zelvo::platform::utf8ToGbk("欧阳浩宇");
  for (auto _ : state) benchmark::DoNotOptimize(nameDetails(name));
}
BENCHMARK(BM_NameDetails);

// A name with a 多音字, a rare character and one beyond the BMP: every hint.
static void BM_NameDetailsWithHints(benchmark::State& state) {
  const std::string name = zelvo::platform::utf8ToGbk("李行𬌗");
  for (auto _ : state) benchmark::DoNotOptimize(nameDetails(name));
}
BENCHMARK(BM_NameDetailsWithHints);
