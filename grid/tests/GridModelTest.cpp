/*
 * Checks CGridModel through its public calls, with no real window: sizes and fixed counts, cell
 * attributes and colours, layout and scrolling, sorting, selection, focus, keys and clicks. The
 * table-driven tests loop over a list of cases and attach a label or the inputs to a failure, so
 * the message tells which case broke. Sort tests load a grid through FillKeyed and read the order
 * back through KeysOf, while layout and key tests use fixtures that set all sizes first and then
 * call ComputeScrollRanges, since the ranges come from those sizes. Expected pixel values are
 * worked out by hand from the row and column sizes, so changing a size means reworking them.
 */
#include "grid/GridModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

// GoogleTest finds PrintTo by argument-dependent lookup, so both overloads stand in the global
// namespace with the types they print. Moved into the anonymous namespace below, they would no
// longer be picked and a failure would print raw bytes.
void PrintTo(const CellId& c, std::ostream* os) { *os << "(" << c.row << "," << c.col << ")"; }
void PrintTo(const CellRange& r, std::ostream* os) {
  *os << "(" << r.GetMinRow() << "," << r.GetMinCol() << ")-(" << r.GetMaxRow() << "," << r.GetMaxCol() << ")";
}

namespace {

// A grid that records what it tells its window.
class RecordingGrid : public CGridModel {
 public:
  struct Note {
    int row, col, code;
  };
  std::vector<Note> notes;
  int changedCells = 0;
  // Appends in call order, so a test can check the sequence of notifications as well as their
  // content.
  LRESULT NotifyParent(int nRow, int nCol, int nCode) override {
    notes.push_back({nRow, nCol, nCode});
    return 0;
  }
  void OnCellChanged(int, int, BOOL) override { ++changedCells; }
};

// rows x cols with one fixed row and the given fixed columns; each data row's
// column-0 item data and text carry its key.
void FillKeyed(CGridModel& grid, const std::vector<int>& keys, int cols = 4, int fixedCols = 1) {
  // One row more than there are keys, for the header. The sizes come before the fixed counts
  // because a fixed count larger than the grid would grow it.
  grid.SetRowCount((int)keys.size() + 1);
  grid.SetColumnCount(cols);
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(fixedCols);
  for (size_t i = 0; i < keys.size(); ++i) {
    // Row 0 is the header, so keys[0] lands in row 1 with the tag "r0".
    int row = (int)i + 1;
    grid.SetItemData(row, 0, keys[i]);
    CString text;
    text.Format("%d", keys[i]);
    grid.SetItemText(row, 0, text);
    CString tag;
    tag.Format("r%d", (int)i);  // where the row started
    grid.SetItemText(row, 1, tag);
  }
}

// Compares instead of subtracting: LPARAM can be wider than int, and a difference cut down to int
// could change sign. The third argument is the caller's sort parameter, which these tests pass as
// 0.
int CompareInts(LPARAM a, LPARAM b, LPARAM) { return a < b ? -1 : (a > b ? 1 : 0); }

// Reads the data rows from top to bottom, starting below the fixed rows so that the header's item
// data never mixes with the keys.
std::vector<int> KeysOf(const CGridModel& grid) {
  std::vector<int> keys;
  for (int row = grid.GetFixedRowCount(); row < grid.GetRowCount(); ++row) keys.push_back((int)grid.GetItemData(row, 0));
  return keys;
}

}  // namespace

TEST(GridModel, CountsAndFixedCounts) {
  struct Step {
    const char* what;
    int rows, cols, fixedRows, fixedCols;  // -1: leave
    int wantRows, wantCols, wantFixedRows, wantFixedCols;
  } steps[] = {
      {"empty grid", -1, -1, -1, -1, 0, 0, 0, 0},
      {"rows and columns", 5, 4, -1, -1, 5, 4, 0, 0},
      {"fixed counts inside", -1, -1, 1, 3, 5, 4, 1, 3},
      {"fixed rows beyond the rows grow the rows", -1, -1, 7, -1, 7, 4, 7, 3},
      {"shrinking rows lowers the fixed rows", 2, -1, -1, -1, 2, 4, 2, 3},
      {"shrinking columns lowers the fixed columns", -1, 1, -1, -1, 2, 1, 2, 1},
      {"fixed columns beyond grow the columns", -1, -1, -1, 6, 2, 6, 2, 6},
      {"back to nothing", 0, 0, -1, -1, 0, 0, 0, 0},
  };
  // One grid goes through all the steps, so the order of the table matters: the 3 fixed columns
  // set in the third step are what the later shrink to one column lowers to 1.
  CGridModel grid;
  for (const Step& s : steps) {
    // The counts go in before the fixed counts, so a step that sets both is judged against its new
    // size.
    if (s.rows >= 0) grid.SetRowCount(s.rows);
    if (s.cols >= 0) grid.SetColumnCount(s.cols);
    if (s.fixedRows >= 0) grid.SetFixedRowCount(s.fixedRows);
    if (s.fixedCols >= 0) grid.SetFixedColumnCount(s.fixedCols);
    EXPECT_EQ(grid.GetRowCount(), s.wantRows) << s.what;
    EXPECT_EQ(grid.GetColumnCount(), s.wantCols) << s.what;
    EXPECT_EQ(grid.GetFixedRowCount(), s.wantFixedRows) << s.what;
    EXPECT_EQ(grid.GetFixedColumnCount(), s.wantFixedCols) << s.what;
    // Every cell inside exists, nothing outside.
    for (int r = 0; r < grid.GetRowCount(); ++r)
      for (int c = 0; c < grid.GetColumnCount(); ++c) ASSERT_NE(grid.GetCell(r, c), nullptr) << s.what;
    // The index equal to the count is the first one outside. With 0 rows and 0 columns the loops
    // above do nothing and this asks for cell (0, 0), which must not exist either.
    EXPECT_EQ(grid.GetCell(grid.GetRowCount(), 0), nullptr) << s.what;
    EXPECT_EQ(grid.GetCell(0, grid.GetColumnCount()), nullptr) << s.what;
  }
}

