// An editable grid in a window of its own, worked with typed keys and mouse
// moves as a user gives them: the clipboard both ways, editing in place from
// cell to cell, the title tip over a narrow column, and the grid's own
// printing into the test mode's metafile.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grid/GridCtrl.h"
#include "grid/InPlaceEdit.h"
#include "platform/classlib/win/ClassLibWin.h"
#include "tests/support/PrintedPages.h"
#include "tests/support/UserInput.h"

namespace {

// Its name is what the printing case expects as the job's document name and as the title on each
// page.
class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("网格测试") {}
};

// Empties the message queue without waiting. AfxPreTranslateMessage goes first, as in an
// application's own loop, and a message it takes is not dispatched: that is how the title tip gets
// to see keys and mouse moves.
void Pump() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (!AfxPreTranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
  }
}

// Input arrives through the system's queue: pump until what it causes shows.
bool PumpUntil(DWORD ms, const std::function<bool()>& done) {
  // The elapsed time is an unsigned difference, which stays right when the tick count wraps. The
  // condition is tested before the time, so it gets at least one look; between looks the loop
  // sleeps until input comes, 20 ms at most.
  const DWORD start = ::GetTickCount();
  for (;;) {
    Pump();
    if (done()) return true;
    if (::GetTickCount() - start > ms) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

// The grid's window, recording the grid's notifications.
class CGridHost : public CWnd {
 public:
  std::vector<int> m_codes;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    const NMHDR* hdr = (const NMHDR*)lParam;
    // Focus notifications are left out, so that the cases can compare the whole list with the
    // edits they caused.
    if (hdr->code != (UINT)GVN_FOCUSENTER && hdr->code != (UINT)GVN_FOCUSLEAVE) m_codes.push_back((int)hdr->code);
    return CWnd::OnNotify(wParam, lParam, pResult);
  }
};

// Gives "(busy)" when the clipboard cannot be opened and an empty string when it holds no text.
// Callers that poll it through PumpUntil therefore just try again.
std::string ClipboardText() {
  std::string text;
  if (!::OpenClipboard(nullptr)) return "(busy)";
  HANDLE h = ::GetClipboardData(CF_TEXT);
  if (h != nullptr) {
    text = (const char*)::GlobalLock(h);
    ::GlobalUnlock(h);
  }
  ::CloseClipboard();
  return text;
}

// A failed ASSERT here leaves this function but not the calling test, which goes on with the
// clipboard as it was.
void SetClipboardText(const char* text) {
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  // The clipboard wants a movable block, one byte longer than the text for its final zero. Once
  // SetClipboardData has taken the block it belongs to the system, so it is not freed here.
  HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, strlen(text) + 1);
  strcpy((char*)::GlobalLock(h), text);
  ::GlobalUnlock(h);
  ::SetClipboardData(CF_TEXT, h);
  ::CloseClipboard();
}

