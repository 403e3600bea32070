// The minute-chart view end to end under Wine and Xvfb: the real main frame logs
// in to a live quote server (started by run-with-server.sh, its live stream
// ending after a few messages so that nothing clears a cursor behind the
// test's back), Enter on the quote list opens the chart, and keys, clicks,
// the feed's messages and printing drive it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "charts/ChartSettings.h"
#include "charts/RealTimeChart.h"
#include "market/SecurityList.h"
#include "platform/quotefeed/FeedPayload.h"
#include "platform/quotefeed/QuoteMessages.h"
#include "tests/support/PrintedPages.h"
#include "tests/support/TestTerminal.h"
#include "zolt/AppConfig.h"
#include "zolt/MainFrame.h"
#include "zolt/QuoteLibraries.h"
#include "zolt/ViewAccess.h"
#include "zolt/ZOLTDoc.h"
#include "zolt/res/resource.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/settings/StateDump.h"
#include "zolt/views/RealTimeView.h"
#include "zolt/views/SListView.h"

namespace {

using zolttest::Pump;
using zolttest::PumpUntil;

zolttest::TestTerminal* s_terminal = nullptr;
std::string s_home;
int s_forexLive = 0, s_futuresLive = 0;

// What the state dump says of the minute chart: mode, cursor, first trade, code.
struct MinuteState {
  int mode = 0, cursor = 0, first = 0;
  std::string code, view;
};

class RealTimeEndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_home = zolttest::PrepareServerHome("zolt-minute");
    if (s_home.empty()) return;
    s_terminal = new zolttest::TestTerminal;
    if (!s_terminal->Open()) return;
    CMainFrame* frame = s_terminal->frame;
    frame->MoveWindow(0, 0, 1100, 760);
    frame->ShowWindow(SW_SHOW);
    s_terminal->doc->ShowView(RUNTIME_CLASS(CSListView));
    // The live stream's messages as they reach the frame: it ends after a
    // known number per link.
    const HWND frameWnd = frame->m_hWnd;
    zolttest::SetPumpObserver([frameWnd](const MSG& msg) {
      if (msg.hwnd != frameWnd) return;
      if (msg.message == WM_FOREX_REALTIME) ++s_forexLive;
      if (msg.message == WM_FUTURES_REALTIME) ++s_futuresLive;
    });
    if (!zolttest::LogIn(frame)) return;
    PumpUntil(15000, [] {
      return s_forexLive >= ZOLT_QUOTE_STREAM_COUNT && s_futuresLive >= ZOLT_QUOTE_STREAM_COUNT;
    });
    zolttest::SetPumpObserver(nullptr);
  }

  static void TearDownTestSuite() {
    zolttest::SetPumpObserver(nullptr);
    GetFeedAdapter().Disconnect();
    delete s_terminal;
    s_terminal = nullptr;
    AfxSetTestMode(FALSE);
  }

  void SetUp() override {
    ASSERT_NE(s_terminal, nullptr) << "run with the quote server (QUOTEFEED_PORTS)";
    ASSERT_NE(frame, nullptr) << "the main frame";
    ASSERT_TRUE(frame->IsForexLinked() && frame->IsFuturesLinked()) << "both code lists";
    ASSERT_GE(s_forexLive, ZOLT_QUOTE_STREAM_COUNT) << "the forex stream ended";
    ASSERT_GE(s_futuresLive, ZOLT_QUOTE_STREAM_COUNT) << "the futures stream ended";
    frame->MoveWindow(0, 0, 1100, 760);
    Pump();
  }

  // Enter on the security's row of the quote list, as a user opens the chart;
  // the chart then holds the feed's minutes.
  CRealTimeView* OpenFromQuoteList(MarketTag group, const char* code) {
    doc->ShowView(RUNTIME_CLASS(CSListView));
    CSListView* list = GetQuoteListView();
    if (list == nullptr) return nullptr;
    list->SelectGroup(group);
    Pump();
    CGridCtrl& grid = list->GetGrid();
    int row = -1;
    std::string shown;
    // Foreign exchange is listed by its short name.
    const CString name = Master(code) != nullptr ? Master(code)->GetShortName() : "";
    for (int r = 1; r < grid.GetRowCount(); ++r) {
      if (grid.GetItemText(r, 1) == code || (!name.IsEmpty() && grid.GetItemText(r, 1) == name)) row = r;
      shown += std::string(" ") + grid.GetItemText(r, 1).GetString();
    }
    EXPECT_GT(row, 0) << code << " in the list:" << shown;
    if (row <= 0) return nullptr;
    grid.SetFocusCell(row, 1);
    // A key's point is where the mouse rests: away from the header row.
    ::SetCursorPos(5, 750);
    ::PostMessageA(grid.m_hWnd, WM_KEYDOWN, VK_RETURN, 1);
    CRealTimeView* view = nullptr;
    PumpUntil(10000, [&] {
      view = DYNAMIC_DOWNCAST(CRealTimeView, doc->GetActiveView());
      return view != nullptr && std::string(view->GetPane(0).GetSecurity().GetCode()) == code &&
             view->GetPane(0).GetSecurity().GetMinuteArray().GetSize() > 0;
    });
    EXPECT_NE(view, nullptr) << "the minute chart of " << code;
    return view;
  }

  void Key(CRealTimeView* view, WPARAM vk) {
    ::PostMessageA(view->m_hWnd, WM_KEYDOWN, vk, 1);
    Pump();
  }

  MinuteState Dump() {
    MinuteState s;
    ::DeleteFileA((s_home + kStateDumpFile).c_str());
    if (frame->SendMessage(StateDumpMessage(), kStateDumpWithoutTitles, 0) != 1) return s;
    std::ifstream in(s_home + kStateDumpFile, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      std::stringstream fields(line);
      std::string kind;
      std::getline(fields, kind, '\t');
      if (kind == "view") std::getline(fields, s.view);
      if (kind != "realtime") continue;
      std::string v;
      std::getline(fields, v, '\t');
      s.mode = std::atoi(v.c_str());
      std::getline(fields, v, '\t');
      s.cursor = std::atoi(v.c_str());
      std::getline(fields, v, '\t');
      s.first = std::atoi(v.c_str());
      std::getline(fields, s.code);
    }
    return s;
  }

  std::string CurrentCode() {
    CSecurity current;
    return GetSecurityList().GetCurrent(&current) ? current.GetCode() : "";
  }

  CSecurity* Master(const char* code) {
    int index = -1;
    GetSecurityList().Lookup(code, nullptr, &index);
    return GetSecurityList().GetRecordAt(index);
  }

  // Where the pane put each minute, as its own scale maps it.
  struct Placed {
    int x, y;
    bool onLine;
  };
  std::vector<Placed> PlaceMinutes(const CRealTimeChart& pane) {
    const MinuteRange range = pane.ComputeRange();
    const CRect& price = pane.GetPricePlot();
    const int n = CRealTimeChart::GridRows(price.Height(), 18);
    const double half =
        CRealTimeChart::GridHalfSpan(range.reference, range.low, range.high, n, pane.IsForex() ? 4 : 0);
    std::vector<Placed> placed;
    const CMinuteArray& minutes = pane.GetSecurity().GetMinuteArray();
    for (int i = 0; i < minutes.GetSize(); ++i) {
      Placed p = {pane.TimeToX(minutes.GetData()[i].time), 0, false};
      p.onLine = pane.PriceToY(minutes.GetData()[i].price, range.reference - half, range.reference + half, &p.y) != 0;
      placed.push_back(p);
    }
    return placed;
  }

  bool UnderMarker(const CRealTimeChart& pane, int x, int y) {
    for (const InfoMarker& m : pane.GetMarkers())
      if (m.rect.PtInRect(CPoint(x, y))) return true;
    return false;
  }

  // Each minute but the last (whose line ends there, leaving its end point
  // out) has the price line's colour at its place.
  void ExpectPriceLine(const zolttest::Rendering& picture, const CRealTimeChart& pane) {
    const std::vector<Placed> placed = PlaceMinutes(pane);
    ASSERT_GT(placed.size(), 1u);
    const COLORREF line = ChartColor(26);
    int checked = 0;
    for (size_t i = 0; i + 1 < placed.size(); ++i) {
      const Placed& p = placed[i];
      // A line starts there only when the next minute is drawn too.
      if (!p.onLine || !placed[i + 1].onLine || UnderMarker(pane, p.x, p.y)) continue;
      EXPECT_EQ(picture.Pixel(p.x, p.y), line) << "minute " << i << " at " << p.x << "," << p.y;
      ++checked;
    }
    EXPECT_GT(checked, static_cast<int>(placed.size()) / 2);
  }

  zolttest::Rendering Picture(CRealTimeView* view) {
    CRect client;
    view->GetClientRect(&client);
    return zolttest::Rendering(client.Width(), client.Height(), [view](CDC* dc) { view->PaintAll(dc); });
  }

  CMainFrame* frame = s_terminal != nullptr ? s_terminal->frame : nullptr;
  CZOLTDoc* doc = s_terminal != nullptr ? s_terminal->doc : nullptr;
};

