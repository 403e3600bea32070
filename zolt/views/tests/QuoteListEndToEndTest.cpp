// The quote list after log-in, end to end under Wine and Xvfb: the real main
// frame with its log-in dialogs, the quote list view, the feed adapter and both
// quote client libraries against a live quote server on 127.0.0.1. The server
// (started by run-with-server.sh, ports in QUOTEFEED_PORTS) streams a fixed
// number of live messages per link and then falls quiet, so the end of the
// last-price highlight can be seen. Cells are read through the grid and checked
// in renderings; screenshots are kept beside the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "market/QuoteField.h"
#include "market/SecurityList.h"
#include "platform/quotefeed/QuoteMessages.h"
#include "tests/support/TestTerminal.h"
#include "zolt/AppConfig.h"
#include "zolt/MainFrame.h"
#include "zolt/QuoteLibraries.h"
#include "zolt/ZOLTApp.h"
#include "zolt/ZOLTDoc.h"
#include "zolt/res/resource.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/settings/TimerPeriod.h"
#include "zolt/views/SListView.h"
#include "zolt/views/tests/GridRendering.h"

// Another view of the document, to take the activation from the quote list.
class CStandInView : public CView {
  DECLARE_DYNCREATE(CStandInView)
 public:
  void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CStandInView, CView)

