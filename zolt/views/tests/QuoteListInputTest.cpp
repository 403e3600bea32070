// The real quote list worked as a user does: keys typed and the mouse moved
// and pressed through the system's input queue (SendInput), to whichever
// window has the focus or lies under the cursor. The key table's edges, a row
// dragged below the grid, a column divider dragged and double-clicked, Ctrl+C
// onto the clipboard, a row dragged onto another window, a drop refused, and
// Ctrl+P into the test mode's metafile.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "market/SecurityList.h"
#include "tests/support/PrintedPages.h"
#include "tests/support/TestTerminal.h"
#include "tests/support/UserInput.h"
#include "zolt/res/resource.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/views/SListView.h"

namespace {

using zolttest::Pump;
using zolttest::PumpUntil;

// One price fills the previous close, the open and the last price, so a row made here stands at no
// change. The code serves as the short name too.
CSecurity Make(MarketTag market, const char* code, const char* name, float last) {
  CSecurity s;
  s.SetCode(market, code);
  s.SetName(name);
  s.SetShortName(code);
  s.GetQuote().prevClose = last;
  s.GetQuote().open = last;
  s.GetQuote().last = last;
  return s;
}

// The text is copied into the string before the clipboard is closed, because the handle belongs to
// the clipboard and may not be used afterwards.
std::string ClipboardText() {
  std::string text;
  if (!::OpenClipboard(nullptr)) return "(busy)";
  HANDLE h = ::GetClipboardData(CF_TEXT);
  // With no text on the clipboard the handle is null and the result stays empty, which is the
  // state the Ctrl+C test waits to see end.
  if (h != nullptr) {
    text = (const char*)::GlobalLock(h);
    ::GlobalUnlock(h);
  }
  ::CloseClipboard();
  return text;
}

// A window of another part of the program that takes dropped text.
class CTextDropTarget : public COleDropTarget {
 public:
  // Empty until a drop has landed; the drag test waits on that.
  std::string m_text;
  // Only a copy is ever offered to the source, so a drop here never asks it to give up its row.
  DROPEFFECT OnDragEnter(CWnd*, COleDataObject* pData, DWORD, CPoint) override {
    return pData->IsDataAvailable(CF_TEXT) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  }
  // OLE asks again while the cursor moves over the window, and the last answer decides whether a
  // release becomes a drop, so it must agree with OnDragEnter.
  DROPEFFECT OnDragOver(CWnd*, COleDataObject* pData, DWORD, CPoint) override {
    return pData->IsDataAvailable(CF_TEXT) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  }
  // The text is copied before the memory is unlocked and freed. Data in another format gives a
  // null handle and the drop is reported as failed, with m_text unchanged.
  BOOL OnDrop(CWnd*, COleDataObject* pData, DROPEFFECT, CPoint) override {
    HGLOBAL h = pData->GetGlobalData(CF_TEXT);
    if (h == nullptr) return FALSE;
    m_text = (const char*)::GlobalLock(h);
    ::GlobalUnlock(h);
    ::GlobalFree(h);
    return TRUE;
  }
};

// Enough rows for a few printed pages.
const int kForexCount = 90;

class QuoteListInput : public ::testing::Test {
 protected:
  // Runs once for all the tests. OLE is started before any window registers as a drop target, and
  // the master list is filled before the terminal opens on it.
  static void SetUpTestSuite() {
    AfxSetTestMode(TRUE);
    AfxOleInit();
    CSecurityList& master = GetSecurityList();
    master.Clear();
    // Row n of the forex group is predictable from this: i = 4 gives code 1005, the name with
    // number 5 and price 1.04, and stands in grid row 5 because row 0 is the header.
    for (int i = 0; i < kForexCount; ++i) {
      char code[8], name[16];
      sprintf(code, "%d", 1001 + i);
      sprintf(name, "货币%d", i + 1);
      master.Add(Make(kMarketJZWH, code, name, 1.0f + i * 0.01f));
    }
    // Two futures make a group that fits the window without scrolling, which the Page Down case
    // needs.
    master.Add(Make(kMarketSHQH, "cu0512", "铜0512", 40000.0f));
    master.Add(Make(kMarketSHQH, "al0512", "铝0512", 18000.0f));
    master.RebuildIndex();
    // The current security is picked by its code, so this has to follow the filling of the list.
    master.SetCurrentByCode("1001");
    s_terminal = new zolttest::TestTerminal;
    if (!s_terminal->Open()) return;
    CMainFrame* frame = s_terminal->frame;
    frame->KillTimer(1);
    // The fixed place and size matter to the tests: 90 rows are too many for this height, so the
    // list can scroll, and the drop window's fixed screen coordinates lie over the frame.
    frame->MoveWindow(0, 0, 1000, 700);
    frame->ShowWindow(SW_SHOW);
    Pump();
    s_terminal->doc->ShowView(RUNTIME_CLASS(CSListView));
    Pump();
  }
  // Takes things down in reverse: the terminal and its windows go while OLE is still running, and
  // test mode ends last.
  static void TearDownTestSuite() {
    delete s_terminal;
    s_terminal = nullptr;
    AfxOleTerm();
    AfxSetTestMode(FALSE);
  }
  // The tests share one terminal, so each begins by restoring the view, the forex group, the top
  // scroll position and an empty print queue. The frame is brought to the front because SendInput
  // reaches whatever window has the focus.
  void SetUp() override {
    ASSERT_NE(s_terminal, nullptr);
    ASSERT_NE(frame, nullptr);
    view = static_cast<CSListView*>(terminal.doc->FindView(RUNTIME_CLASS(CSListView)));
    ASSERT_NE(view, nullptr);
    terminal.doc->ShowView(RUNTIME_CLASS(CSListView));
    view->SelectGroup(kMarketJZWH);
    Grid().VScroll(kScrollTop);
    Pump();
    zolttest::BringToFront(frame->m_hWnd, Grid().m_hWnd);
    Pump();
    AfxTestClearPrintTargets();
  }
  // A failed ASSERT leaves a test at once, and the observer it had set would still refer to that
  // test's dead local variables.
  void TearDown() override { zolttest::SetPumpObserver(nullptr); }

