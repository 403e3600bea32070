// What the user does to the grid, on the portable model: Tab and Delete, the
// clipboard's text both ways, the end of an edit, sizing rows and columns at
// their dividers, sorting by a header click, the drag-select timer and the
// layout of printed pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/GridModel.h"

// PrintTo(CellId) is GridModelTest.cpp's.
void PrintTo(const CellId& c, std::ostream* os);

namespace {

// Keeps the cell and code of each notification in the order they come, apart from focus changes,
// which would mix with the edits the cases compare.
class RecordingGrid : public CGridModel {
 public:
  struct Note {
    int row, col, code;
    bool operator==(const Note& o) const { return row == o.row && col == o.col && code == o.code; }
  };
  std::vector<Note> notes;
  LRESULT NotifyParent(int nRow, int nCol, int nCode) override {
    if (nCode != GVN_FOCUSENTER && nCode != GVN_FOCUSLEAVE) notes.push_back({nRow, nCol, nCode});
    return 0;
  }
};

// rows x cols cells of 20 x 50 pixels, one fixed row and column, texts "r.c".
void Fill(CGridModel& grid, int rows, int cols, int clientWidth = 1000, int clientHeight = 1000) {
  grid.SetRowCount(rows);
  grid.SetColumnCount(cols);
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(1);
  for (int r = 0; r < rows; ++r) {
    grid.SetRowHeight(r, 20);
    for (int c = 0; c < cols; ++c) {
      CString text;
      text.Format("%d.%d", r, c);
      grid.SetItemText(r, c, text);
    }
  }
  for (int c = 0; c < cols; ++c) grid.SetColumnWidth(c, 50);
  grid.SetClientSize(clientWidth, clientHeight);
  // Comes last, because the scroll ranges depend on the row heights, column widths and client size
  // set above. The default client of 1000 x 1000 has room for the small grids of most cases
  // without scrolling.
  grid.ComputeScrollRanges();
}

std::vector<std::string> RowTexts(const CGridModel& grid, int row) {
  std::vector<std::string> texts;
  for (int c = 0; c < grid.GetColumnCount(); ++c) texts.push_back(grid.GetItemText(row, c).GetString());
  return texts;
}

}  // namespace

// A 4 x 4 grid with one fixed row and column leaves cells (1,1) to (3,3) to walk through, so a
// line change lands in column 1 or 3 and never in the fixed column. At either end the key is
// reported as not handled and the focus stays.
TEST(GridInteraction, TabAndShiftTabWalkTheCellsAndChangeLines) {
  struct Case {
    const char* what;
    CellId from;
    BOOL shift;
    BOOL handled;
    CellId to;
  } cases[] = {
      {"next column", CellId(1, 1), FALSE, TRUE, CellId(1, 2)},
      {"from the last column to the next row", CellId(1, 3), FALSE, TRUE, CellId(2, 1)},
      {"at the very end the window takes it", CellId(3, 3), FALSE, FALSE, CellId(3, 3)},
      {"previous column", CellId(2, 2), TRUE, TRUE, CellId(2, 1)},
      {"from the first column to the row before", CellId(2, 1), TRUE, TRUE, CellId(1, 3)},
      {"at the very start the window takes it", CellId(1, 1), TRUE, FALSE, CellId(1, 1)},
  };
  for (const Case& c : cases) {
    // A new grid for each case, so that no selection or focus carries over.
    CGridModel grid;
    Fill(grid, 4, 4);
    grid.SetFocusCell(c.from);
    EXPECT_EQ(grid.MoveByKey(kKeyTab, c.shift), c.handled) << c.what;
    EXPECT_EQ(grid.GetFocusCell(), c.to) << c.what;
    if (c.handled) {
      // Shift+Tab too starts the selection at the new cell: its row alone.
      EXPECT_TRUE(grid.IsCellSelected(c.to.row, c.to.col)) << c.what;
      EXPECT_EQ(grid.GetSelectedCellRange().GetMinRow(), c.to.row) << c.what;
      EXPECT_EQ(grid.GetSelectedCellRange().GetMaxRow(), c.to.row) << c.what;
    }
  }
}

