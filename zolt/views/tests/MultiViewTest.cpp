// The multi-window view end to end under Wine and Xvfb: the real main frame
// logs in to a live quote server (started by run-with-server.sh, its blocks
// poisoned once released), F7 typed into the input queue shows the view, and
// the mouse and keys drive its splitters and its list pane as a user does.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "market/QuoteField.h"
#include "market/SecurityList.h"
#include "platform/quotefeed/QuoteMessages.h"
#include "tests/support/TestTerminal.h"
#include "tests/support/UserInput.h"
#include "zolt/MainFrame.h"
#include "zolt/QuoteLibraries.h"
#include "zolt/ViewAccess.h"
#include "zolt/ZOLTDoc.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/views/GraphView.h"
#include "zolt/views/MultiView.h"
#include "zolt/views/RealTimeView.h"
#include "zolt/views/QuoteListTable.h"
#include "zolt/views/SListView.h"

namespace {

using zolttest::Pump;
using zolttest::PumpUntil;

zolttest::TestTerminal* s_terminal = nullptr;
// The notifications the main frame posted to the multi-window view, by message.
std::map<UINT, int> s_multiGot;

// A window's rectangle in the client coordinates of another.
CRect PlaceIn(CWnd* child, CWnd* parent) {
  CRect r;
  ::GetWindowRect(child->GetSafeHwnd(), &r);
  ::MapWindowPoints(nullptr, parent->GetSafeHwnd(), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

std::string CodeOf(const CSecurity& s) { return s.GetCode(); }

std::string Text(const CRect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

// The messages sent to windows of this thread while a hook is in.
std::vector<std::pair<HWND, UINT>> g_sent;
LRESULT CALLBACK RecordSent(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const CWPSTRUCT* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (m->message >= WM_USER) g_sent.emplace_back(m->hwnd, m->message);
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

class MultiViewEndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (zolttest::PrepareServerHome("zolt-multi").empty()) return;
    s_terminal = new zolttest::TestTerminal;
    if (!s_terminal->Open()) return;
    CMainFrame* frame = s_terminal->frame;
    frame->MoveWindow(0, 0, 1100, 760);
    frame->ShowWindow(SW_SHOW);
    s_terminal->doc->ShowView(RUNTIME_CLASS(CSListView));
    zolttest::SetPumpObserver([](const MSG& msg) {
      CView* multi = GetMultiView();
      if (multi != nullptr && msg.hwnd == multi->GetSafeHwnd()) ++s_multiGot[msg.message];
    });
    zolttest::LogIn(frame);
  }

  static void TearDownTestSuite() {
    zolttest::SetPumpObserver(nullptr);
    GetFeedAdapter().Disconnect();
    delete s_terminal;
    s_terminal = nullptr;
    AfxSetTestMode(FALSE);
  }

  // The quote list in front, then F7 as the user types it.
  void SetUp() override {
    ASSERT_NE(s_terminal, nullptr) << "run with the quote server (QUOTEFEED_PORTS)";
    ASSERT_TRUE(frame->IsForexLinked() && frame->IsFuturesLinked()) << "both code lists";
    frame->MoveWindow(0, 0, 1100, 760);
    doc->ShowView(RUNTIME_CLASS(CSListView));
    Pump();
    CSListView* list = GetQuoteListView();
    ASSERT_NE(list, nullptr);
    zolttest::BringToFront(frame->m_hWnd, list->GetGrid().m_hWnd);
    Pump();
    zolttest::PressKey(VK_F7);
    ASSERT_TRUE(PumpUntil(10000, [&] { return Multi() != nullptr; })) << "F7 shows the multi-window view";
    multi = Multi();
    ASSERT_NE(multi->GetListPane(), nullptr);
    ASSERT_NE(multi->GetChartPane(), nullptr);
    ASSERT_NE(multi->GetMinutePane(), nullptr);
    Pump();
  }

  // The multi-window view when it is the active view.
  CMultiView* Multi() {
    CView* active = doc->GetActiveView();
    return active != nullptr ? DYNAMIC_DOWNCAST(CMultiView, active) : nullptr;
  }

  CRect Client() {
    CRect client;
    multi->GetClientRect(&client);
    return client;
  }

  // Where the pane windows are, against where the splitters at (y, x) put them.
  void ExpectPanesAround(int y, int x) {
    const CRect client = Client();
    EXPECT_EQ(Text(PlaceIn(multi->GetListPane(), multi)), Text(CRect(0, 0, client.right, y))) << "list";
    EXPECT_EQ(Text(PlaceIn(multi->GetChartPane(), multi)), Text(CRect(0, y + 2, x, client.bottom))) << "chart";
    EXPECT_EQ(Text(PlaceIn(multi->GetMinutePane(), multi)), Text(CRect(x + 2, y + 2, client.right, client.bottom)))
        << "minutes";
  }
  void ExpectPanesAtTheirShares() {
    const CRect client = Client();
    ExpectPanesAround(client.Height() * 3 / 5, 2 * client.Width() / 3);
  }

  POINT OnScreen(int x, int y) { return zolttest::ScreenPoint(multi->m_hWnd, x, y); }

  // A drag with the real mouse from one client point to another, the release
  // waited for; moves come in two steps as a hand makes them.
  void Drag(CPoint from, CPoint to) {
    POINT a = OnScreen(from.x, from.y), b = OnScreen(to.x, to.y);
    // The cursor goes no further than the screen's edge.
    b.x = std::max(0L, std::min(b.x, (LONG)::GetSystemMetrics(SM_CXSCREEN) - 1));
    b.y = std::max(0L, std::min(b.y, (LONG)::GetSystemMetrics(SM_CYSCREEN) - 1));
    const std::string listBefore = Text(PlaceIn(multi->GetListPane(), multi));
    const std::string minutesBefore = Text(PlaceIn(multi->GetMinutePane(), multi));
    zolttest::MouseMoveTo(a.x, a.y);
    zolttest::LeftButtonDown();
    ASSERT_TRUE(PumpUntil(5000, [&] { return multi->IsDragging() != FALSE; })) << "the press starts a drag";
    zolttest::MouseMoveTo((a.x + b.x) / 2, (a.y + b.y) / 2);
    zolttest::MouseMoveTo(b.x, b.y);
    PumpUntil(5000, [&] {
      CPoint at;
      ::GetCursorPos(&at);
      return at.x == b.x && at.y == b.y;
    });
    Pump();
    EXPECT_EQ(Text(PlaceIn(multi->GetListPane(), multi)), listBefore) << "the panes wait for the release";
    EXPECT_EQ(Text(PlaceIn(multi->GetMinutePane(), multi)), minutesBefore) << "the panes wait for the release";
    zolttest::LeftButtonUp();
    ASSERT_TRUE(PumpUntil(5000, [&] { return multi->IsDragging() == FALSE; })) << "the release ends the drag";
    Pump();
  }

  bool ChartsShow(const CSecurity& s) {
    return CodeOf(multi->GetChartPane()->GetChart().GetSecurity()) == CodeOf(s) &&
           CodeOf(multi->GetMinutePane()->GetPane(0).GetSecurity()) == CodeOf(s);
  }

  CGridCtrl& PaneGrid() { return multi->GetListPane()->GetGrid(); }

  // The master list's record of a row of the list pane, by its column-1 text.
  const CSecurity* RecordOfRow(int row) {
    CSecurityList& master = GetSecurityList();
    for (int i = 0; i < (int)master.GetSize(); ++i) {
      const CSecurity* s = master.GetAt(i);
      if (PaneGrid().GetItemText(row, 1) == s->GetCode() || PaneGrid().GetItemText(row, 1) == s->GetShortName())
        return s;
    }
    return nullptr;
  }
  std::vector<std::string> PaneTexts() {
    std::vector<std::string> texts;
    for (int row = 1; row < PaneGrid().GetRowCount(); ++row)
      for (int col = 1; col < PaneGrid().GetColumnCount(); ++col)
        texts.push_back(PaneGrid().GetItemText(row, col).GetString());
    return texts;
  }
  // Every data cell from column 1 shows what the master list holds now.
  bool PaneShowsTheMaster() {
    for (int row = 1; row < PaneGrid().GetRowCount(); ++row) {
      const CSecurity* record = RecordOfRow(row);
      if (record == nullptr) return false;
      for (int col = 1; col < PaneGrid().GetColumnCount(); ++col)
        if (PaneGrid().GetItemText(row, col) != FormatQuoteField((int)PaneGrid().GetItemData(0, col), *record))
          return false;
    }
    return true;
  }
  // A click on a data row of the list pane with the real mouse.
  void ClickPaneRow(int row) {
    CRect cell;
    ASSERT_TRUE(PaneGrid().GetCellRect(row, 3, &cell));
    POINT p = zolttest::ScreenPoint(PaneGrid().m_hWnd, cell.CenterPoint().x, cell.CenterPoint().y);
    zolttest::ClickAt(p.x, p.y);
    ASSERT_TRUE(PumpUntil(5000, [&] { return PaneGrid().GetFocusCell().row == row; })) << "row " << row;
    Pump();
  }

  CMainFrame* frame = s_terminal != nullptr ? s_terminal->frame : nullptr;
  CZOLTDoc* doc = s_terminal != nullptr ? s_terminal->doc : nullptr;
  CMultiView* multi = nullptr;
};

}  // namespace

TEST_F(MultiViewEndToEnd, F7ShowsTheListOverTheChartsAtTheirSharesWithPanesTheDocumentDoesNotSee) {
  ExpectPanesAtTheirShares();
  EXPECT_EQ(GetMultiView(), multi);
  // Only the multi window shows a chart: the document has no chart view.
  EXPECT_EQ(GetGraphView(), nullptr);
  EXPECT_EQ(GetRealTimeView(), nullptr);
  EXPECT_NE(GetQuoteListView(), multi->GetListPane()) << "the document's own quote list, not the pane";
  EXPECT_EQ(multi->GetListPane()->GetDocument(), nullptr);
  EXPECT_EQ(multi->GetChartPane()->GetDlgCtrlID(), (int)CMultiView::kChartPaneId);

  // The pane's rows are its own list's, the base rates by default.
  CSListView* list = multi->GetListPane();
  EXPECT_EQ(list->GetListSelector(), 1);
  EXPECT_EQ(list->GetGroupTag(), kMarketJZWH);
  ASSERT_GT(list->GetViewList().GetSize(), 0);
  EXPECT_EQ(PaneGrid().GetRowCount(), (int)list->GetViewList().GetSize() + 1);
  for (int row = 1; row < PaneGrid().GetRowCount(); ++row) {
    const CSecurity* record = RecordOfRow(row);
    ASSERT_NE(record, nullptr) << "row " << row;
    EXPECT_EQ(record->GetMarket(), kMarketJZWH);
  }
  // Both charts show the current security; the minute pane its trade list.
  CSecurity current;
  ASSERT_TRUE(GetSecurityList().GetCurrent(&current));
  EXPECT_EQ(CodeOf(multi->GetChartPane()->GetChart().GetSecurity()), CodeOf(current));
  EXPECT_EQ(CodeOf(multi->GetMinutePane()->GetPane(0).GetSecurity()), CodeOf(current));
  EXPECT_EQ(multi->GetMinutePane()->GetMode(), CRealTimeChart::kModeTrades);
  EXPECT_FALSE(multi->GetChartPane()->GetChart().GetInfoWindow());
  EXPECT_TRUE(multi->GetChartPane()->GetChart().GetHideToggle());
  zolttest::SaveWindowPng(frame->m_hWnd, "multi_view.png");
}

TEST_F(MultiViewEndToEnd, ItsPictureShowsEachPanesOwnPictureAtThatPanesPlace) {
  const CRect client = Client();
  const CRect chartRect = multi->GetChartRect(), minuteRect = multi->GetMinuteRect(), listRect = multi->GetListRect();
  const CRect panesBefore[] = {PlaceIn(multi->GetListPane(), multi), PlaceIn(multi->GetChartPane(), multi),
                               PlaceIn(multi->GetMinutePane(), multi)};
  for (int pass = 0; pass < 2; ++pass) {  // a fresh picture, then the kept one
    zolttest::Rendering whole(client.Width(), client.Height(), [&](CDC* dc) { multi->OnDraw(dc); });
    zolttest::Rendering chart(chartRect.Width(), chartRect.Height(),
                              [&](CDC* dc) { multi->GetChartPane()->DrawAll(dc); });
    zolttest::Rendering minutes(minuteRect.Width(), minuteRect.Height(),
                                [&](CDC* dc) { multi->GetMinutePane()->PaintAll(dc); });
    zolttest::Rendering list(listRect.Width(), listRect.Height(), [&](CDC* dc) {
      dc->FillSolidRect(0, 0, listRect.Width(), listRect.Height(), RGB(255, 255, 255));
      multi->GetListPane()->DrawGroupTabs(dc);
    });
    if (pass == 0) whole.SavePng("multi_view_picture.png");
    struct Part {
      const char* name;
      const CRect& at;
      const zolttest::Rendering& own;
    } parts[] = {{"chart", chartRect, chart}, {"minutes", minuteRect, minutes}, {"list tabs", listRect, list}};
    for (const Part& part : parts) {
      int differ = 0;
      for (int y = 0; y < part.at.Height(); y += 3)
        for (int x = 0; x < part.at.Width(); x += 3)
          if (whole.Pixel(part.at.left + x, part.at.top + y) != part.own.Pixel(x, y)) ++differ;
      EXPECT_EQ(differ, 0) << part.name << " in pass " << pass;
    }
    // The splitters show the white background.
    const CRect& h = multi->GetHorizontalSplitter();
    const CRect& v = multi->GetVerticalSplitter();
    EXPECT_EQ(whole.CountPixels(h, RGB(255, 255, 255)), h.Width() * h.Height());
    EXPECT_EQ(whole.CountPixels(v, RGB(255, 255, 255)), v.Width() * v.Height());
  }
  // Painting moves no pane.
  const CRect panesAfter[] = {PlaceIn(multi->GetListPane(), multi), PlaceIn(multi->GetChartPane(), multi),
                              PlaceIn(multi->GetMinutePane(), multi)};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Text(panesAfter[i]), Text(panesBefore[i])) << i;
}

TEST_F(MultiViewEndToEnd, EachFeedNotificationGoesOnToItsPanesBeforeItsHandlerReturns) {
  const HWND list = multi->GetListPane()->m_hWnd, chart = multi->GetChartPane()->m_hWnd,
             minutes = multi->GetMinutePane()->m_hWnd;
  struct Case {
    UINT message;
    std::vector<HWND> panes;  // in the order they get it
  } cases[] = {
      {WM_FOREX_KLINES, {chart}},
      {WM_FUTURES_REALTIME, {list, chart, minutes}},
      {WM_FOREX_REALTIME, {list, chart, minutes}},
      {WM_FOREX_TICKS, {minutes}},
      {WM_FOREX_MINUTES, {minutes}},
  };
  HHOOK hook = ::SetWindowsHookExA(WH_CALLWNDPROC, RecordSent, nullptr, ::GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  for (const Case& c : cases) {
    g_sent.clear();
    // Blocks without entries: the panes read nothing from them.
    EXPECT_EQ(multi->SendMessage(c.message, 0, 0), 0);
    std::vector<HWND> got;
    for (const auto& sent : g_sent)
      if (sent.second == c.message && (sent.first == list || sent.first == chart || sent.first == minutes))
        got.push_back(sent.first);
    EXPECT_EQ(got, c.panes) << "message " << c.message;
  }
  ::UnhookWindowsHookEx(hook);
  Pump();
}

TEST_F(MultiViewEndToEnd, SplittersFollowTheMouseOnReleaseStopAtTheEdgesAndAResizeResetsThem) {
  const CRect client = Client();
  const CRect h = multi->GetHorizontalSplitter();
  const CRect v = multi->GetVerticalSplitter();
  ASSERT_EQ(h.Height(), 2);
  ASSERT_EQ(v.Width(), 2);

  // Over a bar the cursor is the split-bar cursor of its direction.
  POINT over = OnScreen(client.Width() / 4, h.top);
  zolttest::MouseMoveTo(over.x, over.y);
  EXPECT_TRUE(PumpUntil(5000, [] { return ::GetCursor() == LoadSplitCursor(kSplitCursorUpDown); }));
  over = OnScreen(v.left, (v.top + v.bottom) / 2);
  zolttest::MouseMoveTo(over.x, over.y);
  EXPECT_TRUE(PumpUntil(5000, [] { return ::GetCursor() == LoadSplitCursor(kSplitCursorLeftRight); }));

  // The horizontal bar 120 pixels up: the bar sits just above the cursor.
  Drag(CPoint(client.Width() / 4, h.top), CPoint(client.Width() / 4, h.top - 120));
  const int y = h.top - 120 - 3;
  EXPECT_EQ(multi->GetHorizontalSplitter().top, y);
  ExpectPanesAround(y, v.left);
  // The vertical bar 150 pixels left; the horizontal one stays.
  Drag(CPoint(v.left, (y + client.bottom) / 2), CPoint(v.left - 150, (y + client.bottom) / 2));
  const int x = v.left - 150 - 3;
  ExpectPanesAround(y, x);

  // Past the top and the right edge each stops at the edge; no pane turns negative.
  Drag(CPoint(client.Width() / 4, y), CPoint(client.Width() / 4, -40));
  ExpectPanesAround(0, x);
  Drag(CPoint(x, client.bottom / 2), CPoint(client.right + 40, client.bottom / 2));
  ExpectPanesAround(0, client.right - 2);
  EXPECT_EQ(PlaceIn(multi->GetMinutePane(), multi).Width(), 0);

  // A new size of the frame puts both back at their shares.
  frame->MoveWindow(0, 0, 1000, 700);
  Pump();
  EXPECT_NE(Text(Client()), Text(client));
  ExpectPanesAtTheirShares();
  EXPECT_EQ(doc->GetActiveView(), multi);
}

TEST_F(MultiViewEndToEnd, DownInTheListPaneShowsThatSecurityInBothChartsAndTheViewStaysActive) {
  // A click on a row makes its security current in both charts too: a row
  // whose security they do not show yet.
  ASSERT_GT(PaneGrid().GetRowCount(), 3);
  const int target = CodeOf(multi->GetChartPane()->GetChart().GetSecurity()) == CodeOf(*RecordOfRow(3)) ? 2 : 3;
  const CSecurity* clicked = RecordOfRow(target);
  ASSERT_NE(clicked, nullptr);
  const int klinesBefore = s_multiGot[WM_FOREX_KLINES];
  ClickPaneRow(target);
  EXPECT_TRUE(PumpUntil(5000, [&] { return ChartsShow(*clicked); })) << clicked->GetCode();
  // The base rates come from the forex library: the bars it sends for the
  // chart's request, and its live quotes, reach this view too.
  EXPECT_TRUE(PumpUntil(10000, [&] { return s_multiGot[WM_FOREX_KLINES] > klinesBefore; }))
      << "the bars of " << clicked->GetCode();
  EXPECT_TRUE(PumpUntil(10000, [&] { return s_multiGot[WM_FOREX_REALTIME] > 0; })) << "a live forex quote";
  ClickPaneRow(1);
  // The clicks leave the multi-window view the active one.
  EXPECT_EQ(doc->GetActiveView(), multi);
  EXPECT_EQ(frame->MDIGetActive()->GetActiveView(), multi);
  const CSecurity* second = RecordOfRow(2);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(::GetFocus(), PaneGrid().m_hWnd) << "the keys go to the list pane";
  zolttest::PressKey(VK_DOWN);
  EXPECT_TRUE(PumpUntil(5000, [&] { return ChartsShow(*second); })) << "both charts show " << second->GetCode() << ", the chart shows "
      << multi->GetChartPane()->GetChart().GetSecurity().GetCode();
  CSecurity current;
  ASSERT_TRUE(GetSecurityList().GetCurrent(&current));
  EXPECT_EQ(CodeOf(current), CodeOf(*second));
  EXPECT_EQ(::GetFocus(), PaneGrid().m_hWnd) << "the list pane keeps the keys";
  EXPECT_EQ(doc->GetActiveView(), multi);
  EXPECT_EQ(GetGraphView(), nullptr);
}

TEST_F(MultiViewEndToEnd, AFuturesQuoteChangesTheListPanesRowWithoutTheHighlight) {
  CSListView* list = multi->GetListPane();
  const CRect tab = list->GetTabRect(2);  // 上海期货
  POINT at = zolttest::ScreenPoint(list->m_hWnd, tab.CenterPoint().x, tab.CenterPoint().y);
  zolttest::ClickAt(at.x, at.y);
  ASSERT_TRUE(PumpUntil(5000, [&] { return list->GetGroupTag() == kMarketSHQH; }));
  Pump();
  ASSERT_GT(PaneGrid().GetRowCount(), 2);
  EXPECT_TRUE(PaneShowsTheMaster());
  const std::vector<std::string> before = PaneTexts();
  const int handed = s_multiGot[WM_FUTURES_REALTIME];
  // Blocks are poisoned once released: a pane that read one late would find
  // no code and leave its rows behind the master list.
  EXPECT_TRUE(PumpUntil(20000, [&] {
    return s_multiGot[WM_FUTURES_REALTIME] > handed && PaneTexts() != before && PaneShowsTheMaster();
  }))
      << "a live quote reaches the pane's rows";
  int lastColumn = -1;
  for (int col = 1; col < PaneGrid().GetColumnCount(); ++col)
    if ((int)PaneGrid().GetItemData(0, col) == kFieldLast) lastColumn = col;
  ASSERT_GT(lastColumn, 0);
  for (int row = 1; row < PaneGrid().GetRowCount(); ++row)
    EXPECT_NE(PaneGrid().GetItemBkColour(row, lastColumn), GetAppSettings().GetColor(kColorLastHighlight)) << row;
  EXPECT_EQ(doc->GetActiveView(), multi);
}