// The application and host window are shared by the whole suite, while each case gets a grid of
// its own with texts "row.column". State left on the host must be cleared in SetUp, or it shows up
// in the next case.
class EditableGrid : public ::testing::Test {
 protected:
  // One window for all the cases: taking a shown window down costs Wine seconds.
  static void SetUpTestSuite() {
    s_pApp = new CTestApp;
    s_pHost = new CGridHost;
    s_pHost->CreateEx(0, AfxRegisterWndClass(0), "可编辑网格", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 520, 360,
                     nullptr, nullptr);
    s_pApp->m_pMainWnd = s_pHost;
  }
  static void TearDownTestSuite() {
    // The window goes before its C++ object, and the application object goes last.
    s_pHost->DestroyWindow();
    delete s_pHost;
    delete s_pApp;
  }
  void SetUp() override {
    AfxSetTestMode(TRUE);
    AfxTestClearPrintTargets();
    ASSERT_TRUE(AfxOleInit());
    // The suite's set-up does not check that the window was made, so each case does it before
    // building on it.
    ASSERT_NE(host.m_hWnd, nullptr);
    host.m_codes.clear();
    ASSERT_TRUE(grid.Create(CRect(0, 0, 480, 300), &host, 100));
    grid.SetRowCount(7);
    grid.SetColumnCount(4);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    for (int r = 0; r < 7; ++r) {
      grid.SetRowHeight(r, 22);
      for (int c = 0; c < 4; ++c) {
        CString text;
        text.Format("%d.%d", r, c);
        grid.SetItemText(r, c, text);
      }
    }
    for (int c = 0; c < 4; ++c) grid.SetColumnWidth(c, 100);
    grid.ResetScrollBars();
    // Typed keys go to the foreground window's focus, so the host must be in front and the grid
    // focused before a case sends input.
    zolttest::BringToFront(host.m_hWnd, grid.m_hWnd);
    Pump();
    // Cleared a second time: filling and focusing the grid may have left notifications that are
    // not the case's own.
    host.m_codes.clear();
  }
  // Runs even when an ASSERT has ended the case early, so test mode and the queued print targets
  // do not reach the next case.
  void TearDown() override {
    AfxSetModalTestHandler(nullptr);
    grid.DestroyWindow();
    AfxOleTerm();
    AfxTestClearPrintTargets();
    AfxSetTestMode(FALSE);
  }
  std::vector<std::string> Row(int row) {
    std::vector<std::string> texts;
    for (int c = 0; c < grid.GetColumnCount(); ++c) texts.push_back(grid.GetItemText(row, c).GetString());
    return texts;
  }
  // The editor open over a cell, or null.
  CInPlaceEdit* Editor() {
    // Null both when no window has the editor's id and when the window found is not a
    // CInPlaceEdit.
    return dynamic_cast<CInPlaceEdit*>(CWnd::FromHandlePermanent(::GetDlgItem(grid.m_hWnd, IDC_INPLACE_EDIT)));
  }
  std::string EditorText() {
    CInPlaceEdit* e = Editor();
    if (e == nullptr) return "(none)";
    CString text;
    e->GetWindowText(text);
    return text.GetString();
  }
  // The focus is part of the test: a key typed before the editor has it would go to another
  // window.
  bool EditorOn(int row, int col) {
    CInPlaceEdit* e = Editor();
    return e != nullptr && e->GetRow() == row && e->GetColumn() == col && ::GetFocus() == e->m_hWnd;
  }
  POINT CellCentre(int row, int col) {
    CRect r;
    grid.GetCellRect(row, col, &r);
    return zolttest::ScreenPoint(grid.m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
  }

  static CTestApp* s_pApp;
  static CGridHost* s_pHost;
  // Bound when the fixture object is made for each case, which is after SetUpTestSuite has created
  // the host.
  CGridHost& host = *s_pHost;
  CGridCtrl grid;
};
CTestApp* EditableGrid::s_pApp = nullptr;
CGridHost* EditableGrid::s_pHost = nullptr;

}  // namespace

// The selection starts at column 1, yet each copied line starts with the text of column 0. The
// paste therefore goes to column 0 of row 4, so that the texts land in the columns they came from.
// The emptied cell travels as one blank and comes back empty.
TEST_F(EditableGrid, TheGridsOwnCopyPastedBackGivesTheSameCells) {
  grid.SetItemText(2, 2, "");
  grid.SetFocusCell(1, 1);
  grid.SetSelectedRange(1, 1, 2, 3);
  zolttest::PressKeyWith(VK_CONTROL, 'C');
  // "2.3" is the last cell of the block; seeing it means the copy has arrived. The paste below
  // waits for the same cell in row 5.
  ASSERT_TRUE(PumpUntil(5000, [] { return ClipboardText().find("2.3") != std::string::npos; }));
  EXPECT_EQ(ClipboardText(), "1.0\t1.1\t1.2\t1.3\r\n2.0\t2.1\t \t2.3");

  grid.SetFocusCell(4, 0);
  zolttest::PressKeyWith(VK_CONTROL, 'V');
  ASSERT_TRUE(PumpUntil(5000, [&] { return grid.GetItemText(5, 3) == "2.3"; }));
  EXPECT_EQ(Row(4), Row(1));
  EXPECT_EQ(Row(5), (std::vector<std::string>{"2.0", "2.1", "", "2.3"}));
  EXPECT_TRUE(grid.GetModified(4, 1));
}

