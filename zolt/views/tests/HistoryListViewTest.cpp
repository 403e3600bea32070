// The daily-history list in the terminal's own frame and document: the day
// bars of the current security, the feed's K-line replies, Enter and Esc
// towards the minute chart (a stand-in view here) and printing into the test
// mode's metafile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "market/MarketTime.h"
#include "market/SecurityList.h"
#include "platform/quotefeed/QuoteClient.h"
#include "platform/quotefeed/QuoteMessages.h"
#include "tests/support/PrintedPages.h"
#include "tests/support/TestTerminal.h"
#include "zolt/QuoteLibraries.h"
#include "zolt/ViewAccess.h"
#include "zolt/res/resource.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/views/HistoryListView.h"
#include "zolt/views/SListView.h"
#include "zolt/views/tests/GridRendering.h"
#include "zolt/views/tests/TerminalViewTest.h"

namespace {

using zolttest::Pump;

COLORREF Slot(int slot) { return GetAppSettings().GetColor(slot); }

// Builds one day's bar from a yyyymmdd number: 20051001 splits into 2005, 10 and 1, with the time
// at midnight. The high lies one above the larger of open and close and the low one below the
// smaller, so open 7.0 and close 7.5 give 8.5 and 6.0.
KLineBar DayBar(int yyyymmdd, float open, float close) {
  CMarketTime t;
  t.SetDateTime(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100, 0, 0, 0);
  KLineBar bar = {};
  bar.dateKey = (uint32_t)yyyymmdd;
  bar.time = t.GetTime();
  bar.open = open;
  bar.close = close;
  bar.high = std::max(open, close) + 1;
  bar.low = std::min(open, close) - 1;
  return bar;
}

CSecurity Make(MarketTag market, const char* code, const char* name) { return MakeSecurity(market, code, code, name); }

// Returns the security list's own record, so bars added through it are the ones the view reads. An
// unknown code gives null, and the callers use the result unchecked: pass only codes that SetUp
// put in the list.
CSecurity* Record(const char* code) {
  int index = -1;
  if (!GetSecurityList().Lookup(code, nullptr, &index)) return nullptr;
  return GetSecurityList().GetRecordAt(index);
}

// Appends bars for consecutive calendar days, weekends included, without clearing what is there.
// Day i opens at firstOpen + i and closes half a point higher, so each row can be told from its
// neighbours.
void AddDays(const char* code, int count, int firstDate, float firstOpen) {
  CKLineSeries& series = Record(code)->GetKLine(7);
  CMarketTime t;
  t.SetFromDate((uint32_t)firstDate);
  for (int i = 0; i < count; ++i) {
    CMarketTime day(t.GetTime() + i * 86400);
    series.Add(DayBar(day.GetDate(), firstOpen + i, firstOpen + i + 0.5f));
  }
}

// Each case starts with these three securities and no current one chosen by the fixture. A case
// puts bars into a record and picks the current security first, then calls ShowHistory, because
// the view decides on showing whether it has to ask the feed.
class HistoryList : public TerminalViewTest {
 protected:
  void SetUp() override {
    StartCase({Make(kMarketJZWH, "1414", "美元指数"), Make(kMarketJZWH, "1001", "欧元"), Make(kMarketSHQH, "cu0512", "铜0512")});
  }
  // F2, as the user presses it: through the frame's command.
  CHistoryListView* ShowHistory() {
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_HISTORY_LIST, 0), 0);
    Pump();
    // Null when another kind of view is in front, which is why the cases assert the result before
    // using it.
    return DYNAMIC_DOWNCAST(CHistoryListView, terminal.doc->GetActiveView());
  }
  std::vector<std::string> Row(CGridCtrl& grid, int row) {
    std::vector<std::string> texts;
    for (int c = 0; c < grid.GetColumnCount(); ++c) texts.push_back(grid.GetItemText(row, c).GetString());
    return texts;
  }
};

}  // namespace

