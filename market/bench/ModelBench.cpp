// Costs of the market data model on the feed's busiest paths.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "market/GroupStore.h"
#include "market/MarketTime.h"
#include "market/Security.h"
#include "market/SecurityList.h"

namespace {

CMarketTime Start() {
  CMarketTime t;
  t.SetDateTime(2005, 10, 18, 9, 0, 0);
  return t;
}

TickRecord TickAt(int32_t time, int i) {
  TickRecord t = {};
  t.time = time;
  t.last = 3000.0f + static_cast<float>(i % 37);
  t.bid = t.last - 1;
  t.ask = t.last + 1;
  t.volume = static_cast<float>(i) * 2.0f;
  return t;
}

// Appending a day's trades one at a time, as the real-time decoders do.
void BM_AppendTicks(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int32_t t0 = Start().GetTime();
  for (auto _ : state) {
    CTickArray ticks;
    for (int i = 0; i < n; ++i) ticks.Add(TickAt(t0 + i / 4, i));
    benchmark::DoNotOptimize(ticks.GetData());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AppendTicks)->Arg(100000)->Unit(benchmark::kMillisecond);

// Folding 100k trades into an empty intraday series of each cycle.
void BM_MergeTicks(benchmark::State& state) {
  const int cycle = static_cast<int>(state.range(0));
  const int n = 100000;
  CSecurity source;
  source.SetCode(kMarketSHQH, "cu0512");
  const int32_t t0 = Start().GetTime();
  for (int i = 0; i < n; ++i) source.GetTickArray().Add(TickAt(t0 + i / 4, i));
  for (auto _ : state) {
    state.PauseTiming();
    CSecurity s(source);
    state.ResumeTiming();
    s.BuildIntradayBars(cycle);
    benchmark::DoNotOptimize(s.GetKLine(cycle).GetSize());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MergeTicks)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

// A repaint after the merge: only the ticks since the last paint are folded.
void BM_MergeTicksRepaint(benchmark::State& state) {
  CSecurity s;
  s.SetCode(kMarketSHQH, "cu0512");
  const int32_t t0 = Start().GetTime();
  for (int i = 0; i < 100000; ++i) s.GetTickArray().Add(TickAt(t0 + i / 4, i));
  s.BuildIntradayBars(kCycle1Min);
  for (auto _ : state) {
    s.BuildIntradayBars(kCycle1Min);
    benchmark::DoNotOptimize(s.GetKLine(kCycle1Min).GetSize());
  }
}
BENCHMARK(BM_MergeTicksRepaint);

// Storing every minute of a 1440-minute forex day, in feed order and shuffled.
void BM_SetByTimeDay(benchmark::State& state) {
  const bool shuffled = state.range(0) != 0;
  CMarketTime start;
  start.SetDateTime(2005, 10, 18, 6, 0, 0);
  std::vector<MinuteRecord> minutes(1440);
  for (int i = 0; i < 1440; ++i) minutes[i] = MinuteRecord{1, start.GetTime() + 60 * i, 0, 0, 7.8f, 0, 0};
  if (shuffled) std::shuffle(minutes.begin(), minutes.end(), std::mt19937(1));
  for (auto _ : state) {
    CMinuteArray a;
    for (const MinuteRecord& m : minutes) a.SetByTime(m);
    benchmark::DoNotOptimize(a.GetData());
  }
  state.SetItemsProcessed(state.iterations() * 1440);
}
BENCHMARK(BM_SetByTimeDay)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The decoders' look-up of every quote's code in a 2000-security master list.
void BM_LookupByCode(benchmark::State& state) {
  CSecurityList list;
  std::vector<CString> codes;
  for (int i = 0; i < 2000; ++i) {
    CString code;
    code.Format("%d", 1000 + i * 7);
    codes.push_back(code);
    CSecurity s;
    s.SetCode(i % 2 ? kMarketJZWH : kMarketSHQH, code);
    list.Add(s);
  }
  list.RebuildIndex();
  size_t k = 0;
  for (auto _ : state) {
    int index = -1;
    benchmark::DoNotOptimize(list.Lookup(codes[k], nullptr, &index));
    benchmark::DoNotOptimize(index);
    k = (k + 1) % codes.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupByCode);

// Rebuilding a quote view of one 300-security market whose records hold full
// histories (a year of day bars, a day of ticks, minutes and 1-minute bars).
void BM_FillByType(benchmark::State& state) {
  CSecurityList& master = GetSecurityList();
  master.Clear();
  const int32_t t0 = Start().GetTime();
  for (int i = 0; i < 300; ++i) {
    char code[16];
    std::snprintf(code, sizeof code, "cu%04d", i);
    CSecurity s;
    s.SetCode(kMarketSHQH, code);
    for (int d = 0; d < 250; ++d) s.GetKLine(kCycleDay).Add(KLineBar{20050101u + d, t0 - 86400 * d, 1, 2, 1, 2, 5, 0, 0, 0});
    for (int m = 0; m < 240; ++m) {
      s.GetKLine(kCycle1Min).Add(KLineBar{0, t0 + 60 * m, 1, 2, 1, 2, 5, 0, 0, 0});
      s.GetMinuteArray().Add(MinuteRecord{1, t0 + 60 * m, 0, 0, 2, 5, 0});
    }
    for (int k = 0; k < 2000; ++k) s.GetTickArray().Add(TickAt(t0 + 7 * k, k));
    master.Add(s);
  }
  master.RebuildIndex();
  CSecurityList view;
  for (auto _ : state) {
    view.FillByType(kListSHQH, nullptr);
    benchmark::DoNotOptimize(view.GetSize());
  }
  state.SetItemsProcessed(state.iterations() * 300);
  view.Clear();
  master.Clear();
}
BENCHMARK(BM_FillByType)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