TEST_F(RealTimeEndToEnd, EnterOnAQuoteOpensTheMinuteChartWithTheServersMinutes) {
  CRealTimeView* view = OpenFromQuoteList(kMarketJZWH, "1414");
  ASSERT_NE(view, nullptr);
  CRealTimeChart& pane = view->GetPane(0);
  EXPECT_EQ(pane.GetSecurity().GetMinuteArray().GetSize(), Master("1414")->GetMinuteArray().GetSize());
  MinuteState state = Dump();
  EXPECT_EQ(state.view, "realtime");
  EXPECT_EQ(state.mode, 1);
  EXPECT_EQ(state.cursor, -1);
  EXPECT_EQ(state.first, -1);
  EXPECT_EQ(state.code, "1414");
  {
    zolttest::Rendering picture = Picture(view);
    ExpectPriceLine(picture, pane);
    // Foreign exchange has no volume: nothing rising or falling below the prices.
    const CRect& strip = pane.GetVolumePlot();
    EXPECT_EQ(picture.CountPixels(strip, ChartColor(17)) + picture.CountPixels(strip, ChartColor(18)), 0);
    picture.SavePng("realtime_forex.png");
  }

  view = OpenFromQuoteList(kMarketSHQH, "cu0601");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Dump().code, "cu0601");
  zolttest::Rendering picture = Picture(view);
  ExpectPriceLine(picture, view->GetPane(0));
  // A stick at every minute that traded enough to show one, in its direction's colour.
  const MinuteRange range = view->GetPane(0).ComputeRange();
  std::vector<MinuteStick> sticks;
  view->GetPane(0).BuildMinuteLines(range.low, range.high, range.maxVolume, nullptr, &sticks);
  ASSERT_EQ(sticks.size(), static_cast<size_t>(view->GetPane(0).GetSecurity().GetMinuteArray().GetSize()));
  int shown = 0;
  for (const MinuteStick& s : sticks) {
    if (s.top >= s.bottom) continue;
    const COLORREF c = picture.Pixel(s.x, s.bottom);
    EXPECT_TRUE(c == ChartColor(17) || c == ChartColor(18)) << "stick at " << s.x;
    ++shown;
  }
  EXPECT_GT(shown, 10);
  picture.SavePng("realtime_futures.png");
}

