// What a chart paint benchmark needs around its paints: the classic scheme's
// chart colours (the rest white) with indicator lists a benchmark fills, the
// window that owns the chart and the 32-bit bitmap it paints into, the clock,
// and the mean and best of runs, each ended by a flush of the drawing calls.
#pragma once

#include <algorithm>
#include <cstdio>

#include "charts/ChartSettings.h"
#include "platform/classlib/win/ClassLibWin.h"
#include "tests/support/BenchClock.h"
#include "tests/support/Dib32.h"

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

// The chart's owner window and a 32-bit DIB section of the same size selected
// into a memory DC of the screen; Create says on stdout what it could not make.
class CBenchTarget {
 public:
  BOOL Create(int width, int height) {
    if (!window.CreateEx(0, nullptr, "bench", WS_POPUP, 0, 0, width, height, nullptr, nullptr)) {
      printf("no window\n");
      return FALSE;
    }
    HDC screen = ::GetDC(nullptr);
    m_memory = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    m_dib = zolttest::CreateDib32(m_memory, width, height, &bits);
    if (m_dib == nullptr) {
      printf("no bitmap of %dx%d\n", width, height);
      return FALSE;
    }
    m_old = ::SelectObject(m_memory, m_dib);
    dc.Attach(m_memory);
    return TRUE;
  }
  ~CBenchTarget() {
    if (dc.m_hDC != nullptr) dc.Detach();
    if (m_old != nullptr) ::SelectObject(m_memory, m_old);
    if (m_dib != nullptr) ::DeleteObject(m_dib);
    if (m_memory != nullptr) ::DeleteDC(m_memory);
    if (window.m_hWnd != nullptr) window.DestroyWindow();
  }

  CWnd window;
  CDC dc;
  void* bits = nullptr;

 private:
  HDC m_memory = nullptr;
  HBITMAP m_dib = nullptr;
  HGDIOBJ m_old = nullptr;
};

using benchclock::Now;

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
