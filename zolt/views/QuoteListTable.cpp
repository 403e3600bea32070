/*
 * Fills and keeps a CGridModel that shows a security list, one row per record. SetupQuoteColumns
 * puts each column's field id into the header cell's item data, and FillQuoteRows puts each
 * record's list index into column 0's item data; other functions get back to fields and records
 * through these two, so the columns must be set up before the rows are filled. Sorting goes
 * through two file-wide variables, because the callback gets only item data and has to find the
 * list itself. Live updates find their row by the text of column 1 instead.
 */
#include "zolt/views/QuoteListTable.h"

#include "market/QuoteField.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/settings/QuoteFieldColor.h"

namespace {

const QuoteGroup kGroups[kQuoteGroupCount] = {
    {"基准汇率", kMarketJZWH, kListJZWH, true},  {"交叉汇率", kMarketGCWH, kListGCWH, true},
    {"上海期货", kMarketSHQH, kListSHQH, false}, {"大连期货", kMarketDLQH, kListDLQH, false},
    {"郑州期货", kMarketZZQH, kListZZQH, false}, {"自选分组", kMarketSELF, kListCustomGroup, false},
};

// Not owned, and still set after the sort is over: the list sorted last must outlive any later
// call of the callback or user of GetQuoteSortList.
CSecurityList* g_pSortList = nullptr;
int g_nSortListSelector = 0;

// A formula column is titled with its formula's own title, which names what
// the user sees there; the field-title table would give every one of them the
// placeholder "SLHTitles".
CString QuoteColumnTitle(int field) {
  if (field > 9999) return GetColumnTitle(field);
  return CString(GetQuoteFieldTitle(field));
}

COLORREF Color(int slot) { return GetAppSettings().GetColor(slot); }

}  // namespace

// An index outside the table gives the first group instead of failing: -1 and 6 both return
// kGroups[0], so the result cannot tell a caller that the index was bad.
const QuoteGroup& GetQuoteGroup(int index) { return kGroups[index >= 0 && index < kQuoteGroupCount ? index : 0]; }

const QuoteGroup* FindQuoteGroup(MarketTag tag) {
  for (const QuoteGroup& g : kGroups)
    if (g.tag == tag) return &g;
  return nullptr;
}

bool IsForexGroup(MarketTag tag) { return tag == kMarketJZWH || tag == kMarketGCWH; }
bool IsFuturesGroup(MarketTag tag) { return tag == kMarketSHQH || tag == kMarketDLQH || tag == kMarketZZQH; }

void SetQuoteColumnWidths(CGridModel& grid, MarketTag group) {
  const bool forex = IsForexGroup(group);
  for (int col = 0; col < grid.GetColumnCount(); ++col) {
    // The default for every column not named below. The 60 for columns 6 and 9 narrows them only
    // in the forex groups; elsewhere they have that width already.
    int width = forex ? 75 : 60;
    if (col == 0) width = 30;
    else if (col == 1) width = forex ? 65 : 60;
    else if (col == 2) width = forex ? 150 : 85;
    else if (col == 6 || col == 9) width = 60;
    grid.SetColumnWidth(col, width);
  }
}

void SetupQuoteColumns(CGridModel& grid, MarketTag group, const CDWordArray& columns) {
  grid.SetRowCount(1);
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(kQuoteFixedColumns);
  // One more than the set, for the row number in column 0: a set of 10 fields gives 11 columns,
  // and columns[0] lands in grid column 1.
  grid.SetColumnCount((int)columns.GetSize() + 1);
  for (int i = 1; i <= (int)columns.GetSize(); ++i) {
    int field = (int)columns[i - 1];
    grid.SetItemText(0, i, QuoteColumnTitle(field));
    // GetQuoteColumnField reads this back; without it no cell of the column could be formatted,
    // coloured or sorted by its field.
    grid.SetItemData(0, i, field);
    grid.SetItemFormat(0, i, i <= 2 ? kGridFormatCentered : kGridFormatRight);
  }
  grid.SetItemFormat(0, 0, kGridFormatCentered);
  SetQuoteColumnWidths(grid, group);
}

