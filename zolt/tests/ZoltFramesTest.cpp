// The terminal's document, child frames and main frame driven through messages,
// with the quote list and stand-ins of the views still to come.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "market/MarketTag.h"
#include "market/SecurityList.h"
#include "tests/support/TestTerminal.h"
#include "zolt/ChildFrame.h"
#include "zolt/MainFrame.h"
#include "zolt/ViewAccess.h"
#include "zolt/ZOLTApp.h"
#include "zolt/ZOLTDoc.h"
#include "zolt/res/resource.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/views/MultiView.h"
#include "zolt/views/SListView.h"

namespace {
// The list is made on first use and is one for the whole process, so it outlives each test; the
// tests clear it where they start to count.
std::vector<std::string>& Trace() {
  static std::vector<std::string> t;
  return t;
}
}  // namespace

// Stand-ins of the views still to come, put in their places for these tests.
class CTestViewBase : public CView {
  DECLARE_DYNAMIC(CTestViewBase)
 public:
  void OnDraw(CDC*) override {}
  void OnKeyDown(UINT nChar, UINT, UINT) override {
    Trace().push_back(std::string(GetRuntimeClass()->m_lpszClassName) + " key " + std::to_string(nChar));
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNAMIC(CTestViewBase, CView)
BEGIN_MESSAGE_MAP(CTestViewBase, CView)
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

#define TEST_VIEW(Name, Base)     \
  class Name : public Base {      \
    DECLARE_DYNCREATE(Name)       \
  };                              \
  IMPLEMENT_DYNCREATE(Name, Base)

TEST_VIEW(CTestF10View, CTestViewBase)
TEST_VIEW(CTestHistoryListView, CTestViewBase)

class CTestGraphView : public CTestViewBase {
  DECLARE_DYNCREATE(CTestGraphView)
 public:
  // As the K-line view does: F5 is its own, before any accelerator.
  BOOL PreTranslateMessage(MSG* pMsg) override {
    // The entry has the form OnKeyDown writes, 116 being VK_F5. TRUE marks the message as handled;
    // without it the key would go on to OnKeyDown and be recorded twice.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F5) {
      Trace().push_back("CTestGraphView key 116");
      return TRUE;
    }
    return CTestViewBase::PreTranslateMessage(pMsg);
  }
  void OnChart(UINT nID) { Trace().push_back("graph " + std::to_string(nID)); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestGraphView, CTestViewBase)
BEGIN_MESSAGE_MAP(CTestGraphView, CTestViewBase)
  ON_COMMAND_RANGE(ID_PERIOD_DAY, ID_PERIOD_240MIN, OnChart)
  ON_COMMAND_RANGE(ID_PERIOD_1MIN, ID_PERIOD_60MIN, OnChart)
END_MESSAGE_MAP()

// A view class derived from another view class.
TEST_VIEW(CSpecialListView, CSListView)

namespace {

using zolttest::Pump;

class ZoltFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    Trace().clear();
    GetSecurityList().Clear();
    SetViewClass(ZoltView::kGraph, RUNTIME_CLASS(CTestGraphView));
    SetViewClass(ZoltView::kF10, RUNTIME_CLASS(CTestF10View));
    SetViewClass(ZoltView::kHistoryList, RUNTIME_CLASS(CTestHistoryListView));
    // If the terminal does not open, the assertion leaves SetUp with doc and frame still null;
    // gtest then skips the test body but still calls TearDown.
    ASSERT_TRUE(terminal.Open());
    doc = terminal.doc;
    frame = terminal.frame;
    // No server selection: its command (32820) lies inside the test chart's
    // period range, so on a slow machine it reached the chart as one more command.
    frame->KillTimer(1);
    // Hidden unless a test needs the screen: unmapping a shown frame costs Wine seconds.
    Pump();
  }
  void TearDown() override {
    terminal.Close();
    for (ZoltView v : {ZoltView::kGraph, ZoltView::kF10, ZoltView::kHistoryList}) SetViewClass(v, nullptr);
  }
  int ViewCount() {
    int n = 0;
    // GetNextView moves pos on by reference, and pos is null after the last view; the view it
    // returns is not needed.
    for (POSITION pos = doc->GetFirstViewPosition(); pos != nullptr; doc->GetNextView(pos)) n++;
    return n;
  }
  // SendMessage returns once the frame has handled the command. Pump then works off what the
  // handler only posted, such as the keys of the switch commands.
  void Command(UINT id) {
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    Pump();
  }
  zolttest::TestTerminal terminal;
  CZOLTDoc* doc = nullptr;
  CMainFrame* frame = nullptr;
};

TEST_F(ZoltFrames, ShowViewMakesOneMaximisedViewPerClass) {
  EXPECT_EQ(doc->ShowView(nullptr), 0);
  EXPECT_EQ(doc->ShowView(RUNTIME_CLASS(CSListView)), 1);
  EXPECT_EQ(doc->ShowView(RUNTIME_CLASS(CTestF10View)), 1);
  // Showing the list again returns 1 as the first time, but brings the existing view forward:
  // three calls for two classes leave two views.
  EXPECT_EQ(doc->ShowView(RUNTIME_CLASS(CSListView)), 1);
  EXPECT_EQ(ViewCount(), 2);
  CView* active = doc->GetActiveView();
  ASSERT_NE(active, nullptr);
  EXPECT_TRUE(active->IsKindOf(RUNTIME_CLASS(CSListView)));
  BOOL maximised = FALSE;
  CMDIChildWnd* child = frame->MDIGetActive(&maximised);
  EXPECT_TRUE(maximised);
  EXPECT_TRUE(child->IsKindOf(RUNTIME_CLASS(CChildFrame)));
}

TEST_F(ZoltFrames, FindViewTakesDerivedClassesInListOrder) {
  doc->ShowView(RUNTIME_CLASS(CTestF10View));
  doc->ShowView(RUNTIME_CLASS(CSpecialListView));
  doc->ShowView(RUNTIME_CLASS(CSListView));  // the special list is one already
  EXPECT_EQ(ViewCount(), 2);
  CView* list = doc->FindView(RUNTIME_CLASS(CSListView));
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->IsKindOf(RUNTIME_CLASS(CSpecialListView)));
  CView* first = doc->FindView(RUNTIME_CLASS(CView));
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsKindOf(RUNTIME_CLASS(CTestF10View)));
  EXPECT_EQ(doc->FindView(RUNTIME_CLASS(CTestHistoryListView)), nullptr);
  EXPECT_EQ(GetQuoteListView(), list);
  EXPECT_EQ(GetGraphView(), nullptr);
}

