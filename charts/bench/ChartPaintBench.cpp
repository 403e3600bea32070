// A full paint of a 1650-bar day chart (step 1, 1920 x 1080) with MA, BOLL and
// BBI over the price pane and MACD and KDJ below it, timed on Windows (under
// Wine here): warm, and cold right after the chart takes the security again as
// it does for every live update. Beside it, in the same run, plain GDI draws
// the same candles, lines and texts into the same bitmap. Then 10 000 paints
// must hold no more GDI objects than the first and give the same picture.
// Prints one table.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "charts/Chart.h"
#include "charts/ChartSettings.h"
#include "charts/bench/BenchDayBars.h"
#include "charts/bench/PaintBenchSupport.h"
#include "indicators/IndicatorTable.h"
#include "market/MarketTime.h"
#include "platform/classlib/win/ClassLibWin.h"

namespace {

const int kBars = 1650, kWidth = 1920, kHeight = 1080;
using chartbench::Now;
using chartbench::Time;
using chartbench::Timing;

// The classic scheme's chart colours with the benchmark's five indicators.
class CBenchSettings : public chartbench::CBenchSettings {
 public:
  CBenchSettings() {
    m_main.Add(kIndicatorMA);
    m_main.Add(kIndicatorBOLL);
    m_main.Add(kIndicatorBBI);
    m_sub.Add(kIndicatorMACD);
    m_sub.Add(kIndicatorKDJ);
  }
};

class CBenchOwner : public IChartOwner {
 public:
  explicit CBenchOwner(CWnd* window) : m_window(window) {}
  CWnd* GetChartWindow() override { return m_window; }
  void ShowInfoList(const char*, const CInfoArray&, int) override {}
  void OpenIndicatorParameters(int) override {}
  void SelectChartIndicator(int) override {}

 private:
  CWnd* m_window;
};

// The benchmarks' day bars with a quote at the last one.
CSecurity MakeSecurity() {
  CSecurity s = MakeBenchSecurity(kBars);
  CKLineSeries& series = s.GetKLine(kCycleDay);
  QuoteFields& q = s.GetQuote();
  q.prevClose = series.GetAt(kBars - 2)->close;
  q.last = q.open = series.GetAt(kBars - 1)->close;
  q.high = series.GetAt(kBars - 1)->high;
  q.low = series.GetAt(kBars - 1)->low;
  q.bid = q.last - 10;
  q.ask = q.last;
  q.volume = 12000;
  q.openInterest = 55000;
  return s;
}

// Plain GDI: the picture's elements drawn straight, with their values worked
// out before the clock starts.
struct Baseline {
  struct Candle {
    int x, high, low, top, bottom;
    bool falling;
  };
  std::vector<Candle> candles;
  std::vector<std::vector<POINT>> lines;  // price-pane and sub-pane lines
  std::vector<POINT> sticks;              // MACD histogram: from, to
  std::vector<COLORREF> lineColours;
  std::vector<std::pair<POINT, CString>> texts;