int GetQuoteRowRecord(const CGridModel& grid, int row, const CSecurityList& list) {
  if (row < grid.GetFixedRowCount() || row >= grid.GetRowCount()) return -1;
  // The index comes from the item data and not from the row's position, which a sort changes. The
  // empty group's -1 and an index past a list that has since shrunk both end as -1.
  LPARAM k = grid.GetItemData(row, 0);
  return k >= 0 && k < (LPARAM)list.GetSize() ? (int)k : -1;
}

int FindQuoteRowOfRecord(const CGridModel& grid, int k) {
  // Without this a search for -1 would find the empty group's row, whose item data is -1.
  if (k < 0) return -1;
  for (int row = grid.GetFixedRowCount(); row < grid.GetRowCount(); ++row)
    if (grid.GetItemData(row, 0) == k) return row;
  return -1;
}

int GetQuoteColumnField(const CGridModel& grid, int col) { return (int)grid.GetItemData(0, col); }

int FillQuoteRows(CGridModel& grid, const CSecurityList& list, MarketTag currentMarket, const char* currentCode) {
  grid.SetRowCount(1);
  const COLORREF background = Color(kColorListBackground);
  for (int col = 0; col < grid.GetColumnCount(); ++col) {
    grid.SetItemBkColour(0, col, background);
    grid.SetItemFgColour(0, col, Color(kColorHeaderText));
  }
  grid.SetRowHeight(0, kQuoteHeaderHeight);

  const int count = (int)list.GetSize();
  // Five records make six rows with the header; no records still make two, so that there is a data
  // row under the fixed one.
  grid.SetRowCount(count > 0 ? count + 1 : 2);
  if (count == 0) {
    // The empty group's one row stands for no record.
    grid.SetItemData(1, 0, -1);
    grid.SetRowHeight(1, kQuoteRowHeight);
  }
  const int cols = grid.GetColumnCount();
  // The field ids are read once for the whole fill. Slot 0 stays unused, as column 0 shows the row
  // number and no field.
  std::vector<int> fields(cols, 0);
  for (int col = 1; col < cols; ++col) fields[col] = GetQuoteColumnField(grid, col);

  int currentRow = 0;
  CString text;
  for (int k = 0; k < count; ++k) {
    const CSecurity& record = *list.GetAt(k);
    const int row = k + 1;
    grid.SetItemData(row, 0, k);
    grid.SetItemFormat(row, 0, kGridFormatCentered);
    text.Format("%d", row);
    grid.SetItemText(row, 0, text);
    grid.SetItemBkColour(row, 0, background);
    grid.SetItemFgColour(row, 0, Color(kColorRowNumber));
    for (int col = 1; col < cols; ++col) {
      grid.SetItemFormat(row, col, col < kQuoteFixedColumns ? kGridFormatCentered : kGridFormatRight);
      grid.SetItemText(row, col, FormatQuoteField(fields[col], record));
      grid.SetItemBkColour(row, col, background);
      grid.SetItemFgColour(row, col, GetQuoteFieldColor(fields[col], record));
    }
    grid.SetRowHeight(row, kQuoteRowHeight);
    // A null code matches no row and leaves focus and selection alone. The loop goes on after a
    // match, so if the security is listed twice the later row keeps the focus and is returned.
    if (currentCode != nullptr && record.IsSameSecurity(currentMarket, currentCode)) {
      grid.ResetSelectedRange();
      // Column 3 is the first one after the fixed columns 0 to 2.
      grid.SetFocusCell(row, 3);
      currentRow = row;
    }
  }
  return currentRow;
}

// For use after a sort: the numbers follow the rows' new places, while column 0's item data is
// left alone and still leads each row to its record.
void RenumberQuoteRows(CGridModel& grid) {
  const COLORREF background = Color(kColorListBackground);
  const COLORREF number = Color(kColorRowNumber);
  CString text;
  for (int row = 1; row < grid.GetRowCount(); ++row) {
    text.Format("%d", row);
    grid.SetItemText(row, 0, text);
    grid.SetItemFormat(row, 0, kGridFormatCentered);
    grid.SetItemBkColour(row, 0, background);
    grid.SetItemFgColour(row, 0, number);
  }
}

CSecurityList* GetQuoteSortList() { return g_pSortList; }
int GetQuoteSortListSelector() { return g_nSortListSelector; }