TEST(GridInteraction, TabIntoAHiddenCellScrollsItIntoView) {
  CGridModel grid;
  Fill(grid, 10, 8, 200, 100);  // four columns and four rows in view
  grid.SetFocusCell(1, 3);
  grid.MoveByKey(kKeyTab, FALSE);
  EXPECT_EQ(grid.GetFocusCell(), CellId(1, 4));
  EXPECT_GT(grid.GetHScrollPos(), 0);
  grid.SetFocusCell(4, 7);
  grid.MoveByKey(kKeyTab, FALSE);  // a line change: one row down, back to the left
  EXPECT_EQ(grid.GetFocusCell(), CellId(5, 1));
  EXPECT_EQ(grid.GetHScrollPos(), 0);
  // Below the 20-pixel header the client has 80 pixels, enough for rows 1 to 4. Bringing row 5
  // into view moves the top row from 1 to 2.
  EXPECT_EQ(grid.GetTopleftNonFixedCell().row, 2);
}

// Delete needs both an editable grid and a cell that is not read-only. Where one is missing, the
// text, the modified flag and the list of notifications must all stay as they were.
TEST(GridInteraction, DeleteEmptiesAnEditableFocusCellBetweenItsNotifications) {
  struct Case {
    BOOL editable;
    UINT state;
    bool emptied;
  } cases[] = {{TRUE, 0, true}, {FALSE, 0, false}, {TRUE, GVIS_READONLY, false}};
  for (const Case& c : cases) {
    RecordingGrid grid;
    Fill(grid, 3, 3);
    grid.SetEditable(c.editable);
    grid.SetItemState(2, 2, c.state);
    grid.SetFocusCell(2, 2);
    // True in all three cases: the key counts as handled even when the cell may not be emptied.
    EXPECT_TRUE(grid.MoveByKey(kKeyDelete, FALSE));
    EXPECT_EQ(grid.GetFocusCell(), CellId(2, 2));
    EXPECT_EQ(grid.GetItemText(2, 2) == "", c.emptied);
    EXPECT_EQ(grid.GetModified(2, 2) != 0, c.emptied);
    std::vector<RecordingGrid::Note> want;
    if (c.emptied) want = {{2, 2, GVN_BEGINLABELEDIT}, {2, 2, GVN_ENDLABELEDIT}};
    EXPECT_EQ(grid.notes, want);
  }
}

TEST(GridInteraction, CopiedTextHasTabsBlanksForEmptyCellsAndNoFinalLineBreak) {
  CGridModel grid;
  Fill(grid, 4, 4);
  grid.SetListMode(TRUE);
  CString text;
  EXPECT_FALSE(grid.GetSelectedText(text)) << "no selection, no text";
  grid.SetItemText(1, 2, "");
  grid.SetSelectedRange(1, 1, 2, 3);  // whole rows, from column 0
  ASSERT_TRUE(grid.GetSelectedText(text));
  EXPECT_STREQ(text, "1.0\t1.1\t \t1.3\r\n2.0\t2.1\t2.2\t2.3");
  // A block right of column 0 starts each row with its column-0 text; an
  // unselected cell inside the block gives nothing between its tabs.
  grid.ResetSelectedRange();
  grid.SetItemState(1, 2, GVIS_SELECTED);
  grid.SetItemState(1, 3, GVIS_SELECTED);
  grid.SetItemState(2, 3, GVIS_SELECTED);
  ASSERT_TRUE(grid.GetSelectedText(text));
  // The block spans columns 2 and 3. In row 1 the selected cell (1,2) is empty and gives one
  // blank; in row 2 the cell (2,2) is not selected and gives nothing, so two tabs stand side by
  // side before "2.3".
  EXPECT_STREQ(text, "1.0\t \t1.3\r\n2.0\t\t2.3");
}

