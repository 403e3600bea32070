// The K-line view in the terminal's real frame under Wine and Xvfb, logged in to
// a live quote server (started by run-with-server.sh) whose stream ends after a
// few messages, so that the cursor stays where the keys put it. One log-in for
// the whole binary: F5 from the quote list and back, the periods of both menus
// and F8 with their check marks, styles and axes, the keys, the security steps,
// a live notification, the futures rule at 240 minutes, the drawing tools
// (created by posted mouse input and read back in the pixels of a full repaint)
// and the print into a metafile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "charts/Chart.h"
#include "charts/ChartTool.h"
#include "indicators/IndicatorSet.h"
#include "indicators/IndicatorTable.h"
#include "market/FeedRequests.h"
#include "market/KLineSeries.h"
#include "market/SecurityList.h"
#include "platform/quotefeed/QuoteMessages.h"
#include "tests/support/PngFile.h"
#include "tests/support/PrintedPages.h"
#include "tests/support/SilentChartOwner.h"
#include "tests/support/TestTerminal.h"
#include "tests/support/UserInput.h"
#include "zolt/AppConfig.h"
#include "zolt/IndicatorParamDlg.h"
#include "zolt/MainFrame.h"
#include "zolt/QuoteLibraries.h"
#include "zolt/ViewAccess.h"
#include "zolt/ZOLTDoc.h"
#include "zolt/res/resource.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/settings/StateDump.h"
#include "zolt/views/GraphView.h"
#include "zolt/views/RealTimeView.h"
#include "zolt/views/SListView.h"

namespace {

using zolttest::Pump;
using zolttest::PumpUntil;
using zolttest::Rendering;

const COLORREF kMagenta = RGB(255, 0, 255);

// The feed's requests whose replies reach the chart, counted as they go out.
class CountingRequests : public IFeedRequests {
 public:
  int RequestKLines(const char* code, MarketTag market, int cycle, const CKLineSeries& series, int force) override {
    const int r = real->RequestKLines(code, market, cycle, series, force);
    if (r) ++sent;
    return r;
  }
  int RequestTicks(const CSecurity& security) override { return real->RequestTicks(security); }
  int RequestMinutes(const CSecurity& security) override { return real->RequestMinutes(security); }
  int RequestInfoList(const char* code, int kind, uint32_t date) override {
    const int r = real->RequestInfoList(code, kind, date);
    if (r) ++sent;
    return r;
  }
  IFeedRequests* real = nullptr;
  int sent = 0;
};

struct Shared {
  std::string home;
  zolttest::TestTerminal terminal;
  int forexUpdates = 0, futuresUpdates = 0;
  // Replies to the counted requests that the frame received.
  int replies = 0;
  // Double clicks that reached the K-line view from the system's input.
  int doubleClicks = 0;
  CountingRequests requests;
};
Shared* g_shared = nullptr;

bool Visible(CWnd& w) { return ::IsWindow(w.GetSafeHwnd()) && ::IsWindowVisible(w.GetSafeHwnd()); }

// One terminal, logged in once, for every test of the binary.
class GraphEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    g_shared = new Shared;
    char tmp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, tmp);
    g_shared->home = std::string(tmp) + "zolt-graph-" + std::to_string(::GetCurrentProcessId()) + "\\";
    ::CreateDirectoryA(g_shared->home.c_str(), nullptr);
    GetAppConfig().SetHomeDir(g_shared->home.c_str());
    GetAppSettings().SetHomeDir(g_shared->home.c_str());
    AfxSetTestMode(TRUE);
    GetSecurityList().Clear();
    const int forex = zolttest::QuoteServerPort("forex-ok"), futures = zolttest::QuoteServerPort("futures-ok");
    if (forex <= 0 || futures <= 0) return;
    FILE* f = std::fopen((g_shared->home + "ZOLTServer.ini").c_str(), "wb");
    if (f == nullptr) return;
    std::fprintf(f, "[HQServer]\r\n本机主站=127.0.0.1:%d:%d\r\n", forex, futures);
    std::fclose(f);
    GetAppConfig().Load();
    ::CreateDirectoryA((g_shared->home + "DATA").c_str(), nullptr);
    zolttest::SetPumpObserver([](const MSG& m) {
      if (m.message == WM_LBUTTONDBLCLK) {
        CView* graph = GetGraphView();
        if (graph != nullptr && m.hwnd == graph->GetSafeHwnd()) ++g_shared->doubleClicks;
      }
      CMainFrame* frame = g_shared->terminal.frame;
      if (frame == nullptr || m.hwnd != frame->GetSafeHwnd()) return;
      if (m.message == WM_FOREX_REALTIME) ++g_shared->forexUpdates;
      if (m.message == WM_FUTURES_REALTIME) ++g_shared->futuresUpdates;
      if (m.message == WM_FOREX_KLINES || m.message == WM_FUTURES_KLINES || m.message == WM_INFO_TITLES)
        ++g_shared->replies;
    });
    if (!g_shared->terminal.Open()) return;
    CMainFrame* frame = g_shared->terminal.frame;
    frame->MoveWindow(0, 0, 1100, 760);
    frame->ShowWindow(SW_SHOW);
    if (!PumpUntil(5000, [&] { return Visible(frame->GetServerSelectDlg()); })) return;
    ::SendMessageA(frame->GetServerSelectDlg().GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_LOGIN, BN_CLICKED), 0);
    PumpUntil(15000, [&] { return frame->IsForexLinked() && frame->IsFuturesLinked() && !Visible(frame->GetConnectDlg()); });
    // The stream ends after a known count of messages a link: after it only
    // the replies the charts ask for come.
    PumpUntil(15000, [] {
      return g_shared->forexUpdates >= ZOLT_GRAPH_STREAM_COUNT && g_shared->futuresUpdates >= ZOLT_GRAPH_STREAM_COUNT;
    });
    if (GetFeedRequests() == nullptr) return;
    g_shared->requests.real = GetFeedRequests();
    SetFeedRequests(&g_shared->requests);
    g_shared->replies = 0;
    ActivateView(ZoltView::kQuoteList);
    Pump();
  }

  void TearDown() override {
    zolttest::SetPumpObserver(nullptr);
    if (g_shared->requests.real != nullptr) SetFeedRequests(g_shared->requests.real);
    GetFeedAdapter().Disconnect();
    g_shared->terminal.Close();
    AfxSetTestMode(FALSE);
    delete g_shared;
    g_shared = nullptr;
  }
};
::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new GraphEnvironment);

class GraphViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CMainFrame* frame = g_shared->terminal.frame;
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->IsForexLinked() && frame->IsFuturesLinked()) << "logged in";
    ASSERT_GE(g_shared->forexUpdates, ZOLT_GRAPH_STREAM_COUNT) << "the forex stream ended";
    ASSERT_GE(g_shared->futuresUpdates, ZOLT_GRAPH_STREAM_COUNT) << "the futures stream ended";
    ASSERT_NE(g_shared->requests.real, nullptr);
  }

  // Every reply the chart asked for is in: nothing more will reset its window.
  static bool Settled() { return g_shared->replies >= g_shared->requests.sent; }

  CMainFrame* Frame() { return g_shared->terminal.frame; }
  CGraphView* Graph() { return DYNAMIC_DOWNCAST(CGraphView, GetGraphView()); }
  CView* Active() { return g_shared->terminal.doc->GetActiveView(); }
  bool GraphActive() { return IsViewOf(Active(), ZoltView::kGraph); }
  bool QuoteListActive() { return IsViewOf(Active(), ZoltView::kQuoteList); }

  const CSecurity& Master(const char* code) {
    int index = -1;
    GetSecurityList().Lookup(code, nullptr, &index);
    return *GetSecurityList().GetAt(index);
  }

  // The chart of a security at a cycle on the screen, its bars in.
  void ShowLoaded(const char* code, int cycle = kCycleDay) {
    ShowChartByCode(code);
    Pump();
    CGraphView* view = Graph();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(GraphActive());
    if (view->GetChart().GetCycle() != cycle) {
      view->SendMessage(WM_COMMAND, MAKEWPARAM(CycleCommand(cycle), 0), 0);
    }
    ASSERT_TRUE(PumpUntil(15000, [&] {
      return Master(code).GetKLine(cycle).GetSize() >= 255 && view->GetChart().GetSeries().GetSize() >= 255 &&
             Settled();
    })) << code << " at cycle " << cycle << ": " << g_shared->replies << " replies of " << g_shared->requests.sent;
    EXPECT_STREQ(view->GetChart().GetSecurity().GetCode(), code);
    view->GetChart().SetCursorIndex(-1);
    view->GetChart().SetWindow(-1, -1, -1);
    view->SendMessage(WM_FOREX_REALTIME, 0, 0);
  }

  static UINT CycleCommand(int cycle) {
    static const UINT ids[] = {ID_PERIOD_1MIN, ID_PERIOD_5MIN, ID_PERIOD_15MIN, ID_PERIOD_30MIN, ID_PERIOD_60MIN,
                               ID_PERIOD_240MIN, ID_PERIOD_DAY, ID_PERIOD_WEEK, ID_PERIOD_MONTH};
    return ids[cycle - 1];
  }

  void Key(UINT vk, bool ctrl = false) {
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = ctrl ? 0x80 : 0;
    ::SetKeyboardState(keys);
    ::PostMessageA(::GetFocus(), WM_KEYDOWN, vk, 1);
    Pump();
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
  }

  // The check mark of a command in a popup after the frame updated it.
  bool Checked(HMENU popup, UINT id) {
    Frame()->SendMessage(WM_INITMENUPOPUP, (WPARAM)popup, MAKELPARAM(0, FALSE));
    return (::GetMenuState(popup, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
  }

  // The popup of the frame's menu bar that holds a command (first level).
  HMENU BarPopupOf(UINT id) {
    CMenu* bar = CMenu::FromHandle((HMENU)Frame()->GetMenuBar()->SendMessage(MN_GETHMENU));
    std::function<HMENU(HMENU)> find = [&](HMENU menu) -> HMENU {
      for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        HMENU sub = ::GetSubMenu(menu, i);
        if (sub == nullptr) {
          if (::GetMenuItemID(menu, i) == id) return menu;
        } else if (HMENU found = find(sub)) {
          return found;
        }
      }
      return nullptr;
    };
    return find(*bar);
  }

  // The graph line of the terminal's state dump, its fields after the kind.
  std::vector<std::string> DumpedGraph(std::string* activeView = nullptr, std::string* current = nullptr) {
    std::vector<std::string> fields;
    if (Frame()->SendMessage(StateDumpMessage(), kStateDumpWithoutTitles, 0) != 1) return fields;
    FILE* f = std::fopen((g_shared->home + kStateDumpFile).c_str(), "rb");
    if (f == nullptr) return fields;
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      std::vector<std::string> parts;
      std::stringstream cells(line);
      std::string cell;
      while (std::getline(cells, cell, '\t')) parts.push_back(cell);
      if (parts.empty()) continue;
      if (parts[0] == "graph") fields.assign(parts.begin() + 1, parts.end());
      if (parts[0] == "view" && parts.size() == 2 && activeView != nullptr) *activeView = parts[1];
      if (parts[0] == "current" && parts.size() == 2 && current != nullptr) *current = parts[1];
    }
    return fields;
  }

  // The whole view drawn afresh into a bitmap of its client size.
  std::unique_ptr<Rendering> FullRepaint() {
    CRect client;
    Graph()->GetClientRect(&client);
    return std::unique_ptr<Rendering>(
        new Rendering(client.Width(), client.Height(), [&](CDC* dc) { Graph()->DrawAll(dc); }));
  }

  // The view's client pixels as the screen shows them.
  std::unique_ptr<Rendering> Screen() {
    CRect client;
    Graph()->GetClientRect(&client);
    return std::unique_ptr<Rendering>(new Rendering(client.Width(), client.Height(), [&](CDC* dc) {
      CClientDC window(Graph());
      dc->BitBlt(0, 0, client.Width(), client.Height(), &window, 0, 0, SRCCOPY);
    }));
  }

  void Arm(UINT id) { Graph()->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }

  // A press, two moves and a release, posted as the mouse gives them.
  void Drag(CPoint from, CPoint to) {
    HWND h = Graph()->GetSafeHwnd();
    ::PostMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    ::PostMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((from.x + to.x) / 2, (from.y + to.y) / 2));
    ::PostMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    ::PostMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    Pump();
  }

  // A point of the plot at a bar's column and a pixel row.
  CPoint AtBar(int bar, int y) {
    CRect column;
    EXPECT_TRUE(Graph()->GetChart().GetBarRect(bar, &column, nullptr, nullptr, nullptr)) << bar;
    return CPoint(column.left + 1, y);
  }

  // A point of a bar's column whose anchor falls on a pixel row (the mapping
  // back from a price may land a row off the pointer).
  CPoint AnchoredAt(int bar, int row) {
    const CPoint at = AtBar(bar, row);
    for (int dy : {0, 1, -1, 2, -2}) {
      float price = 0;
      const int b = Graph()->ScreenToData(at.x, row + dy, &price);
      CPoint p;
      if (b == bar && Graph()->DataToScreen(b, price, &p) && p.y == row) return CPoint(at.x, row + dy);
    }
    ADD_FAILURE() << "no pointer row anchors at " << row;
    return at;
  }

  CRect ScreenRect() {
    return CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
  }

  CRect ClipCursorRect() {
    CRect r;
    ::GetClipCursor(&r);
    return r;
  }
};

// ---- the view on the screen ----

TEST_F(GraphViewTest, F5OnTheQuoteListShowsTheChartAndEnterReturns) {
  ASSERT_TRUE(GetAppSettings().SelectSecurityByCode("1414"));
  ActivateView(ZoltView::kQuoteList);
  Pump();
  ASSERT_TRUE(QuoteListActive());
  // F5 reaches the frame's accelerator from the list's grid.
  Key(VK_F5);
  CGraphView* view = Graph();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(GraphActive());
  ASSERT_TRUE(PumpUntil(15000, [&] { return view->GetChart().GetSeries().GetSize() >= 255; })) << "the day bars";
  EXPECT_STREQ(view->GetChart().GetSecurity().GetCode(), "1414");
  EXPECT_EQ(view->GetChart().GetCycle(), kCycleDay);
  EXPECT_EQ(view->GetChart().GetStyle(), CChart::kStyleCandle);
  EXPECT_EQ(::GetFocus(), view->GetSafeHwnd());
  zolttest::SaveWindowPng(Frame()->GetSafeHwnd(), "graph_view_day.png");

  std::string activeView, current;
  std::vector<std::string> dumped = DumpedGraph(&activeView, &current);
  EXPECT_EQ(activeView, "graph");
  EXPECT_EQ(current, "1414");
  ASSERT_EQ(dumped.size(), 11u);
  EXPECT_EQ(dumped[0], "7") << "cycle";
  EXPECT_EQ(dumped[1], "1") << "style";
  EXPECT_EQ(dumped[2], "1") << "axis";
  EXPECT_EQ(dumped[3], std::to_string(view->GetChart().GetBarStep()));
  EXPECT_EQ(dumped[5], std::to_string(view->GetChart().GetSeries().GetSize() - 1)) << "the newest bar is shown";
  EXPECT_EQ(dumped[6], "-1") << "no cursor";
  EXPECT_EQ(dumped[7], "1") << "the panel";
  EXPECT_EQ(dumped[8], "0") << "no tool armed";
  EXPECT_EQ(dumped[9], "0") << "no tools";
  EXPECT_EQ(dumped[10], "1414");

  Key(VK_RETURN);
  EXPECT_TRUE(QuoteListActive());

  // Esc clears a cursor first, and returns only when there is none.
  ShowLoaded("1414");
  Key(VK_LEFT);
  ASSERT_GE(view->GetChart().GetCursor(), 0);
  Key(VK_ESCAPE);
  EXPECT_TRUE(GraphActive());
  EXPECT_EQ(view->GetChart().GetCursor(), -1);
  Key(VK_ESCAPE);
  EXPECT_TRUE(QuoteListActive());

  // F5 in the chart shows the minute chart with its price line, also when it
  // showed its trades, and never reaches the frame's accelerator (the candles).
  ShowRealTimeByCode("1414");
  Pump();
  CRealTimeView* minutes = DYNAMIC_DOWNCAST(CRealTimeView, GetRealTimeView());
  ASSERT_NE(minutes, nullptr);
  minutes->SetMode(CRealTimeChart::kModeTrades);
  ShowLoaded("1414");
  view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_STYLE_TOWER, 0), 0);
  Key(VK_F5);
  EXPECT_TRUE(IsViewOf(Active(), ZoltView::kRealTime));
  EXPECT_EQ(minutes->GetMode(), (int)CRealTimeChart::kModeMinutes);
  EXPECT_STREQ(minutes->GetPane(0).GetSecurity().GetCode(), "1414");
  EXPECT_EQ(view->GetChart().GetStyle(), CChart::kStyleTower);
  // Enter in the minute chart comes back.
  Key(VK_RETURN);
  EXPECT_TRUE(GraphActive());
  view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_STYLE_KLINE, 0), 0);
  ASSERT_TRUE(PumpUntil(15000, [] { return Settled(); }));
}