TEST(GridModel, ShrinkingKeepsCellsAndDropsFocusOutside) {
  CGridModel grid;
  grid.SetRowCount(4);
  grid.SetColumnCount(3);
  grid.SetItemText(1, 2, "keep");
  grid.SetItemText(3, 0, "gone");
  grid.SetFocusCell(3, 1);
  grid.SetSelectedRange(3, 0, 3, 2);
  // Rows 2 and 3 go, taking the text "gone", the focus and all three selected cells with them,
  // while row 1 stays untouched.
  grid.SetRowCount(2);
  EXPECT_EQ(grid.GetItemText(1, 2), "keep");
  EXPECT_EQ(grid.GetFocusCell(), CellId(-1, -1));
  EXPECT_EQ(grid.GetSelectedCount(), 0);  // removed cells leave the selection
  // Growing back must create new, empty cells. If the old ones had only been hidden, "gone" would
  // show up again.
  grid.SetRowCount(4);
  EXPECT_EQ(grid.GetItemText(3, 0), "");
}

TEST(GridModel, AccessorsOutsideTheGridGiveEmptyAnswers) {
  CGridModel grid;
  grid.SetRowCount(2);
  grid.SetColumnCount(2);
  // The valid indexes are 0 and 1, so 2 is the closest miss on the high side and -1 on the low
  // side.
  const int bad[][2] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {100, 100}};
  for (const auto& b : bad) {
    EXPECT_FALSE(grid.SetItemText(b[0], b[1], "x"));
    EXPECT_FALSE(grid.SetItemData(b[0], b[1], 5));
    EXPECT_FALSE(grid.SetItemBkColour(b[0], b[1], 1));
    EXPECT_EQ(grid.GetItemText(b[0], b[1]), "");
    EXPECT_EQ(grid.GetItemData(b[0], b[1]), 0);
    EXPECT_EQ(grid.GetItemState(b[0], b[1]), 0u);
    // Compares addresses: outside the grid the answer is the grid's own font object, so a caller
    // gets a usable pointer and not null.
    EXPECT_EQ(grid.GetItemFont(b[0], b[1]), &grid.GetGridLogFont());
    GV_ITEM item;
    item.row = b[0];
    item.col = b[1];
    // The mask names the fields the caller wants from GetItem.
    item.mask = GVIF_TEXT;
    EXPECT_FALSE(grid.GetItem(&item));
  }
  // -1 means there is no such row or column, which keeps it apart from a height or width of 0.
  EXPECT_EQ(grid.GetRowHeight(2), -1);
  EXPECT_EQ(grid.GetColumnWidth(-1), -1);
  // Row 0 exists, so it is the negative height that is refused here; in the next line it is the
  // column.
  EXPECT_FALSE(grid.SetRowHeight(0, -1));
  EXPECT_FALSE(grid.SetColumnWidth(5, 10));
}

