// Paints of a minute chart (1280 x 800) timed on Windows (under Wine here): a
// forex day of 1440 minutes and 20 000 trades, and a futures day of 240
// minutes with their volume sticks. Beside each, in the same run, plain GDI
// draws the same price polyline, sticks and texts into the same bitmap. Then
// a live update as the view makes it: the pane takes the security again and
// the view's off-screen paint is copied to the window's bitmap. Prints one
// table.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "charts/ChartSettings.h"
#include "charts/QuotePanels.h"
#include "charts/RealTimeChart.h"
#include "charts/bench/PaintBenchSupport.h"
#include "market/MarketTime.h"
#include "platform/classlib/win/ClassLibWin.h"

namespace {

const int kWidth = 1280, kHeight = 800;

class CBenchOwner : public IRealTimeChartOwner {
 public:
  explicit CBenchOwner(CWnd* window) : m_window(window) {}
  CWnd* GetChartWindow() override { return m_window; }
  void ShowInfoList(const char*, const CInfoArray&, int) override {}

 private:
  CWnd* m_window;
};

using chartbench::Time;
using chartbench::Timing;

struct Rng {
  uint32_t state = 2463534242u;
  double Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return (state >> 8) * (1.0 / 16777216.0);
  }
};

// A seeded day: minutes from the session's start, trades spread over it.
CSecurity MakeDay(bool forex) {
  CSecurity s;
  s.SetCode(forex ? kMarketJZWH : kMarketSHQH, forex ? "1414" : "cu0601");
  s.SetName(forex ? "美元指数" : "铜0601");
  s.SetShortName(forex ? "USDX" : "CU0601");
  Rng r;
  const double base = forex ? 85.0 : 38000.0;
  CMarketTime start;
  start.SetDateTime(2005, 10, 18, forex ? 6 : 9, 0, 0, -1);
  const int minutes = forex ? 1440 : 240;
  double price = base, volume = 0;
  for (int i = 0; i < minutes; ++i) {
    // Futures skip the midday break.
    const int offset = forex || i < 150 ? i : i + 120;
    price *= 1 + (r.Next() - 0.5) * 0.002;
    volume += forex ? 0 : 1 + (int)(r.Next() * 200);
    MinuteRecord m = {};
    m.valid = 1;
    m.time = start.GetTime() + offset * 60;
    m.price = (float)price;
    m.volume = (float)volume;
    s.GetMinuteArray().Add(m);
  }
  const int trades = forex ? 20000 : 5000;
  for (int i = 0; i < trades; ++i) {
    TickRecord t = {};
    t.time = start.GetTime() + (int)((double)i * minutes * 60 / trades);
    t.last = (float)(base * (1 + (r.Next() - 0.5) * 0.01));
    t.bid = t.last - 0.001f;
    t.ask = t.last + 0.001f;
    t.volume = (float)i;
    s.GetTickArray().Add(t);
  }
  QuoteFields& q = s.GetQuote();
  q.prevClose = (float)base;
  q.last = q.open = (float)price;
  q.high = (float)(base * 1.02);
  q.low = (float)(base * 0.98);
  return s;
}

// Plain GDI: the pane's fill, the same polyline, sticks and texts, with their
// places worked out before the clock starts.
struct Baseline {
  std::vector<POINT> line;
  std::vector<POINT> sticks;  // from, to
  std::vector<std::pair<POINT, CString>> texts;