TEST_F(GraphViewTest, PeriodsStylesAndAxesFromBothMenusWithTheirCheckMarks) {
  ShowLoaded("1414");
  CGraphView* view = Graph();
  ActivateView(ZoltView::kQuoteList);
  Pump();
  // From another view the frame shows the chart and hands it the command.
  Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PERIOD_WEEK, 0), 0);
  Pump();
  ASSERT_TRUE(GraphActive());
  EXPECT_EQ(view->GetChart().GetCycle(), kCycleWeek);

  HMENU barPeriods = BarPopupOf(ID_PERIOD_WEEK);
  ASSERT_NE(barPeriods, nullptr);
  CMenu context;
  ASSERT_TRUE(context.LoadMenu(IDR_MENU_GRAPHVIEW));
  HMENU contextPopup = ::GetSubMenu(context, 0);
  HMENU contextPeriods = ::GetSubMenu(contextPopup, 0);
  HMENU contextStyles = ::GetSubMenu(contextPopup, 1);

  const struct {
    UINT command;
    int cycle;
  } periods[] = {{ID_PERIOD_MONTH, 9}, {ID_PERIOD_1MIN, 1}, {ID_PERIOD_5MIN, 2},  {ID_PERIOD_15MIN, 3},
                 {ID_PERIOD_30MIN, 4}, {ID_PERIOD_60MIN, 5}, {ID_PERIOD_240MIN, 6}, {ID_PERIOD_DAY, 7}};
  for (const auto& p : periods) {
    Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(p.command, 0), 0);
    Pump();
    EXPECT_EQ(view->GetChart().GetCycle(), p.cycle) << p.command;
    for (const auto& q : periods) {
      EXPECT_EQ(Checked(barPeriods, q.command), q.command == p.command) << p.command << " bar " << q.command;
      EXPECT_EQ(Checked(contextPeriods, q.command), q.command == p.command) << p.command << " menu 142 " << q.command;
    }
  }

  // F8 rings through the nine periods, never past the month.
  const int ring[] = {8, 9, 1, 2, 3, 4, 5, 6, 7};
  for (int want : ring) {
    Key(VK_F8);
    EXPECT_EQ(view->GetChart().GetCycle(), want);
  }
  // F8 from the frame's menu command reaches the active view.
  Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_NEXT_PERIOD, 0), 0);
  Pump();
  EXPECT_EQ(view->GetChart().GetCycle(), kCycleWeek);
  Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PERIOD_DAY, 0), 0);
  Pump();

  const struct {
    UINT command;
    int style;
  } styles[] = {{ID_STYLE_AMERICAN, 2}, {ID_STYLE_TOWER, 3}, {ID_STYLE_PRICE_LINE, 4}, {ID_STYLE_KLINE, 1}};
  for (const auto& s : styles) {
    Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(s.command, 0), 0);
    Pump();
    EXPECT_EQ(view->GetChart().GetStyle(), s.style) << s.command;
    for (const auto& t : styles) EXPECT_EQ(Checked(contextStyles, t.command), t.command == s.command) << s.command;
  }

  HMENU axes = BarPopupOf(ID_SCALE_LOG);
  ASSERT_NE(axes, nullptr);
  const struct {
    UINT command;
    int mode;
  } modes[] = {{ID_SCALE_LOG, 3}, {ID_SCALE_PERCENT, 4}, {ID_SCALE_NORMAL, 1}};
  for (const auto& m : modes) {
    ::SetFocus(Frame()->GetSafeHwnd());
    Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(m.command, 0), 0);
    Pump();
    EXPECT_EQ(view->GetChart().GetAxisMode(), m.mode) << m.command;
    EXPECT_EQ(::GetFocus(), view->GetSafeHwnd()) << "the focus comes back to the view";
    for (const auto& n : modes) EXPECT_EQ(Checked(axes, n.command), n.command == m.command) << m.command;
  }

  // The quote panel's toggle.
  const BOOL shown = view->GetChart().GetInfoWindow();
  CMenu check;
  check.CreatePopupMenu();
  check.AppendMenu(MF_STRING, ID_INFO_WINDOW, "x");
  for (int i = 0; i < 2; ++i) {
    Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_INFO_WINDOW, 0), 0);
    Pump();
    EXPECT_EQ(view->GetChart().GetInfoWindow(), i == 0 ? !shown : shown);
    EXPECT_EQ(Checked(check, ID_INFO_WINDOW), view->GetChart().GetInfoWindow() != FALSE);
  }
}

TEST_F(GraphViewTest, KeysZoomAndMoveTheCursor) {
  ShowLoaded("1414");
  CGraphView* view = Graph();
  CChart& chart = view->GetChart();
  const int step = chart.GetBarStep();
  Key(VK_UP);
  EXPECT_EQ(chart.GetBarStep(), CChart::WiderStep(step));
  Key(VK_DOWN);
  EXPECT_EQ(chart.GetBarStep(), step);
  Key(VK_DOWN);
  EXPECT_EQ(chart.GetBarStep(), CChart::NarrowerStep(step));
  Key(VK_UP);
  ASSERT_EQ(chart.GetBarStep(), step);

  const int newest = chart.GetSeries().GetSize() - 1;
  ASSERT_EQ(chart.GetLastVisible(), newest);
  // None of the moves reaches bar 0, which would ask the feed for older bars.
  ASSERT_GT(chart.GetFirstVisible(), 2);
  const int first = chart.GetFirstVisible();
  const int page = chart.GetPageSize();
  const struct {
    UINT vk;
    bool ctrl;
    int cursor;
  } moves[] = {
      {VK_LEFT, false, newest},             // no cursor: the last visible bar
      {VK_LEFT, false, newest - 1},
      {VK_RIGHT, false, newest},
      {VK_RIGHT, false, newest},            // never past the newest
      {VK_HOME, false, first},
      {VK_END, false, newest},
      {VK_LEFT, true, newest - page},       // a page
      {VK_RIGHT, true, newest},
      {VK_HOME, false, first},
      {VK_LEFT, false, first - 1},          // scrolls the window back
  };
  for (const auto& m : moves) {
    Key(m.vk, m.ctrl);
    EXPECT_EQ(chart.GetCursor(), m.cursor) << m.vk << (m.ctrl ? " with Ctrl" : "");
  }
  // The menu's move commands do the same.
  Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_CHART_ADJUST_5, 0), 0);
  EXPECT_EQ(chart.GetCursor(), chart.GetFirstVisible());
  Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_CHART_ADJUST_2, 0), 0);
  EXPECT_EQ(chart.GetCursor(), chart.GetFirstVisible() + 1);

  // Scrolled back: a live notification shows the newest bars without a cursor.
  Key(VK_HOME);
  Key(VK_LEFT);
  ASSERT_LT(chart.GetLastVisible(), newest) << "scrolled back";
  ASSERT_GE(chart.GetCursor(), 0);
  std::vector<std::string> dumped = DumpedGraph();
  ASSERT_EQ(dumped.size(), 11u);
  EXPECT_EQ(dumped[6], std::to_string(chart.GetCursor()));
  EXPECT_EQ(dumped[5], std::to_string(chart.GetLastVisible()));
  view->PostMessage(WM_FOREX_REALTIME, 0, 0);
  Pump();
  EXPECT_EQ(chart.GetCursor(), -1);
  EXPECT_EQ(chart.GetLastVisible(), newest);
}

TEST_F(GraphViewTest, PageKeysStepTheMasterList) {
  ShowLoaded("1414");
  CGraphView* view = Graph();
  const int start = GetSecurityList().GetCurrentIndex();
  ASSERT_GE(start, 0);
  Key(VK_NEXT);
  std::string current;
  std::vector<std::string> dumped = DumpedGraph(nullptr, &current);
  const int next = GetSecurityList().GetCurrentIndex();
  EXPECT_NE(next, start);
  EXPECT_EQ(current, GetSecurityList().GetAt(next)->GetCode());
  ASSERT_EQ(dumped.size(), 11u);
  EXPECT_EQ(dumped[10], current) << "the chart shows the new current security";
  EXPECT_STREQ(view->GetChart().GetSecurity().GetCode(), current.c_str());
  Key(VK_PRIOR);
  EXPECT_EQ(GetSecurityList().GetCurrentIndex(), start);
  EXPECT_STREQ(view->GetChart().GetSecurity().GetCode(), "1414");
  // The menu's commands step too.
  Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_NEXT_SECURITY, 0), 0);
  Pump();
  EXPECT_EQ(GetSecurityList().GetCurrentIndex(), next);
  Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PREV_SECURITY, 0), 0);
  Pump();
  EXPECT_EQ(GetSecurityList().GetCurrentIndex(), start);
}