TEST(GridModel, NewCellsTakeDefaultsAndTheFormatAbove) {
  CGridModel grid;
  grid.SetRowCount(1);
  grid.SetColumnCount(2);
  grid.SetItemFormat(0, 1, kGridFormatRight);
  // The format is set before the grid grows. Row 2 lies two rows below the formatted one, so this
  // also shows that the format reaches past the first new row.
  grid.SetRowCount(3);
  EXPECT_EQ(grid.GetItemFormat(2, 1), kGridFormatRight);
  EXPECT_EQ(grid.GetItemFormat(2, 0), 0u);
  // A new cell holds the marker for "use the grid's colour", not a copy of the colour in force
  // when it was created.
  EXPECT_EQ(grid.GetItemBkColour(2, 1), CLR_DEFAULT_GRID);
  EXPECT_EQ(grid.GetItemFgColour(2, 1), CLR_DEFAULT_GRID);
  EXPECT_EQ(grid.GetRowHeight(2), grid.GetDefaultRowHeight());
  EXPECT_EQ(grid.GetColumnWidth(1), grid.GetDefaultColumnWidth());

  GV_ITEM item;
  item.row = 2;
  item.col = 1;
  item.mask = GVIF_FORMAT | GVIF_BKCLR;
  // Cleared first, so that what is read back below was written by GetItem and is not left over in
  // the structure.
  item.nFormat = 0;
  item.crBkClr = 0;
  ASSERT_TRUE(grid.GetItem(&item));
  EXPECT_EQ(item.nFormat, kGridFormatRight);
  EXPECT_EQ(item.crBkClr, CLR_DEFAULT_GRID);
}

TEST(GridModel, DefaultColourFollowsTheGridExplicitColourDoesNot) {
  CGridModel grid;
  grid.SetRowCount(1);
  grid.SetColumnCount(2);
  grid.SetItemBkColour(0, 1, RGB(1, 2, 3));
  // Changed after the cells exist. A cell that had copied the colour at creation would still draw
  // with the old one, so the default has to be looked up at drawing time.
  grid.SetTextBkColor(RGB(10, 20, 30));
  EXPECT_EQ(grid.GetCellBkColourToDraw(*grid.GetCell(0, 0)), RGB(10, 20, 30));
  EXPECT_EQ(grid.GetCellBkColourToDraw(*grid.GetCell(0, 1)), RGB(1, 2, 3));
  grid.SetTextColor(RGB(7, 7, 7));
  EXPECT_EQ(grid.GetCellFgColourToDraw(*grid.GetCell(0, 1)), RGB(7, 7, 7));
}

TEST(GridModel, SystemColourChangeMovesOnlyColoursStillTakenFromTheSystem) {
  CGridModel grid;
  grid.SetSystemColours(RGB(0, 0, 0), RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128));
  grid.SetTextBkColor(RGB(1, 1, 1));  // the user's own
  // The checks show which argument feeds what: the first gives the text and fixed text colours,
  // the third the fixed background and the fourth the grid background. The text background was set
  // by hand in between and must survive.
  grid.SetSystemColours(RGB(9, 9, 9), RGB(250, 250, 250), RGB(200, 200, 200), RGB(100, 100, 100));
  EXPECT_EQ(grid.GetTextColor(), RGB(9, 9, 9));
  EXPECT_EQ(grid.GetFixedTextColor(), RGB(9, 9, 9));
  EXPECT_EQ(grid.GetTextBkColor(), RGB(1, 1, 1));
  EXPECT_EQ(grid.GetBkColor(), RGB(100, 100, 100));
  EXPECT_EQ(grid.GetFixedBkColor(), RGB(200, 200, 200));
}

// The quote list's layout: one fixed row, three fixed columns.
class GridLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    grid.SetRowCount(11);
    grid.SetColumnCount(6);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(3);
    // The fixed columns take 30 + 65 + 150 = 245 pixels and all six take 470, so the scrolling
    // columns start at x = 245 and the last one is cut by the client width of 400.
    const int widths[] = {30, 65, 150, 75, 75, 75};
    for (int c = 0; c < 6; ++c) grid.SetColumnWidth(c, widths[c]);
    grid.SetRowHeight(0, 25);
    for (int r = 1; r < 11; ++r) grid.SetRowHeight(r, 22);
    grid.SetClientSize(400, 25 + 22 * 4 + 10);  // four data rows and a cut fifth
    // Has to come after all sizes and the client size are set, because the scroll ranges are
    // worked out from them.
    grid.ComputeScrollRanges();
  }
  // GoogleTest builds a new fixture object for each test, so scroll positions and sizes changed in
  // one test do not reach the next.
  CGridModel grid;
};

