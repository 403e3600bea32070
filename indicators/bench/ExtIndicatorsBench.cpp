// What IndicatorBench's sweep over the set does not reach, over 100k bars:
// MIKE's six levels, which come only through Calculate6 and are not cached
// (so cold and warm cost the same), and the price pane's range. NsPerBar is
// the figure to read.
#include <benchmark/benchmark.h>

#include "indicators/IndicatorMIKE.h"
#include "indicators/IndicatorPriceRange.h"
#include "indicators/tests/ExtSeries.h"

namespace {

const int kBars = 100000;

CKLineSeries& Series() {
  static CKLineSeries* series = [] {
    auto* s = new CKLineSeries;
    ext_test::Fill(s, ext_test::RandomWalk(kBars, 4242));
    return s;
  }();
  return *series;
}

// Nanoseconds per bar from the time of one iteration over kBars bars.
void CountBars(benchmark::State& state) {
  state.counters["NsPerBar"] = benchmark::Counter(
      kBars / 1e9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MikeLevels(benchmark::State& state) {
  CIndicatorMIKE mike(&Series());
  double v[6];
  for (auto _ : state) {
    for (int i = 0; i < kBars; ++i) mike.Calculate6(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], i);
    benchmark::DoNotOptimize(v[0]);
  }
  CountBars(state);
}
BENCHMARK(BM_MikeLevels)->Unit(benchmark::kMillisecond);

// The whole series in one request.
void BM_PriceRange(benchmark::State& state) {
  CIndicatorPriceRange range(&Series());
  for (auto _ : state) {
    double lo, hi;
    range.GetMinMaxInfo(0, kBars - 1, &lo, &hi);
    benchmark::DoNotOptimize(hi);
  }
  CountBars(state);
}
BENCHMARK(BM_PriceRange)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