TEST_F(GraphViewTest, FuturesAt240MinutesShowSixtyAndNoCurrentShows1414) {
  ShowLoaded("1414");
  CGraphView* view = Graph();
  Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PERIOD_240MIN, 0), 0);
  Pump();
  ASSERT_EQ(view->GetChart().GetCycle(), kCycle240Min) << "foreign exchange has 240 minutes";
  ShowChartByCode("cu0601");
  Pump();
  EXPECT_STREQ(view->GetChart().GetSecurity().GetCode(), "cu0601");
  EXPECT_EQ(view->GetChart().GetCycle(), kCycle60Min);
  EXPECT_TRUE(PumpUntil(15000, [&] { return view->GetChart().GetSeries().GetSize() > 0; })) << "the hour bars";

  // A master list without a current security: the chart shows "1414" and
  // makes it current.
  CSecurityList saved;
  saved.CopyFrom(GetSecurityList());
  CSecurity dollar;
  ASSERT_TRUE(GetSecurityList().Lookup("1414", &dollar, nullptr));
  GetSecurityList().Clear();
  GetSecurityList().Add(dollar);
  GetSecurityList().RebuildIndex();
  CSecurity none;
  ASSERT_FALSE(GetAppSettings().GetCurrentSecurity(&none));
  view->OnUpdate(nullptr, CGraphView::kHintChart, nullptr);
  EXPECT_STREQ(view->GetChart().GetSecurity().GetCode(), "1414");
  CSecurity current;
  EXPECT_TRUE(GetAppSettings().GetCurrentSecurity(&current));
  EXPECT_STREQ(current.GetCode(), "1414");
  GetSecurityList().CopyFrom(saved);
  GetSecurityList().RebuildIndex();
  GetSecurityList().SetCurrentByCode("1414");
  ASSERT_TRUE(PumpUntil(15000, [] { return Settled(); }));
  Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PERIOD_DAY, 0), 0);
  Pump();
}

// ---- the drawing tools ----

// The rows of a column, or the columns of a row, where a picture shows the
// figures' colour inside a rectangle.
std::set<int> MagentaRows(const Rendering& r, const CRect& in) {
  std::set<int> rows;
  for (int y = in.top; y < in.bottom; ++y)
    for (int x = in.left; x < in.right; ++x)
      if (r.Pixel(x, y) == kMagenta) {
        rows.insert(y);
        break;
      }
  return rows;
}

std::set<int> MagentaColumns(const Rendering& r, const CRect& in) {
  std::set<int> columns;
  for (int x = in.left; x < in.right; ++x)
    for (int y = in.top; y < in.bottom; ++y)
      if (r.Pixel(x, y) == kMagenta) {
        columns.insert(x);
        break;
      }
  return columns;
}

// Magenta within a pixel of a point.
bool MagentaNear(const Rendering& r, CPoint p, int d = 1) {
  for (int y = p.y - d; y <= p.y + d; ++y)
    for (int x = p.x - d; x <= p.x + d; ++x)
      if (r.Pixel(x, y) == kMagenta) return true;
  return false;
}

class GraphToolsTest : public GraphViewTest {
 protected:
  // A price whose anchor on the bar falls on a pixel row.
  float PriceAtRow(int bar, int row) {
    const CPoint at = AtBar(bar, row);
    float above = 0, below = 0;
    Graph()->ScreenToData(at.x, row - 2, &above);
    Graph()->ScreenToData(at.x, row + 2, &below);
    for (int i = 0; i < 60; ++i) {
      const float middle = (above + below) / 2;
      CPoint p;
      if (!Graph()->DataToScreen(bar, middle, &p)) break;
      if (p.y == row) return middle;
      if (p.y < row) above = middle;
      else below = middle;
    }
    ADD_FAILURE() << "no price at row " << row;
    return above;
  }

  // The chart and its figures, then one more figure over them.
  std::unique_ptr<Rendering> DrawnWith(CChartTool* tool) {
    CRect client;
    Graph()->GetClientRect(&client);
    return std::unique_ptr<Rendering>(new Rendering(client.Width(), client.Height(), [&](CDC* dc) {
      Graph()->DrawAll(dc);
      tool->Draw(dc);
    }));
  }

  // Nine lines of the pane's width, the first and last solid, the others dashed.
  void ExpectEighths(const Rendering& r, const std::set<int>& rows) {
    EXPECT_EQ(MagentaRows(r, pane), rows);
    const int first = *rows.begin(), last = *rows.rbegin();
    for (int y : rows) {
      const int lit = r.CountPixels(CRect(pane.left, y, pane.right, y + 1), kMagenta);
      if (y == first || y == last) {
        EXPECT_EQ(lit, pane.Width()) << "solid " << y;
      } else {
        EXPECT_GT(lit, pane.Width() / 4) << y;
        EXPECT_LT(lit, pane.Width()) << "dashed " << y;
      }
    }
  }

  void SetUp() override {
    GraphViewTest::SetUp();
    if (HasFatalFailure()) return;
    ShowLoaded("1414");
    if (HasFatalFailure()) return;
    Arm(ID_TOOL_CLEAR);
    Pump();
    pane = Graph()->GetChart().GetPricePaneRect();
    std::unique_ptr<Rendering> bare = FullRepaint();
    ASSERT_EQ(bare->CountPixels(bare->Width() > 0 ? CRect(0, 0, bare->Width(), bare->Height()) : CRect(), kMagenta), 0)
        << "the chart alone has none of the figures' colour";
  }

  // Draws one figure with the mouse and checks the view's state after it.
  const CChartTool* DrawFigure(UINT id, CPoint from, CPoint to) {
    const int before = Graph()->GetToolCount();
    Arm(id);
    EXPECT_EQ(Graph()->GetArmedTool(), id);
    Drag(from, to);
    EXPECT_EQ(Graph()->GetToolCount(), before + 1) << id;
    EXPECT_EQ(Graph()->GetArmedTool(), 0u) << "one figure per arming";
    EXPECT_FALSE(Graph()->IsTracking());
    EXPECT_EQ(ClipCursorRect(), ScreenRect()) << "the cursor is free after the release";
    return Graph()->GetToolCount() > before ? Graph()->GetTool(Graph()->GetToolCount() - 1) : nullptr;
  }

  CPoint Anchor(const CChartTool* tool, int which) {
    CPoint p(-1, -1);
    const int bar = which == 1 ? tool->m_nBar1 : tool->m_nBar2;
    const float price = which == 1 ? tool->m_fPrice1 : tool->m_fPrice2;
    EXPECT_TRUE(Graph()->DataToScreen(bar, price, &p)) << which;
    return p;
  }

  CRect pane;
};