TEST_F(GridLayout, CellRectangles) {
  // Right and bottom are the last pixel inside the cell: column 0 is 30 wide and runs from 0 to
  // 29, row 1 is 22 high and runs from 25 to 46. With vpos 10 row 2 moves up to y = 25, where row
  // 1 was; with hpos 75 column 4 moves to x = 245, where column 3 was.
  struct Case {
    int vpos, hpos, row, col;
    bool visible;
    CRect rect;
  } cases[] = {
      {0, 0, 0, 0, true, CRect(0, 0, 29, 24)},
      {0, 0, 0, 3, true, CRect(245, 0, 319, 24)},
      {0, 0, 1, 0, true, CRect(0, 25, 29, 46)},
      {0, 0, 2, 4, true, CRect(320, 47, 394, 68)},
      {10, 0, 1, 3, false, CRect()},             // scrolled off the top
      {10, 0, 2, 3, true, CRect(245, 25, 319, 46)},
      {10, 0, 0, 3, true, CRect(245, 0, 319, 24)},  // the header stays
      {10, 0, 2, 1, true, CRect(30, 25, 94, 46)},   // so do the fixed columns
      {0, 75, 1, 3, false, CRect()},             // scrolled off the left
      {0, 75, 1, 4, true, CRect(245, 25, 319, 46)},
  };
  for (const Case& c : cases) {
    grid.SetVScrollPos(c.vpos);
    grid.SetHScrollPos(c.hpos);
    CRect rect;
    BOOL ok = grid.GetCellRect(c.row, c.col, &rect);
    EXPECT_EQ(ok != 0, c.visible) << c.vpos << "/" << c.hpos << " cell " << c.row << "," << c.col;
    // The rectangle is compared only for a cell that is expected and reported visible, so a wrong
    // visibility gives one failure and not two.
    if (c.visible && ok) {
      EXPECT_EQ(rect, c.rect) << c.vpos << "/" << c.hpos << " cell " << c.row << "," << c.col;
    }
  }
}

TEST_F(GridLayout, VerticalPositionCountsRows) {
  struct Case {
    // Each row counts as 10 units whatever its height, rounded down: 9 is still row 1, and 25
    // gives 1 + 2 = row 3. A position far past the end stops at the last data row, 10.
    int pos, topRow;
  } cases[] = {{0, 1}, {9, 1}, {10, 2}, {25, 3}, {1000, 10}};
  for (const Case& c : cases) {
    grid.SetVScrollPos(c.pos);
    EXPECT_EQ(grid.GetTopleftNonFixedCell().row, c.topRow) << c.pos;
  }
  grid.SetVScrollPos(0);
  EXPECT_TRUE(grid.VScroll(kScrollLineDown));
  EXPECT_EQ(grid.GetTopleftNonFixedCell().row, 2);
  EXPECT_TRUE(grid.VScroll(kScrollLineUp));
  EXPECT_EQ(grid.GetTopleftNonFixedCell().row, 1);
  // The result tells whether the grid moved, and it is already at the top here.
  EXPECT_FALSE(grid.VScroll(kScrollLineUp));
}

TEST_F(GridLayout, ScrollRangesFollowTheContent) {
  // The vertical maximum counts 10 units for each of the 11 rows, header included, plus one page:
  // 110 + 98 = 208.
  EXPECT_EQ(grid.GetVScrollMax(), 11 * 10 + (grid.GetVScrollPage()));
  // The page is the client height without the header, in pixels: 123 - 25 = 98.
  EXPECT_EQ(grid.GetVScrollPage(), 22 * 4 + 10);
  // The horizontal range is in pixels and leaves out the fixed columns: 470 - 245 - 1 = 224.
  EXPECT_EQ(grid.GetHScrollMax(), 470 - 245 - 1);
  // The content is 470 wide and 25 + 10 * 22 = 245 high, so it now fits both ways and there is
  // nothing to scroll. A position set afterwards must stay at 0.
  grid.SetClientSize(1000, 1000);
  grid.ComputeScrollRanges();
  EXPECT_EQ(grid.GetVScrollMax(), 0);
  EXPECT_EQ(grid.GetHScrollMax(), 0);
  grid.SetVScrollPos(30);
  EXPECT_EQ(grid.GetVScrollPos(), 0);
}

