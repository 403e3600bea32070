// What the quote list puts into its grid: the groups and their tabs, the
// columns of a column set, the rows of a security list, the process-wide sort
// state and its header marks, and the rows of live updates and their
// highlight. Portable: CSListView adds the window, the timer and the hand-over
// to the other views.
#pragma once

#include <vector>

#include "grid/GridModel.h"
#include "market/MarketTag.h"
#include "market/SecurityList.h"
#include "platform/classlib/base/ClassLib.h"

struct QuoteGroup {
  const char* tabText;
  MarketTag tag;
  int listType;
  bool forexColumns;
};
constexpr int kQuoteGroupCount = 6;
// In tab order.
const QuoteGroup& GetQuoteGroup(int index);
// Null for a tag that is not one of the six groups.
const QuoteGroup* FindQuoteGroup(MarketTag tag);
bool IsForexGroup(MarketTag tag);
bool IsFuturesGroup(MarketTag tag);

// The grid's layout.
constexpr int kQuoteFixedColumns = 3;
constexpr int kQuoteHeaderHeight = 25;
constexpr int kQuoteRowHeight = 22;
// Colour slots of the current scheme.
constexpr int kColorListBackground = 11;
constexpr int kColorLastHighlight = 12;
constexpr int kColorTabStrip = 15;
constexpr int kColorTabFrame = 16;
constexpr int kColorHeaderText = 24;
constexpr int kColorRowNumber = 25;

// Header row, column count, formats and widths for a group's column set (the
// first two fields of a set are always code and name). Drawing stays as the
// caller set it.
void SetupQuoteColumns(CGridModel& grid, MarketTag group, const CDWordArray& columns);
void SetQuoteColumnWidths(CGridModel& grid, MarketTag group);

// Rewrites the data rows from the list; an empty list gives one empty row
// whose record index is -1. The current security's row clears the selection
// and becomes the current row. Returns the current row, 0 when the
// current security is not in the list.
int FillQuoteRows(CGridModel& grid, const CSecurityList& list, MarketTag currentMarket, const char* currentCode);

// Column 0 of the data rows: "%d" 1..n, centred, the list's colours.
void RenumberQuoteRows(CGridModel& grid);

// The record index of a data row (column 0's item data) when it is one of the
// list's records, else -1.
int GetQuoteRowRecord(const CGridModel& grid, int row, const CSecurityList& list);
// The data row showing the record at index k, or -1.
int FindQuoteRowOfRecord(const CGridModel& grid, int k);

// The field id of a grid column (its header's item data).
int GetQuoteColumnField(const CGridModel& grid, int col);

// The sort state shared by every quote list: set immediately before each sort.
void SortQuoteRows(CGridModel& grid, CSecurityList& list, int listSelector, int field, int ascending);
int QuoteSortCallback(LPARAM a, LPARAM b, LPARAM data);
int CompareQuoteRecords(const CSecurity* a, const CSecurity* b);
CSecurityList* GetQuoteSortList();
int GetQuoteSortListSelector();

// The header marks of the sort column: "↓" descending, "↑" ascending.
void ShowQuoteSortMark(CGridModel& grid, int col, int direction);
void RemoveQuoteSortMark(CGridModel& grid, int col);

// The row whose column-1 text is the record's code or short name, searched
// from the bottom; -1 when none.
int FindQuoteRow(const CGridModel& grid, const CSecurity& record);
// Rewrites every column from 1 of the record's row (texts and text colours;
// last prices also get the highlight when asked). Returns the row, or -1.
int UpdateQuoteRow(CGridModel& grid, const CSecurity& record, bool highlightLast);
// The last-price columns get the list background back; fills rows with the
// rows touched.
void ClearLastHighlight(CGridModel& grid, std::vector<int>* rows);

