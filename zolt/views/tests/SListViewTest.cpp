// The quote list in the terminal's own main frame and document, driven by the
// messages the main frame passes on and by mouse and key messages through the
// message loop; cells are read through the grid and checked in a rendering.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "market/QuoteField.h"
#include "market/SecurityList.h"
#include "platform/quotefeed/FeedPayload.h"
#include "platform/quotefeed/QuoteMessages.h"
#include "tests/support/TestTerminal.h"
#include "zolt/MainFrame.h"
#include "zolt/ViewAccess.h"
#include "zolt/ZOLTApp.h"
#include "zolt/ZOLTDoc.h"
#include "zolt/res/resource.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/settings/TimerPeriod.h"
#include "zolt/views/SListView.h"
#include "zolt/views/tests/GridRendering.h"

using namespace feedpayload;

namespace {

using zolttest::Pump;
using zolttest::PumpFor;
using zolttest::PumpUntil;

COLORREF Slot(int slot) { return GetAppSettings().GetColor(slot); }

CSecurity Make(MarketTag market, const char* code, const char* name, float prevClose, float last) {
  CSecurity s;
  s.SetCode(market, code);
  s.SetName(name);
  s.SetShortName(code);
  s.GetQuote().prevClose = prevClose;
  s.GetQuote().last = last;
  s.GetQuote().open = prevClose;
  return s;
}

class QuoteListView : public ::testing::Test {
 protected:
  void SetUp() override {
    AfxSetTestMode(TRUE);
    CSecurityList& master = GetSecurityList();
    master.Clear();
    master.Add(Make(kMarketJZWH, "1414", "美元指数", 85.0f, 86.0f));
    master.Add(Make(kMarketJZWH, "1001", "欧元", 1.20f, 1.10f));
    master.Add(Make(kMarketJZWH, "1002", "英镑", 1.80f, 1.90f));
    master.Add(Make(kMarketGCWH, "2001", "欧元英镑", 0.60f, 0.61f));
    master.Add(Make(kMarketSHQH, "cu0512", "铜0512", 40000.0f, 40100.0f));
    master.Add(Make(kMarketSHQH, "al0512", "铝0512", 18000.0f, 17900.0f));
    master.RebuildIndex();
    master.SetCurrentByCode("1414");

    ASSERT_TRUE(terminal.Open());
    doc = terminal.doc;
    frame = terminal.frame;
    frame->KillTimer(1);  // no server selection in these tests
    frame->MoveWindow(0, 0, 1000, 700);
    frame->ShowWindow(SW_SHOW);
    Pump();
    ASSERT_EQ(doc->ShowView(RUNTIME_CLASS(CSListView)), 1);
    view = static_cast<CSListView*>(doc->FindView(RUNTIME_CLASS(CSListView)));
    ASSERT_NE(view, nullptr);
    view->LoadGroup(kListJZWH, "");
    Pump();
    // The highlight must be told apart from the list's background.
    ASSERT_NE(Slot(kColorLastHighlight), Slot(kColorListBackground));
  }
  void TearDown() override {
    terminal.Close();
    AfxSetTestMode(FALSE);
  }
  CGridCtrl& Grid() { return view->GetGrid(); }
  std::vector<std::string> Column(int col) {
    std::vector<std::string> texts;
    for (int row = 1; row < Grid().GetRowCount(); ++row) texts.push_back(Grid().GetItemText(row, col).GetString());
    return texts;
  }
  int ColumnOfField(int field) {
    for (int col = 1; col < Grid().GetColumnCount(); ++col)
      if (Grid().GetItemData(0, col) == field) return col;
    return -1;
  }
  // A click at a cell's centre, through the message loop.
  void ClickGrid(int row, int col) {
    CRect r;
    ASSERT_TRUE(Grid().GetCellRect(row, col, &r));
    LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Grid().PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    Grid().PostMessage(WM_LBUTTONUP, 0, at);
    Pump();
  }
  void PostForexQuote(const std::vector<ForexRealtimeEntry>& entries, Bytes& block) {
    block = BuildForexRealtime(0, entries);
    view->PostMessage(WM_FOREX_REALTIME, (WPARAM)block.data(), (LPARAM)entries.size());
    Pump();
  }
  void SendForexQuote(const std::vector<ForexRealtimeEntry>& entries, Bytes& block) {
    block = BuildForexRealtime(0, entries);
    view->SendMessage(WM_FOREX_REALTIME, (WPARAM)block.data(), (LPARAM)entries.size());
  }
  void SetLast(const char* code, float last) {
    int index = -1;
    ASSERT_TRUE(GetSecurityList().Lookup(code, nullptr, &index));
    GetSecurityList().GetRecordAt(index)->GetQuote().last = last;
  }