TEST(GridInteraction, PastedTextFillsCellsFromTheTarget) {
  struct Case {
    const char* what;
    std::string text;
    int length;  // -1: the whole string
    // Column 0 keeps its text throughout, as the paste starts at column 1. In "a,b,c,d,e" the
    // first three fill columns 1 to 3, and "d" and "e" find no column and do not run on into row
    // 2.
    std::vector<std::vector<std::string>> rows;  // rows 1 and 2 afterwards
  } cases[] = {
      {"commas and tabs", "a,b\tc", -1, {{"1.0", "a", "b", "c"}, {"2.0", "2.1", "2.2", "2.3"}}},
      {"lines at CR LF, no carriage return left", "a\tb\r\nc\td\r\n", -1,
       {{"1.0", "a", "b", "1.3"}, {"2.0", "c", "d", "2.3"}}},
      {"lines at LF", "a\nb", -1, {{"1.0", "a", "1.2", "1.3"}, {"2.0", "b", "2.2", "2.3"}}},
      {"blanks trimmed", "  a  , b ", -1, {{"1.0", "a", "b", "1.3"}, {"2.0", "2.1", "2.2", "2.3"}}},
      {"an empty line empties its cell", "\r\nx", -1, {{"1.0", "", "1.2", "1.3"}, {"2.0", "x", "2.2", "2.3"}}},
      {"beyond the grid is dropped", "a,b,c,d,e", -1, {{"1.0", "a", "b", "c"}, {"2.0", "2.1", "2.2", "2.3"}}},
      {"no further than the block", std::string("ab,cd", 5), 4, {{"1.0", "ab", "c", "1.3"}, {"2.0", "2.1", "2.2", "2.3"}}},
      {"no further than a zero byte", std::string("ab\0cd", 5), 5, {{"1.0", "ab", "1.2", "1.3"}, {"2.0", "2.1", "2.2", "2.3"}}},
  };
  for (const Case& c : cases) {
    RecordingGrid grid;
    Fill(grid, 3, 4);
    // The target row starts out selected, so that the check below for cells no longer selected has
    // something to find.
    grid.SetSelectedRange(1, 1, 1, 3);
    // The length is passed apart from the text because it can end the paste early: 4 bytes of
    // "ab,cd" give "ab" and "c". The text with a zero byte is built with an explicit size, since a
    // plain literal would stop at the zero.
    int length = c.length < 0 ? (int)c.text.size() : c.length;
    ASSERT_TRUE(grid.PasteText(CellId(1, 1), c.text.data(), length)) << c.what;
    EXPECT_EQ(RowTexts(grid, 1), c.rows[0]) << c.what;
    EXPECT_EQ(RowTexts(grid, 2), c.rows[1]) << c.what;
    // Each changed cell: its two notifications in order, modified, no longer selected.
    ASSERT_EQ(grid.notes.size() % 2, 0u) << c.what;
    // The notes are taken in twos, each pair naming the cell it belongs to.
    for (size_t i = 0; i < grid.notes.size(); i += 2) {
      EXPECT_EQ(grid.notes[i].code, GVN_BEGINLABELEDIT) << c.what;
      EXPECT_EQ(grid.notes[i + 1].code, GVN_ENDLABELEDIT) << c.what;
      EXPECT_TRUE(grid.GetModified(grid.notes[i].row, grid.notes[i].col)) << c.what;
      EXPECT_FALSE(grid.IsCellSelected(grid.notes[i].row, grid.notes[i].col)) << c.what;
    }
  }
}

TEST(GridInteraction, TheGridsOwnCopyPastesBackToTheSameCells) {
  CGridModel source;
  Fill(source, 4, 4);
  source.SetItemText(2, 2, "");
  // The blank inside this text must survive: it does not separate cells, and trimming takes blanks
  // from the ends alone.
  source.SetItemText(3, 1, "国内 期货");
  source.SetSelectedRange(1, 0, 3, 3);
  CString text;
  ASSERT_TRUE(source.GetSelectedText(text));
  CGridModel target;
  Fill(target, 4, 4);
  // Fill gives both grids the same texts, so without this a paste that did nothing would pass.
  for (int r = 1; r < 4; ++r)
    for (int c = 0; c < 4; ++c) target.SetItemText(r, c, "old");
  // Starts at column 0 because the copied lines begin with the text of column 0.
  ASSERT_TRUE(target.PasteText(CellId(1, 0), text, text.GetLength()));
  for (int r = 1; r < 4; ++r) EXPECT_EQ(RowTexts(target, r), RowTexts(source, r)) << r;
}

