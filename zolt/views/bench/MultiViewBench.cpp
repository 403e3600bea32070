// The multi-window view's full paint (its off-screen picture of the three
// panes at their places, copied in one blit) beside the three panes' own
// paints of the same pictures: the K-line chart of a 1650-bar day chart with
// MA and MACD, the quote list's tab strip and the trade list of 20 000 trades,
// in a 1920 x 1080 view. Timed on Windows (under Wine here), the two taken in
// turn in one run; prints one table.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "charts/bench/BenchDayBars.h"
#include "charts/bench/PaintBenchSupport.h"
#include "indicators/IndicatorTable.h"
#include "market/SecurityList.h"
#include "platform/classlib/win/ClassLibWin.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/views/GraphView.h"
#include "zolt/views/MultiView.h"
#include "zolt/views/RealTimeView.h"
#include "zolt/views/SListView.h"

namespace {

const int kBars = 1650, kTicks = 20000, kWidth = 1920, kHeight = 1080, kRounds = 3, kRuns = 11;

CSecurity MakeSecurity() {
  CSecurity s = MakeBenchSecurity(kBars);
  CKLineSeries& series = s.GetKLine(kCycleDay);
  const KLineBar& lastBar = *series.GetAt(kBars - 1);
  float price = lastBar.close;
  for (int i = 0; i < kTicks; ++i) {
    price += (float)((i * 7919) % 11 - 5);
    TickRecord t = {};
    t.time = lastBar.time + 9 * 3600 + i;
    t.open = lastBar.open;
    t.high = t.low = t.last = price;
    t.bid = price - 10;
    t.ask = price;
    t.volume = (float)(i * 3);
    s.GetTickArray().Add(t);
  }
  QuoteFields& q = s.GetQuote();
  q.prevClose = series.GetAt(kBars - 2)->close;
  q.last = price;
  q.open = lastBar.open;
  return s;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

template <class F>
double Timed(F f) {
  const double start = chartbench::Now();
  f();
  ::GdiFlush();
  return chartbench::Now() - start;
}

}  // namespace

int main() {
  CAppSettings& settings = GetAppSettings();
  settings.GetMainChartIndicators().RemoveAll();
  settings.GetMainChartIndicators().Add(kIndicatorMA);
  settings.GetSubChartIndicators().RemoveAll();
  settings.GetSubChartIndicators().Add(kIndicatorMACD);
  CSecurityList& master = GetSecurityList();
  master.Clear();
  master.Add(MakeSecurity());
  master.RebuildIndex();
  master.SetCurrent(0);

  CWnd parent;
  if (!parent.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr)) {
    printf("no window\n");
    return 1;
  }
  CMultiView* multi = static_cast<CMultiView*>(RUNTIME_CLASS(CMultiView)->CreateObject());
  if (!multi->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &parent, AFX_IDW_PANE_FIRST,
                     nullptr)) {
    printf("no view\n");
    return 1;
  }
  multi->OnInitialUpdate();
  CGraphView* chart = multi->GetChartPane();
  CSListView* list = multi->GetListPane();
  CRealTimeView* minutes = multi->GetMinutePane();
  if (chart == nullptr || list == nullptr || minutes == nullptr) {
    printf("no panes\n");
    return 1;
  }
  auto whole = [&] {
    CClientDC dc(multi);
    multi->OnDraw(&dc);
  };
  auto panes = [&] {
    {
      CClientDC dc(chart);
      chart->DrawAll(&dc);
    }
    {
      CClientDC dc(list);
      list->DrawGroupTabs(&dc);
    }
    CClientDC dc(minutes);
    minutes->PaintAll(&dc);
  };

  // In blocks, each after an untimed paint: the chart keeps its buffer for one
  // kind of target, so the paints into the view's picture and onto the
  // window, taken in turn one by one, would each make it anew.
  std::vector<double> wholeRuns, paneRuns;
  for (int round = 0; round < kRounds; ++round) {
    whole();
    for (int i = 0; i < kRuns; ++i) wholeRuns.push_back(Timed(whole));
    panes();
    for (int i = 0; i < kRuns; ++i) paneRuns.push_back(Timed(panes));
  }
  const double w = Median(wholeRuns), p = Median(paneRuns);
  printf("%-28s  %-40s  %10s  %5s\n", "binary", "benchmark", "median", "runs");
  printf("%-28s  %-40s  %7.2f ms  %5d\n", "multi_view_bench (Wine)", "MultiView/full paint", w * 1000, kRounds * kRuns);
  printf("%-28s  %-40s  %7.2f ms  %5d\n", "multi_view_bench (Wine)", "MultiView/the three panes' own paints",
         p * 1000, kRounds * kRuns);
  printf("  %dx%d, %d bars, %d trades; full paint / panes' paints %.2f (target <= 1.3)\n", kWidth, kHeight, kBars,
         kTicks, w / p);
  parent.DestroyWindow();
  return 0;
}