TEST_F(RealTimeEndToEnd, LiveMessagesOfTheShownSecurityReloadIt) {
  CRealTimeView* view = OpenFromQuoteList(kMarketJZWH, "1414");
  ASSERT_NE(view, nullptr);
  CRealTimeChart& pane = view->GetPane(0);
  Key(view, VK_END);
  const int count = pane.GetSecurity().GetMinuteArray().GetSize();
  ASSERT_EQ(pane.GetCursorIndex(), count - 1);

  // Two new minutes in the master record, as the live quotes bring them, the
  // first at the reference price, which every scale holds.
  const float reference = static_cast<float>(pane.ComputeRange().reference);
  CSecurity* master = Master("1414");
  const MinuteRecord last = master->GetMinuteArray().GetData()[master->GetMinuteArray().GetSize() - 1];
  for (int k = 1; k <= 2; ++k) {
    MinuteRecord m = last;
    m.time = last.time + 60 * k;
    m.price = k == 1 ? reference : last.price;
    master->GetMinuteArray().SetByTime(m);
  }
  auto message = [&](uint32_t code) {
    return feedpayload::BuildForexRealtime(static_cast<uint32_t>(last.time + 120), {{code, 850000, 850010}});
  };
  // Another security's message reloads nothing: the cursor stays.
  feedpayload::Bytes other = message(1001);
  view->SendMessage(WM_FOREX_REALTIME, (WPARAM)other.data(), 1);
  EXPECT_EQ(pane.GetSecurity().GetMinuteArray().GetSize(), count);
  EXPECT_EQ(Dump().cursor, count - 1);

  feedpayload::Bytes mine = message(1414);
  view->SendMessage(WM_FOREX_REALTIME, (WPARAM)mine.data(), 1);
  ASSERT_EQ(pane.GetSecurity().GetMinuteArray().GetSize(), count + 2);
  EXPECT_EQ(Dump().cursor, -1) << "a reload clears the cursor";
  zolttest::Rendering picture = Picture(view);
  const std::vector<Placed> placed = PlaceMinutes(pane);
  const Placed& added = placed[count];
  ASSERT_TRUE(added.onLine);
  EXPECT_EQ(picture.Pixel(added.x, added.y), ChartColor(26)) << "the new minute on the line";
}