// Three refusals: a read-only cell, a row beyond the grid's three, and a grid that is not editable
// at all.
TEST(GridInteraction, PasteNeedsAnEditableTarget) {
  CGridModel grid;
  Fill(grid, 3, 3);
  grid.SetItemState(1, 1, GVIS_READONLY);
  EXPECT_FALSE(grid.PasteText(CellId(1, 1), "x", 1));
  EXPECT_FALSE(grid.PasteText(CellId(5, 1), "x", 1));
  grid.SetEditable(FALSE);
  EXPECT_FALSE(grid.PasteText(CellId(2, 2), "x", 1));
  EXPECT_EQ(grid.GetItemText(2, 2), "2.2");
}

TEST(GridInteraction, AnEditEndingAfterItsCellIsGoneStoresNothing) {
  CGridModel grid;
  Fill(grid, 4, 3);
  // Storing the same text succeeds but does not set the modified flag; a refusal is kept for a
  // cell that does not exist.
  EXPECT_TRUE(grid.StoreEditedText(3, 1, "3.1"));
  EXPECT_FALSE(grid.GetModified(3, 1)) << "the same text is no change";
  EXPECT_TRUE(grid.StoreEditedText(3, 1, "new"));
  EXPECT_TRUE(grid.GetModified(3, 1));
  grid.SetRowCount(2);
  EXPECT_FALSE(grid.StoreEditedText(3, 1, "late"));
  grid.SetRowCount(4);
  // The row that comes back is a new one, with neither "new" nor "late" in it.
  EXPECT_EQ(grid.GetItemText(3, 1), "");
}

TEST(GridInteraction, EmptyingTheSelectionSkipsReadOnlyCells) {
  RecordingGrid grid;
  Fill(grid, 3, 3);
  grid.SetSelectedRange(1, 0, 1, 2);
  // The old state is kept and the read-only bit added to it. Setting the bit alone would take the
  // cell out of the selection, and the case would no longer show that a selected read-only cell is
  // skipped.
  grid.SetItemState(1, 1, grid.GetItemState(1, 1) | GVIS_READONLY);
  grid.EmptySelectedCells();
  EXPECT_EQ(RowTexts(grid, 1), (std::vector<std::string>{"", "1.1", ""}));
  // Two cells are emptied with two notifications each; the skipped cell sends none.
  EXPECT_EQ(grid.notes.size(), 4u);
}

// A divider can be caught from either side: x 48 and x 52 both reach the one at 50. The first
// column's left edge and the first row's top have nothing before them to size.
TEST(GridInteraction, DividersAreFoundNearEdgesInsideTheFixedCells) {
  CGridModel grid;
  Fill(grid, 4, 4);  // column edges at 50, 100, 150; row edges at 20, 40, 60
  struct Case {
    int x, y;
    bool column, row;
  } cases[] = {
      {48, 5, true, false},    // right edge of column 0, in the header
      {52, 5, true, false},    // left edge of column 1: the divider before it
      {2, 5, false, false},    // left edge of column 0 is no divider
      {75, 5, false, false},   // middle of a header cell
      {75, 30, false, false},  // not in the fixed row
      {10, 38, false, true},   // bottom of row 1, in the fixed column
      {10, 42, false, true},   // top of row 2
      {10, 2, false, false},   // top of row 0 is no divider
      {60, 38, false, false},  // not in the fixed column
  };
  for (const Case& c : cases) {
    EXPECT_EQ(grid.MouseOverColumnResizeArea(CPoint(c.x, c.y)) != 0, c.column) << c.x << "," << c.y;
    EXPECT_EQ(grid.MouseOverRowResizeArea(CPoint(c.x, c.y)) != 0, c.row) << c.x << "," << c.y;
  }
}

