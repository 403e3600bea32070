// The keyboard genie in the terminal's own frame: keys typed through the
// system's input queue into a quote list with stand-ins for the chart views the
// terminal does not have yet; where a pick goes, the list's paging keys, a
// double click, keys typed while the list has the focus, and a pick whose
// security left the master list, also in the code combo box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "market/SecurityList.h"
#include "tests/support/TestTerminal.h"
#include "tests/support/UserInput.h"
#include "zolt/tests/TypedKeys.h"
#include "zolt/CodeComboBox.h"
#include "zolt/ViewAccess.h"
#include "zolt/res/resource.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/views/SListView.h"

class CGraphStandInView : public CView {
  DECLARE_DYNCREATE(CGraphStandInView)
 public:
  void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CGraphStandInView, CView)

class CRealTimeStandInView : public CView {
  DECLARE_DYNCREATE(CRealTimeStandInView)
 public:
  void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CRealTimeStandInView, CView)

namespace {

using zolttest::Pump;
using zolttest::PumpUntil;

CSecurity Make(MarketTag market, const char* code, const char* shortName, const char* name) {
  CSecurity s;
  s.SetCode(market, code);
  s.SetShortName(shortName);
  s.SetName(name);
  s.GetQuote().prevClose = s.GetQuote().open = s.GetQuote().last = 1.5f;
  return s;
}

std::string EditText(CGenieDlg& genie) {
  CString text;
  genie.GetEdit().GetWindowText(text);
  return (const char*)text;
}

class Genie : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    CSecurityList& master = GetSecurityList();
    master.Clear();
    for (int i = 0; i < 40; ++i) {
      char code[8], shortName[16];
      std::snprintf(code, sizeof code, "%d", 1001 + i);
      std::snprintf(shortName, sizeof shortName, "EUR%02d", i);
      master.Add(Make(kMarketJZWH, code, shortName, "欧元"));
    }
    master.Add(Make(kMarketJZWH, "1414", "USDX", "美元指数"));
    master.RebuildIndex();
    SetViewClass(ZoltView::kGraph, RUNTIME_CLASS(CGraphStandInView));
    SetViewClass(ZoltView::kRealTime, RUNTIME_CLASS(CRealTimeStandInView));
    s_terminal = new zolttest::TestTerminal;
    if (!s_terminal->Open()) return;
    s_terminal->frame->KillTimer(1);
    s_terminal->frame->MoveWindow(0, 0, 1000, 700);
    s_terminal->frame->ShowWindow(SW_SHOW);
    Pump();
  }
  static void TearDownTestSuite() {
    delete s_terminal;
    s_terminal = nullptr;
    SetViewClass(ZoltView::kGraph, nullptr);
    SetViewClass(ZoltView::kRealTime, nullptr);
  }
  void SetUp() override {
    ASSERT_NE(s_terminal, nullptr);
    frame = s_terminal->frame;
    if (frame->IsGenieVisible()) TheGenie().Hide();
    GetSecurityList().SetCurrent(0);
    ShowInFront(ZoltView::kQuoteList);
  }
  void TearDown() override { zolttest::SetPumpObserver(nullptr); }

  CGenieDlg& TheGenie() { return frame->GetGenieDlg(); }
  CView* Active() { return s_terminal->doc->GetActiveView(); }
  void ShowInFront(ZoltView kind) {
    s_terminal->doc->ShowView(GetViewClass(kind));
    Pump();
    CView* view = FindAppView(kind);
    ASSERT_NE(view, nullptr);
    zolttest::BringToFront(frame->m_hWnd, view->m_hWnd);
    Pump();
  }
  // Keys as a user types them, each waited for.
  void Type(std::initializer_list<WORD> keys, bool ctrl = false) {
    for (WORD vk : keys) zolttest::TypeKey(vk, ctrl);
  }
  int Selected() { return TheGenie().GetList().GetCurSel(); }

  static zolttest::TestTerminal* s_terminal;
  CMainFrame* frame = nullptr;
};
zolttest::TestTerminal* Genie::s_terminal = nullptr;