  CGridCtrl& Grid() { return view->GetGrid(); }
  // Gives screen coordinates of the cell's centre, moved by dx and dy, since injected mouse input
  // knows nothing of client areas. The cell has to be in view; row 0 is the header.
  POINT At(int row, int col, int dx = 0, int dy = 0) {
    CRect r;
    EXPECT_TRUE(Grid().GetCellRect(row, col, &r)) << row << "," << col;
    return zolttest::ScreenPoint(Grid().m_hWnd, r.CenterPoint().x + dx, r.CenterPoint().y + dy);
  }
  // Presses a key as a user does and waits until the grid has had its release.
  void Press(WORD vk) {
    // Input keeps its order, so once the release has been seen the press has gone through the
    // queue before it. The closing Pump lets the work that follows from the key finish.
    bool released = false;
    HWND grid = Grid().m_hWnd;
    zolttest::SetPumpObserver([&](const MSG& msg) {
      if (msg.hwnd == grid && msg.message == WM_KEYUP && msg.wParam == vk) released = true;
    });
    zolttest::PressKey(vk);
    EXPECT_TRUE(PumpUntil(5000, [&] { return released; })) << "key " << vk;
    Pump();
    zolttest::SetPumpObserver(nullptr);
  }
  // Moves, presses and releases as a user does, and waits for the release.
  void WaitForButtonUp(HWND target) {
    // The caller injects the release first and must not pump between that and this call: the
    // observer is set only here, so a release already taken from the queue would be missed and the
    // wait would run its full 5 seconds.
    bool up = false;
    zolttest::SetPumpObserver([&](const MSG& msg) {
      if (msg.hwnd == target && msg.message == WM_LBUTTONUP) up = true;
    });
    EXPECT_TRUE(PumpUntil(5000, [&] { return up; }));
    Pump();
    zolttest::SetPumpObserver(nullptr);
  }
  // Builds the text that copying and dragging should give: cells joined by tabs, none after the
  // last, and a single space for an empty cell, so the number of fields stays the same.
  std::string RowText(int row) {
    std::string text;
    for (int c = 0; c < Grid().GetColumnCount(); ++c) {
      if (c > 0) text += "\t";
      CString cell = Grid().GetItemText(row, c);
      text += cell.IsEmpty() ? " " : cell.GetString();
    }
    return text;
  }

  static zolttest::TestTerminal* s_terminal;
  zolttest::TestTerminal& terminal = *s_terminal;
  CMainFrame* frame = s_terminal->frame;
  CSListView* view = nullptr;
};
zolttest::TestTerminal* QuoteListInput::s_terminal = nullptr;

}  // namespace