TEST_F(GraphToolsTest, EachToolDrawsItsFigureWhereItsAnchorsFall) {
  CChart& chart = Graph()->GetChart();
  const int first = chart.GetFirstVisible(), last = chart.GetLastVisible();
  ASSERT_GT(last - first, 80) << "room for the figures";
  const int b1 = first + 20, b2 = first + 60;

  // Segment.
  {
    const CChartTool* t = DrawFigure(ID_TOOL_SEGMENT, AtBar(b1, 200), AtBar(b2, 150));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_nBar1, b1);
    EXPECT_EQ(t->m_nBar2, b2);
    const CPoint a1 = Anchor(t, 1), a2 = Anchor(t, 2);
    EXPECT_LE(std::abs(a1.y - 200), 1);
    EXPECT_LE(std::abs(a2.y - 150), 1);
    CRect column;
    chart.GetBarRect(b1, &column, nullptr, nullptr, nullptr);
    EXPECT_EQ(a1.x, column.left + column.Width() / 2 - 1);
    std::unique_ptr<Rendering> r = FullRepaint();
    EXPECT_TRUE(MagentaNear(*r, a1));
    EXPECT_TRUE(MagentaNear(*r, CPoint((a1.x + a2.x) / 2, (a1.y + a2.y) / 2)));
    EXPECT_FALSE(MagentaNear(*r, CPoint((a1.x + a2.x) / 2, (a1.y + a2.y) / 2 + 30), 3));
    const int length = std::max(std::abs(a2.x - a1.x), std::abs(a2.y - a1.y));
    EXPECT_NEAR(r->CountPixels(pane, kMagenta), length, 2);
    Arm(ID_TOOL_CLEAR);
  }
  // Extended line: from the pane's left edge to its right edge.
  {
    const CChartTool* t = DrawFigure(ID_TOOL_EXTENDED_LINE, AtBar(b1, 200), AtBar(b2, 185));
    ASSERT_NE(t, nullptr);
    std::unique_ptr<Rendering> r = FullRepaint();
    const std::set<int> columns = MagentaColumns(*r, pane);
    ASSERT_FALSE(columns.empty());
    EXPECT_EQ(*columns.begin(), pane.left);
    EXPECT_EQ(*columns.rbegin(), pane.right - 1);
    EXPECT_EQ((int)columns.size(), pane.Width()) << "every column of the pane";
    EXPECT_EQ(r->CountPixels(CRect(0, 0, pane.left, r->Height()), kMagenta), 0) << "nothing left of the pane";
    EXPECT_EQ(r->CountPixels(CRect(pane.right, 0, r->Width(), r->Height()), kMagenta), 0) << "nor right of it";
    Arm(ID_TOOL_CLEAR);
  }
  // Eighths drawn with the mouse from level 180 up to 100: nine lines across
  // the pane, every tenth row.
  {
    const CChartTool* t = DrawFigure(ID_TOOL_EIGHTHS, AnchoredAt(b1, 180), AnchoredAt(b2, 100));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Anchor(t, 1).y, 180);
    EXPECT_EQ(Anchor(t, 2).y, 100);
    std::unique_ptr<Rendering> r = FullRepaint();
    ExpectEighths(*r, {180, 170, 160, 150, 140, 130, 120, 110, 100});
    Arm(ID_TOOL_CLEAR);
  }
  // Between the levels 100 and 20, above the plot's strip where no pointer
  // row maps back onto row 20: the figure with anchors at those prices.
  {
    CChartToolEighthLines eighths;
    eighths.m_nBar1 = b1;
    eighths.m_fPrice1 = PriceAtRow(b1, 100);
    eighths.m_nBar2 = b2;
    eighths.m_fPrice2 = PriceAtRow(b2, 20);
    eighths.SetOwner(Graph());
    eighths.SetClipRect(pane.left, pane.top, pane.right, pane.bottom);
    std::unique_ptr<Rendering> r = DrawnWith(&eighths);
    ExpectEighths(*r, {100, 90, 80, 70, 60, 50, 40, 30, 20});
  }
  // Angle fan: nine rays from the first anchor, the 45-degree one through the second.
  {
    const CChartTool* t = DrawFigure(ID_TOOL_FAN, AtBar(b1, 150), AtBar(b2, 200));
    ASSERT_NE(t, nullptr);
    const CPoint a1 = Anchor(t, 1), a2 = Anchor(t, 2);
    std::unique_ptr<Rendering> r = FullRepaint();
    EXPECT_TRUE(MagentaNear(*r, a1));
    EXPECT_TRUE(MagentaNear(*r, a2));
    const double pi = 3.1415926535;
    const double angles[9] = {pi / 32, pi / 16, pi / 12, pi / 8, pi / 4, 3 * pi / 8, 5 * pi / 12, 7 * pi / 16,
                              15 * pi / 32};
    const double slope = double(a2.y - a1.y) / (a2.x - a1.x);
    const int x = a1.x + 40;
    for (double a : angles) {
      const int y = a1.y + static_cast<int>(40 * std::tan(a) * slope);
      if (y < pane.top || y >= pane.bottom) continue;
      EXPECT_TRUE(MagentaNear(*r, CPoint(x, y), 2)) << a;
    }
    Arm(ID_TOOL_CLEAR);
  }
  // Fibonacci lines: at the bars 0, 1, 2, 3, 5 ... after the anchor that are visible.
  {
    const CChartTool* t = DrawFigure(ID_TOOL_FIBONACCI, AtBar(b1, 150), AtBar(b1, 150));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_nBar1, b1);
    std::set<int> expected;
    for (int offset : {0, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377, 610, 987}) {
      int centre = 0;
      if (chart.GetBarRect(b1 + offset, nullptr, nullptr, nullptr, &centre)) expected.insert(centre);
    }
    ASSERT_GE(expected.size(), 8u);
    std::unique_ptr<Rendering> r = FullRepaint();
    EXPECT_EQ(MagentaColumns(*r, pane), expected);
    // From the pane's bottom up to its top row, which a line leaves out as its end.
    for (int x : expected)
      EXPECT_EQ(r->CountPixels(CRect(x, pane.top + 1, x + 1, pane.bottom), kMagenta), pane.Height() - 1) << x;
    Arm(ID_TOOL_CLEAR);
    // Anchored on the last visible bar: the line at offset 0 alone.
    DrawFigure(ID_TOOL_FIBONACCI, AtBar(last, 150), AtBar(last, 150));
    std::unique_ptr<Rendering> end = FullRepaint();
    EXPECT_EQ(MagentaColumns(*end, pane).size(), 1u);
    Arm(ID_TOOL_CLEAR);
  }
  // Ellipse: hollow, in the box of the anchors.
  {
    const CChartTool* t = DrawFigure(ID_TOOL_ELLIPSE, AtBar(b1, 120), AtBar(b2, 220));
    ASSERT_NE(t, nullptr);
    const CPoint a1 = Anchor(t, 1), a2 = Anchor(t, 2);
    std::unique_ptr<Rendering> r = FullRepaint();
    const int cx = (a1.x + a2.x) / 2, cy = (a1.y + a2.y) / 2;
    EXPECT_TRUE(MagentaNear(*r, CPoint(cx, a1.y), 1)) << "top";
    EXPECT_TRUE(MagentaNear(*r, CPoint(cx, a2.y - 1), 1)) << "bottom";
    EXPECT_TRUE(MagentaNear(*r, CPoint(a1.x, cy), 1)) << "left";
    EXPECT_FALSE(MagentaNear(*r, CPoint(cx, cy), 5)) << "hollow";
    EXPECT_FALSE(MagentaNear(*r, a1, 0)) << "the box's corner is outside the ellipse";
    Arm(ID_TOOL_CLEAR);
  }
  // Rectangle, then kept across a zoom and a cycle until its anchor leaves the window.
  {
    const CChartTool* t = DrawFigure(ID_TOOL_RECTANGLE, AtBar(first + 2, 120), AtBar(b2, 220));
    ASSERT_NE(t, nullptr);
    const CPoint a1 = Anchor(t, 1), a2 = Anchor(t, 2);
    std::unique_ptr<Rendering> r = FullRepaint();
    for (CPoint corner : {a1, a2, CPoint(a1.x, a2.y), CPoint(a2.x, a1.y)})
      EXPECT_TRUE(MagentaNear(*r, corner, 0)) << corner.x << "," << corner.y;
    EXPECT_FALSE(MagentaNear(*r, CPoint((a1.x + a2.x) / 2, (a1.y + a2.y) / 2), 5)) << "not filled";
    const int anchorBar = t->m_nBar1;
    // The engine's own repaint of a zoom draws the figure too.
    Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_ZOOM_IN, 0), 0);
    Pump();
    ASSERT_GT(chart.GetFirstVisible(), anchorBar) << "a wider step keeps the newest bars";
    std::unique_ptr<Rendering> out = FullRepaint();
    EXPECT_EQ(out->CountPixels(CRect(0, 0, out->Width(), out->Height()), kMagenta), 0) << "its anchor is not visible";
    Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_ZOOM_OUT, 0), 0);
    Pump();
    std::unique_ptr<Rendering> screen = Screen();
    EXPECT_TRUE(MagentaNear(*screen, Anchor(t, 2), 0)) << "drawn again by the zoom's own repaint";
    EXPECT_EQ(Graph()->GetToolCount(), 1);
  }
  // Every figure at once, for people to look at.
  Arm(ID_TOOL_CLEAR);
  DrawFigure(ID_TOOL_SEGMENT, AtBar(b1, 200), AtBar(b2, 150));
  DrawFigure(ID_TOOL_EXTENDED_LINE, AtBar(b1, 260), AtBar(b2, 245));
  DrawFigure(ID_TOOL_EIGHTHS, AtBar(b1, 100), AtBar(b2, 20));
  DrawFigure(ID_TOOL_FAN, AtBar(b1 + 30, 150), AtBar(b2 + 10, 200));
  DrawFigure(ID_TOOL_FIBONACCI, AtBar(b1 + 5, 150), AtBar(b1 + 5, 150));
  DrawFigure(ID_TOOL_ELLIPSE, AtBar(b1, 120), AtBar(b2, 220));
  DrawFigure(ID_TOOL_RECTANGLE, AtBar(b1 + 10, 130), AtBar(b2 + 20, 230));
  EXPECT_EQ(Graph()->GetToolCount(), 7);
  FullRepaint()->SavePng("graph_view_tools.png");
  // Kept across a cycle and a security, and back.
  Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PERIOD_WEEK, 0), 0);
  Pump();
  EXPECT_EQ(Graph()->GetToolCount(), 7);
  Key(VK_NEXT);
  EXPECT_STRNE(chart.GetSecurity().GetCode(), "1414");
  EXPECT_EQ(Graph()->GetToolCount(), 7);
  Key(VK_PRIOR);
  Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PERIOD_DAY, 0), 0);
  Pump();
  // 32799 clears them all.
  Arm(ID_TOOL_CLEAR);
  EXPECT_EQ(Graph()->GetToolCount(), 0);
  std::unique_ptr<Rendering> cleared = FullRepaint();
  EXPECT_EQ(cleared->CountPixels(CRect(0, 0, cleared->Width(), cleared->Height()), kMagenta), 0);
}