TEST_F(HistoryList, ShowsTheCurrentSecuritysDayBarsOldestFirst) {
  AddDays("1001", 30, 20051001, 7.0f);
  GetSecurityList().SetCurrentByCode("1001");
  CHistoryListView* view = ShowHistory();
  ASSERT_NE(view, nullptr);
  CGridCtrl& grid = view->GetGrid();
  ASSERT_EQ(grid.GetRowCount(), 31);
  EXPECT_EQ(Row(grid, 0), (std::vector<std::string>{"时间", "开盘", "最低", "收盘", "最高", "涨幅"}));
  // The prices stand in the order open, low, close, high. The change of this first bar is measured
  // from its own open: (7.5 - 7.0) / 7.0 is 7.1429 percent.
  EXPECT_EQ(Row(grid, 1), (std::vector<std::string>{"20051001", "7.0000", "6.0000", "7.5000", "8.5000", "7.1429"}));
  EXPECT_EQ(grid.GetItemText(30, 0), "20051030");
  EXPECT_TRUE(libraries.forex.empty()) << "bars that are there are not asked for";
  EXPECT_STREQ(view->GetShownCode(), "1001");

  GridRendering picture(grid);
  EXPECT_EQ(picture.CellBackground(3, 2), Slot(11));
  EXPECT_EQ(picture.CellBackground(0, 2), Slot(11));
  picture.SavePng("history-list-grid.png");
}

TEST_F(HistoryList, AFuturesSecurityShowsWholeNumbers) {
  KLineBar bar = DayBar(20051102, 2000, 2002);
  bar.high = 2010;
  bar.low = 1990;
  Record("cu0512")->GetKLine(7).Add(bar);
  GetSecurityList().SetCurrentByCode("cu0512");
  CHistoryListView* view = ShowHistory();
  ASSERT_NE(view, nullptr);
  // The change from 2000 to 2002 is 0.1 percent, which shows as 0 because this security's columns
  // have no decimals.
  EXPECT_EQ(Row(view->GetGrid(), 1), (std::vector<std::string>{"20051102", "2000", "1990", "2002", "2010", "0"}));
}

TEST_F(HistoryList, BarsNotThereYetAreAskedForAndFillTheListOnTheReply) {
  GetSecurityList().SetCurrentByCode("1001");
  CHistoryListView* view = ShowHistory();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetGrid().GetRowCount(), 1) << "the header alone";
  ASSERT_EQ(libraries.forex, (std::vector<int>{kForexKLines})) << "asked once";
  // The main frame decoded the reply into the record and passes the message on.
  AddDays("1001", 5, 20051201, 7.0f);
  // The message carries no data, so the five new rows can only come from the series in the record.
  view->SendMessage(WM_FOREX_KLINES, 0, 0);
  EXPECT_EQ(view->GetGrid().GetRowCount(), 6);
  EXPECT_EQ(view->GetGrid().GetItemText(5, 0), "20051205");
}

TEST_F(HistoryList, WithoutACurrentSecurityTheDollarIndexIsShownAndMadeCurrent) {
  AddDays("1414", 2, 20050301, 85.0f);
  // An index of -1 leaves no security current, so the view has to choose one itself.
  GetSecurityList().SetCurrent(-1);
  CHistoryListView* view = ShowHistory();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetGrid().GetRowCount(), 3);
  CSecurity current;
  ASSERT_TRUE(GetAppSettings().GetCurrentSecurity(&current));
  EXPECT_STREQ(current.GetCode(), "1414");
}

// Before the log-in the list holds nothing: the header, and no request.
TEST_F(HistoryList, WithNoSecurityAtAllOnlyTheHeaderShowsAndNothingIsAskedFor) {
  GetSecurityList().Clear();
  CHistoryListView* view = ShowHistory();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetGrid().GetRowCount(), 1);
  EXPECT_EQ(view->GetGrid().GetItemText(0, 5), "涨幅");
  EXPECT_TRUE(libraries.forex.empty());
  EXPECT_TRUE(libraries.futures.empty());
}