TEST(GridInteraction, DraggingADividerSizesTheColumnOrRowBeforeIt) {
  struct Case {
    const char* what;
    CPoint over, up;
    // Both are -1 in the case without a move, so the loops at the end expect all widths to stay 50
    // and all heights 20.
    int column, row;  // which one changes (-1: none)
    // The new size is the release point less the near edge of the column or row. Column 1 starts
    // at x 50, so a release at 130 gives 80 and one at 70 gives 20; row 2 starts at y 40, so 70
    // gives 30. A release at x 40 would give -10, which becomes 0.
    int size;
  } cases[] = {
      {"right edge of column 1", CPoint(98, 5), CPoint(130, 5), 1, -1, 80},
      {"left edge of column 2 sizes column 1", CPoint(102, 5), CPoint(70, 5), 1, -1, 20},
      {"no move, no change", CPoint(98, 5), CPoint(98, 5), -1, -1, 0},
      {"bottom of row 2", CPoint(10, 58), CPoint(10, 70), -1, 2, 30},
      {"dragged past the edge it grows from", CPoint(98, 5), CPoint(40, 5), 1, -1, 0},
  };
  for (const Case& c : cases) {
    CGridModel grid;
    Fill(grid, 4, 4);
    // The pointer passes over the divider before the press, as with a real mouse; the press then
    // turns the hover mode into the sizing mode.
    int mode = grid.TrackDividers(c.over);
    EXPECT_EQ(mode, c.row >= 0 ? MOUSE_OVER_ROW_DIVIDE : MOUSE_OVER_COL_DIVIDE) << c.what;
    grid.ButtonDown(c.over, FALSE, FALSE, TRUE);
    EXPECT_EQ(grid.GetMouseMode(), c.row >= 0 ? MOUSE_SIZING_ROW : MOUSE_SIZING_COL) << c.what;
    EXPECT_EQ(grid.GetFocusCell(), CellId(-1, -1)) << "a divider press moves no focus: " << c.what;
    // The release point decides the final size; no move is sent in between.
    grid.ButtonUp(c.up);
    EXPECT_EQ(grid.GetMouseMode(), MOUSE_NOTHING);
    for (int col = 0; col < 4; ++col)
      EXPECT_EQ(grid.GetColumnWidth(col), col == c.column ? c.size : 50) << c.what << " column " << col;
    for (int row = 0; row < 4; ++row)
      EXPECT_EQ(grid.GetRowHeight(row), row == c.row ? c.size : 20) << c.what << " row " << row;
  }
}

TEST(GridInteraction, ADoubleClickOnADividerFitsTheColumnToItsTexts) {
  CGridModel grid;
  Fill(grid, 4, 4);
  grid.SetItemText(2, 1, "a much longer text than the others");
  grid.TrackDividers(CPoint(98, 5));
  ASSERT_TRUE(grid.AutoSizeAtDivider(CPoint(98, 5)));
  // The width equals the extent of the widest text in the column, and the neighbour keeps its 50.
  EXPECT_EQ(grid.GetColumnWidth(1), grid.GetCellExtentOf(2, 1).cx);
  EXPECT_EQ(grid.GetColumnWidth(2), 50);
  // With the pointer in the middle of an ordinary cell there is no divider to fit a column to.
  grid.TrackDividers(CPoint(75, 30));
  EXPECT_FALSE(grid.AutoSizeAtDivider(CPoint(75, 30)));
}