TEST_F(GridLayout, VisibleRangeAndHitTest) {
  CellRange visible = grid.GetVisibleNonFixedCellRange();
  // Column 5 starts at x = 395 and shows just 5 of its 75 pixels, yet it counts as well.
  EXPECT_EQ(visible, CellRange(1, 3, 5, 5));  // the cut fifth row counts
  // For example, (250, 60) falls in column 3, which spans 245 to 319, and in row 2, which spans 47
  // to 68. The last column ends at 469, so x = 470 is the first miss on the right.
  struct Case {
    int x, y, row, col;
  } cases[] = {
      {0, 0, 0, 0}, {29, 24, 0, 0}, {30, 25, 1, 1}, {250, 60, 2, 3}, {399, 100, 4, 5}, {-1, 5, -1, -1}, {470, 5, -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(grid.GetCellFromPt(CPoint(c.x, c.y)), CellId(c.row, c.col)) << c.x << "," << c.y;
  }
}

TEST(GridModel, SortByItemData) {
  // A fixed seed gives the same keys on every run. 200 rows with keys from 0 to 49 are bound to
  // hold many duplicates.
  std::mt19937 rng(7);
  std::vector<int> random(200);
  for (int& k : random) k = (int)(rng() % 50);
  std::vector<int> sorted(100);
  for (int i = 0; i < 100; ++i) sorted[i] = i;
  std::vector<int> reversed(sorted.rbegin(), sorted.rend());
  std::vector<int> equal(64, 3);
  struct Case {
    const char* what;
    const std::vector<int>* keys;
  } cases[] = {{"random", &random}, {"sorted", &sorted}, {"reversed", &reversed}, {"all equal", &equal}, };
  for (const Case& c : cases) {
    for (BOOL ascending : {TRUE, FALSE}) {
      CGridModel grid;
      FillKeyed(grid, *c.keys);
      // Focus and selection are set so that the checks below prove the sort drops them. Left
      // alone, they would point at whatever row ended up in position 2.
      grid.SetFocusCell(2, 2);
      grid.SetSelectedRange(2, 0, 2, 3);
      ASSERT_TRUE(grid.SortItems(CompareInts, 0, ascending));
      std::vector<int> want = *c.keys;
      std::sort(want.begin(), want.end());
      if (!ascending) std::reverse(want.begin(), want.end());
      EXPECT_EQ(KeysOf(grid), want) << c.what << (ascending ? " ascending" : " descending");
      EXPECT_EQ(grid.GetFocusCell(), CellId(-1, -1)) << c.what;
      EXPECT_EQ(grid.GetSelectedCount(), 0) << c.what;
      // Rows move whole: the tag and key written together stay together.
      for (int row = 1; row < grid.GetRowCount(); ++row) {
        // Skips the "r" to get the index the row started with, so "r5" leads back to the original
        // key at index 5.
        int start = atoi(grid.GetItemText(row, 1).GetString() + 1);
        EXPECT_EQ((int)grid.GetItemData(row, 0), (*c.keys)[start]) << c.what;
        EXPECT_EQ(grid.GetItemText(row, 0), [&] { CString t; t.Format("%d", (*c.keys)[start]); return t; }());
      }
    }
  }
}

TEST(GridModel, SortNeverSwapsEqualRowsAndKeepsTheFixedRow) {
  CGridModel grid;
  // With equal keys the order can't show in the item data; only the tags reveal whether two rows
  // changed places.
  FillKeyed(grid, std::vector<int>(33, 1));
  grid.SetItemText(0, 1, "header");
  grid.SortItems(CompareInts, 0, TRUE);
  for (int row = 1; row < grid.GetRowCount(); ++row) {
    CString tag;
    tag.Format("r%d", row - 1);
    EXPECT_EQ(grid.GetItemText(row, 1), tag);
  }
  EXPECT_EQ(grid.GetItemText(0, 1), "header");
}

TEST(GridModel, SortMovesRowHeightsWithTheRows) {
  CGridModel grid;
  FillKeyed(grid, {3, 1, 2});
  // Heights start as 30, 10, 20 for the keys 3, 1, 2. If they stayed with the positions and not
  // with the rows, they would still read so after the sort.
  for (int row = 1; row <= 3; ++row) grid.SetRowHeight(row, 10 * (int)grid.GetItemData(row, 0));
  grid.SortItems(CompareInts, 0, TRUE);
  EXPECT_EQ(grid.GetRowHeight(1), 10);
  EXPECT_EQ(grid.GetRowHeight(2), 20);
  EXPECT_EQ(grid.GetRowHeight(3), 30);
}

namespace {
int AlwaysLess(LPARAM, LPARAM, LPARAM) { return -1; }
int AlwaysGreater(LPARAM, LPARAM, LPARAM) { return 1; }
// Shared state behind Coin; the test that uses it seeds it first, so its answers don't depend on
// which tests ran before.
std::mt19937 g_rng;
// Gives -1, 0 or 1 whatever the arguments, so even the same pair may compare differently the next
// time. The cast comes before the subtraction because the generator's result is unsigned and 0 - 1
// would wrap.
int Coin(LPARAM, LPARAM, LPARAM) { return (int)(g_rng() % 3) - 1; }
}  // namespace

// A comparison that is no order at all must not take the scans past the rows
// (the sanitizers see any read outside), and no row may be lost or doubled.
TEST(GridModel, SortWithAnInconsistentComparisonStaysInsideTheRows) {
  g_rng.seed(11);
  PFNGRIDCOMPARE compares[] = {AlwaysLess, AlwaysGreater, Coin};
  for (PFNGRIDCOMPARE compare : compares) {
    for (int n : {1, 2, 3, 17, 300}) {
      std::vector<int> keys(n);
      // The keys are distinct and already ascending, so after sorting the result it must match
      // them exactly. A lost or doubled row shows up as a difference, whatever order the grid
      // left.
      for (int i = 0; i < n; ++i) keys[i] = i;
      for (BOOL ascending : {TRUE, FALSE}) {
        CGridModel grid;
        FillKeyed(grid, keys);
        grid.SortItems(compare, 0, ascending);
        std::vector<int> got = KeysOf(grid);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, keys) << n;
      }
    }
  }
}

