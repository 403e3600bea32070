// What a chart paint benchmark needs around its paints: the classic scheme's
// chart colours (the rest white) with indicator lists a benchmark fills, the
// clock, and the mean and best of runs, each ended by a flush of the drawing
// calls.
#pragma once

#include <algorithm>

#include "charts/ChartSettings.h"
#include "platform/classlib/win/ClassLibWin.h"

namespace chartbench {

class CBenchSettings : public IChartSettings {
 public:
  COLORREF GetColor(int slot) override {
    static const COLORREF chart[] = {0x000000, 0xA80000, 0x0000FF, 0x00FF00, 0xFFFF00, 0xFFFFFF, 0xE9F3F7,
                                     0x7F7F00, 0x808080, 0x00FFFF, 0xFFFF00, 0xFFFFFF, 0x00FFFF, 0xFF54FF,
                                     0xFF0000, 0x00FF00, 0xE9F3F7};
    return slot >= 15 && slot <= 31 ? chart[slot - 15] : 0xFFFFFF;
  }
  CDWordArray& GetMainChartIndicators() override { return m_main; }
  CDWordArray& GetSubChartIndicators() override { return m_sub; }
  CIndicatorSet& GetIndicatorSet() override { return m_set; }
  int GetPriceAdjustMode() override { return 1; }
  void SetPriceAdjustMode(int) override {}
  int GetChartViewMode() override { return 1; }
  void SetChartViewMode(int) override {}

 protected:
  CDWordArray m_main, m_sub;
  CIndicatorSet m_set;
};

inline double Now() {
  LARGE_INTEGER f, t;
  ::QueryPerformanceFrequency(&f);
  ::QueryPerformanceCounter(&t);
  return (double)t.QuadPart / (double)f.QuadPart;
}

struct Timing {
  double mean = 0, best = 1e9;
};

template <class F>
Timing Time(int runs, F f) {
  Timing t;
  double sum = 0;
  for (int i = 0; i < runs; ++i) {
    const double start = Now();
    f();
    ::GdiFlush();
    const double d = Now() - start;
    sum += d;
    t.best = std::min(t.best, d);
  }
  t.mean = sum / runs;
  return t;
}

}  // namespace chartbench