TEST_F(ZoltFrames, ChartCommandsOpenTheChartAndReachIt) {
  doc->ShowView(RUNTIME_CLASS(CSListView));
  // No chart exists yet, so the command has to make one and then be handed on to it. The single
  // trace entry shows that it arrived, and not twice.
  Command(ID_PERIOD_240MIN);
  ASSERT_NE(GetGraphView(), nullptr);
  EXPECT_EQ(doc->GetActiveView(), GetGraphView());
  EXPECT_EQ(Trace(), (std::vector<std::string>{"graph " + std::to_string(ID_PERIOD_240MIN)}));
  // With the chart active the command goes to it directly, once.
  Trace().clear();
  Command(ID_PERIOD_DAY);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"graph " + std::to_string(ID_PERIOD_DAY)}));
}

TEST_F(ZoltFrames, IndicatorCommandsSetTheChartIndicators) {
  // Both are references to the settings' own arrays, so what the commands write shows up here
  // without fetching them again.
  CDWordArray& sub = GetAppSettings().GetSubChartIndicators();
  CDWordArray& main = GetAppSettings().GetMainChartIndicators();
  ASSERT_GE(sub.GetSize(), 2);
  DWORD first = sub[0];
  Command(ID_IND_BIAS);
  EXPECT_EQ(sub[0], first);
  EXPECT_EQ(sub[1], 5u);
  // This indicator belongs to the main chart: it becomes that list's only entry, and the second
  // sub-chart keeps the 5 set before.
  Command(ID_IND_BOLL);
  ASSERT_EQ(main.GetSize(), 1);
  EXPECT_EQ(main[0], 11u);
  EXPECT_EQ(sub[1], 5u);
  // A sub-chart list of one entry grows instead of being written past its end.
  sub.SetSize(1);
  SetChartIndicator(7);
  ASSERT_EQ(sub.GetSize(), 2);
  EXPECT_EQ(sub[1], 7u);
  ASSERT_NE(GetGraphView(), nullptr);  // the chart is shown
}