TEST(GridInteraction, HeaderClicksSortByTextOnlyWhenAskedTo) {
  CGridModel grid;
  Fill(grid, 4, 3);
  grid.SetListMode(TRUE);
  grid.SetItemText(1, 2, "b");
  grid.SetItemText(2, 2, "c");
  grid.SetItemText(3, 2, "a");
  auto column = [&] {
    std::vector<std::string> texts;
    for (int r = 1; r < 4; ++r) texts.push_back(grid.GetItemText(r, 2).GetString());
    return texts;
  };
  grid.SetHeaderSort(FALSE);
  // x 125 lies in column 2, which spans 100 to 149, and y 10 lies in the header row, which spans 0
  // to 19.
  grid.ButtonDown(CPoint(125, 10), FALSE, FALSE, TRUE);
  grid.ButtonUp();
  EXPECT_EQ(column(), (std::vector<std::string>{"b", "c", "a"}));
  grid.SetHeaderSort(TRUE);
  grid.ButtonDown(CPoint(125, 10), FALSE, FALSE, TRUE);
  grid.ButtonUp();
  EXPECT_EQ(column(), (std::vector<std::string>{"a", "b", "c"}));
  grid.ButtonDown(CPoint(125, 10), FALSE, FALSE, TRUE);  // the same column again: the other way
  grid.ButtonUp();
  EXPECT_EQ(column(), (std::vector<std::string>{"c", "b", "a"}));
}

TEST(GridInteraction, TheDragSelectTimerScrollsTowardsACursorBelowTheCells) {
  CGridModel grid;
  // The 20-pixel header and rows 1 to 4 fill the 100 pixels of height, so a cursor at y 130 is
  // below the last visible row.
  Fill(grid, 20, 3, 150, 100);  // four data rows in view
  grid.SetListMode(TRUE);
  grid.SetSingleRowSelection(TRUE);
  grid.ButtonDown(CPoint(75, 30), FALSE, FALSE, TRUE);  // row 1, selecting rows
  ASSERT_EQ(grid.GetMouseMode(), MOUSE_SELECT_ROW);
  // The steps are called directly in place of the timer. Six of them take the focus from row 1 to
  // row 7, and rows 4 to 7 then fill the 80 pixels below the header.
  for (int tick = 0; tick < 6; ++tick) grid.DragSelectStep(CPoint(75, 130));
  EXPECT_EQ(grid.GetFocusCell().row, 7);
  EXPECT_EQ(grid.GetTopleftNonFixedCell().row, 4);
  // The selection is the row at the bottom edge of the cells.
  CellRange visible = grid.GetVisibleNonFixedCellRange();
  EXPECT_EQ(grid.GetSelectedCellRange().GetMinRow(), visible.GetMaxRow());
  grid.ButtonUp();
}

TEST(GridInteraction, PrintedPagesTakeRowsInOrderAndNeverStartEmpty) {
  struct Case {
    const char* what;
    std::vector<int> heights;  // of the data rows
    int pageHeight;
    // The first row of each page. In {10, 15, 10} with a page of 20, row 2 would make 25 and
    // starts page two, and row 3 would again make 25 and starts page three. In {10, 50, 10, 10}
    // row 2 stands alone, and rows 3 and 4 share the last page with exactly 20.
    std::vector<int> starts;
  } cases[] = {
      {"rows that fill a page exactly", {10, 10, 10, 10}, 20, {1, 3}},
      {"one row more", {10, 10, 10, 10, 10}, 20, {1, 3, 5}},
      {"a row past the page starts the next", {10, 15, 10}, 20, {1, 2, 3}},
      {"a row taller than the page has a page of its own", {10, 50, 10, 10}, 20, {1, 2, 3}},
      {"a first row taller than the page", {50, 10}, 20, {1, 2}},
      {"no data rows", {}, 20, {}},
  };
  for (const Case& c : cases) {
    CGridModel grid;
    grid.SetRowCount((int)c.heights.size() + 1);
    grid.SetColumnCount(2);
    grid.SetFixedRowCount(1);
    // Row 0 is the heading, so the first height belongs to row 1. The page height given below is
    // for data rows alone: two rows of 10 fill a page of 20.
    for (size_t i = 0; i < c.heights.size(); ++i) grid.SetRowHeight((int)i + 1, c.heights[i]);
    EXPECT_EQ(grid.LayOutPrintPages(c.pageHeight), c.starts) << c.what;
  }
}