TEST_F(QuoteListInput, KeysMoveTheRowWithinTheListAndScrollItIntoView) {
  // Taken while the forex group is shown; the loop switches groups, and this value is used again
  // only after the forex group is back.
  const int last = Grid().GetRowCount() - 1;
  struct Case {
    const char* what;
    MarketTag group;
    int fromRow;
    WORD key;
    int toRow;  // -1: the last row
  } cases[] = {
      {"Down on the last row changes nothing", kMarketJZWH, -1, VK_DOWN, -1},
      {"Up on the first data row changes nothing", kMarketJZWH, 1, VK_UP, 1},
      {"End goes to the last row", kMarketJZWH, 2, VK_END, -1},
      {"Home goes to the first data row", kMarketJZWH, 30, VK_HOME, 1},
      {"Right with all columns visible stays", kMarketJZWH, 5, VK_RIGHT, 5},
      {"Page Down on a list that fits goes to the last row", kMarketSHQH, 1, VK_NEXT, -1},
  };
  for (const Case& c : cases) {
    view->SelectGroup(c.group);
    Pump();
    // The header is row 0, so the count less one is the last data row: 90 for the forex group, 2
    // for the futures, where Page Down therefore goes from 1 to 2.
    const int rows = Grid().GetRowCount() - 1;
    const int from = c.fromRow < 0 ? rows : c.fromRow, to = c.toRow < 0 ? rows : c.toRow;
    Grid().EnsureVisible(from, 3);
    Grid().SetFocusCell(from, 3);
    Press(c.key);
    EXPECT_EQ(Grid().GetFocusCell(), CellId(to, 3)) << c.what;
    EXPECT_TRUE(Grid().IsCellVisible(to, 3)) << c.what;
    // Only a key that moves the focus has to select a row, and then the whole of it from column 0.
    // For the keys that change nothing the selection is not checked.
    if (to != from) {
      EXPECT_EQ(Grid().GetSelectedCellRange(), CellRange(to, 0, to, Grid().GetColumnCount() - 1)) << c.what;
    }
  }
  view->SelectGroup(kMarketJZWH);
  Pump();
  Grid().SetFocusCell(30, 3);
  Press(VK_HOME);
  EXPECT_EQ(Grid().GetVScrollPos(), 0) << "Home scrolls to the top";
  Press(VK_END);
  EXPECT_TRUE(Grid().IsCellVisible(last, 3));
  EXPECT_GT(Grid().GetTopleftNonFixedCell().row, 1);
}