namespace {

using zolttest::Pump;
using zolttest::PumpFor;
using zolttest::PumpUntil;

COLORREF Slot(int slot) { return GetAppSettings().GetColor(slot); }

class QuoteListEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, tmp);
    m_home = std::string(tmp) + "zolt-qlist-" + std::to_string(::GetCurrentProcessId()) + "\\";
    ::CreateDirectoryA(m_home.c_str(), nullptr);
    GetAppConfig().SetHomeDir(m_home.c_str());
    GetAppSettings().SetHomeDir(m_home.c_str());
    AfxSetTestMode(TRUE);
    AfxTestClearRecordedMessages();
    GetSecurityList().Clear();

    const int forex = zolttest::QuoteServerPort("forex-ok"), futures = zolttest::QuoteServerPort("futures-ok");
    ASSERT_GT(forex, 0) << "run with the quote server (QUOTEFEED_PORTS)";
    ASSERT_GT(futures, 0);
    FILE* f = std::fopen((m_home + "ZOLTServer.ini").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "[HQServer]\r\n本机主站=127.0.0.1:%d:%d\r\n", forex, futures);
    std::fclose(f);
    GetAppConfig().Load();

    // The live messages the main frame passes on to the quote list, as they are dispatched.
    zolttest::SetPumpObserver([this](const MSG& m) {
      if (m_view == nullptr || m.hwnd != m_view->GetSafeHwnd()) return;
      if (m.message == WM_FOREX_REALTIME) {
        ++m_forexUpdates;
        m_lastForexUpdate = ::GetTickCount();
      } else if (m.message == WM_FUTURES_REALTIME) {
        ++m_futuresUpdates;
      } else if (m.message == WM_FOREX_SNAPSHOT) {
        ++m_snapshots;
      }
    });

    // As start-up does: the main frame, then the quote list in its own child frame.
    ASSERT_TRUE(terminal.Open());
    frame = terminal.frame;
    doc = terminal.doc;
    // A fixed place on the screen rather than maximised: a maximised frame under
    // Xvfb without a window manager does not show in screen captures.
    frame->MoveWindow(0, 0, 1000, 700);
    frame->ShowWindow(SW_SHOW);
    ASSERT_EQ(doc->ShowView(RUNTIME_CLASS(CSListView)), 1);
    m_view = static_cast<CSListView*>(doc->FindView(RUNTIME_CLASS(CSListView)));
    ASSERT_NE(m_view, nullptr);
    Pump();
  }

  void TearDown() override {
    GetFeedAdapter().Disconnect();
    zolttest::SetPumpObserver(nullptr);
    m_view = nullptr;
    terminal.Close();
    AfxSetTestMode(FALSE);
  }

  bool Visible(CWnd& w) { return ::IsWindow(w.GetSafeHwnd()) && ::IsWindowVisible(w.GetSafeHwnd()); }
  bool LoggedIn() { return frame->IsForexLinked() && frame->IsFuturesLinked() && !Visible(frame->GetConnectDlg()); }

  // The server selection opens on its own (timer 1); 登录 as the user presses it.
  void LogIn() {
    ASSERT_TRUE(PumpUntil(5000, [&] { return Visible(frame->GetServerSelectDlg()); })) << "server selection";
    ::SendMessageA(frame->GetServerSelectDlg().GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_LOGIN, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil(15000, [&] { return LoggedIn(); })) << "both code lists";
  }

  CGridCtrl& Grid() { return m_view->GetGrid(); }
  int ColumnOfField(int field) {
    for (int col = 1; col < Grid().GetColumnCount(); ++col)
      if ((int)Grid().GetItemData(0, col) == field) return col;
    return -1;
  }
  std::vector<std::string> Column(int col) {
    std::vector<std::string> texts;
    for (int row = 1; row < Grid().GetRowCount(); ++row) texts.push_back(Grid().GetItemText(row, col).GetString());
    return texts;
  }
  // The master list's record of a data row, found by its column-1 text.
  const CSecurity* RecordOfRow(int row) {
    CSecurityList& master = GetSecurityList();
    for (int i = 0; i < (int)master.GetSize(); ++i)
      if (Grid().GetItemText(row, 1) == master.GetAt(i)->GetShortName()) return master.GetAt(i);
    return nullptr;
  }
  // The short names of the master list's records of one market, in list order.
  std::vector<std::string> MasterNames(MarketTag market) {
    std::vector<std::string> names;
    CSecurityList& master = GetSecurityList();
    for (int i = 0; i < (int)master.GetSize(); ++i)
      if (master.GetAt(i)->GetMarket() == market) names.push_back(master.GetAt(i)->GetShortName());
    return names;
  }
  // Every data cell from column 1 shows the master list's value of its field.
  void ExpectRowsShowTheMasterValues() {
    for (int row = 1; row < Grid().GetRowCount(); ++row) {
      const CSecurity* record = RecordOfRow(row);
      ASSERT_NE(record, nullptr) << "row " << row << " " << Grid().GetItemText(row, 1).GetString();
      for (int col = 1; col < Grid().GetColumnCount(); ++col) {
        EXPECT_STREQ(Grid().GetItemText(row, col), FormatQuoteField((int)Grid().GetItemData(0, col), *record))
            << record->GetCode() << " column " << col;
      }
    }
  }
  std::vector<int> HighlightedRows(int col) {
    std::vector<int> rows;
    for (int row = 1; row < Grid().GetRowCount(); ++row)
      if (Grid().GetItemBkColour(row, col) == Slot(kColorLastHighlight)) rows.push_back(row);
    return rows;
  }
  void ClickHeader(int col) {
    CRect r;
    ASSERT_TRUE(Grid().GetCellRect(0, col, &r));
    LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Grid().PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    Grid().PostMessage(WM_LBUTTONUP, 0, at);
    Pump();
  }
  // The numbers of a column's texts, read in one go (no message runs meanwhile).
  std::vector<double> Numbers(int col) {
    std::vector<double> values;
    for (const std::string& text : Column(col)) {
      char* end = nullptr;
      double v = std::strtod(text.c_str(), &end);
      EXPECT_TRUE(!text.empty() && *end == '\0') << "not a price: '" << text << "'";
      values.push_back(v);
    }
    return values;
  }

  std::string m_home;
  zolttest::TestTerminal terminal;
  CMainFrame* frame = nullptr;
  CZOLTDoc* doc = nullptr;
  CSListView* m_view = nullptr;
  int m_forexUpdates = 0, m_futuresUpdates = 0, m_snapshots = 0;
  DWORD m_lastForexUpdate = 0;
};

}  // namespace