TEST_F(GraphToolsTest, ArmingTwiceDisarmsAndAClickWithoutArmingDrawsNothing) {
  const int first = Graph()->GetChart().GetFirstVisible();
  Arm(ID_TOOL_SEGMENT);
  Arm(ID_TOOL_SEGMENT);
  EXPECT_EQ(Graph()->GetArmedTool(), 0u);
  Arm(ID_TOOL_SEGMENT);
  Arm(ID_TOOL_RECTANGLE);
  EXPECT_EQ(Graph()->GetArmedTool(), (UINT)ID_TOOL_RECTANGLE) << "another tool takes the arming over";
  CMenu check;
  check.CreatePopupMenu();
  check.AppendMenu(MF_STRING, ID_TOOL_RECTANGLE, "r");
  check.AppendMenu(MF_STRING, ID_TOOL_SEGMENT, "s");
  EXPECT_TRUE(Checked(check, ID_TOOL_RECTANGLE));
  EXPECT_FALSE(Checked(check, ID_TOOL_SEGMENT));
  Drag(AtBar(first + 10, 120), AtBar(first + 40, 200));
  EXPECT_EQ(Graph()->GetToolCount(), 1);
  Drag(AtBar(first + 12, 130), AtBar(first + 42, 210));
  EXPECT_EQ(Graph()->GetToolCount(), 1) << "not armed: a click of the chart";
  // A press and release without a move places no second anchor: nothing is kept.
  Arm(ID_TOOL_SEGMENT);
  HWND h = Graph()->GetSafeHwnd();
  ::PostMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(AtBar(first + 5, 120).x, 120));
  ::PostMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(AtBar(first + 5, 120).x, 120));
  Pump();
  EXPECT_EQ(Graph()->GetToolCount(), 1);
  EXPECT_EQ(ClipCursorRect(), ScreenRect());
}

TEST_F(GraphToolsTest, LosingTheCaptureEndsTheDrawingAndFreesTheCursor) {
  const int first = Graph()->GetChart().GetFirstVisible();
  HWND h = Graph()->GetSafeHwnd();
  CRect confined = pane;
  Graph()->ClientToScreen(&confined);
  for (UINT how : {0u, (UINT)WM_CANCELMODE}) {
    const int before = Graph()->GetToolCount();
    Arm(ID_TOOL_SEGMENT);
    ::PostMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(AtBar(first + 10, 120).x, 120));
    ::PostMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(AtBar(first + 40, 200).x, 200));
    Pump();
    ASSERT_TRUE(Graph()->IsTracking());
    EXPECT_EQ(::GetCapture(), h);
    EXPECT_EQ(ClipCursorRect(), confined) << "confined to the price pane while drawing";
    if (how == 0) ::SetCapture(Frame()->GetSafeHwnd());
    else Graph()->SendMessage(WM_CANCELMODE, 0, 0);
    Pump();
    EXPECT_FALSE(Graph()->IsTracking()) << how;
    EXPECT_NE(::GetCapture(), h) << how;
    EXPECT_EQ(ClipCursorRect(), ScreenRect()) << how;
    EXPECT_EQ(Graph()->GetToolCount(), before + 1) << "the placed figure is kept";
    ::ReleaseCapture();
    // The button's release after that changes nothing.
    ::PostMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(AtBar(first + 40, 200).x, 200));
    Pump();
    EXPECT_EQ(Graph()->GetToolCount(), before + 1);
  }
}

TEST_F(GraphToolsTest, ARepaintWhileDrawingLeavesNoStrayFigure) {
  const int first = Graph()->GetChart().GetFirstVisible();
  HWND h = Graph()->GetSafeHwnd();
  const CPoint p1 = AtBar(first + 10, 150);
  const CPoint p2(p1.x + 200, 150);  // straight right
  const CPoint p3(p1.x, 260);        // straight down
  Arm(ID_TOOL_SEGMENT);
  ::PostMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p1.x, p1.y));
  ::PostMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p2.x, p2.y));
  Pump();
  // Live data repaints the chart under the rubber band.
  Graph()->SendMessage(WM_FOREX_REALTIME, 0, 0);
  ::PostMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p3.x, p3.y));
  ::PostMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(p3.x, p3.y));
  Pump();
  ASSERT_EQ(Graph()->GetToolCount(), 1);
  std::unique_ptr<Rendering> screen = Screen();
  std::unique_ptr<Rendering> repaint = FullRepaint();
  int differing = 0;
  for (int x = p1.x + 5; x < p2.x; ++x)
    for (int y = p1.y - 1; y <= p1.y + 1; ++y)
      if (screen->Pixel(x, y) != repaint->Pixel(x, y)) ++differing;
  EXPECT_EQ(differing, 0) << "the first rubber band was taken off the screen";
}

// ---- printing ----

