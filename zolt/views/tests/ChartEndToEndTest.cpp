// The chart engine end to end under Wine and Xvfb: the real main frame logs in
// to a live quote server (started by run-with-server.sh) and hands its
// notifications to a view of the document that shows charts, as the K-line
// view does: on every data notification each chart takes the current security
// again and repaints. A day chart and a one-minute chart of a forex security,
// and a day chart of a futures contract, load from the feed and follow it.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "charts/Chart.h"
#include "indicators/IndicatorTable.h"
#include "market/MarketTime.h"
#include "market/SecurityList.h"
#include "platform/quotefeed/QuoteMessages.h"
#include "tests/support/TestTerminal.h"
#include "zolt/AppConfig.h"
#include "zolt/MainFrame.h"
#include "zolt/QuoteLibraries.h"
#include "zolt/ViewAccess.h"
#include "zolt/ZOLTDoc.h"
#include "zolt/res/resource.h"
#include "zolt/settings/AppSettings.h"

// Stands in for the K-line view: two charts of the current security.
class CChartStandInView : public CView, public IChartOwner {
  DECLARE_DYNCREATE(CChartStandInView)

 public:
  CChartStandInView() {
    day.SetOwner(this);
    minute.SetOwner(this);
  }
  void OnDraw(CDC* pDC) override {
    CRect r;
    GetClientRect(&r);
    day.Draw(pDC, r.left, r.top, r.right, r.bottom, FALSE);
  }
  CWnd* GetChartWindow() override { return this; }
  void ShowInfoList(const char*, const CInfoArray&, int) override {}
  void OpenIndicatorParameters(int) override {}
  void SelectChartIndicator(int) override {}

  // Both charts take the current security, as the K-line view does for every
  // notification of new data; the minute chart is painted off the screen.
  LRESULT OnData(WPARAM, LPARAM) {
    CSecurity current;
    if (GetAppSettings().GetCurrentSecurity(&current)) {
      day.SetSecurity(current);
      if (minuteCode == current.GetCode()) minute.SetSecurity(current);
    }
    CClientDC dc(this);
    OnDraw(&dc);
    zolttest::Rendering offScreen(1000, 650, [this](CDC* pDC) { minute.Draw(pDC, 0, 0, 1000, 650, FALSE); });
    ++notifications;
    return 0;
  }

  CChart day, minute;
  std::string minuteCode;
  int notifications = 0;

  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CChartStandInView, CView)
BEGIN_MESSAGE_MAP(CChartStandInView, CView)
ON_MESSAGE(WM_FOREX_KLINES, OnData)
ON_MESSAGE(WM_FOREX_REALTIME, OnData)
ON_MESSAGE(WM_INFO_TITLES, OnData)
ON_MESSAGE(WM_FUTURES_REALTIME, OnData)
END_MESSAGE_MAP()