TEST_F(QuoteListEndToEnd, AfterLogInTheBaseRatesShowLiveWithTheLastPriceHighlight) {
  // The user picks another group while the server selection waits.
  ASSERT_TRUE(PumpUntil(5000, [&] { return Visible(frame->GetServerSelectDlg()); }));
  const CRect tab = m_view->GetTabRect(2);  // 上海期货
  m_view->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(tab.CenterPoint().x, tab.CenterPoint().y));
  Pump();
  ASSERT_EQ(m_view->GetGroupTag(), kMarketSHQH);
  LogIn();
  // The log-in itself shows the base rates in the list and gives it the focus.
  CView* active = doc->GetActiveView();
  ASSERT_TRUE(active != nullptr && active->IsKindOf(RUNTIME_CLASS(CSListView)));
  EXPECT_EQ(m_view->GetGroupTag(), kMarketJZWH);
  const std::vector<std::string> baseRates = MasterNames(kMarketJZWH);
  ASSERT_GT(baseRates.size(), 3u);
  EXPECT_EQ(Column(1), baseRates);
  CSecurity usdx;
  ASSERT_TRUE(GetSecurityList().Lookup("1414", &usdx, nullptr));
  EXPECT_NE(std::find(baseRates.begin(), baseRates.end(), std::string(usdx.GetShortName())), baseRates.end())
      << "the dollar index";
  EXPECT_EQ(::GetFocus(), Grid().GetSafeHwnd());

  const CDWordArray& shown = GetAppSettings().GetForexShownColumns();
  ASSERT_EQ(Grid().GetColumnCount(), (int)shown.GetSize() + 1);
  for (int col = 1; col < Grid().GetColumnCount(); ++col)
    EXPECT_STREQ(Grid().GetItemText(0, col), GetQuoteFieldTitle((int)shown[col - 1])) << col;
  // The server's prices, as the master list holds them after the snapshot.
  ASSERT_TRUE(PumpUntil(5000, [&] { return m_snapshots > 0; })) << "the snapshot after the log-in";
  const int last = ColumnOfField(kFieldLast);
  ASSERT_GT(last, 2);
  for (int row = 1; row < Grid().GetRowCount(); ++row) {
    const CSecurity* record = RecordOfRow(row);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(IsPresent(record->GetQuote().last)) << record->GetCode();
  }
  ExpectRowsShowTheMasterValues();
  const std::vector<std::string> before = Column(last);

  // A live message changes last prices and highlights them.
  ASSERT_TRUE(PumpUntil(8000, [&] { return !HighlightedRows(last).empty(); })) << "a live update";
  ExpectRowsShowTheMasterValues();
  const int lit = HighlightedRows(last)[0];
  {
    GridRendering picture(Grid());
    EXPECT_EQ(picture.CellBackground(lit, last), Slot(kColorLastHighlight));
    EXPECT_EQ(picture.CellBackground(lit, last - 1), Slot(kColorListBackground)) << "only the last price is lit";
    picture.SavePng("quote-list-live-grid.png");
    frame->UpdateWindow();
    zolttest::SaveWindowPng(frame->m_hWnd, "quote-list-live-window.png");
  }

  // The highlight stays until a whole highlight period after the latest live
  // message, then goes (the timer never fires early: a lower bound); the
  // server's stream ends after a known number of messages.
  std::set<int> litRows;
  int seen = -1;
  ASSERT_TRUE(PumpUntil(30000, [&] {
    if (m_forexUpdates != seen) {
      seen = m_forexUpdates;
      std::vector<int> rows = HighlightedRows(last);
      litRows.insert(rows.begin(), rows.end());
    }
    return m_forexUpdates >= ZOLT_QUOTE_STREAM_COUNT;
  })) << "the stream's " << ZOLT_QUOTE_STREAM_COUNT << " messages, " << m_forexUpdates << " seen";
  const DWORD latest = m_lastForexUpdate;
  ASSERT_FALSE(litRows.empty());
  ASSERT_TRUE(PumpUntil(20000, [&] { return HighlightedRows(last).empty(); })) << "the highlight goes";
  EXPECT_GE(::GetTickCount() - latest + zolttest::kTimerSlack, TimerPeriod(CSListView::kHighlightMs))
      << "a whole period after the latest message";
  EXPECT_EQ(m_forexUpdates, ZOLT_QUOTE_STREAM_COUNT) << "the stream ended";
  GridRendering after(Grid());
  for (int row : litRows) EXPECT_EQ(after.CellBackground(row, last), Slot(kColorListBackground)) << row;
  ExpectRowsShowTheMasterValues();
  EXPECT_NE(Column(last), before) << "the live stream moved a last price";
  EXPECT_TRUE(AfxTestRecordedMessages().empty()) << AfxTestRecordedMessages()[0].GetString();
}