TEST_F(HistoryList, EnterOpensTheMinuteChartUnlessTheMouseRestsOnTheHeaderAndEscOpensItToo) {
  AddDays("1001", 10, 20051001, 7.0f);
  GetSecurityList().SetCurrentByCode("1001");
  CHistoryListView* view = ShowHistory();
  ASSERT_NE(view, nullptr);
  CGridCtrl& grid = view->GetGrid();
  auto minuteChartActive = [&] { return terminal.doc->GetActiveView()->IsKindOf(RUNTIME_CLASS(CMinuteStandInView)); };
  struct Case {
    const char* what;
    int cursorRow;  // where the mouse rests
    UINT key;
    bool opens;
  } cases[] = {
      {"Enter with the mouse on the header row", 0, VK_RETURN, false},
      {"Enter with the mouse over a row", 4, VK_RETURN, true},
      {"Esc", 0, VK_ESCAPE, true},
  };
  // One view and grid serve all the cases, so each round brings the list back to the front after a
  // key may have opened the chart.
  for (const Case& c : cases) {
    terminal.doc->ShowView(RUNTIME_CLASS(CHistoryListView));
    Pump();
    CRect cell;
    ASSERT_TRUE(grid.GetCellRect(c.cursorRow, 2, &cell));
    POINT at = {cell.left + 3, cell.top + 3};
    ::ClientToScreen(grid.m_hWnd, &at);
    ::SetCursorPos(at.x, at.y);
    // The focus row differs from both mouse rows, 0 and 4, so the outcome shows that Enter goes by
    // the mouse and not by the focus cell.
    grid.SetFocusCell(3, 1);
    GetSecurityList().SetCurrentByCode("1414");  // the minute chart is for the listed security
    // Posted rather than sent, so that the key passes through the message loop as a typed one
    // does.
    grid.PostMessage(WM_KEYDOWN, c.key, 0);
    Pump();
    EXPECT_EQ(minuteChartActive(), c.opens) << c.what;
    CSecurity current;
    GetAppSettings().GetCurrentSecurity(&current);
    if (c.key == VK_RETURN) {
      // When Enter opens the chart, the listed 1001 becomes current again; on the header the 1414
      // set above stays.
      EXPECT_STREQ(current.GetCode(), c.opens ? "1001" : "1414") << c.what;
    }
  }
}

TEST_F(HistoryList, PrintsItsRowsPageByPageAndTheDirectPrintGivesTheSamePages) {
  AddDays("1001", 5, 20050101, 7.0f);
  GetSecurityList().SetCurrentByCode("1001");
  CHistoryListView* view = ShowHistory();
  ASSERT_NE(view, nullptr);
  AfxTestQueuePrintTarget("history-measure.emf");
  // This first print only serves to make the page height known; its pages are not examined.
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PRINT, 0), 0);
  const int perPage = view->GetGrid().GetPrintPageHeight() / 22;
  ASSERT_GE(perPage, 3);

  CKLineSeries& series = Record("1001")->GetKLine(7);
  // AddDays appends, so without this the first five dates would be in the list twice.
  series.RemoveAll();
  // One bar more than two full pages: with 30 rows to a page, 61 bars print as 30, 30 and 1.
  AddDays("1001", 2 * perPage + 1, 20050101, 7.0f);
  // The series was changed behind the view's back; the message makes it rebuild its rows before
  // printing.
  view->SendMessage(WM_FOREX_KLINES, 0, 0);
  ASSERT_EQ(view->GetGrid().GetRowCount(), 2 * perPage + 2);

  std::vector<std::vector<std::string>> pagesOf[2];
  const UINT commands[2] = {ID_PRINT, ID_FILE_PRINT_DIRECT};
  for (int k = 0; k < 2; ++k) {
    ::DeleteFileA("history-pages.emf");
    AfxTestQueuePrintTarget("history-pages.emf");
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(commands[k], 0), 0);
    zolttest::PrintedJob job = zolttest::ReadPrintedJob("history-pages.emf");
    ASSERT_TRUE(job.read && job.ended) << commands[k];
    ASSERT_EQ(job.pages.size(), 3u) << "a page, a page and one row" << commands[k];
    for (const zolttest::PrintedPage& page : job.pages) {
      std::vector<std::string> texts;
      // The two jobs may run at different times, so a printed clock would make equal pages compare
      // as different.
      for (const zolttest::PrintedText& t : page.texts)
        if (t.text.find(':') == std::string::npos) texts.push_back(t.text);  // not the clock of the footer
      pagesOf[k].push_back(texts);
    }
    EXPECT_TRUE(job.pages[1].Has("Page 2 of 3"));
    // The last bar must be on the third page, and the first bar must not be repeated on the
    // second.
    EXPECT_TRUE(job.pages[2].HasText(view->GetGrid().GetItemText(2 * perPage + 1, 0).GetString()));
    EXPECT_FALSE(job.pages[1].HasText(view->GetGrid().GetItemText(1, 0).GetString()));
  }
  EXPECT_EQ(pagesOf[0], pagesOf[1]) << "57608 prints what 57607 does";
}