TEST_F(Genie, ASecurityOpensItsChartOrItsMinuteChartWhenThatIsInFront) {
  struct Case {
    ZoltView before, after;
  };
  const Case cases[] = {{ZoltView::kQuoteList, ZoltView::kGraph}, {ZoltView::kRealTime, ZoltView::kRealTime},
                        {ZoltView::kGraph, ZoltView::kGraph}};
  for (const Case& c : cases) {
    GetSecurityList().SetCurrent(0);
    ShowInFront(c.before);
    Type({'U', 'S', 'D'});
    ASSERT_TRUE(frame->IsGenieVisible());
    // The later keys went into the edit as typed, not into a new genie.
    EXPECT_EQ(EditText(TheGenie()), "Usd");
    ASSERT_EQ(TheGenie().GetList().GetCount(), 1);
    Type({VK_RETURN});
    EXPECT_FALSE(frame->IsGenieVisible());
    EXPECT_TRUE(IsViewOf(Active(), c.after)) << Active()->GetRuntimeClass()->m_lpszClassName;
    CSecurity current;
    ASSERT_TRUE(GetSecurityList().GetCurrent(&current));
    EXPECT_STREQ(current.GetCode(), "1414");
    // The keys go back to the view in front.
    EXPECT_EQ(::GetFocus(), Active()->m_hWnd);
  }
}

TEST_F(Genie, PagingKeysStopAtTheEnds) {
  Type({'E', 'U', 'R'});
  CGenieListBox& list = TheGenie().GetList();
  ASSERT_EQ(list.GetCount(), 40);
  EXPECT_EQ(Selected(), 0);
  Type({VK_UP});
  EXPECT_EQ(Selected(), 0);
  const int rows = list.GetVisibleRows();
  ASSERT_GE(rows, 1);
  Type({VK_NEXT});
  EXPECT_EQ(Selected(), rows);
  EXPECT_LE(list.GetTopIndex(), rows);  // the selection stays in view
  EXPECT_GE(list.GetTopIndex() + rows, rows);
  Type({VK_DOWN});
  EXPECT_EQ(Selected(), rows + 1);
  Type({VK_PRIOR});
  EXPECT_EQ(Selected(), 1);
  Type({VK_PRIOR});
  EXPECT_EQ(Selected(), 0);
  for (int i = 0; i < 40 / rows + 1; ++i) Type({VK_NEXT});
  EXPECT_EQ(Selected(), 39);
  Type({VK_DOWN});
  EXPECT_EQ(Selected(), 39);
  // A short list pages onto its last line.
  Type({VK_BACK, VK_BACK, '3', '0'});
  EXPECT_EQ(EditText(TheGenie()), "E30");
  ASSERT_EQ(list.GetCount(), 0);
  Type({VK_BACK, VK_BACK});
  EXPECT_EQ(EditText(TheGenie()), "E");
  Type({'U', 'R', '0'});
  ASSERT_EQ(list.GetCount(), 10);  // EUR00 to EUR09
  EXPECT_EQ(Selected(), 0);
  Type({VK_NEXT});
  EXPECT_EQ(Selected(), std::min(rows, 9));
  Type({VK_NEXT});
  EXPECT_EQ(Selected(), 9);
  Type({VK_ESCAPE});
  EXPECT_FALSE(frame->IsGenieVisible());
}

TEST_F(Genie, TheEmptyEditListsNothingAndKeysInTheListGoToTheEdit) {
  Type({'U'});
  ASSERT_TRUE(frame->IsGenieVisible());
  EXPECT_GT(TheGenie().GetList().GetCount(), 0);
  Type({VK_BACK});
  EXPECT_EQ(EditText(TheGenie()), "");
  EXPECT_EQ(TheGenie().GetList().GetCount(), 0);
  Type({VK_RETURN});  // nothing selected: only hides
  EXPECT_FALSE(frame->IsGenieVisible());
  EXPECT_EQ(GetSecurityList().GetCurrentIndex(), 0);

  Type({'U'});
  TheGenie().GetList().SetFocus();
  Type({'S', VK_NUMPAD9}, true);  // Ctrl held: nothing typed
  EXPECT_EQ(EditText(TheGenie()), "U");
  // A keypad digit while the list has the focus: its digit, and the edit
  // takes the next keys.
  Type({VK_NUMPAD1});
  EXPECT_EQ(EditText(TheGenie()), "U1");
  EXPECT_EQ(::GetFocus(), TheGenie().GetEdit().m_hWnd);
  Type({'S'});
  EXPECT_EQ(EditText(TheGenie()), "U1s");
  TheGenie().GetList().SetFocus();
  Type({'D'});
  EXPECT_EQ(EditText(TheGenie()), "U1sD");
  Type({VK_ESCAPE});
}