TEST(GridModel, SortTextItemsComparesBytesAsUnsigned) {
  CGridModel grid;
  grid.SetRowCount(5);
  grid.SetColumnCount(1);
  grid.SetFixedRowCount(1);
  const char* texts[] = {"b", "\xC9\xCF", "a", "B"};  // a GBK character sorts after ASCII
  // The bytes are 0x42 for "B", 0x61 for "a", 0x62 for "b" and 0xC9 for the first GBK byte. Read
  // as a signed char, 0xC9 would be -55 and sort to the front. Upper case comes before lower case,
  // so case is not folded.
  for (int i = 0; i < 4; ++i) grid.SetItemText(i + 1, 0, texts[i]);
  grid.SortTextItems(0, TRUE);
  EXPECT_EQ(grid.GetItemText(1, 0), "B");
  EXPECT_EQ(grid.GetItemText(2, 0), "a");
  EXPECT_EQ(grid.GetItemText(3, 0), "b");
  EXPECT_EQ(grid.GetItemText(4, 0), "\xC9\xCF");
  grid.SortTextItems(0, FALSE);
  EXPECT_EQ(grid.GetItemText(1, 0), "\xC9\xCF");
}

TEST(GridModel, SelectionRanges) {
  // In this mode a range is widened to start at column 0: (2,3)-(2,4) becomes five cells, and
  // (1,2)-(3,3) becomes 3 rows of 4 cells, 12 in all. An empty selection reads back as
  // (6,5)-(-1,-1), the row and column counts as minimum and -1 as maximum. A range that runs past
  // the last row is refused whole, not clipped.
  struct Case {
    const char* what;
    BOOL singleRow;
    CellRange first;
    bool hasSecond;
    CellRange second;
    CellRange want;
    int wantCount;
  } cases[] = {
      {"one row from column 0", TRUE, CellRange(2, 3, 2, 4), false, CellRange(), CellRange(2, 0, 2, 4), 5},
      {"a block runs from column 0", TRUE, CellRange(1, 2, 3, 3), false, CellRange(), CellRange(1, 0, 3, 3), 12},
      {"a new range replaces the old", TRUE, CellRange(1, 1, 1, 4), true, CellRange(4, 1, 4, 4), CellRange(4, 0, 4, 4), 5},
      {"an empty range clears", TRUE, CellRange(1, 1, 1, 4), true, CellRange(-1, -1, -1, -1), CellRange(6, 5, -1, -1), 0},
      {"a range past the grid selects nothing", TRUE, CellRange(1, 0, 9, 4), false, CellRange(), CellRange(6, 5, -1, -1), 0},
  };
  for (const Case& c : cases) {
    CGridModel grid;
    grid.SetRowCount(6);
    grid.SetColumnCount(5);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(3);
    grid.SetListMode(TRUE);
    grid.SetSingleRowSelection(c.singleRow);
    grid.SetSelectedRange(c.first);
    if (c.hasSecond) grid.SetSelectedRange(c.second);
    EXPECT_EQ(grid.GetSelectedCellRange(), c.want) << c.what;
    EXPECT_EQ(grid.GetSelectedCount(), c.wantCount) << c.what;
    // Counts cell by cell as a cross-check, since the range and the selected count alone would not
    // show a cell whose own answer disagrees with them.
    int selected = 0;
    for (int r = 0; r < 6; ++r)
      for (int col = 0; col < 5; ++col) selected += grid.IsCellSelected(r, col) ? 1 : 0;
    EXPECT_EQ(selected, c.wantCount) << c.what;
  }
}

TEST(GridModel, SelectionDisabledChangesNothingAndStateKeepsTheMap) {
  CGridModel grid;
  grid.SetRowCount(3);
  grid.SetColumnCount(3);
  grid.SetItemState(1, 1, GVIS_SELECTED);
  EXPECT_EQ(grid.GetSelectedCount(), 1);
  // SetItemState replaces the whole state, so leaving out GVIS_SELECTED deselects the cell, and
  // the selected count has to follow.
  grid.SetItemState(1, 1, GVIS_FOCUSED);
  EXPECT_EQ(grid.GetSelectedCount(), 0);
  grid.EnableSelection(FALSE);
  grid.SetSelectedRange(0, 0, 2, 2);
  EXPECT_EQ(grid.GetSelectedCount(), 0);
}