  zolttest::TestTerminal terminal;
  CZOLTDoc* doc = nullptr;
  CMainFrame* frame = nullptr;
  CSListView* view = nullptr;
};

}  // namespace

TEST_F(QuoteListView, ShowsTheBaseRateGroupWithTitlesAndPrices) {
  EXPECT_STREQ(GRIDCTRL_CLASSNAME, "MFCGridCtrl");
  char cls[64] = {};
  ::GetClassNameA(Grid().m_hWnd, cls, sizeof(cls));
  EXPECT_STREQ(cls, "MFCGridCtrl");
  EXPECT_EQ(view->GetGroupTag(), kMarketJZWH);
  const CDWordArray& shown = GetAppSettings().GetForexShownColumns();
  ASSERT_EQ(Grid().GetColumnCount(), (int)shown.GetSize() + 1);
  for (int col = 1; col < Grid().GetColumnCount(); ++col) {
    EXPECT_STREQ(Grid().GetItemText(0, col), GetQuoteFieldTitle((int)shown[col - 1])) << col;
  }
  EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Column(1), (std::vector<std::string>{"1414", "1001", "1002"}));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"美元指数", "欧元", "英镑"}));
  int last = ColumnOfField(kFieldLast);
  ASSERT_GT(last, 0);
  EXPECT_EQ(Column(last), (std::vector<std::string>{"86.0000", "1.1000", "1.9000"}));
  // The current security's row holds the focus; the rebuild leaves no row selected.
  EXPECT_EQ(Grid().GetFocusCell(), CellId(1, 3));
  EXPECT_EQ(Grid().GetSelectedCount(), 0);

  GridRendering picture(Grid());
  EXPECT_EQ(picture.CellBackground(2, last), Slot(kColorListBackground));
  EXPECT_EQ(picture.CellBackground(0, 1), Slot(kColorListBackground));
}

TEST_F(QuoteListView, ATabClickShowsAnotherGroup) {
  const CRect& tab = view->GetTabRect(2);  // 上海期货
  view->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(tab.CenterPoint().x, tab.CenterPoint().y));
  Pump();
  EXPECT_EQ(view->GetGroupTag(), kMarketSHQH);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"cu0512", "al0512"}));
  EXPECT_EQ(Grid().GetColumnCount(), (int)GetAppSettings().GetFuturesShownColumns().GetSize() + 1);
  EXPECT_EQ(Grid().GetColumnWidth(2), 85);
  // The custom group is empty here: one empty row.
  const CRect& self = view->GetTabRect(5);
  view->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(self.CenterPoint().x, self.CenterPoint().y));
  Pump();
  EXPECT_EQ(view->GetGroupTag(), kMarketSELF);
  EXPECT_EQ(Grid().GetRowCount(), 2);
  EXPECT_EQ(Grid().GetItemText(1, 1), "");
}

// At the smallest size the main window may take, the maximised list's frame
// fits the space the main window leaves it, so the whole tab strip shows.
TEST_F(QuoteListView, TheTabStripShowsWholeAtTheSmallestWindowSize) {
  frame->MoveWindow(0, 0, 620, 300);
  Pump();
  CRect window;
  frame->GetWindowRect(&window);
  ASSERT_EQ(window.Height(), 300);
  CRect space;
  ::GetClientRect(frame->m_hWndMDIClient, &space);
  ::MapWindowPoints(frame->m_hWndMDIClient, nullptr, (LPPOINT)&space, 2);
  CRect strip(view->GetTabRect(0).left, view->GetTabRect(0).top, view->GetTabRect(5).right,
              view->GetTabRect(0).bottom);
  view->ClientToScreen(&strip);
  CRect shown;
  shown.IntersectRect(&strip, &space);
  EXPECT_EQ(shown, strip) << "strip " << strip.top << ".." << strip.bottom << ", space " << space.top << ".."
                          << space.bottom;
  zolttest::SaveWindowPng(frame->m_hWnd, "quote-list-smallest.png");
}

TEST_F(QuoteListView, HeaderClicksSortDescendingThenAscendingWithTheMark) {
  int last = ColumnOfField(kFieldLast);
  CString title = GetQuoteFieldTitle(kFieldLast);
  ClickGrid(0, last);
  EXPECT_EQ(view->GetSortColumn(), last);
  EXPECT_EQ(view->GetSortDirection(), 0);
  EXPECT_EQ(Grid().GetItemText(0, last), title + "↓");
  EXPECT_EQ(Column(1), (std::vector<std::string>{"1414", "1002", "1001"}));
  EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "2", "3"}));  // renumbered
  ClickGrid(0, last);
  EXPECT_EQ(view->GetSortDirection(), 1);
  EXPECT_EQ(Grid().GetItemText(0, last), title + "↑");
  EXPECT_EQ(Column(1), (std::vector<std::string>{"1001", "1002", "1414"}));
  // A click on the name column's header sorts by column 3.
  ClickGrid(0, 2);
  EXPECT_EQ(view->GetSortColumn(), 3);
  EXPECT_EQ(Grid().GetItemText(0, last), title);
}