  void Draw(CDC* dc) const {
    dc->FillSolidRect(0, 0, kWidth, kHeight, 0x000000);
    CPen pen(PS_SOLID, 1, 0xFFFFFF), stick(PS_SOLID, 1, 0x0000FF);
    CPen* old = dc->SelectObject(&pen);
    dc->Polyline(line.data(), (int)line.size());
    dc->SelectObject(&stick);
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

Baseline BaselineOf(const CRealTimeChart& chart) {
  Baseline b;
  const MinuteRange range = chart.ComputeRange();
  const CRect& price = chart.GetPricePlot();
  const int n = CRealTimeChart::GridRows(price.Height(), 18);
  const double half = CRealTimeChart::GridHalfSpan(range.reference, range.low, range.high, n, chart.IsForex() ? 4 : 0);
  std::vector<MinuteSegment> segments;
  std::vector<MinuteStick> sticks;
  chart.BuildMinuteLines(range.reference - half, range.reference + half, range.maxVolume, &segments, &sticks);
  for (const MinuteSegment& s : segments) {
    if (b.line.empty()) b.line.push_back({s.ax, s.ay});
    b.line.push_back({s.bx, s.by});
  }
  for (const MinuteStick& s : sticks) {
    b.sticks.push_back({s.x, s.bottom});
    b.sticks.push_back({s.x, s.top});
  }
  // As many texts as the pane writes: its quote panel and its two scales.
  const PanelLayout panel = chart.IsForex()
                                ? BuildForexPanel(chart.GetPanelRect(), 0, chart.GetSecurity(), chart.GetPriceFormat())
                                : BuildFuturesPanel(chart.GetPanelRect(), 0, chart.GetSecurity(), chart.GetPriceFormat());
  for (const PanelText& t : panel.texts) b.texts.push_back({POINT{t.x, t.y}, t.text.IsEmpty() ? CString("-") : t.text});
  CString text;
  for (int j = 0; j <= n; ++j) {
    text.Format("%.2f", range.low + j);
    b.texts.push_back({POINT{2, price.top + j * 18}, text});
    b.texts.push_back({POINT{price.right + 3, price.top + j * 18}, text});
  }
  return b;
}

void Row(const char* name, const Timing& t, int runs) {
  printf("%-28s  %-40s  %7.2f ms  %7.2f ms  %5d\n", "realtime_chart_bench (Wine)", name, t.mean * 1000, t.best * 1000,
         runs);
}

}  // namespace

int main() {
  chartbench::CBenchSettings settings;
  SetChartSettings(&settings);
  chartbench::CBenchTarget target;
  if (!target.Create(kWidth, kHeight)) return 1;
  CBenchOwner owner(&target.window);
  CDC& dc = target.dc;
  const CRect pane(0, 0, kWidth, kHeight);

  printf("%-28s  %-40s  %10s  %10s  %5s\n", "binary", "benchmark", "mean", "best", "runs");
  const int kRuns = 30;
  double ratios[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    const bool forex = k == 0;
    const CSecurity day = MakeDay(forex);
    CRealTimeChart chart;
    chart.SetOwner(&owner);
    chart.SetSecurity(day);
    chart.Draw(&dc, pane, FALSE);  // warm-up: fonts, strings, bitmaps
    const Timing paint = Time(kRuns, [&] { chart.Draw(&dc, pane, FALSE); });
    // The pane's own work before any drawing: the range and the line's places.
    const Timing geometry = Time(kRuns, [&] {
      const MinuteRange range = chart.ComputeRange();
      std::vector<MinuteSegment> segments;
      std::vector<MinuteStick> sticks;
      chart.BuildMinuteLines(range.low, range.high, range.maxVolume, &segments, &sticks);
    });
    const Baseline baseline = BaselineOf(chart);
    const Timing plain = Time(kRuns, [&] { baseline.Draw(&dc); });
    ratios[k] = paint.mean / plain.mean;
    Row(forex ? "MinutePaint/forex 1440 min, 20000 trades" : "MinutePaint/futures 240 min, volume", paint, kRuns);
    Row(forex ? "PlainGdi/forex (same line, texts)" : "PlainGdi/futures (same line, sticks, texts)", plain, kRuns);
    Row(forex ? "MinuteGeometry/forex (range, places)" : "MinuteGeometry/futures (range, places)", geometry, kRuns);

    // A live update as the view makes it: the copy taken again, the pane
    // painted off the screen and copied over.
    const Timing live = Time(kRuns, [&] {
      chart.SetSecurity(day);
      CDC buffer;
      buffer.CreateCompatibleDC(&dc);
      CBitmap bitmap;
      bitmap.CreateCompatibleBitmap(&dc, kWidth, kHeight);
      CBitmap* old = buffer.SelectObject(&bitmap);
      buffer.FillSolidRect(&pane, RGB(0, 0, 0));
      chart.Draw(&buffer, pane, FALSE);
      dc.BitBlt(0, 0, kWidth, kHeight, &buffer, 0, 0, SRCCOPY);
      buffer.SelectObject(old);
    });
    Row(forex ? "LiveUpdate/forex (reload + paint)" : "LiveUpdate/futures (reload + paint)", live, kRuns);
  }
  printf("ratio forex paint / plain GDI: %.2f (target <= 2)\n", ratios[0]);
  printf("ratio futures paint / plain GDI: %.2f (target <= 2)\n", ratios[1]);

  return 0;
}