TEST_F(RealTimeEndToEnd, CursorKeysClicksAndEscape) {
  CRealTimeView* view = OpenFromQuoteList(kMarketSHQH, "cu0601");
  ASSERT_NE(view, nullptr);
  CRealTimeChart& pane = view->GetPane(0);
  const int count = pane.GetSecurity().GetMinuteArray().GetSize();
  ASSERT_GT(count, 3);
  struct Step {
    WPARAM key;
    int cursor;
  } steps[] = {{VK_HOME, 0}, {VK_LEFT, 0}, {VK_RIGHT, 1}, {VK_UP, 1}, {VK_DOWN, 1}, {VK_END, count - 1},
               {VK_RIGHT, count - 1}};
  for (const Step& s : steps) {
    Key(view, s.key);
    EXPECT_EQ(Dump().cursor, s.cursor) << "key " << s.key;
  }
  // The cursor line and its readout, drawn into the picture of the view.
  {
    zolttest::Rendering picture = Picture(view);
    picture.SavePng("realtime_cursor.png");
    const int x = pane.TimeToX(pane.GetSecurity().GetMinuteArray().GetData()[count - 1].time);
    const CRect& price = pane.GetPricePlot();
    int marked = 0;
    for (int y = price.top + 1; y < price.bottom - 1; ++y)
      if (picture.Pixel(x, y) != ChartColor(15)) ++marked;
    EXPECT_GT(marked, price.Height() / 2) << "the cursor line";
    const CRect readout(price.left + 180, pane.GetPaneRect().top, price.right, price.top - 1);
    EXPECT_GT(readout.Width() * readout.Height() - picture.CountPixels(readout, ChartColor(15)), 100)
        << "the readout's texts";
  }

  // A click at a minute selects it (the tolerance around it is a table of the
  // native tests; these minutes lie closer together than twice it).
  const int x5 = pane.TimeToX(pane.GetSecurity().GetMinuteArray().GetData()[5].time);
  const int y = pane.GetPricePlot().top + 30;
  const int x6 = pane.TimeToX(pane.GetSecurity().GetMinuteArray().GetData()[6].time);
  ASSERT_GE(x6 - x5, 2) << "minutes apart";
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x5, y));
  EXPECT_EQ(Dump().cursor, 5);
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pane.GetPricePlot().left + 1, pane.GetPaneRect().bottom - 5));
  EXPECT_EQ(Dump().cursor, -1) << "a click on the time axis clears it";

  // Esc's three outcomes.
  Key(view, VK_END);
  Key(view, VK_ESCAPE);
  MinuteState state = Dump();
  EXPECT_EQ(state.cursor, -1);
  EXPECT_EQ(state.view, "realtime") << "Esc with a cursor clears it and stays";
  Key(view, VK_F1);
  Key(view, VK_ESCAPE);
  state = Dump();
  EXPECT_EQ(state.mode, 1);
  EXPECT_EQ(state.view, "realtime") << "Esc in the trade list goes back to the minutes";
  Key(view, VK_ESCAPE);
  EXPECT_EQ(Dump().view, "quotelist") << "Esc without a cursor leaves for the quote list";
}