  void Draw(CDC* dc) const {
    dc->FillSolidRect(0, 0, kWidth, kHeight, 0x000000);
    CPen up(PS_SOLID, 1, 0x0000FF), down(PS_SOLID, 1, 0xFFFF00), frame(PS_SOLID, 1, 0xA80000);
    CPen* old = dc->SelectObject(&frame);
    for (int pane = 0; pane < 3; ++pane) {
      const int tops[] = {19, 664, 830}, bottoms[] = {664, 830, 1080 - 18};
      dc->Rectangle(68, tops[pane], 1719, bottoms[pane]);
    }
    for (const Candle& c : candles) {
      dc->SelectObject(c.falling ? &down : &up);
      dc->MoveTo(c.x, c.high);
      dc->LineTo(c.x, c.top);
      dc->MoveTo(c.x, c.bottom);
      dc->LineTo(c.x, c.low);
      if (c.falling) dc->FillSolidRect(c.x, c.top, 1, c.bottom - c.top, 0xFFFF00);
      else dc->Rectangle(c.x, c.top, c.x + 1, c.bottom);
    }
    for (size_t k = 0; k < lines.size(); ++k) {
      CPen pen(PS_SOLID, 1, lineColours[k]);
      dc->SelectObject(&pen);
      dc->Polyline(lines[k].data(), (int)lines[k].size());
      dc->SelectObject(&frame);
    }
    dc->SelectObject(&up);
    for (size_t i = 0; i + 1 < sticks.size(); i += 2) {
      dc->MoveTo(sticks[i]);
      dc->LineTo(sticks[i + 1]);
    }
    dc->SelectObject(old);
    dc->SetTextColor(0xFFFF00);
    dc->SetBkColor(0);
    for (const auto& t : texts) dc->TextOut(t.first.x, t.first.y, t.second);
  }
};

// The same picture's elements from the chart's own indicators after a paint.
Baseline BaselineOf(CChart& chart) {
  Baseline b;
  CKLineSeries& series = chart.GetSeries();
  double lo = 0, hi = 0;
  chart.GetPriceRange(chart.GetFirstVisible(), chart.GetLastVisible(), &lo, &hi);
  auto y = [&](double v) { return chart.PriceToY(v, CChart::kMapFull, lo, hi); };
  for (int i = chart.GetFirstVisible(); i <= chart.GetLastVisible(); ++i) {
    const KLineBar& bar = *series.GetAt(i);
    int centre = 0;
    chart.GetBarRect(i, nullptr, nullptr, nullptr, &centre);
    const int a = y(bar.open), c = y(bar.close);
    b.candles.push_back({centre, y(bar.high), y(bar.low), std::min(a, c), std::max(a, c) + 1, bar.close < bar.open});
  }
  auto addLine = [&](COLORREF colour, auto value, int top, int bottom, double min, double max) {
    std::vector<POINT> points;
    for (int i = chart.GetFirstVisible(); i <= chart.GetLastVisible(); ++i) {
      double v;
      if (!value(i, &v)) continue;
      int centre = 0;
      chart.GetBarRect(i, nullptr, nullptr, nullptr, &centre);
      points.push_back({centre, (int)(bottom - (bottom - top) * (v - min) / (max - min))});
    }
    b.lines.push_back(points);
    b.lineColours.push_back(colour);
  };
  CIndicatorSet& set = chart.GetIndicatorSet();
  const int plotTop = chart.GetPlotRect().top, plotBottom = chart.GetPlotRect().bottom;
  for (int days : {5, 10, 20})
    addLine(0xFFFFFF, [&](int i, double* v) { return set.m_ma.CalculateByDays(v, i, days, FALSE); }, plotTop,
            plotBottom, lo, hi);
  for (int k = 0; k < 3; ++k)
    addLine(0x00FFFF, [&](int i, double* v) {
      double l[3];
      if (!set.m_boll.Calculate3(&l[0], &l[1], &l[2], i, FALSE)) return FALSE;
      *v = l[k];
      return TRUE;
    }, plotTop, plotBottom, lo, hi);
  addLine(0xFFFFFF, [&](int i, double* v) { return set.m_bbi.Calculate1(v, i, FALSE); }, plotTop, plotBottom, lo, hi);
  const CRect macdPane = chart.GetSubPaneRect(0), kdjPane = chart.GetSubPaneRect(1);
  double mlo = 0, mhi = 0, klo = 0, khi = 0;
  set.m_macd.GetMinMaxInfo(chart.GetFirstVisible(), chart.GetLastVisible(), &mlo, &mhi);
  set.m_kdj.GetMinMaxInfo(chart.GetFirstVisible(), chart.GetLastVisible(), &klo, &khi);
  for (int k = 2; k < 4; ++k)
    addLine(0x00FFFF, [&](int i, double* v) {
      double l[4];
      if (!set.m_macd.Calculate4(&l[0], &l[1], &l[2], &l[3], i, FALSE)) return FALSE;
      *v = l[k];
      return TRUE;
    }, macdPane.top + 15, macdPane.bottom, mlo, mhi);
  for (int i = chart.GetFirstVisible(); i <= chart.GetLastVisible(); ++i) {
    double l[4];
    if (!set.m_macd.Calculate4(&l[0], &l[1], &l[2], &l[3], i, FALSE)) continue;
    int centre = 0;
    chart.GetBarRect(i, nullptr, nullptr, nullptr, &centre);
    const int h = macdPane.Height() - 15;
    auto my = [&](double v) { return (int)(macdPane.bottom - h * (v - mlo) / (mhi - mlo)); };
    b.sticks.push_back({centre, std::max<int>(macdPane.top + 15, std::min<int>(macdPane.bottom - 1, my(0)))});
    b.sticks.push_back({centre, my(2 * (l[2] - l[3]))});
  }
  for (int k = 0; k < 3; ++k)
    addLine(0xFF54FF, [&](int i, double* v) {
      double l[3];
      if (!set.m_kdj.Calculate3(&l[0], &l[1], &l[2], i, FALSE)) return FALSE;
      *v = l[k];
      return TRUE;
    }, kdjPane.top + 15, kdjPane.bottom, klo, khi);
  // Axis labels, date labels, titles and panel values: as many texts as the chart writes.
  CString text;
  for (int i = 0; i < 130; ++i) {
    text.Format("%.0f", lo + i * 37.5);
    b.texts.push_back({POINT{2 + (i % 3) * 700, 20 + (i * 8) % 1040}, text});
  }
  return b;
}

}  // namespace