// The cursor leaves the grid with the button held and then rests, so the further scrolling has to
// come from the grid's timer and not from new mouse moves.
TEST_F(QuoteListInput, ARowDraggedBelowTheGridScrollsTheListAndSelectsTheRowAtItsEdge) {
  Grid().VScroll(kScrollTop);
  ASSERT_EQ(Grid().GetTopleftNonFixedCell().row, 1);
  POINT start = At(2, 5);
  zolttest::MouseMoveTo(start.x, start.y);
  zolttest::LeftButtonDown();
  CRect grid;
  Grid().GetWindowRect(&grid);
  zolttest::MouseMoveTo(start.x, grid.bottom + 8);  // over the group tabs, below the grid
  // Top row 6 means the list has moved at least five rows from its start at row 1.
  ASSERT_TRUE(PumpUntil(10000, [&] { return Grid().GetTopleftNonFixedCell().row >= 6; }))
      << "the drag-select timer scrolls the list";
  zolttest::LeftButtonUp();
  // The button comes up outside the grid, yet the message goes to the grid because it still holds
  // the mouse capture.
  WaitForButtonUp(Grid().m_hWnd);
  // Read after the release, since the list may go on scrolling until then. One row of slack is
  // allowed: with 30 as the last visible row, a selection of 29 passes.
  const int bottom = Grid().GetVisibleNonFixedCellRange().GetMaxRow();
  const CellRange selected = Grid().GetSelectedCellRange();
  EXPECT_EQ(selected.GetMinRow(), selected.GetMaxRow()) << "one row";
  EXPECT_GE(selected.GetMinRow(), bottom - 1);
  // The released row's security is the current one.
  CSecurity current;
  ASSERT_TRUE(GetAppSettings().GetCurrentSecurity(&current));
  EXPECT_EQ(Grid().GetItemText(Grid().GetFocusCell().row, 1), current.GetCode());
  // A capture left behind would send the mouse input of later tests to the grid.
  EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(QuoteListInput, CtrlCPutsTheSelectedRowOnTheClipboardAsText) {
  POINT row = At(4, 5);
  zolttest::ClickAt(row.x, row.y);
  WaitForButtonUp(Grid().m_hWnd);
  ASSERT_EQ(Grid().GetSelectedCellRange().GetMinRow(), 4);
  ::OpenClipboard(nullptr);
  ::EmptyClipboard();
  ::CloseClipboard();
  // The clipboard has just been emptied, so text from an earlier copy cannot pass for this one.
  zolttest::PressKeyWith(VK_CONTROL, 'C');
  ASSERT_TRUE(PumpUntil(5000, [] { return !ClipboardText().empty(); }));
  const std::string text = ClipboardText();
  EXPECT_EQ(text, RowText(4));
  EXPECT_NE(text.find("货币4"), std::string::npos);
  EXPECT_EQ(text.find("\r\n"), std::string::npos) << "one row, no line break after it";
}

TEST_F(QuoteListInput, ARowDraggedOntoAnotherWindowDeliversTheSameText) {
  // Topmost, so that it lies over the frame where the button is released: it covers 700 to 950
  // across and 400 to 600 down, and the drag ends at 800, 480.
  CWnd target;
  ASSERT_TRUE(target.CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0), "drop here", WS_POPUP | WS_VISIBLE, 700, 400, 250,
                              200, nullptr, nullptr));
  CTextDropTarget drop;
  ASSERT_TRUE(drop.Register(&target));
  Pump();
  POINT row = At(3, 4);
  // This click selects row 3 and puts the focus in column 4, which is why the drag below starts
  // from column 5.
  zolttest::ClickAt(row.x, row.y);
  WaitForButtonUp(Grid().m_hWnd);
  ASSERT_EQ(Grid().GetSelectedCellRange().GetMinRow(), 3);
  const std::string rowText = RowText(3);
  // A press on the selected row, not on the focus cell, then away: a drag.
  // The rest of the way is given once the grid has seen the first move, as
  // a hand moves on while the drag starts.
  POINT from = At(3, 5);
  HWND grid = Grid().m_hWnd;
  bool started = false;
  // The rest of the movement is injected from inside the observer because a running drag has its
  // own message loop and does not return to the test until the drop. The flag keeps the injected
  // moves, which match the same condition, from starting it again.
  zolttest::SetPumpObserver([&](const MSG& msg) {
    if (!started && msg.hwnd == grid && msg.message == WM_MOUSEMOVE && (msg.wParam & MK_LBUTTON)) {
      started = true;
      zolttest::MouseMoveTo(780, 470);
      zolttest::MouseMoveTo(800, 480);
      zolttest::LeftButtonUp();
    }
  });
  zolttest::MouseMoveTo(from.x, from.y);
  zolttest::LeftButtonDown();
  zolttest::MouseMoveTo(from.x + 10, from.y + 5);
  EXPECT_TRUE(PumpUntil(10000, [&] { return !drop.m_text.empty(); }));
  zolttest::SetPumpObserver(nullptr);
  EXPECT_EQ(drop.m_text, rowText);
  EXPECT_EQ(Grid().GetItemText(3, 2), "货币3") << "a copy: the list keeps its row";
  EXPECT_EQ(Grid().GetMouseMode(), MOUSE_NOTHING);
  // The registration is tied to the window handle, so it is revoked while the window still exists.
  drop.Revoke();
  target.DestroyWindow();
}

TEST_F(QuoteListInput, TextDroppedOntoTheQuoteListIsRefused) {
  POINT over = At(5, 5);
  ::SetCursorPos(over.x, over.y);
  // Reference counted, so it is made with new and given up with InternalRelease, never deleted.
  COleDataSource* source = new COleDataSource;
  HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 8);
  strcpy((char*)::GlobalLock(h), "9,9");
  ::GlobalUnlock(h);
  // The source owns the memory from here on, so the test does not free it.
  source->CacheGlobalData(CF_TEXT, h);
  // With no button held the drag drops at once where the cursor is.
  EXPECT_EQ(source->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE), (DROPEFFECT)DROPEFFECT_NONE);
  source->InternalRelease();
  // Neither the row's text nor a drop highlight may remain from the refused drag.
  EXPECT_EQ(Grid().GetItemText(5, 1), "1005");
  EXPECT_EQ(Grid().GetItemState(5, 5) & GVIS_DROPHILITED, 0u);
}