TEST_F(RealTimeEndToEnd, ModesTradePagesAndSecuritySteps) {
  // A small window: the trade list of 1414 spans three pages.
  frame->MoveWindow(0, 0, 560, 340);
  Pump();
  CRealTimeView* view = OpenFromQuoteList(kMarketJZWH, "1414");
  ASSERT_NE(view, nullptr);
  CRealTimeChart& pane = view->GetPane(0);

  Key(view, VK_F1);
  EXPECT_EQ(Dump().mode, 2);
  Key(view, VK_F1);
  EXPECT_EQ(Dump().mode, 2) << "F1 again does nothing";
  view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(100, 100));
  EXPECT_EQ(Dump().mode, 1);
  view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(100, 100));
  EXPECT_EQ(Dump().mode, 2);

  const int trades = pane.GetSecurity().GetTickArray().GetSize();
  const int page = pane.GetTradePageSize();
  ASSERT_GT(trades, 2 * page) << "three pages at least; a page of " << page;
  const int lastStart = pane.GetTradePageStart();
  struct Step {
    WPARAM key;
    int first;
  } steps[] = {{VK_PRIOR, lastStart - page}, {VK_PRIOR, lastStart - 2 * page}, {VK_NEXT, lastStart - page},
               {VK_NEXT, lastStart}, {VK_NEXT, -1}};
  for (const Step& s : steps) {
    Key(view, s.key);
    MinuteState state = Dump();
    EXPECT_EQ(state.first, s.first < 0 || s.first >= trades ? -1 : s.first) << "key " << s.key;
    EXPECT_EQ(state.code, "1414") << "paging keeps the security";
  }
  Key(view, VK_PRIOR);
  {
    zolttest::Rendering picture = Picture(view);
    picture.SavePng("realtime_trades.png");
    // Columns of 150 pixels from x = 20, framed in colour 16.
    const CRect& p = pane.GetPaneRect();
    EXPECT_EQ(picture.Pixel(20, p.top + 24 + 100), ChartColor(16));
    EXPECT_EQ(picture.Pixel(170, p.top + 24 + 100), ChartColor(16));
    EXPECT_GT(picture.CountPixels(CRect(20, p.top + 48, 170, p.bottom), ChartColor(25)), 100) << "trade times";
  }

  // In minute mode Page Up and Down step the current security, wrapping.
  Key(view, VK_F1);  // nothing in the trade list
  view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_RT_PRICE_LINE, 0), 0);
  ASSERT_EQ(Dump().mode, 1);
  CSecurityList& master = GetSecurityList();
  const int n = static_cast<int>(master.GetSize());
  const int at = master.GetCurrentIndex();
  ASSERT_GE(at, 0);
  Key(view, VK_NEXT);
  EXPECT_EQ(Dump().code, master.GetAt((at + 1) % n)->GetCode());
  Key(view, VK_PRIOR);
  EXPECT_EQ(Dump().code, "1414");
  master.SetCurrent(n - 1);
  Key(view, VK_NEXT);
  EXPECT_EQ(CurrentCode(), master.GetAt(0)->GetCode()) << "past the last record: the first";
  EXPECT_EQ(Dump().code, master.GetAt(0)->GetCode());
  Key(view, VK_PRIOR);
  EXPECT_EQ(Dump().code, master.GetAt(n - 1)->GetCode()) << "before the first: the last";

  // F3 shows the dollar index, also in the chart that is up already.
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_DOLLAR_INDEX, 0), 0);
  Pump();
  const MinuteState state = Dump();
  EXPECT_EQ(state.view, "realtime");
  EXPECT_EQ(state.code, "1414");
}