TEST(GridModel, FocusCellNotifiesAndNeverSetsTheFocusedBit) {
  RecordingGrid grid;
  grid.SetRowCount(4);
  grid.SetColumnCount(4);
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(1);
  // SetFocusCell returns the cell that had the focus before, which is (-1, -1) on the first call.
  EXPECT_EQ(grid.SetFocusCell(2, 3), CellId(-1, -1));
  EXPECT_EQ(grid.GetItemState(2, 3) & GVIS_FOCUSED, 0u);
  grid.SetItemState(2, 3, GVIS_FOCUSED);  // a caller's own
  EXPECT_EQ(grid.SetFocusCell(3, 3), CellId(2, 3));
  EXPECT_EQ(grid.GetItemState(2, 3) & GVIS_FOCUSED, 0u);  // cleared on leaving
  grid.SetFocusCell(3, 3);                                // no change, no notes
  // One note for entering (2, 3), then a leave and an enter for the move to (3, 3). An assertion
  // that stops the test, because the lines below index into the list.
  ASSERT_EQ(grid.notes.size(), 3u);
  EXPECT_EQ(grid.notes[0].code, GVN_FOCUSENTER);
  EXPECT_EQ(grid.notes[1].code, GVN_FOCUSLEAVE);
  EXPECT_EQ(grid.notes[1].row, 2);
  EXPECT_EQ(grid.notes[2].code, GVN_FOCUSENTER);
  EXPECT_EQ(grid.notes[2].row, 3);
}

TEST(GridModel, ModifiedFlags) {
  CGridModel grid;
  grid.SetRowCount(3);
  grid.SetColumnCount(3);
  grid.SetModified(TRUE, 1, 1);
  EXPECT_TRUE(grid.GetModified());
  EXPECT_TRUE(grid.GetModified(1, 1));
  // Row 0 gets no bit of its own although this grid has no fixed rows.
  grid.SetModified(TRUE, 0, 1);  // not a data cell: the grid's flag only
  EXPECT_EQ(grid.GetItemState(0, 1) & GVIS_MODIFIED, 0u);
  // Without a cell the call reaches the cells too: the flag set on (1, 1) above is cleared.
  grid.SetModified(FALSE);
  EXPECT_FALSE(grid.GetModified(1, 1));
}

TEST(GridModel, InsertRow) {
  CGridModel grid;
  grid.SetRowCount(2);
  grid.SetColumnCount(2);
  // An index equal to the row count is refused. Appending is done by leaving the index out, as in
  // the next line, and the result is the new row's index.
  EXPECT_EQ(grid.InsertRow("x", 2), -1);
  EXPECT_EQ(grid.InsertRow("end"), 2);
  EXPECT_EQ(grid.InsertRow("first", 0), 0);
  EXPECT_EQ(grid.GetRowCount(), 4);
  EXPECT_EQ(grid.GetItemText(0, 0), "first");
  // "end" went in as row 2 and was pushed to row 3 by the insertion at the top.
  EXPECT_EQ(grid.GetItemText(3, 0), "end");
  EXPECT_GT(grid.GetRowHeight(0), 0);
}

TEST(GridModel, DeleteAllItems) {
  CGridModel grid;
  grid.SetRowCount(3);
  grid.SetColumnCount(3);
  grid.SetFixedRowCount(1);
  // Focus, selection and a fixed row are set up so that the checks below show they are reset along
  // with the cells.
  grid.SetFocusCell(1, 1);
  grid.SetSelectedRange(1, 0, 1, 2);
  grid.DeleteAllItems();
  EXPECT_EQ(grid.GetRowCount(), 0);
  EXPECT_EQ(grid.GetColumnCount(), 0);
  EXPECT_EQ(grid.GetFixedRowCount(), 0);
  EXPECT_EQ(grid.GetFocusCell(), CellId(-1, -1));
  EXPECT_EQ(grid.GetSelectedCount(), 0);
}

// The quote list's keys: list mode, single-row selection, no sort on a header click.
class GridKeys : public ::testing::Test {
 protected:
  // Every row is 20 high, header included, and the five columns of 50 fill the 250 of client width
  // exactly, so nothing scrolls sideways. A clientHeight of 100 shows the header and four data
  // rows.
  void Make(int dataRows, int clientHeight) {
    grid.SetRowCount(dataRows + 1);
    grid.SetColumnCount(5);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(3);
    grid.SetListMode(TRUE);
    grid.SetSingleRowSelection(TRUE);
    grid.SetHeaderSort(FALSE);
    for (int r = 0; r <= dataRows; ++r) grid.SetRowHeight(r, 20);
    for (int c = 0; c < 5; ++c) grid.SetColumnWidth(c, 50);
    grid.SetClientSize(250, clientHeight);
    grid.ComputeScrollRanges();
  }
  CGridModel grid;
};