TEST_F(QuoteListInput, CtrlPPrintsTheListPageByPage) {
  AfxTestQueuePrintTarget("quote-measure.emf");
  zolttest::PressKeyWith(VK_CONTROL, 'P');
  ASSERT_TRUE(PumpUntil(5000, [] { return AfxTestPrintDialogCount() == 1; })) << "Ctrl+P is the print command";
  // Whole rows of height 22 that fit a page: a height of 500 would give 22, the part row being
  // dropped. The cases would then be 44 rows on 2 pages, 45 on 3 and 22 on 1.
  const int perPage = Grid().GetPrintPageHeight() / 22;
  ASSERT_GE(perPage, 3);
  // Groups of the master list cut to a size: rows filling two pages exactly,
  // one row more, one page less.
  struct Case {
    int rows, pages;
  } cases[] = {{2 * perPage, 2}, {2 * perPage + 1, 3}, {perPage, 1}};
  for (const Case& c : cases) {
    ASSERT_LE(c.rows, kForexCount);
    // Refilled each time because the case before has cut the list, and the second case needs one
    // row more than the first.
    view->GetViewList().FillByType(kListJZWH, "");
    view->GetViewList().SetSize(c.rows);
    view->OnUpdate(nullptr, 1, nullptr);
    ASSERT_EQ(Grid().GetRowCount(), c.rows + 1);
    ::DeleteFileA("quote-pages.emf");
    // The old file is deleted just before, so the pages of the previous case cannot be read as
    // this one's.
    AfxTestQueuePrintTarget("quote-pages.emf");
    // SendMessage returns only when the command has been handled, so the file can be read straight
    // away without pumping.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PRINT, 0), 0);
    zolttest::PrintedJob job = zolttest::ReadPrintedJob("quote-pages.emf");
    ASSERT_TRUE(job.read && job.ended) << c.rows;
    ASSERT_EQ((int)job.pages.size(), c.pages) << c.rows << " rows";
    char footer[32];
    sprintf(footer, "Page %d of %d", c.pages, c.pages);
    EXPECT_TRUE(job.pages.back().Has(footer));
    EXPECT_TRUE(job.pages.front().HasText("代码"));
    EXPECT_TRUE(job.pages.back().HasText("代码")) << "the headings on every page";
    EXPECT_TRUE(job.pages.back().HasText(Grid().GetItemText(c.rows, 1).GetString()));
    // With several pages the last row must not already be on the first; with one page it belongs
    // there.
    EXPECT_FALSE(job.pages.front().HasText(Grid().GetItemText(c.rows, 1).GetString()) && c.pages > 1);
  }
}

// Last: the header click that ends the drag leaves the list sorted.
TEST_F(QuoteListInput, ADividerDraggedResizesTheColumnAndADoubleClickFitsIt) {
  const int col = 4;
  CRect cell;
  ASSERT_TRUE(Grid().GetCellRect(0, col, &cell));
  const int before = Grid().GetColumnWidth(col);
  const CRect first = cell;
  POINT edge = zolttest::ScreenPoint(Grid().m_hWnd, cell.right - 1, cell.CenterPoint().y);
  // Coming from 20 pixels inside the column makes the arrival on the edge a real move, which the
  // grid needs to notice the divider.
  zolttest::MouseMoveTo(edge.x - 20, edge.y);
  zolttest::MouseMoveTo(edge.x, edge.y);
  // The press is held back until the grid knows it is over the divider; pressed earlier, it could
  // be taken as a click on the header.
  ASSERT_TRUE(PumpUntil(5000, [&] { return Grid().GetMouseMode() == MOUSE_OVER_COL_DIVIDE; }));
  zolttest::LeftButtonDown();
  ASSERT_TRUE(PumpUntil(5000, [&] { return Grid().GetMouseMode() == MOUSE_SIZING_COL; }));
  zolttest::MouseMoveTo(edge.x + 40, edge.y);
  zolttest::LeftButtonUp();
  WaitForButtonUp(Grid().m_hWnd);
  // The column now ends where the button came up.
  EXPECT_EQ(Grid().GetColumnWidth(col), first.right - 1 + 40 - first.left);
  EXPECT_NE(Grid().GetColumnWidth(col), before);
  // The release inside the header band also sorts by the focus column.
  EXPECT_EQ(view->GetSortColumn(), Grid().GetFocusCell().col);

  // The drag has moved the edge, so the rectangle is read again before the double click.
  ASSERT_TRUE(Grid().GetCellRect(0, col, &cell));
  edge = zolttest::ScreenPoint(Grid().m_hWnd, cell.right - 1, cell.CenterPoint().y);
  zolttest::MouseMoveTo(edge.x - 5, edge.y);
  zolttest::MouseMoveTo(edge.x, edge.y);
  ASSERT_TRUE(PumpUntil(5000, [&] { return Grid().GetMouseMode() == MOUSE_OVER_COL_DIVIDE; }));
  zolttest::DoubleClickAt(edge.x, edge.y);
  // The header counts as well: the fitted width is that of the widest cell from row 0 down.
  int widest = 0;
  for (int row = 0; row < Grid().GetRowCount(); ++row) widest = std::max(widest, (int)Grid().GetCellExtent(row, col, nullptr).cx);
  ASSERT_TRUE(PumpUntil(5000, [&] { return Grid().GetColumnWidth(col) == widest; }))
      << Grid().GetColumnWidth(col) << " for " << widest;
}