TEST_F(EditableGrid, PastedWordsSeparatedByACommaFillTwoCells) {
  SetClipboardText("a,b");
  grid.SetFocusCell(3, 2);
  zolttest::PressKeyWith(VK_CONTROL, 'V');
  // Waits for the second cell, as the first is filled before it.
  ASSERT_TRUE(PumpUntil(5000, [&] { return grid.GetItemText(3, 3) == "b"; }));
  EXPECT_EQ(Row(3), (std::vector<std::string>{"3.0", "3.1", "a", "b"}));
  EXPECT_EQ(host.m_codes, (std::vector<int>{GVN_BEGINLABELEDIT, GVN_ENDLABELEDIT, GVN_BEGINLABELEDIT,
                                            GVN_ENDLABELEDIT}));
}

// Each step waits for the effect of its key before the next is sent, because the next one depends
// on which window has the focus by then.
TEST_F(EditableGrid, TypingEditsCellAfterCellUntilEscape) {
  grid.SetFocusCell(1, 1);
  zolttest::TypeText("x");
  ASSERT_TRUE(PumpUntil(5000, [&] { return EditorOn(1, 1) && EditorText() == "x"; })) << EditorText();
  zolttest::TypeText("y");
  ASSERT_TRUE(PumpUntil(5000, [&] { return EditorText() == "xy"; }));
  EXPECT_EQ(grid.GetItemText(1, 1), "1.1") << "nothing is stored while the edit lasts";

  // Tab stores the text and opens the next cell with its whole text selected.
  zolttest::PressKey(VK_TAB);
  ASSERT_TRUE(PumpUntil(5000, [&] { return EditorOn(1, 2); }));
  EXPECT_EQ(grid.GetItemText(1, 1), "xy");
  EXPECT_TRUE(grid.GetModified(1, 1));
  int start = -1, end = -1;
  Editor()->GetSel(start, end);
  EXPECT_EQ(start, 0);
  // The cell's text is "1.2", three characters, so a full selection runs from 0 to 3.
  EXPECT_EQ(end, 3);
  zolttest::TypeText("z");
  ASSERT_TRUE(PumpUntil(5000, [&] { return EditorText() == "z"; })) << "the typed key replaces the selection";

  // An arrow carries on in the cell below.
  zolttest::PressKey(VK_DOWN);
  ASSERT_TRUE(PumpUntil(5000, [&] { return EditorOn(2, 2); }));
  EXPECT_EQ(grid.GetItemText(1, 2), "z");
  zolttest::TypeText("q");
  ASSERT_TRUE(PumpUntil(5000, [&] { return EditorText() == "q"; }));

  // Esc puts the text back and ends editing there.
  zolttest::PressKey(VK_ESCAPE);
  ASSERT_TRUE(PumpUntil(5000, [&] { return Editor() == nullptr; }));
  EXPECT_EQ(grid.GetItemText(2, 2), "2.2");
  EXPECT_FALSE(grid.GetModified(2, 2));
  EXPECT_EQ(grid.GetFocusCell(), CellId(2, 2));
  EXPECT_EQ(::GetFocus(), grid.m_hWnd);

  // Delete empties the focus cell at once.
  zolttest::PressKey(VK_DELETE);
  ASSERT_TRUE(PumpUntil(5000, [&] { return grid.GetItemText(2, 2) == ""; }));

  const std::vector<int> pair = {GVN_BEGINLABELEDIT, GVN_ENDLABELEDIT};
  std::vector<int> want;
  // Four pairs: "xy" stored by Tab, "z" stored by the arrow, the "q" given up with Esc, and the
  // Delete. The edit that was given up sends both its notifications too.
  for (int i = 0; i < 4; ++i) want.insert(want.end(), pair.begin(), pair.end());
  EXPECT_EQ(host.m_codes, want) << "each change between its two notifications";
}

