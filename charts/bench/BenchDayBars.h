// The day bars the chart benchmarks draw: a seeded walk of a copper contract's
// prices from 2000-01-01 (China time), the same in every run.
#pragma once

#include <algorithm>
#include <cstdint>

#include "market/KLineSeries.h"
#include "market/MarketTime.h"
#include "market/Security.h"

inline void AddBenchDayBars(CKLineSeries& series, int count) {
  uint32_t state = 2463534242u;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return (state >> 8) * (1.0 / 16777216.0);
  };
  double close = 38000;
  int32_t day = 946684800 - 8 * 3600;  // 2000-01-01 00:00 in China
  for (int i = 0; i < count; ++i, day += 86400) {
    const double open = close + (next() - 0.5) * 80;
    close = std::max(1000.0, open + (next() - 0.5) * 600);
    KLineBar bar = {};
    bar.time = day;
    bar.dateKey = (uint32_t)CMarketTime(day).GetDate();
    bar.open = (float)open;
    bar.close = (float)close;
    bar.high = (float)(std::max(open, close) + next() * 200);
    bar.low = (float)(std::min(open, close) - next() * 200);
    bar.volume = (float)(1000 + next() * 9000);
    bar.openInterest = (float)(50000 + i * 3);
    series.Add(bar);
  }
}

// The copper contract the chart benchmarks draw, with `count` of those day bars.
inline CSecurity MakeBenchSecurity(int count) {
  CSecurity s;
  s.SetCode(kMarketSHQH, "cu0601");
  s.SetName("铜0601");
  s.SetShortName("CU0601");
  AddBenchDayBars(s.GetKLine(kCycleDay), count);
  return s;
}
