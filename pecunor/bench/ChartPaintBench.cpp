// The 投资分析 chart of ten years of trading days drawn into its memory bitmap
// (frame, legend, axis, the two lines, the bars with their months, the verdict)
// against plain GDI polylines of the same points into a memory DC, in the same
// run, on Windows (under Wine here): the drawing needs the platform's calls.
// Prints one table.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "pecunor/NetValuePainter.h"
#include "tests/support/BenchClock.h"
#include "tests/support/Dib32.h"

namespace {

using benchclock::Now;

const int kWidth = 900, kHeight = 420, kPoints = 2500, kRuns = 20;

// Ten years of points, the index and the return wandering, the stocks' share
// of the net value moving between a tenth and nine tenths.
CNetValueSeries Series() {
  CNetValueSeries s;
  unsigned seed = 11;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  double change = 0, amount = 0;
  int y = 2014, m = 1, d = 1;
  for (int i = 0; i < kPoints; i++) {
    if (++d > 28) {
      d = 1;
      if (++m > 12) {
        m = 1;
        y++;
      }
    }
    change += ((int)(next() % 201) - 100) / 100.0;
    amount += ((int)(next() % 201) - 98) * 10.0;
    IndexPoint ip;
    ip.date = y * 10000 + m * 100 + d;
    ip.change = change;
    s.index.push_back(ip);
    NetValuePoint np;
    np.date = ip.date;
    np.amount = i == 0 ? 0 : amount;
    np.net = 100000 + amount;
    np.market = np.net * (0.1 + (next() % 80) / 100.0);
    s.values.push_back(np);
    s.indexMin = std::min(s.indexMin, std::min(change, s.ReturnRatio((size_t)i)));
    s.indexMax = std::max(s.indexMax, std::max(change, s.ReturnRatio((size_t)i)));
  }
  return s;
}

// The floor: the same points as plain polylines, the bars as one poly-polyline.
void PlainPolylines(CDC& dc, const CNetValueSeries& s, const CNetValueScales& scales, CPen& green, CPen& red,
                    CPen& yellow) {
  dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(0, 0, 0));
  std::vector<POINT> index, ret, bars;
  std::vector<DWORD> counts;
  for (size_t i = 0; i < s.index.size(); i++) {
    int x = scales.X(i);
    index.push_back({x, scales.Y(s.index[i].change) - 1});
    ret.push_back({x, scales.Y(s.ReturnRatio(i))});
    bars.push_back({x, scales.bandTop - 1});
    bars.push_back({x, scales.bandTop - scales.BarHeight(s.values[i].market, s.values[i].net)});
    counts.push_back(2);
  }
  CPen* old = dc.SelectObject(&green);
  dc.Polyline(index.data(), (int)index.size());
  dc.SelectObject(&red);
  dc.Polyline(ret.data(), (int)ret.size());
  dc.SelectObject(&yellow);
  ::PolyPolyline(dc.m_hDC, bars.data(), counts.data(), (DWORD)counts.size());
  dc.SelectObject(old);
}

double Best(const std::vector<double>& times) {
  double best = times[0];
  for (double t : times) best = std::min(best, t);
  return best;
}

}  // namespace

int main() {
  CNetValueSeries series = Series();
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  ::ReleaseDC(nullptr, screen);
  void* bits = nullptr;
  HBITMAP bmp = zolttest::CreateDib32(mem, kWidth, kHeight, &bits);
  if (bmp == nullptr) {
    printf("no bitmap of %dx%d\n", kWidth, kHeight);
    return 1;
  }
  HGDIOBJ oldBitmap = ::SelectObject(mem, bmp);
  CDC dc;
  dc.Attach(mem);

  CNetValuePainter painter;
  CPen green(PS_SOLID, 1, kChartIndex), red(PS_SOLID, 1, kChartReturn), yellow(PS_SOLID, 1, kChartPosition);
  CNetValueScales scales = painter.Paint(dc, kWidth, kHeight, &series);  // warm-up: fonts and caches
  PlainPolylines(dc, series, scales, green, red, yellow);
  std::vector<double> chart, plain;
  // Turn about, so that whatever else the machine does weighs on both alike.
  for (int i = 0; i < kRuns; ++i) {
    double t0 = Now();
    painter.Paint(dc, kWidth, kHeight, &series);
    ::GdiFlush();
    double t1 = Now();
    PlainPolylines(dc, series, scales, green, red, yellow);
    ::GdiFlush();
    double t2 = Now();
    chart.push_back(t1 - t0);
    plain.push_back(t2 - t1);
  }
  dc.Detach();
  ::SelectObject(mem, oldBitmap);
  ::DeleteObject(bmp);
  ::DeleteDC(mem);

  printf("%-28s  %-34s  %10s  %10s  %7s\n", "binary", "benchmark", "chart", "polylines", "ratio");
  printf("%-28s  %-34s  %7.2f ms  %7.2f ms  %6.2fx\n", "pecunor_chart_paint_bench (Wine)",
         "NetValueChart/2500 points 900x420", Best(chart) * 1000, Best(plain) * 1000, Best(chart) / Best(plain));
  return 0;
}
