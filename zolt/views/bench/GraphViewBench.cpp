// The K-line view's two everyday jobs on a 1650-bar day chart (step 1, 1920 x
// 1080, MA, BOLL and BBI over the price pane, MACD and KDJ below): a cursor
// move by key (the XOR line, the texts at the cursor and the readout) beside a
// full repaint of the same window, and a live notification of the shown
// security (its copy with 20 000 trades and the repaint). Timed on Windows
// (under Wine here), each pair taken in turn in one run; prints one table.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "charts/bench/BenchDayBars.h"
#include "indicators/IndicatorTable.h"
#include "market/MarketTime.h"
#include "market/SecurityList.h"
#include "platform/classlib/win/ClassLibWin.h"
#include "platform/quotefeed/QuoteMessages.h"
#include "tests/support/BenchClock.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/views/GraphView.h"

namespace {

using benchclock::Now;

const int kBars = 1650, kTicks = 20000, kWidth = 1920, kHeight = 1080, kRuns = 31;

// The benchmarks' day bars and a seeded walk of the day's trades.
CSecurity MakeSecurity() {
  CSecurity s = MakeBenchSecurity(kBars);
  CKLineSeries& series = s.GetKLine(kCycleDay);
  uint32_t state = 88172645u;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return (state >> 8) * (1.0 / 16777216.0);
  };
  const KLineBar& lastBar = *series.GetAt(kBars - 1);
  double price = lastBar.open, high = price, low = price;
  for (int i = 0; i < kTicks; ++i) {
    price += (next() - 0.5) * 4;
    high = std::max(high, price);
    low = std::min(low, price);
    TickRecord t = {};
    t.time = lastBar.time + 9 * 3600 + i;
    t.open = lastBar.open;
    t.high = (float)high;
    t.low = (float)low;
    t.last = (float)price;
    t.bid = (float)price - 10;
    t.ask = (float)price;
    t.volume = (float)(i * 3);
    s.GetTickArray().Add(t);
  }
  QuoteFields& q = s.GetQuote();
  q.prevClose = series.GetAt(kBars - 2)->close;
  q.last = (float)price;
  q.open = lastBar.open;
  q.high = (float)high;
  q.low = (float)low;
  q.bid = q.last - 10;
  q.ask = q.last;
  q.volume = kTicks * 3.0f;
  q.openInterest = 55000;
  return s;
}

struct Timing {
  double median, best;
};
Timing Summary(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v.front()};
}

}  // namespace

int main() {
  CAppSettings& settings = GetAppSettings();
  settings.GetMainChartIndicators().RemoveAll();
  settings.GetMainChartIndicators().Add(kIndicatorMA);
  settings.GetMainChartIndicators().Add(kIndicatorBOLL);
  settings.GetMainChartIndicators().Add(kIndicatorBBI);
  settings.GetSubChartIndicators().RemoveAll();
  settings.GetSubChartIndicators().Add(kIndicatorMACD);
  settings.GetSubChartIndicators().Add(kIndicatorKDJ);
  CSecurityList& master = GetSecurityList();
  master.Clear();
  master.Add(MakeSecurity());
  master.RebuildIndex();
  master.SetCurrent(0);

  CWnd parent;
  if (!parent.CreateEx(0, nullptr, "bench", WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr)) {
    printf("no window\n");
    return 1;
  }
  CGraphView* view = static_cast<CGraphView*>(RUNTIME_CLASS(CGraphView)->CreateObject());
  if (!view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &parent, AFX_IDW_PANE_FIRST,
                    nullptr)) {
    printf("no view\n");
    return 1;
  }
  CChart& chart = view->GetChart();
  CSecurity current;
  settings.GetCurrentSecurity(&current);
  chart.SetSecurity(current);
  chart.SetBarStep(1);
  {
    CClientDC dc(view);
    view->OnDraw(&dc);
  }
  const int shown = chart.GetLastVisible() - chart.GetFirstVisible() + 1;
  // The cursor in the middle of the window: its moves never scroll.
  chart.SetCursorBar((chart.GetFirstVisible() + chart.GetLastVisible()) / 2);

  std::vector<double> moves, repaints, updates;
  for (int i = 0; i < kRuns; ++i) {
    double start = Now();
    view->SendMessage(WM_KEYDOWN, i % 2 == 0 ? VK_RIGHT : VK_LEFT, 1);
    moves.push_back(Now() - start);
    start = Now();
    {
      CClientDC dc(view);
      view->OnDraw(&dc);
    }
    repaints.push_back(Now() - start);
  }
  for (int i = 0; i < kRuns; ++i) {
    const double start = Now();
    view->SendMessage(WM_FOREX_REALTIME, 0, 0);
    updates.push_back(Now() - start);
  }
  const Timing move = Summary(moves), repaint = Summary(repaints), update = Summary(updates);
  printf("%-28s  %-40s  %10s  %10s  %5s\n", "binary", "benchmark", "median", "best", "runs");
  printf("%-28s  %-40s  %7.2f ms  %7.2f ms  %5d\n", "graph_view_bench (Wine)", "GraphView/cursor move by key",
         move.median * 1000, move.best * 1000, kRuns);
  printf("%-28s  %-40s  %7.2f ms  %7.2f ms  %5d\n", "graph_view_bench (Wine)", "GraphView/full repaint",
         repaint.median * 1000, repaint.best * 1000, kRuns);
  printf("%-28s  %-40s  %7.2f ms  %7.2f ms  %5d\n", "graph_view_bench (Wine)", "GraphView/WM_USER+201 (copy, repaint)",
         update.median * 1000, update.best * 1000, kRuns);
  printf("  %d bars shown of %d, %d trades; move/repaint %.3f (target <= 0.2), WM_USER+201 %.2f ms (target < 16), "
         "WM_USER+201/repaint %.2f\n",
         shown, kBars, kTicks, move.median / repaint.median, update.median * 1000, update.median / repaint.median);
  parent.DestroyWindow();
  return 0;
}
