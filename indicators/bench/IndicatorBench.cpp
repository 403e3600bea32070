// Indicator speed: every indicator over 100k bars from an empty cache (cold)
// and again over its filled cache (warm), in nanoseconds per bar; and the
// whole set over the 1650 visible bars of a wide chart.
#include <string>

#include <benchmark/benchmark.h>

#include "indicators/IndicatorSet.h"
#include "indicators/IndicatorTable.h"
#include "indicators/bench/PainterSweep.h"
#include "indicators/tests/TestSeries.h"
#include "market/KLineSeries.h"

namespace {

// The bar count only picks one of two static series: above 10000 the big one, otherwise the chart
// one. Each is filled on its first use, so a later call on the same side gets the existing bars
// back whatever count it passes.
CKLineSeries& Series(int bars) {
  static CKLineSeries big, chart;
  CKLineSeries& s = bars > 10000 ? big : chart;
  if (s.GetSize() == 0) indicator_test::FillRandomWalk(&s, bars, 20261218);
  return s;
}

// The library multiplies the value by the iterations, divides by the time and inverts, which
// leaves time per iteration over bars * 1e-9. At 100000 bars an iteration of 1 ms gives 1e-3 /
// 1e-4 = 10 ns per bar.
void SetNsPerBar(benchmark::State& state, int bars) {
  state.counters["NsPerBar"] = benchmark::Counter(
      bars * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

constexpr int kBigSeries = 100000;

void BM_IndicatorCold(benchmark::State& state, int id) {
  CKLineSeries& series = Series(kBigSeries);
  CIndicatorSet set;
  CIndicator* x = set.GetIndicator(id);
  x->AttachSeries(&series);
  const int lines = FindIndicatorType(id)->lines;
  for (auto _ : state) {
    // Clearing is inside the timed loop, so its own cost is part of the cold figure.
    x->Clear();
    benchmark::DoNotOptimize(PainterSweep(*x, lines, 0, series.GetSize() - 1));
  }
  SetNsPerBar(state, series.GetSize());
}

void BM_IndicatorWarm(benchmark::State& state, int id) {
  CKLineSeries& series = Series(kBigSeries);
  CIndicatorSet set;
  CIndicator* x = set.GetIndicator(id);
  x->AttachSeries(&series);
  const int lines = FindIndicatorType(id)->lines;
  // This untimed pass fills the cache; without it the first timed iteration would be a cold one.
  PainterSweep(*x, lines, 0, series.GetSize() - 1);
  for (auto _ : state) benchmark::DoNotOptimize(PainterSweep(*x, lines, 0, series.GetSize() - 1));
  SetNsPerBar(state, series.GetSize());
}

// A chart paint: every member of a freshly bound set over the visible bars.
constexpr int kChartSeries = 2000, kVisibleBars = 1650;

void BM_WholeSetVisibleBars(benchmark::State& state, bool warm) {
  CKLineSeries& series = Series(kChartSeries);
  CIndicatorSet set;
  set.AttachSeries(&series);
  const int first = series.GetSize() - kVisibleBars, last = series.GetSize() - 1;
  auto paint = [&] { return PaintSet(set, first, last); };
  if (warm) paint();
  for (auto _ : state) {
    if (!warm) set.ClearAll();
    benchmark::DoNotOptimize(paint());
  }
  SetNsPerBar(state, kVisibleBars);
}

int RegisterAll() {
  CIndicatorSet set;
  for (int i = 0; i < GetIndicatorTypeCount(); ++i) {
    const IndicatorTypeInfo& t = GetIndicatorTypeAt(i);
    // The benchmark functions use the result of GetIndicator unchecked, so types without a member
    // in the set must be dropped here.
    if (!set.GetIndicator(t.id)) continue;
    const std::string name = t.shortName;
    benchmark::RegisterBenchmark(("Indicator/" + name + "/cold").c_str(), BM_IndicatorCold, t.id)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Indicator/" + name + "/warm").c_str(), BM_IndicatorWarm, t.id)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("IndicatorSet/1650 visible bars/cold", BM_WholeSetVisibleBars, false)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("IndicatorSet/1650 visible bars/warm", BM_WholeSetVisibleBars, true)
      ->Unit(benchmark::kMicrosecond);
  return 0;
}

// Initialising this constant registers the benchmarks before main runs, which is when the library
// looks for them.
const int kRegistered = RegisterAll();

}  // namespace

BENCHMARK_MAIN();