TEST_F(ZoltFrames, EscapeFromAnotherViewReturnsToTheQuoteList) {
  doc->ShowView(RUNTIME_CLASS(CSListView));
  doc->ShowView(RUNTIME_CLASS(CTestF10View));
  CView* f10 = doc->GetActiveView();
  ASSERT_TRUE(f10->IsKindOf(RUNTIME_CLASS(CTestF10View)));
  // Posted, as a real keystroke is, so that it comes through the message queue; SendMessage would
  // go straight to the window procedure and pass over the message loop.
  f10->PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
  Pump();
  EXPECT_TRUE(doc->GetActiveView()->IsKindOf(RUNTIME_CLASS(CSListView)));
  // In the chart Esc stays with the chart.
  doc->ShowView(RUNTIME_CLASS(CTestGraphView));
  Trace().clear();
  GetGraphView()->PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
  Pump();
  EXPECT_EQ(doc->GetActiveView(), GetGraphView());
  EXPECT_EQ(Trace(), (std::vector<std::string>{"CTestGraphView key 27"}));
}

TEST_F(ZoltFrames, SwitchCommandsPostTheirKeysToTheActiveView) {
  doc->ShowView(RUNTIME_CLASS(CTestGraphView));
  Trace().clear();
  Command(ID_SWITCH_MINUTE_DAY);
  Command(ID_NEXT_PERIOD);
  // 116 is VK_F5 and 119 is VK_F8, in the order of the two commands. The first is recorded in
  // PreTranslateMessage, the second in OnKeyDown.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"CTestGraphView key 116", "CTestGraphView key 119"}));
}

TEST_F(ZoltFrames, NewsBarAndFullScreenToggle) {
  CGuiControlBar& news = frame->GetNewsBar();
  EXPECT_FALSE(news.IsVisible());
  Command(ID_NEWS_BAR);
  EXPECT_TRUE(news.IsVisible());
  Command(ID_NEWS_BAR);
  EXPECT_FALSE(news.IsVisible());

  WINDOWPLACEMENT before;
  frame->GetWindowPlacement(&before);
  CRect rcBefore;
  frame->ShowWindow(SW_SHOWMAXIMIZED);
  // Taken again now that the frame is maximised, because this is the state that leaving full
  // screen has to bring back.
  frame->GetWindowPlacement(&before);
  frame->GetWindowRect(&rcBefore);
  Command(ID_FULL_SCREEN);
  EXPECT_TRUE(frame->IsFullScreen());
  CRect full;
  frame->GetWindowRect(&full);
  EXPECT_LT(full.top, rcBefore.top);  // the menu band is pushed off the screen
  EXPECT_GT(full.Width(), rcBefore.Width());
  // The key goes to the frame itself, not to a view, and ends full screen there.
  frame->PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
  Pump();
  EXPECT_FALSE(frame->IsFullScreen());
  WINDOWPLACEMENT after;
  frame->GetWindowPlacement(&after);
  EXPECT_EQ(after.showCmd, before.showCmd);
  EXPECT_TRUE(::EqualRect(&after.rcNormalPosition, &before.rcNormalPosition));
  EXPECT_TRUE(frame->IsZoomed());
}

TEST_F(ZoltFrames, ContextMenuOffers240MinutesOnlyForForex) {
  struct Case {
    MarketTag market;  // 0: no current security
    bool has240;
  } cases[] = {{0, true}, {kMarketJZWH, true}, {kMarketGCWH, true}, {kMarketSHQH, false}, {kMarketDLQH, false}};
  for (const Case& c : cases) {
    // The list is the program's own, so the security of the previous case has to go first; with
    // market 0 it stays empty and there is no current security.
    CSecurityList& list = GetSecurityList();
    list.Clear();
    if (c.market != 0) {
      CSecurity s;
      s.SetCode(c.market, "X1");
      list.Add(s);
      list.RebuildIndex();
      list.SetCurrent(0);
    }
    CMenu menu;
    // Loaded afresh for each case, since preparing the menu can take the 240-minute entry out and
    // the next case would then start without it.
    ASSERT_TRUE(menu.LoadMenu(IDR_MENU_GRAPHVIEW));
    HMENU popup = ::GetSubMenu(menu, 0);
    CChildFrame::PrepareContextMenu(popup);
    HMENU periods = ::GetSubMenu(popup, 0);
    // GetMenuState returns -1, as an unsigned value, when the menu has no such item; a plain state
    // of 0 still means that the item is there.
    bool found = ::GetMenuState(periods, ID_PERIOD_240MIN, MF_BYCOMMAND) != (UINT)-1;
    EXPECT_EQ(found, c.has240) << std::hex << c.market;
    EXPECT_NE(::GetMenuState(periods, ID_PERIOD_DAY, MF_BYCOMMAND), (UINT)-1);
  }
  GetSecurityList().Clear();
}