TEST_F(RealTimeEndToEnd, EnterOpensTheKLineChartAndItsF5ComesBack) {
  CRealTimeView* view = OpenFromQuoteList(kMarketJZWH, "1414");
  ASSERT_NE(view, nullptr);
  Key(view, VK_RETURN);
  MinuteState state = Dump();
  EXPECT_EQ(state.view, "graph");
  CView* graph = doc->GetActiveView();
  ASSERT_TRUE(IsViewOf(graph, ZoltView::kGraph));
  ::PostMessageA(graph->m_hWnd, WM_KEYDOWN, VK_F5, 1);
  Pump();
  state = Dump();
  EXPECT_EQ(state.view, "realtime");
  EXPECT_EQ(state.code, "1414");
  EXPECT_EQ(state.mode, 1);
}

// Reads the mapping a printed page set up: the mode, window and viewport extents.
struct PageMapping {
  int mode = 0;
  SIZE window = {0, 0}, viewport = {0, 0};
};

int CALLBACK ReadMapping(HDC, HANDLETABLE*, const ENHMETARECORD* rec, int, LPARAM data) {
  PageMapping* m = reinterpret_cast<PageMapping*>(data);
  if (rec->iType == EMR_SETMAPMODE) m->mode = static_cast<int>(reinterpret_cast<const EMRSETMAPMODE*>(rec)->iMode);
  if (rec->iType == EMR_SETWINDOWEXTEX) m->window = reinterpret_cast<const EMRSETWINDOWEXTEX*>(rec)->szlExtent;
  if (rec->iType == EMR_SETVIEWPORTEXTEX) m->viewport = reinterpret_cast<const EMRSETVIEWPORTEXTEX*>(rec)->szlExtent;
  return 1;
}

TEST_F(RealTimeEndToEnd, PrintsTheChartAsAScaledPage) {
  CRealTimeView* view = OpenFromQuoteList(kMarketJZWH, "1414");
  ASSERT_NE(view, nullptr);
  view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_RT_PRICE_LINE, 0), 0);
  const char* path = "realtime-print.emf";
  ::DeleteFileA(path);
  AfxTestClearPrintTargets();
  AfxTestQueuePrintTarget(path);
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PRINT, 0), 0);
  zolttest::PrintedJob job = zolttest::ReadPrintedJob(path);
  ASSERT_TRUE(job.read && job.ended);
  ASSERT_EQ(job.pages.size(), 1u);
  const zolttest::PrintedPage& printed = job.pages[0];
  // The page is laid out at 1020 x 586 whatever the paper: the title beside
  // the price axis, the last time label at the plot's right edge.
  const int plotLeft = 58, plotRight = 1020 - 200 - 42;
  bool title = false, end = false;
  for (const zolttest::PrintedText& t : printed.texts) {
    if (t.text.find("分时行情 -- ") == 0 && t.x == plotLeft + 1 && t.y == 2) title = true;
    if (t.text == "06:00" && t.x == plotRight && t.y == 586 - 18) end = true;
  }
  std::string seen;
  for (size_t k = 0; k < printed.texts.size() && k < 12; ++k)
    seen += " [" + printed.texts[k].text + " " + std::to_string(printed.texts[k].x) + "," +
            std::to_string(printed.texts[k].y) + "]";
  EXPECT_TRUE(title) << "the title at (59, 2):" << seen;
  EXPECT_TRUE(end) << "06:00 at (778, 568)";
  CRect client;
  view->GetClientRect(&client);
  EXPECT_EQ(view->GetPane(0).GetPaneRect(), client) << "the cursor keys draw at the window's layout again";

  HENHMETAFILE emf = ::GetEnhMetaFileA(path);
  ASSERT_NE(emf, nullptr);
  PageMapping mapping;
  ::EnumEnhMetaFile(nullptr, emf, ReadMapping, &mapping, nullptr);
  ::DeleteEnhMetaFile(emf);
  EXPECT_EQ(mapping.mode, MM_ISOTROPIC);
  EXPECT_EQ(mapping.window.cx, 1020);
  EXPECT_EQ(mapping.window.cy, 586);
  EXPECT_GT(mapping.viewport.cx, 0);
  EXPECT_GT(mapping.viewport.cy, 0);
}

}  // namespace