// Five rows are 0 to 4, so row 6 no longer exists when Return ends the edit. The editor must still
// close.
TEST_F(EditableGrid, AnEditWhoseCellIsCutAwayStoresNothing) {
  grid.SetFocusCell(6, 1);
  zolttest::TypeText("w");
  ASSERT_TRUE(PumpUntil(5000, [&] { return EditorOn(6, 1) && EditorText() == "w"; }));
  grid.SetRowCount(5);  // the rows are cut back while the edit is open
  zolttest::PressKey(VK_RETURN);
  ASSERT_TRUE(PumpUntil(5000, [&] { return Editor() == nullptr; }));
  grid.SetRowCount(7);
  // Growing the grid again makes a new, empty row 6: neither the typed "w" nor the old "6.1" may
  // be there.
  EXPECT_EQ(grid.GetItemText(6, 1), "");
}

TEST_F(EditableGrid, TheTitleTipShowsTheWholeTextOfANarrowCellOnly) {
  grid.SetColumnWidth(1, 40);
  grid.SetItemText(2, 1, "一段很长的文字");
  grid.SetItemText(2, 2, "短");
  grid.Invalidate();
  // Lets the grid repaint with the new width and texts before the mouse moves over it.
  Pump();
  CTitleTip& tip = grid.GetTitleTip();
  POINT wide = CellCentre(2, 2);
  zolttest::MouseMoveTo(wide.x, wide.y);
  // There is no event to wait for when no tip should come, so this pumps for a fixed 300 ms with a
  // condition that is never met.
  PumpUntil(300, [] { return false; });
  EXPECT_FALSE(tip.IsWindowVisible()) << "the text fits its cell";

  POINT narrow = CellCentre(2, 1);
  zolttest::MouseMoveTo(narrow.x, narrow.y);
  ASSERT_TRUE(PumpUntil(5000, [&] { return tip.IsWindowVisible() != 0; })) << "a tip over the narrow cell";
  CRect cell, shown;
  grid.GetCellRect(2, 1, &cell);
  grid.ClientToScreen(&cell);
  tip.GetWindowRect(&shown);
  EXPECT_EQ(shown.left, cell.left);
  EXPECT_EQ(shown.top, cell.top);
  // The left and top edges match the cell, while the width grows to the right to take the text.
  EXPECT_GT(shown.Width(), cell.Width()) << "as wide as the text";

  // A key hides it; the key still reaches the grid.
  grid.SetFocusCell(3, 1);
  zolttest::PressKey(VK_DOWN);
  // Both effects are awaited together: the tip hides itself first and then posts the key to the
  // grid, which moves the focus from row 3 to row 4 when it handles it.
  ASSERT_TRUE(PumpUntil(5000, [&] { return !tip.IsWindowVisible() && grid.GetFocusCell() == CellId(4, 1); }))
      << tip.IsWindowVisible() << " focus " << grid.GetFocusCell().row << " " << (::GetFocus() == grid.m_hWnd)
      << " capture " << (::GetCapture() == tip.m_hWnd);
}