TEST_F(GridKeys, MovesAndSelectsWholeRows) {
  Make(10, 20 + 20 * 4);
  struct Case {
    const char* what;
    int startRow;
    UINT key;
    int wantRow;
  } cases[] = {
      {"down", 1, kKeyDown, 2},
      {"down on the last row", 10, kKeyDown, 10},
      {"up on the first data row", 1, kKeyUp, 1},
      {"up", 5, kKeyUp, 4},
      {"end", 2, kKeyEnd, 10},
      {"home", 7, kKeyHome, 1},
      {"right with all columns visible", 3, kKeyRight, 3},
  };
  for (const Case& c : cases) {
    // Each case sets its own starting cell, but the grid keeps its scroll position and selection
    // from the case before.
    grid.SetFocusCell(c.startRow, 3);
    grid.MoveByKey(c.key, FALSE);
    EXPECT_EQ(grid.GetFocusCell(), CellId(c.wantRow, 3)) << c.what;
    // Where the row doesn't change the selection may be left over from an earlier case, so it is
    // checked only after a real move.
    if (c.wantRow != c.startRow) {
      EXPECT_EQ(grid.GetSelectedCellRange(), CellRange(c.wantRow, 0, c.wantRow, 4)) << c.what;
    }
  }
  grid.SetFocusCell(1, 3);
  grid.MoveByKey(kKeyEnd, FALSE);
  // Only four data rows fit, so End has to scroll as well as move the focus.
  EXPECT_TRUE(grid.IsCellVisible(10, 3));
  grid.MoveByKey(kKeyHome, FALSE);
  EXPECT_EQ(grid.GetVScrollPos(), 0);
}

TEST_F(GridKeys, PageDownOnAListThatFitsGoesToTheLastRow) {
  // Header and three rows need 80 of the 200 pixels, so there is no page to scroll and the keys go
  // straight to the last and the first data row.
  Make(3, 200);
  grid.SetFocusCell(1, 3);
  grid.MoveByKey(kKeyPageDown, FALSE);
  EXPECT_EQ(grid.GetFocusCell(), CellId(3, 3));
  grid.MoveByKey(kKeyPageUp, FALSE);
  EXPECT_EQ(grid.GetFocusCell(), CellId(1, 3));
}

TEST_F(GridKeys, PageDownMovesByTheRowsScrolled) {
  // Five data rows fit below the header. A page moves the top row from 1 to 6 and the focus by the
  // same five rows, from 2 to 7, so the focus keeps its place on the screen.
  Make(20, 20 + 20 * 5);
  grid.SetFocusCell(2, 3);
  grid.MoveByKey(kKeyPageDown, FALSE);
  EXPECT_EQ(grid.GetTopleftNonFixedCell().row, 6);
  EXPECT_EQ(grid.GetFocusCell(), CellId(7, 3));
}

TEST_F(GridKeys, NoFocusNoMove) {
  Make(5, 200);
  // Without a focus cell there is nothing to move from: the call reports failure and doesn't pick
  // a starting cell.
  EXPECT_FALSE(grid.MoveByKey(kKeyDown, FALSE));
  EXPECT_EQ(grid.GetFocusCell(), CellId(-1, -1));
}

TEST_F(GridKeys, ClicksSelectRowsAndHeaderClicksMoveTheFocusToTheFirstDataRow) {
  Make(5, 200);
  // A data cell: the row is selected, fixed cells included.
  grid.ButtonDown(CPoint(160, 50), FALSE, FALSE, TRUE);
  // Columns are 50 wide and rows 20 high, so x = 160 is column 3 (150 to 199) and y = 50 is row 2
  // (40 to 59).
  EXPECT_EQ(grid.GetFocusCell(), CellId(2, 3));
  EXPECT_EQ(grid.GetSelectedCellRange(), CellRange(2, 0, 2, 4));
  EXPECT_TRUE(grid.ButtonUp());
  // A header cell of a fixed column: focus on the first data row, column 3.
  grid.ButtonDown(CPoint(60, 5), FALSE, FALSE, TRUE);
  // The click hit column 1, which is fixed and can't take the focus, so the first scrolling column
  // is used.
  EXPECT_EQ(grid.GetFocusCell(), CellId(1, 3));
  grid.ButtonUp();
  // The header of column 4.
  grid.ButtonDown(CPoint(210, 5), FALSE, FALSE, TRUE);
  EXPECT_EQ(grid.GetFocusCell(), CellId(1, 4));
  grid.ButtonUp();
  // Outside the cells.
  grid.ButtonDown(CPoint(100, 190), FALSE, FALSE, TRUE);
  // Six rows of 20 end at y = 120, so y = 190 is below the last one and the release has no cell
  // press to finish.
  EXPECT_FALSE(grid.ButtonUp());
}
