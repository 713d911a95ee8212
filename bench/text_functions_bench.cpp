#include "engine/name_data.h"
#include "engine/text_functions.h"

#include <benchmark/benchmark.h>

using namespace zelvo::engine;

// What one pick of a one-character name costs: the pool's length, then one character.
static void BM_PoolPick(benchmark::State& state) {
  std::int64_t p = 1;
  for (auto _ : state) {
    const std::int64_t n = 取字符串长度(GirlCharPool);
    benchmark::DoNotOptimize(取字符串中间(GirlCharPool, p, 1));
    p = p % n + 1;
  }
}
BENCHMARK(BM_PoolPick);

// Every two-character pick splits its list afresh.
static void BM_SplitBoyNameList(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(splitNameList(BoyNameList));
}
BENCHMARK(BM_SplitBoyNameList);