TEST_F(EditableGrid, PrintedPagesCarryTheHeaderTheRowsAndPageNOfM) {
  // Measure a page first, then print row counts around it.
  AfxTestQueuePrintTarget("grid-measure.emf");
  grid.Print();
  // 22 is the row height SetUp gave the grid, so this is the number of data rows a page holds.
  const int perPage = grid.GetPrintPageHeight() / 22;
  ASSERT_GE(perPage, 2);
  struct Case {
    int dataRows;
    int pages;
  } cases[] = {{3 * perPage, 3}, {3 * perPage + 1, 4}, {2 * perPage, 2}};
  // With 30 rows to a page the cases are 90 rows on 3 pages, 91 on 4 and 60 on 2: an exact fill
  // must not add an empty page, and a single row more must add one. The page count also falls from
  // one job to the next, so a total kept from the job before would show in the footer.
  for (const Case& c : cases) {
    grid.SetRowCount(c.dataRows + 1);
    for (int r = 1; r <= c.dataRows; ++r) {
      // Rows added by SetRowCount do not have the height the page count was worked out with, so it
      // is set for each.
      grid.SetRowHeight(r, 22);
      CString text;
      text.Format("行%d", r);
      grid.SetItemText(r, 0, text);
    }
    ::DeleteFileA("grid-pages.emf");
    // The file of the job before has just been deleted, so a print that writes nothing cannot pass
    // on old pages.
    AfxTestQueuePrintTarget("grid-pages.emf");
    grid.Print();
    zolttest::PrintedJob job = zolttest::ReadPrintedJob("grid-pages.emf");
    ASSERT_TRUE(job.read && job.started && job.ended) << c.dataRows;
    EXPECT_EQ(job.docName, "网格测试");
    ASSERT_EQ((int)job.pages.size(), c.pages) << c.dataRows << " rows";
    int row = 1;
    for (int p = 0; p < c.pages; ++p) {
      const zolttest::PrintedPage& page = job.pages[p];
      EXPECT_TRUE(page.Has("网格测试")) << "the application's title";
      EXPECT_TRUE(page.Has("可编辑网格")) << "the window's title";
      EXPECT_TRUE(page.Has("0.1")) << "the column headings on every page";
      char footer[32];
      sprintf(footer, "Page %d of %d", p + 1, c.pages);
      EXPECT_TRUE(page.Has(footer)) << footer;
      // This page's rows and no other's.
      for (int k = 0; k < perPage && row <= c.dataRows; ++k, ++row) {
        EXPECT_TRUE(page.HasText("行" + std::to_string(row))) << "page " << p + 1 << " row " << row;
      }
      // After the loop, row is the first one of the next page, which must not appear on this one.
      if (row <= c.dataRows) {
        EXPECT_FALSE(page.HasText("行" + std::to_string(row))) << "page " << p + 1;
      }
    }
    // The pages together have used up all data rows, none left over.
    EXPECT_EQ(row, c.dataRows + 1);
  }
}

TEST_F(EditableGrid, AGridWithoutDataRowsPrintsNothing) {
  // The one row left is the fixed heading row.
  grid.SetRowCount(1);
  AfxTestQueuePrintTarget("grid-empty.emf");
  grid.Print();
  EXPECT_EQ(AfxTestPrintDialogCount(), 0) << "not even the dialog";
}

TEST_F(EditableGrid, AJobThatCannotStartPrintsNothingSaysSoAndLeavesTheGridReadyToPrint) {
  AfxTestClearRecordedMessages();
  AfxTestQueueRefusingPrinter();
  grid.Print();
  // Has to be an ASSERT, since the next line reads the first message.
  ASSERT_EQ(AfxTestRecordedMessages().size(), 1u);
  EXPECT_STREQ(AfxTestRecordedMessages()[0], kPrintStartFailedMessage);
  ::DeleteFileA("grid-after-refusal.emf");
  AfxTestQueuePrintTarget("grid-after-refusal.emf");
  grid.Print();
  zolttest::PrintedJob job = zolttest::ReadPrintedJob("grid-after-refusal.emf");
  EXPECT_TRUE(job.read && job.started && job.ended);
  // The six data rows of the fixture fit on one page.
  EXPECT_EQ(job.pages.size(), 1u);
  EXPECT_EQ(AfxTestRecordedMessages().size(), 1u) << "the second job says nothing";
}