int main() {
  CBenchSettings settings;
  SetChartSettings(&settings);
  chartbench::CBenchTarget target;
  if (!target.Create(kWidth, kHeight)) return 1;
  CBenchOwner owner(&target.window);
  const CSecurity security = MakeSecurity();
  CDC& dc = target.dc;
  void* const bits = target.bits;

  CChart chart;
  chart.SetOwner(&owner);
  chart.SetSecurity(security);
  chart.SetBarStep(1);
  chart.Draw(&dc, 0, 0, kWidth, kHeight, FALSE);  // warm-up: fonts, strings, caches
  const int shown = chart.GetLastVisible() - chart.GetFirstVisible() + 1;

  const int kRuns = 30;
  const Timing warm = Time(kRuns, [&] { chart.Paint(&dc); });
  const Timing cold = Time(kRuns, [&] {
    chart.SetSecurity(security);
    chart.SetWindow(-1, -1, -1);
    chart.Paint(&dc);
  });
  const Baseline baseline = BaselineOf(chart);
  const Timing plain = Time(kRuns, [&] { baseline.Draw(&dc); });

  // Many paints: no more objects held, the same picture.
  chart.Paint(&dc);
  std::vector<uint32_t> first((const uint32_t*)bits, (const uint32_t*)bits + (size_t)kWidth * kHeight);
  const long objects = CGdiObject::GetLiveObjectCount(), dcs = CDC::GetLiveObjectCount();
  long mostObjects = objects;
  const int kPaints = 10000;
  for (int i = 0; i < kPaints; ++i) {
    chart.Paint(&dc);
    mostObjects = std::max(mostObjects, CGdiObject::GetLiveObjectCount());
    // The idle time of a message loop frees the temporary objects.
    if (i % 100 == 99) {
      CGdiObject::DeleteTempMap();
      CDC::DeleteTempMap();
    }
  }
  const bool same = std::memcmp(first.data(), bits, first.size() * sizeof(uint32_t)) == 0;
  const long objectsAfter = CGdiObject::GetLiveObjectCount(), dcsAfter = CDC::GetLiveObjectCount();

  printf("%-28s  %-34s  %10s  %10s  %5s\n", "binary", "benchmark", "mean", "best", "runs");
  printf("%-28s  %-34s  %7.2f ms  %7.2f ms  %5d\n", "charts_paint_bench (Wine)", "ChartPaint/warm", warm.mean * 1000,
         warm.best * 1000, kRuns);
  printf("%-28s  %-34s  %7.2f ms  %7.2f ms  %5d\n", "charts_paint_bench (Wine)", "ChartPaint/cold (SetSecurity)",
         cold.mean * 1000, cold.best * 1000, kRuns);
  printf("%-28s  %-34s  %7.2f ms  %7.2f ms  %5d\n", "charts_paint_bench (Wine)", "PlainGdi/same picture",
         plain.mean * 1000, plain.best * 1000, kRuns);
  printf("  %d bars shown of %d; warm/plain %.2f (target <= 2), warm %.2f ms (target < 16), cold/warm %.2f "
         "(target <= 1.25)\n",
         shown, kBars, warm.mean / plain.mean, warm.mean * 1000, cold.mean / warm.mean);
  printf("  %d paints: GDI objects held %ld -> %ld (most %ld), DCs %ld -> %ld, last picture %s the first\n", kPaints,
         objects, objectsAfter, mostObjects, dcs, dcsAfter, same ? "equals" : "DIFFERS FROM");
  return objectsAfter == objects && dcsAfter == dcs && same ? 0 : 1;
}
