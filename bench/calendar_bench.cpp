// Per-call cost of the calendar's conversions over random dates of its range,
// and of liblunar-date's Gregorian-to-lunar conversion on the same dates.
#include "calendar/lunar_calendar.h"

#include <benchmark/benchmark.h>
#include <lunar-date/lunar-date.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace zc = zelvo::calendar;

namespace {

// One date in three forms: a solar date, its lunar counterpart, and a moment on that solar day at
// a random second of the day; every benchmark cycles through the same 4096 entries.
struct Sample {
  zc::SolarDate solar;
  zc::LunarDate lunar;
  zc::DateTime moment;
};

// Fixed seed, so every run measures the same dates.
const std::vector<Sample>& samples() {
  static const std::vector<Sample> all = [] {
    std::mt19937 random(20140204);
    // Each draw is a day offset added to 1901-04-07, so every sample falls between that date and
    // 2048-12-31.
    std::uniform_int_distribution<std::int32_t> day(0, zc::DaysBetween({2048, 12, 31}, {1901, 4, 7}));
    // Covers each second of a day, split below into hour, minute and second: t = 45296 gives
    // 12:34:56.
    std::uniform_int_distribution<int> second(0, 86399);
    std::vector<Sample> v;
    // A draw whose lunar conversion fails is skipped without counting, so the vector always ends
    // with exactly 4096 samples.
    while (v.size() < 4096) {
      Sample s;
      s.solar = {1901, 4, 7};  // from here on every lunar date also converts back
      zc::StepDays(s.solar, day(random));
      if (!zc::SolarToLunar(s.solar, s.lunar)) continue;
      const int t = second(random);
      s.moment = *zc::FromFields({s.solar.year, s.solar.month, s.solar.day, t / 3600, t / 60 % 60, t % 60});
      v.push_back(s);
    }
    return v;
  }();
  return all;
}

void BM_SolarToLunar(benchmark::State& state) {
  const auto& v = samples();
  std::size_t i = 0;
  for (auto _ : state) {
    zc::LunarDate out;
    benchmark::DoNotOptimize(zc::SolarToLunar(v[i].solar, out));
    // The written date is also kept, so the conversion's stores cannot be dropped.
    benchmark::DoNotOptimize(out);
    // Wraps to the first sample after the last, so long runs reuse the same dates in the same
    // order.
    i = (i + 1) % v.size();
  }
}
BENCHMARK(BM_SolarToLunar);

void BM_LunarToSolar(benchmark::State& state) {
  const auto& v = samples();
  std::size_t i = 0;
  for (auto _ : state) {
    zc::SolarDate out;
    benchmark::DoNotOptimize(zc::LunarToSolar(v[i].lunar, out));
    benchmark::DoNotOptimize(out);
    i = (i + 1) % v.size();
  }
}
BENCHMARK(BM_LunarToSolar);

void BM_SexagenaryOf(benchmark::State& state) {
  const auto& v = samples();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zc::SexagenaryOf(v[i].moment));
    i = (i + 1) % v.size();
  }
}
BENCHMARK(BM_SexagenaryOf);

void BM_FormatLunarText(benchmark::State& state) {
  const auto& v = samples();
  // The template is copied into a string once, outside the timed loop, so only the formatting is
  // measured.
  const std::string templ(zc::kDefaultDateTemplate);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zc::FormatLunarText(v[i].moment, templ));
    i = (i + 1) % v.size();
  }
}
BENCHMARK(BM_FormatLunarText);

void BM_PeerSolarToLunar(benchmark::State& state) {
  const auto& v = samples();
  ::LunarDate* peer = lunar_date_new();
  std::size_t i = 0;
  for (auto _ : state) {
    const zc::SolarDate& d = v[i].solar;
    lunar_date_set_solar_date(peer, static_cast<GDateYear>(d.year), static_cast<GDateMonth>(d.month),
                              static_cast<GDateDay>(d.day), 0, nullptr);
    // The peer call's result is never read; the memory clobber keeps its work from being optimised
    // away.
    benchmark::ClobberMemory();
    i = (i + 1) % v.size();
  }
  lunar_date_free(peer);
}
BENCHMARK(BM_PeerSolarToLunar);

}  // namespace