TEST_F(GraphViewTest, PrintsTheChartScaledIntoThePageAndKeepsTheScreenLayout) {
  ShowLoaded("1414");
  CGraphView* view = Graph();
  CChart& chart = view->GetChart();
  Key(VK_LEFT);
  Key(VK_LEFT);
  ASSERT_GE(chart.GetCursor(), 0);
  const CRect plot = chart.GetPlotRect(), pane = chart.GetPricePaneRect();
  const int first = chart.GetFirstVisible(), last = chart.GetLastVisible(), cursor = chart.GetCursor();

  char tmp[MAX_PATH];
  ::GetTempPathA(MAX_PATH, tmp);
  const std::string emf = std::string(tmp) + "graph-print-" + std::to_string(::GetCurrentProcessId()) + ".emf";
  AfxTestClearPrintTargets();
  AfxTestQueuePrintTarget(emf.c_str());
  Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PRINT, 0), 0);
  zolttest::PrintedJob job = zolttest::ReadPrintedJob(emf.c_str());
  ASSERT_TRUE(job.read && job.started && job.ended);
  ASSERT_EQ(job.pages.size(), 1u);

  // The screen's layout and window are the ones before the print.
  EXPECT_EQ(chart.GetPlotRect(), plot);
  EXPECT_EQ(chart.GetPricePaneRect(), pane);
  EXPECT_EQ(chart.GetFirstVisible(), first);
  EXPECT_EQ(chart.GetLastVisible(), last);
  EXPECT_EQ(chart.GetCursor(), cursor);
  Key(VK_RIGHT);
  EXPECT_EQ(chart.GetCursor(), cursor + 1) << "keys move through the screen's layout";
  Key(VK_LEFT);

  // The page played back, against the 1020 x 586 chart scaled with equal factors.
  HENHMETAFILE h = ::GetEnhMetaFileA(emf.c_str());
  ASSERT_NE(h, nullptr);
  HDC screenDC = ::GetDC(nullptr);
  const int pageW = ::GetDeviceCaps(screenDC, HORZRES), pageH = ::GetDeviceCaps(screenDC, VERTRES);
  ::ReleaseDC(nullptr, screenDC);
  Rendering page(pageW, pageH, [&](CDC* dc) {
    CRect all(0, 0, pageW, pageH);
    dc->FillSolidRect(&all, RGB(1, 2, 3));
    ::PlayEnhMetaFile(dc->m_hDC, h, &all);
  });
  ::DeleteEnhMetaFile(h);
  page.SavePng("graph_view_print.png");

  CRect client;
  view->GetClientRect(&client);
  Rendering picture(CGraphView::kPrintWidth, CGraphView::kPrintHeight, [&](CDC* dc) {
    chart.Draw(dc, 0, 0, CGraphView::kPrintWidth, CGraphView::kPrintHeight, FALSE);
  });
  const CRect readout = chart.GetReadoutRect();
  chart.Layout(client);
  chart.SetWindow(first, last, cursor);
  view->SendMessage(WM_PAINT);

  const double f = std::min(double(pageW) / CGraphView::kPrintWidth, double(pageH) / CGraphView::kPrintHeight);
  int compared = 0, equal = 0;
  for (int sy = 0; sy < CGraphView::kPrintHeight; sy += 2) {
    for (int sx = 0; sx < CGraphView::kPrintWidth; sx += 2) {
      if (readout.PtInRect(CPoint(sx, sy))) continue;
      const int px = static_cast<int>((sx + 0.5) * f), py = static_cast<int>((sy + 0.5) * f);
      ++compared;
      const COLORREF want = picture.Pixel(sx, sy);
      if (page.Pixel(px, py) == want) ++equal;
    }
  }
  EXPECT_GE(equal, compared * 97 / 100) << equal << " of " << compared << " sampled pixels";
  // Beyond the scaled picture the page is untouched.
  const int usedW = static_cast<int>(CGraphView::kPrintWidth * f), usedH = static_cast<int>(CGraphView::kPrintHeight * f);
  if (usedH + 2 < pageH) {
    EXPECT_EQ(page.Pixel(pageW / 2, usedH + 2), RGB(1, 2, 3));
  }
  if (usedW + 2 < pageW) {
    EXPECT_EQ(page.Pixel(usedW + 2, pageH / 2), RGB(1, 2, 3));
  }
  // The readout is drawn again on the page itself: its texts are in the job
  // (the chart's own picture comes as a bitmap).
  char close[32];
  std::snprintf(close, sizeof close, "%.4f", chart.GetSeries().GetAt(cursor)->close);
  EXPECT_TRUE(job.pages[0].HasText(close)) << close;
  std::remove(emf.c_str());
}

TEST_F(GraphViewTest, WithoutAPrinterEachPrintCommandSaysSo) {
  ShowLoaded("1414");
  for (UINT command : {ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW}) {
    AfxTestClearPrintTargets();
    AfxTestClearRecordedMessages();
    // The system's default printer: under Wine here there is none.
    AfxTestQueuePrintTarget(nullptr);
    Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
    Pump();
    EXPECT_EQ(AfxTestPrintDialogCount(), 1) << command;
    const std::vector<CString>& said = AfxTestRecordedMessages();
    ASSERT_EQ(said.size(), 1u) << command;
    EXPECT_STREQ((LPCTSTR)said[0], kNoPrinterMessage) << command;
  }
  AfxTestClearPrintTargets();
}