namespace {

using zolttest::Pump;
using zolttest::PumpUntil;

class ChartEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, tmp);
    m_home = std::string(tmp) + "zolt-chart-" + std::to_string(::GetCurrentProcessId()) + "\\";
    ::CreateDirectoryA(m_home.c_str(), nullptr);
    GetAppConfig().SetHomeDir(m_home.c_str());
    GetAppSettings().SetHomeDir(m_home.c_str());
    AfxSetTestMode(TRUE);
    GetSecurityList().Clear();
    const int forex = zolttest::QuoteServerPort("forex-ok"), futures = zolttest::QuoteServerPort("futures-ok");
    ASSERT_GT(forex, 0) << "run with the quote server (QUOTEFEED_PORTS)";
    ASSERT_GT(futures, 0);
    FILE* f = std::fopen((m_home + "ZOLTServer.ini").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "[HQServer]\r\n本机主站=127.0.0.1:%d:%d\r\n", forex, futures);
    std::fclose(f);
    GetAppConfig().Load();

    SetViewClass(ZoltView::kGraph, RUNTIME_CLASS(CChartStandInView));
    ASSERT_TRUE(terminal.Open());
    terminal.frame->MoveWindow(0, 0, 1100, 760);
    terminal.frame->ShowWindow(SW_SHOW);
    ASSERT_EQ(terminal.doc->ShowView(RUNTIME_CLASS(CChartStandInView)), 1);
    view = static_cast<CChartStandInView*>(GetGraphView());
    ASSERT_NE(view, nullptr);
    Pump();
  }

  void TearDown() override {
    GetFeedAdapter().Disconnect();
    view = nullptr;
    terminal.Close();
    SetViewClass(ZoltView::kGraph, nullptr);
    AfxSetTestMode(FALSE);
  }

  bool Visible(CWnd& w) { return ::IsWindow(w.GetSafeHwnd()) && ::IsWindowVisible(w.GetSafeHwnd()); }

  void LogIn() {
    CMainFrame* frame = terminal.frame;
    ASSERT_TRUE(PumpUntil(5000, [&] { return Visible(frame->GetServerSelectDlg()); })) << "server selection";
    ::SendMessageA(frame->GetServerSelectDlg().GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_LOGIN, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil(15000, [&] {
      return frame->IsForexLinked() && frame->IsFuturesLinked() && !Visible(frame->GetConnectDlg());
    })) << "both code lists";
  }

  // Makes a security current and shows it, as the K-line view's update does.
  void ShowSecurity(const char* code) {
    ASSERT_TRUE(GetAppSettings().SelectSecurityByCode(code)) << code;
    CSecurity current;
    ASSERT_TRUE(GetAppSettings().GetCurrentSecurity(&current));
    view->day.SetSecurity(current);
    view->day.Reload(FALSE, 0);
  }

  const CSecurity& Master(const char* code) {
    int index = -1;
    GetSecurityList().Lookup(code, nullptr, &index);
    return *GetSecurityList().GetAt(index);
  }

  std::string m_home;
  zolttest::TestTerminal terminal;
  CChartStandInView* view = nullptr;
};