// The light of a fresh last price lasts a highlight period after the latest
// update: a second update within the period starts it again. The period is
// scaled down here; the timer never fires early, so the checks are lower bounds.
TEST_F(QuoteListView, ALiveUpdateChangesTheCellAndLightsItForAPeriodAfterTheLatest) {
  zolttest::ScopedTimeScale fast("0.1");
  const DWORD period = TimerPeriod(CSListView::kHighlightMs);
  ASSERT_EQ(period, CSListView::kHighlightMs / 10);
  int last = ColumnOfField(kFieldLast);
  Bytes block;
  SetLast("1001", 1.25f);
  SendForexQuote({{1001, 0, 0}}, block);
  EXPECT_EQ(Grid().GetItemText(2, last), "1.2500");
  EXPECT_EQ(Grid().GetItemBkColour(2, last), Slot(kColorLastHighlight));
  EXPECT_EQ(Grid().GetItemFgColour(2, last), Slot(17));  // now above the previous close
  {
    GridRendering picture(Grid());
    EXPECT_EQ(picture.CellBackground(2, last), Slot(kColorLastHighlight));
    EXPECT_EQ(picture.CellBackground(3, last), Slot(kColorListBackground));
    picture.SavePng("quote-list-grid.png");
    frame->UpdateWindow();
    view->UpdateWindow();
    Grid().UpdateWindow();
    zolttest::SaveWindowPng(frame->m_hWnd, "quote-list-window.png");
  }
  // A second message half a period later: the light goes no sooner than a whole
  // period after it (had the first update's timer run on, half a period). Sent,
  // not posted, so that no timer runs between an update and the look at it.
  PumpFor(period / 2);
  SetLast("1001", 1.26f);
  const DWORD second = ::GetTickCount();
  SendForexQuote({{1001, 0, 0}}, block);
  EXPECT_EQ(Grid().GetItemText(2, last), "1.2600");
  EXPECT_EQ(Grid().GetItemBkColour(2, last), Slot(kColorLastHighlight));
  ASSERT_TRUE(PumpUntil(10000, [&] { return Grid().GetItemBkColour(2, last) == Slot(kColorListBackground); }))
      << "the light goes";
  EXPECT_GE(::GetTickCount() - second + zolttest::kTimerSlack, period) << "a whole period after the latest update";
  GridRendering after(Grid());
  EXPECT_EQ(after.CellBackground(2, last), Slot(kColorListBackground));
}

TEST_F(QuoteListView, QuoteMessagesOfTheOtherKindChangeNothing) {
  int last = ColumnOfField(kFieldLast);
  // A futures message while base rates are shown.
  FuturesRealtimeEntry e = {};
  strcpy(e.code, "1001");
  Bytes futures = BuildFuturesRealtime({e});
  SetLast("1001", 9.0f);
  view->PostMessage(WM_FUTURES_REALTIME, (WPARAM)futures.data(), 1);
  Pump();
  EXPECT_EQ(Grid().GetItemText(2, last), "1.1000");
  EXPECT_EQ(Grid().GetItemBkColour(2, last), Slot(kColorListBackground));
  // A forex message while a futures group is shown.
  view->SelectGroup(kMarketSHQH);
  std::vector<std::string> before = Column(4);
  Bytes block;
  PostForexQuote({{1001, 0, 0}}, block);
  EXPECT_EQ(Column(4), before);
}

TEST_F(QuoteListView, EnterOpensTheFocusRowsSecurityButNotThePlaceholderRow) {
  CRect r;
  ASSERT_TRUE(Grid().GetCellRect(2, 3, &r));
  POINT below = {r.left + 2, r.top + 2};
  ::ClientToScreen(Grid().m_hWnd, &below);
  ::SetCursorPos(below.x, below.y);
  Grid().SetFocusCell(2, 3);
  Grid().PostMessage(WM_KEYDOWN, VK_RETURN, 0);
  Pump();
  CSecurity current;
  ASSERT_TRUE(GetAppSettings().GetCurrentSecurity(&current));
  EXPECT_STREQ(current.GetCode(), "1001");
  EXPECT_TRUE(IsViewOf(doc->GetActiveView(), ZoltView::kRealTime)) << "the minute chart in front";
  // Back to the list, whose rows are rebuilt only while it is in front.
  ASSERT_EQ(doc->ShowView(RUNTIME_CLASS(CSListView)), 1);
  Pump();

  view->SelectGroup(kMarketSELF);  // empty: one placeholder row
  ASSERT_EQ(Grid().GetRowCount(), 2);
  Grid().SetFocusCell(1, 3);
  Grid().PostMessage(WM_KEYDOWN, VK_RETURN, 0);
  Pump();
  ASSERT_TRUE(GetAppSettings().GetCurrentSecurity(&current));
  EXPECT_STREQ(current.GetCode(), "1001");
  EXPECT_TRUE(IsViewOf(doc->GetActiveView(), ZoltView::kQuoteList)) << "no chart for the placeholder";
  Grid().PostMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(r.left + 2, r.top + 2));
  Pump();
  ASSERT_TRUE(GetAppSettings().GetCurrentSecurity(&current));
  EXPECT_STREQ(current.GetCode(), "1001");
}