TEST_F(QuoteListEndToEnd, GroupCommandsTabsAndHeaderSortOnLiveData) {
  LogIn();
  // The menu's group command while the list is active; the rebuild leaves no
  // cell lit.
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_SHANGHAI_FUTURES, 0), 0);
  EXPECT_EQ(m_view->GetGroupTag(), kMarketSHQH);
  const int last = ColumnOfField(kFieldLast);
  ASSERT_GT(last, 2);
  ASSERT_TRUE(HighlightedRows(last).empty());
  // While another view is active, live messages still rewrite the list's cells
  // but light none.
  ASSERT_EQ(doc->ShowView(RUNTIME_CLASS(CStandInView)), 1);
  const std::vector<std::string> before = Column(last);
  const int start = m_futuresUpdates;
  ASSERT_TRUE(PumpUntil(8000, [&] { return m_futuresUpdates >= start + 2 && Column(last) != before; }))
      << "live messages that move a last price";
  EXPECT_TRUE(HighlightedRows(last).empty());
  ExpectRowsShowTheMasterValues();

  // The group command while another view is active shows the list with that group.
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_ZHENGZHOU_FUTURES, 0), 0);
  Pump();
  CView* active = doc->GetActiveView();
  ASSERT_TRUE(active != nullptr && active->IsKindOf(RUNTIME_CLASS(CSListView)));
  EXPECT_EQ(m_view->GetGroupTag(), kMarketZZQH);
  EXPECT_EQ(Column(1), MasterNames(kMarketZZQH));
  const CDWordArray& futures = GetAppSettings().GetFuturesShownColumns();
  ASSERT_EQ(Grid().GetColumnCount(), (int)futures.GetSize() + 1);
  for (int col = 1; col < Grid().GetColumnCount(); ++col)
    EXPECT_STREQ(Grid().GetItemText(0, col), GetQuoteFieldTitle((int)futures[col - 1])) << col;
  ExpectRowsShowTheMasterValues();

  // A click on the tab 大连期货.
  const CRect tab = m_view->GetTabRect(3);
  m_view->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(tab.CenterPoint().x, tab.CenterPoint().y));
  m_view->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(tab.CenterPoint().x, tab.CenterPoint().y));
  Pump();
  EXPECT_EQ(m_view->GetGroupTag(), kMarketDLQH);
  const std::vector<std::string> dalian = MasterNames(kMarketDLQH);
  ASSERT_GT(dalian.size(), 2u);
  EXPECT_EQ(Column(1), dalian);
  ExpectRowsShowTheMasterValues();

  // The header of the last price: descending with "↓", then ascending with "↑".
  const int col = ColumnOfField(kFieldLast);
  ASSERT_GT(col, 2);
  const CString title = GetQuoteFieldTitle(kFieldLast);
  ClickHeader(col);
  EXPECT_EQ(m_view->GetSortColumn(), col);
  EXPECT_STREQ(Grid().GetItemText(0, col), title + "↓");
  std::vector<double> down = Numbers(col);
  ASSERT_EQ(down.size(), dalian.size());
  EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend())) << "descending";
  EXPECT_NE(down.front(), down.back()) << "prices to tell the orders apart";
  EXPECT_EQ(Column(0), [&] {
    std::vector<std::string> n;
    for (size_t i = 1; i <= dalian.size(); ++i) n.push_back(std::to_string(i));
    return n;
  }()) << "renumbered";
  ClickHeader(col);
  EXPECT_STREQ(Grid().GetItemText(0, col), title + "↑");
  std::vector<double> up = Numbers(col);
  EXPECT_TRUE(std::is_sorted(up.begin(), up.end())) << "ascending";
  ExpectRowsShowTheMasterValues();
  {
    GridRendering picture(Grid());
    picture.SavePng("quote-list-sorted-grid.png");
  }
  frame->UpdateWindow();
  zolttest::SaveWindowPng(frame->m_hWnd, "quote-list-sorted-window.png");
  EXPECT_TRUE(AfxTestRecordedMessages().empty()) << AfxTestRecordedMessages()[0].GetString();
}