void SortQuoteRows(CGridModel& grid, CSecurityList& list, int listSelector, int field, int ascending) {
  g_pSortList = &list;
  g_nSortListSelector = listSelector;
  list.SetSortField(field, ascending);
  // Column 0 is the sort column whatever field is sorted by, since its item data are the record
  // indexes the callback needs. TRUE is fixed too: the direction is kept in the list and applied
  // by CompareQuoteRecords.
  grid.SortItems(QuoteSortCallback, 0, TRUE, 0);
}

int QuoteSortCallback(LPARAM a, LPARAM b, LPARAM) {
  // Rows without a record go last in both directions, because they are settled before the
  // direction is looked at: (-1, 4) gives 1, (4, -1) gives -1, and two of them are equal.
  if (a < 0) return b >= 0 ? 1 : 0;
  if (b < 0) return -1;
  if (g_pSortList == nullptr) return 0;
  const LPARAM size = (LPARAM)g_pSortList->GetSize();
  // An index the list no longer has compares as equal, so GetAt is not called with it.
  if (a >= size || b >= size) return 0;
  return CompareQuoteRecords(g_pSortList->GetAt((int)a), g_pSortList->GetAt((int)b));
}

int CompareQuoteRecords(const CSecurity* a, const CSecurity* b) {
  if (b == nullptr) return 1;
  if (a == nullptr) return -1;
  if (g_pSortList == nullptr) return 1;
  int c = CompareQuoteField(g_pSortList->GetSortField(), *a, *b);
  if (g_pSortList->GetSortAscending()) return c;
  // Descending turns the sign round: 5 becomes -1, -5 becomes 1, and equal records stay equal.
  return c < 0 ? 1 : (c == 0 ? 0 : -1);
}

void ShowQuoteSortMark(CGridModel& grid, int col, int direction) {
  if (col < 0 || col >= grid.GetColumnCount()) return;
  // Built anew from the field and not from the cell's text, so a second click on the same column
  // replaces the arrow and does not add one.
  CString title = QuoteColumnTitle(GetQuoteColumnField(grid, col));
  title += direction ? "↑" : "↓";
  grid.SetItemText(0, col, title);
}

void RemoveQuoteSortMark(CGridModel& grid, int col) {
  if (col < 0 || col >= grid.GetColumnCount()) return;
  grid.SetItemText(0, col, QuoteColumnTitle(GetQuoteColumnField(grid, col)));
}

int FindQuoteRow(const CGridModel& grid, const CSecurity& record) {
  for (int row = grid.GetRowCount() - 1; row >= 1; --row) {
    const CString text = grid.GetItemText(row, 1);
    // Column 1 may show either the code or the short name, so both are tried. The header row is
    // left out of the search.
    if (strcmp(text, record.GetCode()) == 0 || strcmp(text, record.GetShortName()) == 0) return row;
  }
  return -1;
}

int UpdateQuoteRow(CGridModel& grid, const CSecurity& record, bool highlightLast) {
  const int row = FindQuoteRow(grid, record);
  if (row < 0) return -1;
  const COLORREF highlight = Color(kColorLastHighlight);
  for (int col = 1; col < grid.GetColumnCount(); ++col) {
    const int field = GetQuoteColumnField(grid, col);
    grid.SetItemText(row, col, FormatQuoteField(field, record));
    grid.SetItemFgColour(row, col, GetQuoteFieldColor(field, record));
    // The highlight stays until ClearLastHighlight takes it off; a later update without
    // highlightLast does not remove it.
    if (highlightLast && field == kFieldLast) grid.SetItemBkColour(row, col, highlight);
  }
  return row;
}

void ClearLastHighlight(CGridModel& grid, std::vector<int>* rows) {
  const COLORREF background = Color(kColorListBackground);
  for (int col = 0; col < grid.GetColumnCount(); ++col) {
    if (GetQuoteColumnField(grid, col) != kFieldLast) continue;
    // Goes through every row, the header too, and not just the highlighted ones. Row numbers are
    // added to what the vector holds already, and a column set with two last-price columns adds
    // each row twice.
    for (int row = 0; row < grid.GetRowCount(); ++row) {
      grid.SetItemBkColour(row, col, background);
      if (rows != nullptr) rows->push_back(row);
    }
  }
}