TEST_F(ChartEndToEnd, ChartsLoadFromTheFeedAndFollowIt) {
  LogIn();

  // The one-minute chart of the dollar index asks for its bars and ticks at
  // once; whether its series has grown is looked at last, when a new minute
  // may have begun.
  view->minuteCode = "1414";
  ASSERT_TRUE(GetAppSettings().SelectSecurityByCode("1414"));
  CSecurity current;
  GetAppSettings().GetCurrentSecurity(&current);
  view->minute.SetSecurity(current);
  view->minute.SetCycle(kCycle1Min);

  // The day chart: the first page of the feed's history.
  ShowSecurity("1414");
  ASSERT_TRUE(PumpUntil(15000, [&] { return view->day.GetSeries().GetSize() >= 255; })) << "the day bars";
  EXPECT_EQ(Master("1414").GetKLine(kCycleDay).GetSize(), 255);
  // It follows the live price: today's bar closes at the last price.
  const int before = view->notifications;
  ASSERT_TRUE(PumpUntil(10000, [&] { return view->notifications > before + 3; })) << "live updates";
  Pump();
  const CKLineSeries& days = view->day.GetSeries();
  ASSERT_GE(days.GetSize(), 255);
  EXPECT_LE(days.GetSize(), 256) << "one bar for today at most";
  EXPECT_FLOAT_EQ(days.GetAt(days.GetSize() - 1)->close, Master("1414").GetQuote().last);
  EXPECT_EQ(static_cast<int32_t>(days.GetAt(days.GetSize() - 1)->dateKey),
            CMarketTime(GetSecurityList().GetFeedTime()).GetDate());
  zolttest::Rendering dayPicture(1000, 650, [&](CDC* dc) { view->day.Draw(dc, 0, 0, 1000, 650, TRUE); });
  dayPicture.SavePng("chart_forex_day.png");

  // A move before the oldest bar adds a page of history.
  view->day.SetWindow(0, 120, 0);
  view->day.CursorLeft();
  EXPECT_EQ(view->day.GetCursor(), 0);
  ASSERT_TRUE(PumpUntil(15000, [&] { return view->day.GetSeries().GetSize() >= 510; })) << "the second page";
  EXPECT_EQ(Master("1414").GetKLine(kCycleDay).GetSize(), 510);

  // A futures contract.
  view->minuteCode.clear();
  ShowSecurity("cu0601");
  ASSERT_TRUE(PumpUntil(15000, [&] { return view->day.GetSeries().GetSize() >= 255; })) << "futures day bars";
  EXPECT_STREQ(view->day.GetPriceFormat(), "%.0f");
  const int futuresBefore = view->notifications;
  ASSERT_TRUE(PumpUntil(10000, [&] { return view->notifications > futuresBefore + 3; }));
  Pump();
  const CKLineSeries& futuresDays = view->day.GetSeries();
  EXPECT_FLOAT_EQ(futuresDays.GetAt(futuresDays.GetSize() - 1)->close, Master("cu0601").GetQuote().last);
  zolttest::Rendering futuresPicture(1000, 650, [&](CDC* dc) { view->day.Draw(dc, 0, 0, 1000, 650, TRUE); });
  futuresPicture.SavePng("chart_futures_day.png");

  // Back to the minute chart: the feed's bars, then one bar for each later
  // minute the live trades reached (none when no minute has ended since the
  // feed's last bar), the last one closing at the last trade.
  view->minuteCode = "1414";
  GetAppSettings().SelectSecurityByCode("1414");
  const CKLineSeries& feedMinutes = Master("1414").GetKLine(kCycle1Min);
  const int feedBars = feedMinutes.GetSize();
  ASSERT_EQ(feedBars, 255);
  const int32_t lastFeedBar = feedMinutes.GetAt(feedBars - 1)->time;
  ASSERT_GT(Master("1414").GetTickArray().GetSize(), 0) << "the ticks came";
  const int minuteBefore = view->notifications;
  ASSERT_TRUE(PumpUntil(10000, [&] { return view->notifications > minuteBefore + 3; })) << "live trades";
  // The chart as the last notification painted it.
  const CSecurity& shown = view->minute.GetSecurity();
  const CTickArray& ticks = shown.GetTickArray();
  ASSERT_GT(ticks.GetSize(), 0);
  std::set<int32_t> laterMinutes;
  for (int i = 0; i < ticks.GetSize(); ++i) {
    const TickRecord& tick = ticks.GetData()[i];
    const int32_t bar = CKLineSeries::GetIntradayBarTime(tick.time, kCycle1Min, shown.GetMarket());
    if (tick.time > lastFeedBar && bar > lastFeedBar) laterMinutes.insert(bar);
  }
  const CKLineSeries& minutes = view->minute.GetSeries();
  ASSERT_EQ(minutes.GetSize(), feedBars + static_cast<int>(laterMinutes.size()));
  for (int i = 0; i < feedBars; ++i) ASSERT_EQ(minutes.GetAt(i)->time, feedMinutes.GetAt(i)->time) << i;
  int k = feedBars;
  for (int32_t bar : laterMinutes) EXPECT_EQ(minutes.GetAt(k++)->time, bar);
  EXPECT_FLOAT_EQ(minutes.GetAt(minutes.GetSize() - 1)->close, ticks.GetData()[ticks.GetSize() - 1].last);
  EXPECT_EQ(Master("1414").GetKLine(kCycle1Min).GetSize(), feedBars) << "the master's series is the feed's";
  zolttest::Rendering minutePicture(1000, 650, [&](CDC* dc) { view->minute.Draw(dc, 0, 0, 1000, 650, TRUE); });
  minutePicture.SavePng("chart_forex_1min.png");
}

}  // namespace