TEST_F(GraphToolsTest, FibonacciLinesShowAtThePressAlready) {
  const int anchor = Graph()->GetChart().GetFirstVisible() + 4;
  Arm(ID_TOOL_FIBONACCI);
  const CPoint at = AtBar(anchor, 150);
  ::PostMessageA(Graph()->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  Pump();
  ASSERT_TRUE(Graph()->IsTracking());
  std::unique_ptr<Rendering> screen = Screen();
  const int x = Graph()->BarCentreX(anchor);
  ASSERT_GE(x, 0);
  EXPECT_GT(screen->CountPixels(CRect(x, pane.top, x + 1, pane.bottom), kMagenta), pane.Height() / 2)
      << "the line at the anchor, in XOR over the chart";
  ::PostMessageA(Graph()->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  Pump();
  EXPECT_EQ(Graph()->GetToolCount(), 1) << "placed at the press, kept without a move";
}

TEST_F(GraphViewTest, TheBackgroundIsTheChartColourAndAMarkerOpensTheInformationList) {
  ShowLoaded("1414");
  CGraphView* view = Graph();
  CRect client;
  view->GetClientRect(&client);
  LRESULT erased = 0;
  Rendering background(client.Width(), client.Height(),
                       [&](CDC* dc) { erased = view->SendMessage(WM_ERASEBKGND, (WPARAM)dc->m_hDC, 0); });
  EXPECT_EQ(erased, 1);
  EXPECT_EQ(background.CountPixels(CRect(0, 0, client.Width(), client.Height()), GetAppSettings().GetColor(15)),
            client.Width() * client.Height());

  const std::vector<InfoMarker>& markers = view->GetChart().GetMarkers();
  ASSERT_FALSE(markers.empty()) << "the feed's titles of 1414 fall on the shown bars";
  const InfoMarker marker = markers.front();
  const CPoint at = marker.rect.CenterPoint();
  ::PostMessageA(view->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  ::PostMessageA(view->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  Pump();
  CInfoListDlg& list = Frame()->GetInfoListDlg();
  ASSERT_TRUE(IsPopupUp(list));
  EXPECT_STREQ((LPCTSTR)list.GetCode(), "1414");
  EXPECT_EQ(list.GetKind(), (int)CInfoListDlg::kKLineMarkers);
  EXPECT_EQ(list.GetTitles().GetSize(), marker.records.GetSize());
  // The chart's update hides it again.
  ShowChartByCode("1414");
  Pump();
  EXPECT_FALSE(IsPopupUp(list));
  ASSERT_TRUE(PumpUntil(15000, [] { return Settled(); }));
}

TEST_F(GraphViewTest, IndicatorParametersOpenOnThePricePanesFirstOverlay) {
  ShowLoaded("1414");
  CGraphView* view = Graph();
  CDWordArray& overlays = GetAppSettings().GetMainChartIndicators();
  CDWordArray kept;
  kept.Copy(overlays);
  const struct {
    std::vector<int> overlays;
    int selected;
  } cases[] = {{{kIndicatorBOLL, kIndicatorMA}, kIndicatorBOLL}, {{}, -1}};
  for (const auto& c : cases) {
    overlays.RemoveAll();
    for (int id : c.overlays) overlays.Add((DWORD)id);
    int opened = 0, selected = -1;
    AfxSetModalTestHandler([&](CWnd* modal) {
      CIndicatorParamDlg* dialog = dynamic_cast<CIndicatorParamDlg*>(modal);
      if (dialog != nullptr) {
        ++opened;
        HTREEITEM item = dialog->GetTree().GetSelectedItem();
        selected = item != nullptr ? (int)dialog->GetTree().GetItemData(item) : 0;
      }
      ::PostMessageA(modal->m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_INDICATOR_PARAMS, 0), 0);
    AfxSetModalTestHandler(nullptr);
    EXPECT_EQ(opened, 1) << c.selected;
    // Without an overlay the dialog opens on no indicator of the view's choosing.
    if (c.selected >= 0) {
      EXPECT_EQ(selected, c.selected);
    }
  }
  overlays.Copy(kept);
}

// ---- the panes' indicators and the keyboard genie ----

class GraphPanesTest : public GraphViewTest {
 protected:
  void SetUp() override {
    GraphViewTest::SetUp();
    if (HasFatalFailure()) return;
    savedMain.Copy(GetAppSettings().GetMainChartIndicators());
    savedSub.Copy(GetAppSettings().GetSubChartIndicators());
    savedKdjPeriod = GetAppSettings().GetIndicatorSet().m_kdj.m_nPeriod;
    ShowLoaded("1414");
    if (HasFatalFailure()) return;
    // The figures of earlier tests would stand in front of the indicators.
    Arm(ID_TOOL_CLEAR);
  }
  void TearDown() override {
    AfxSetModalTestHandler(nullptr);
    GetAppSettings().GetMainChartIndicators().Copy(savedMain);
    GetAppSettings().GetSubChartIndicators().Copy(savedSub);
    GetAppSettings().GetIndicatorSet().m_kdj.m_nPeriod = savedKdjPeriod;
    if (CGraphView* view = Graph()) {
      view->RecomputeIndicators();
      view->SendMessage(WM_FOREX_REALTIME, 0, 0);
    }
    // The pointer leaves the frame, so no move the system makes up reaches the chart.
    zolttest::MouseMoveTo(::GetSystemMetrics(SM_CXSCREEN) - 2, ::GetSystemMetrics(SM_CYSCREEN) - 2);
    Pump();
    EXPECT_TRUE(PumpUntil(15000, [] { return Settled(); }));
  }

  static void SetLists(const std::vector<int>& overlays, const std::vector<int>& panes) {
    CDWordArray& main = GetAppSettings().GetMainChartIndicators();
    CDWordArray& sub = GetAppSettings().GetSubChartIndicators();
    main.RemoveAll();
    for (int id : overlays) main.Add((DWORD)id);
    sub.RemoveAll();
    for (int id : panes) sub.Add((DWORD)id);
  }

  // Points inside sub-pane 2, sub-pane 1 and the price pane (away from every
  // marker, whose click would open the information list).
  std::vector<CPoint> PanePoints() {
    CChart& chart = Graph()->GetChart();
    CPoint price = chart.GetPlotRect().CenterPoint();
    while (chart.HitMarker(price) >= 0) price.x += 7;
    return {chart.GetSubPaneRect(1).CenterPoint(), chart.GetSubPaneRect(0).CenterPoint(), price};
  }

  // The indicator selected in every parameter dialog the view opens, until the
  // handler is removed; `act` may drive the dialog, which is cancelled after it.
  void RecordDialogs(std::vector<int>* selected, const std::function<void(CIndicatorParamDlg&)>& act = nullptr) {
    AfxSetModalTestHandler([selected, act](CWnd* modal) {
      if (CIndicatorParamDlg* dialog = dynamic_cast<CIndicatorParamDlg*>(modal)) {
        HTREEITEM item = dialog->GetTree().GetSelectedItem();
        selected->push_back(item != nullptr ? (int)dialog->GetTree().GetItemData(item) : 0);
        if (act) act(*dialog);
      }
      if (::IsWindow(modal->m_hWnd)) ::PostMessageA(modal->m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
  }

  // The chart as a chart made now draws it from the master list's security with
  // the user's current parameters, in the view's period, style, scale, step and window.
  std::unique_ptr<Rendering> Fresh() {
    CChart& shown = Graph()->GetChart();
    zolttest::SilentChartOwner owner(Graph());
    CChart chart;
    chart.SetOwner(&owner);
    chart.SetCycle(shown.GetCycle());
    chart.SetStyle(shown.GetStyle());
    chart.SetAxisMode(shown.GetAxisMode());
    chart.SetInfoWindow(shown.GetInfoWindow());
    EXPECT_TRUE(chart.SetBarStep(shown.GetBarStep()));
    // Without the feed: the fresh chart asks for nothing.
    IFeedRequests* feed = GetFeedRequests();
    SetFeedRequests(nullptr);
    EXPECT_TRUE(chart.LoadByCode(shown.GetSecurity().GetCode()));
    chart.Reload(FALSE, 0);
    SetFeedRequests(feed);
    chart.SetWindow(shown.GetFirstVisible(), shown.GetLastVisible(), shown.GetCursor());
    CRect client;
    Graph()->GetClientRect(&client);
    return std::unique_ptr<Rendering>(new Rendering(
        client.Width(), client.Height(), [&](CDC* dc) { chart.Draw(dc, 0, 0, client.Width(), client.Height(), FALSE); }));
  }

  static int Differences(const Rendering& a, const Rendering& b, const CRect& in) {
    int n = 0;
    for (int y = in.top; y < in.bottom; ++y)
      for (int x = in.left; x < in.right; ++x) n += a.Pixel(x, y) != b.Pixel(x, y);
    return n;
  }

  CDWordArray savedMain, savedSub;
  int savedKdjPeriod = 0;
};

TEST_F(GraphPanesTest, ADoubleClickOnAPaneOpensTheDialogOnItsIndicator) {
  const int kNotTried = -1;
  HWND view = Graph()->GetSafeHwnd();
  const struct {
    std::vector<int> overlays, panes;
    // What a double click on sub-pane 2, sub-pane 1 and the price pane
    // opens: an indicator, 0 for no dialog, kNotTried for no click there.
    int opened[3];
  } cases[] = {
      {{kIndicatorBOLL, kIndicatorMA}, {kIndicatorMACD, kIndicatorKDJ}, {kIndicatorKDJ, kIndicatorMACD, kIndicatorBOLL}},
      // A pane without an entry of the list, and no overlay: no dialog.
      {{}, {kIndicatorCCI}, {0, kNotTried, 0}},
  };
  for (const auto& c : cases) {
    SetLists(c.overlays, c.panes);
    Graph()->SendMessage(WM_FOREX_REALTIME, 0, 0);
    Pump();
    const std::vector<CPoint> points = PanePoints();
    for (int pane = 0; pane < 3; ++pane) {
      if (c.opened[pane] == kNotTried) continue;
      std::vector<int> selected;
      RecordDialogs(&selected);
      // A real double click, through the system's input queue.
      zolttest::BringToFront(Frame()->GetSafeHwnd(), view);
      const POINT at = zolttest::ScreenPoint(view, points[pane].x, points[pane].y);
      const int before = g_shared->doubleClicks;
      zolttest::DoubleClickAt(at.x, at.y);
      ASSERT_TRUE(PumpUntil(5000, [&] { return g_shared->doubleClicks > before; })) << "pane " << pane;
      AfxSetModalTestHandler(nullptr);
      if (c.opened[pane] == 0) {
        EXPECT_TRUE(selected.empty()) << "pane " << pane;
      } else {
        ASSERT_EQ(selected.size(), 1u) << "pane " << pane;
        EXPECT_EQ(selected[0], c.opened[pane]) << "pane " << pane;
      }
      EXPECT_FALSE(IsPopupUp(Frame()->GetInfoListDlg())) << "a double click away from the markers";
    }
  }
}

TEST_F(GraphPanesTest, AfterDoneTheViewShowsAChartComputedWithTheNewParameters) {
  SetLists({kIndicatorMA}, {kIndicatorMACD, kIndicatorKDJ});
  CGraphView* view = Graph();
  view->SendMessage(WM_FOREX_REALTIME, 0, 0);
  Pump();
  CIndicatorKDJ& kdj = GetAppSettings().GetIndicatorSet().m_kdj;
  ASSERT_NE(kdj.m_nPeriod, 20);
  const CRect pane2 = view->GetChart().GetSubPaneRect(1);
  std::unique_ptr<Rendering> before = Screen();
  ASSERT_EQ(Differences(*before, *Fresh(), CRect(0, 0, before->Width(), before->Height())), 0)
      << "the chart on the screen is the fresh one before the change";

  std::vector<int> selected;
  RecordDialogs(&selected, [](CIndicatorParamDlg& dialog) {
    ASSERT_NE(dialog.GetPage(), nullptr);
    ::SetWindowTextA(::GetDlgItem(dialog.GetPage()->m_hWnd, IDC_PARAM_KDJ_RSV), "20");
    HWND done = ::GetDlgItem(dialog.m_hWnd, IDOK);
    ::SendMessageA(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)done);
  });
  const CPoint at = pane2.CenterPoint();
  view->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(at.x, at.y));
  AfxSetModalTestHandler(nullptr);
  ASSERT_EQ(selected, std::vector<int>{kIndicatorKDJ});
  ASSERT_EQ(kdj.m_nPeriod, 20) << "完成 stored the page";
  // Read before any further message: the view repaints on 完成 itself, also
  // where the dialog lay over it.
  std::unique_ptr<Rendering> done = Screen();
  std::unique_ptr<Rendering> fresh = Fresh();
  const CRect all(0, 0, done->Width(), done->Height());
  EXPECT_GT(Differences(*before, *done, pane2), 0) << "the new KDJ lines";
  EXPECT_EQ(Differences(*done, *fresh, all), 0);
  done->SavePng("graph_view_after_done.png");
  Pump();
  EXPECT_EQ(Differences(*Screen(), *fresh, all), 0) << "and stays so";
}

TEST_F(GraphPanesTest, TakingTheFocusHidesTheKeyboardGenie) {
  CGraphView* view = Graph();
  ASSERT_EQ(::GetFocus(), view->GetSafeHwnd());
  // A letter typed with the chart in front opens the genie, which takes the keys.
  Key('U');
  ASSERT_TRUE(Frame()->IsGenieVisible());
  ASSERT_EQ(::GetFocus(), Frame()->GetGenieDlg().GetEdit().GetSafeHwnd());
  view->SetFocus();
  EXPECT_FALSE(Frame()->IsGenieVisible());
  EXPECT_EQ(::GetFocus(), view->GetSafeHwnd());
}

}  // namespace