TEST_F(ZoltFrames, MenuStatesFollowTheActiveView) {
  doc->ShowView(RUNTIME_CLASS(CTestHistoryListView));
  CMenu* bar = CMenu::FromHandle((HMENU)frame->GetMenuBar()->SendMessage(MN_GETHMENU));
  HMENU view = ::GetSubMenu(*bar, 1);
  // Windows sends this message just before a popup opens, and the frame sets the item states on
  // it. The low word is the popup's position in the bar, and FALSE says that it is not the window
  // menu.
  frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)view, MAKELPARAM(1, FALSE));
  EXPECT_TRUE(::GetMenuState(view, ID_HISTORY_LIST, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_FALSE(::GetMenuState(view, ID_F10_TEXT, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_FALSE(::GetMenuState(view, ID_FULL_SCREEN, MF_BYCOMMAND) & MF_GRAYED);
  HMENU system = ::GetSubMenu(*bar, 0);
  frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)system, MAKELPARAM(0, FALSE));
  EXPECT_FALSE(::GetMenuState(system, ID_APP_EXIT_ZOLT, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(ZoltFrames, ClosingAChildFrameKeepsTheDocument) {
  doc->ShowView(RUNTIME_CLASS(CSListView));
  CMDIChildWnd* child = frame->MDIGetActive();
  ASSERT_NE(child, nullptr);
  // The class library by default deletes a document along with its last view. Showing the list
  // again through the same doc pointer works only if the document outlived this close.
  child->SendMessage(WM_CLOSE);
  Pump();
  EXPECT_EQ(ViewCount(), 0);
  doc->ShowView(RUNTIME_CLASS(CSListView));  // made again
  EXPECT_EQ(ViewCount(), 1);
}

TEST_F(ZoltFrames, EveryKindOfViewHasItsClassAndANullClassShowsNothing) {
  // A null class does not leave the kind empty: kMulti still answers with CMultiView below. A
  // value outside the enumeration gives null.
  SetViewClass(ZoltView::kMulti, nullptr);
  EXPECT_EQ(GetViewClass(ZoltView::kQuoteList), RUNTIME_CLASS(CSListView));
  EXPECT_EQ(GetViewClass(ZoltView::kMulti), RUNTIME_CLASS(CMultiView));
  EXPECT_EQ(GetViewClass(static_cast<ZoltView>(99)), nullptr);
  EXPECT_EQ(doc->ShowView(nullptr), 0);
  EXPECT_EQ(ViewCount(), 0);
  EXPECT_EQ(ActivateView(ZoltView::kQuoteList), 1);
  EXPECT_TRUE(IsViewOf(doc->GetActiveView(), ZoltView::kQuoteList));
  EXPECT_FALSE(IsViewOf(doc->GetActiveView(), ZoltView::kMulti));
  EXPECT_EQ(GetQuoteListView(), doc->GetActiveView());
}

// A plain TEST, as the lookup needs no terminal. The numbers 1 to 12 have commands; 0, 13 and -1
// check both ends of that range and give 0.
TEST(ZoltViewAccess, ShortcutCommands) {
  struct Case {
    int n;
    UINT id;
  } cases[] = {{0, 0}, {1, ID_PERIOD_1MIN}, {6, ID_PERIOD_240MIN}, {9, ID_PERIOD_MONTH}, {10, ID_LIVE_COMMENTARY},
               {11, ID_NEWS_BAR}, {12, ID_FOREX_QUOTES}, {13, 0}, {-1, 0}};
  for (const Case& c : cases) EXPECT_EQ(GetShortcutCommand(c.n), c.id) << c.n;
}

}  // namespace