TEST_F(Genie, ADoubleClickPicksAndAGoneSecurityOpensNothing) {
  Type({'U', 'S', 'D', 'X'});
  CGenieListBox& list = TheGenie().GetList();
  ASSERT_EQ(list.GetCount(), 1);
  CRect line;
  list.GetItemRect(0, &line);
  POINT at = zolttest::ScreenPoint(list.m_hWnd, line.left + 10, line.CenterPoint().y);
  bool up = false;
  zolttest::SetPumpObserver([&](const MSG& msg) {
    if (msg.message == WM_LBUTTONUP) up = true;
  });
  zolttest::DoubleClickAt(at.x, at.y);
  ASSERT_TRUE(PumpUntil(5000, [&] { return up && !frame->IsGenieVisible(); }));
  zolttest::SetPumpObserver(nullptr);
  EXPECT_TRUE(IsViewOf(Active(), ZoltView::kGraph));
  EXPECT_STREQ(GetSecurityList().GetAt(GetSecurityList().GetCurrentIndex())->GetCode(), "1414");

  // The master list shrinks while the genie shows a line of its old end.
  ShowInFront(ZoltView::kQuoteList);
  GetSecurityList().SetCurrent(0);
  Type({'U', 'S', 'D', 'X'});
  ASSERT_EQ(list.GetCount(), 1);
  CSecurity last = *GetSecurityList().GetAt(40);
  GetSecurityList().SetSize(40);
  GetSecurityList().RebuildIndex();
  Type({VK_RETURN});
  EXPECT_FALSE(frame->IsGenieVisible());
  EXPECT_EQ(GetSecurityList().GetCurrentIndex(), 0);
  EXPECT_TRUE(IsViewOf(Active(), ZoltView::kQuoteList));
  GetSecurityList().Add(last);
  GetSecurityList().RebuildIndex();
}

TEST_F(Genie, AnIndicatorGoesToItsChartAndAShortcutPostsItsCommand) {
  CAppSettings& settings = GetAppSettings();
  settings.GetSubChartIndicators().RemoveAll();
  settings.GetSubChartIndicators().Add(3);
  settings.GetSubChartIndicators().Add(6);
  Type({'C', 'C', 'I'});
  Type({VK_RETURN});
  EXPECT_TRUE(IsViewOf(Active(), ZoltView::kGraph));
  ASSERT_EQ(settings.GetSubChartIndicators().GetSize(), 2);
  EXPECT_EQ(settings.GetSubChartIndicators()[1], 4u);

  ShowInFront(ZoltView::kQuoteList);
  UINT posted = 0;
  zolttest::SetPumpObserver([&](const MSG& msg) {
    if (msg.hwnd == frame->m_hWnd && msg.message == WM_COMMAND) posted = LOWORD(msg.wParam);
  });
  zolttest::PressKey('7');
  zolttest::PressKey('1');
  zolttest::PressKey(VK_RETURN);
  ASSERT_TRUE(PumpUntil(5000, [&] { return posted != 0; }));
  zolttest::SetPumpObserver(nullptr);
  EXPECT_EQ(posted, (UINT)ID_NEWS_BAR);  // 71 实时资讯
}

}  // namespace

// The code combo box opens charts through the same helpers: a line whose
// security has left the master list opens nothing, a line of the list does.
TEST_F(Genie, TheCodeComboBoxOpensNoChartForASecurityGoneFromTheList) {
  CWnd host;
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
  ASSERT_TRUE(host.CreateEx(0, cls, "code box", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 360, 300, nullptr,
                            nullptr));
  CCodeComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT, CRect(10, 10, 300, 250), &host,
                           1234));
  combo.Fill(TRUE, FALSE);
  HWND edit = ::GetWindow(combo.m_hWnd, GW_CHILD);
  const int line = combo.FindStringExact(-1, "1414    美元指数");
  ASSERT_GE(line, 0);
  struct Case {
    DWORD_PTR data;
    bool opens;
  };
  const Case cases[] = {{static_cast<DWORD_PTR>(GetSecurityList().GetSize()), false}, {40, true}};
  for (const Case& c : cases) {
    ShowInFront(ZoltView::kQuoteList);
    combo.SetItemData(line, c.data);
    zolttest::BringToFront(host.m_hWnd, edit);
    Pump();
    for (WORD vk : {(WORD)'1', (WORD)'4', (WORD)'1', (WORD)'4'}) zolttest::TypeKey(vk, false, edit);
    zolttest::TypeKey(VK_RETURN);  // its release reaches the chart when one opens
    EXPECT_EQ(combo.GetCurSel(), line);
    EXPECT_EQ(IsViewOf(Active(), ZoltView::kGraph), c.opens) << c.data;
    EXPECT_EQ(GetSecurityList().GetCurrentIndex(), c.opens ? 40 : 0) << c.data;
    GetSecurityList().SetCurrent(0);
  }
  host.DestroyWindow();
  Pump();
}