TEST_F(QuoteListView, ArrowKeysMoveTheRowAndMakeItsSecurityCurrent) {
  Grid().SetFocusCell(1, 3);
  Grid().PostMessage(WM_KEYDOWN, VK_DOWN, 0);
  Grid().PostMessage(WM_KEYUP, VK_DOWN, 0);
  Pump();
  EXPECT_EQ(Grid().GetFocusCell(), CellId(2, 3));
  EXPECT_EQ(Grid().GetSelectedCellRange(), CellRange(2, 0, 2, Grid().GetColumnCount() - 1));
  CSecurity current;
  ASSERT_TRUE(GetAppSettings().GetCurrentSecurity(&current));
  EXPECT_STREQ(current.GetCode(), "1001");
}

TEST_F(QuoteListView, ALiveUpdateResortsAndTheFocusStaysWithTheSecurity) {
  int last = ColumnOfField(kFieldLast);
  ClickGrid(0, last);  // descending by the last price: 1414, 1002, 1001
  ASSERT_EQ(Column(1), (std::vector<std::string>{"1414", "1002", "1001"}));
  ClickGrid(3, 4);  // the row of 1001
  ASSERT_EQ(Grid().GetFocusCell(), CellId(3, 4));
  Bytes block;
  SetLast("1001", 99.0f);
  PostForexQuote({{1001, 0, 0}}, block);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"1001", "1414", "1002"}));
  EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Grid().GetFocusCell(), CellId(1, 4));
  EXPECT_TRUE(Grid().IsCellSelected(1, 0));
  EXPECT_EQ(Grid().GetItemBkColour(1, last), Slot(kColorLastHighlight));
}

TEST_F(QuoteListView, ASwitchedGroupIsSortedByTheSameColumnWithoutTheMark) {
  int last = ColumnOfField(kFieldLast);
  ClickGrid(0, last);
  ClickGrid(0, last);  // ascending
  view->SelectGroup(kMarketSHQH);
  EXPECT_EQ(view->GetSortColumn(), last);
  EXPECT_STREQ(Grid().GetItemText(0, last), GetQuoteFieldTitle((int)Grid().GetItemData(0, last)));
  EXPECT_EQ(Column(1), (std::vector<std::string>{"al0512", "cu0512"}));
  EXPECT_EQ(Grid().GetFocusCell(), CellId(1, 3));
}

TEST_F(QuoteListView, TheCustomGroupIsNotRefilledByFeedMessages) {
  view->SelectGroup(kMarketSELF);
  ASSERT_EQ(Grid().GetRowCount(), 2);
  view->SendMessage(WM_FOREX_SNAPSHOT, 0, 0);
  Bytes block;
  PostForexQuote({{1414, 0, 0}}, block);
  EXPECT_EQ(Grid().GetRowCount(), 2);
  EXPECT_EQ(Grid().GetItemText(1, 1), "");
  // A base-rate snapshot reloads the base rates when they are shown.
  view->SelectGroup(kMarketJZWH);
  GetSecurityList().Add(Make(kMarketJZWH, "1003", "日元", 1.0f, 1.0f));
  GetSecurityList().RebuildIndex();
  view->SendMessage(WM_FOREX_SNAPSHOT, 0, 0);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"1414", "1001", "1002", "1003"}));
}

TEST_F(QuoteListView, TheGroupCommandsSelectTheirGroups) {
  struct Case {
    UINT id;
    MarketTag tag;
  } cases[] = {{ID_SHANGHAI_FUTURES, kMarketSHQH}, {ID_DALIAN_FUTURES, kMarketDLQH}, {ID_ZHENGZHOU_FUTURES, kMarketZZQH},
               {ID_CUSTOM_GROUP, kMarketSELF}, {ID_FOREX_QUOTES, kMarketJZWH}};
  for (const Case& c : cases) {
    // Through the main frame, as the menu sends them.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
    Pump();
    EXPECT_EQ(view->GetGroupTag(), c.tag) << c.id;
  }
  EXPECT_EQ(Column(1), (std::vector<std::string>{"1414", "1001", "1002"}));
}
