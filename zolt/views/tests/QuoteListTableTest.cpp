/*
 * Checks the quote table on a bare grid model and a list of three records, with no window.
 * SetupQuoteColumns lays out the header and FillQuoteRows adds the rows; sorting, live updates and
 * row lookups then work on what those two left. Column 0 of a data row carries the record's index
 * in the list, which keeps grid and list tied together once a sort has moved the rows. The sort
 * callback reads its list from shared state, so SortQuoteRows has to run before it is called
 * directly. Expected colours come from the application settings.
 */
#include "zolt/views/QuoteListTable.h"

#include <gtest/gtest.h>

#include "indicators/Formula.h"
#include "market/QuoteField.h"
#include "zolt/settings/AppSettings.h"

namespace {

COLORREF Slot(int slot) { return GetAppSettings().GetColor(slot); }

// The previous close is fixed at 7, so a price of 8.5 shows as a rise and 6.5 as a fall.
CSecurity Make(MarketTag market, const char* code, const char* name, float last) {
  CSecurity s;
  s.SetCode(market, code);
  s.SetName(name);
  s.SetShortName(code);
  s.GetQuote().prevClose = 7.0f;
  s.GetQuote().last = last;
  return s;
}

// Every call refills and returns the same static array, so the result is good only until the next
// call. The tests pass it straight on.
CDWordArray& Columns(std::initializer_list<DWORD> ids) {
  static CDWordArray columns;
  columns.RemoveAll();
  for (DWORD id : ids) columns.Add(id);
  return columns;
}

class QuoteTable : public ::testing::Test {
 protected:
  // If the two colours were equal, the highlight checks could not tell a highlighted cell from a
  // plain one.
  void SetUp() override {
    ASSERT_NE(Slot(kColorListBackground), Slot(kColorLastHighlight));
    // The records are in order neither by code nor by price, so list order and both sort orders
    // all look different.
    list.Add(Make(kMarketJZWH, "1414", "美元指数", 8.5f));
    list.Add(Make(kMarketJZWH, "1001", "欧元", 6.5f));
    list.Add(Make(kMarketJZWH, "1002", "英镑", 7.5f));
    // Column 0 holds the row number, so the four fields stand in columns 1 to 4: the last price in
    // 3 and the change in 4.
    SetupQuoteColumns(grid, kMarketJZWH, Columns({kFieldCode, kFieldName, kFieldLast, kFieldChange}));
  }
  std::vector<CString> Column(int col) {
    std::vector<CString> texts;
    for (int row = 1; row < grid.GetRowCount(); ++row) texts.push_back(grid.GetItemText(row, col));
    return texts;
  }
  CGridModel grid;
  CSecurityList list;
};

}  // namespace

TEST(QuoteGroups, TabsInOrder) {
  const char* tabs[] = {"基准汇率", "交叉汇率", "上海期货", "大连期货", "郑州期货", "自选分组"};
  const int types[] = {16, 17, 12, 13, 14, 3};
  for (int i = 0; i < kQuoteGroupCount; ++i) {
    EXPECT_STREQ(GetQuoteGroup(i).tabText, tabs[i]);
    EXPECT_EQ(GetQuoteGroup(i).listType, types[i]);
    // Compares addresses: looking up a tag must lead back to the very same entry, so no two groups
    // may share a tag.
    EXPECT_EQ(FindQuoteGroup(GetQuoteGroup(i).tag), &GetQuoteGroup(i));
  }
  EXPECT_EQ(FindQuoteGroup(kMarketUKNW), nullptr);
  EXPECT_TRUE(GetQuoteGroup(1).forexColumns);
  EXPECT_FALSE(GetQuoteGroup(5).forexColumns);
}

TEST(QuoteColumns, HeaderFormatsAndWidthsPerGroup) {
  struct Case {
    MarketTag group;
    int widths[10];
  } cases[] = {
      {kMarketJZWH, {30, 65, 150, 75, 75, 75, 60, 75, 75, 60}},
      {kMarketSHQH, {30, 60, 85, 60, 60, 60, 60, 60, 60, 60}},
      {kMarketSELF, {30, 60, 85, 60, 60, 60, 60, 60, 60, 60}},
  };
  for (const Case& c : cases) {
    CGridModel grid;
    // Nine fields and the row number make ten columns. The first three, number, code and name, are
    // fixed.
    SetupQuoteColumns(grid, c.group, Columns({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    ASSERT_EQ(grid.GetColumnCount(), 10);
    EXPECT_EQ(grid.GetRowCount(), 1);
    EXPECT_EQ(grid.GetFixedRowCount(), 1);
    EXPECT_EQ(grid.GetFixedColumnCount(), 3);
    for (int col = 0; col < 10; ++col) EXPECT_EQ(grid.GetColumnWidth(col), c.widths[col]) << col;
    for (int col = 1; col < 10; ++col) {
      // The header's item data holds the field id. Ids 1 to 9 are given in order here, so id and
      // column number happen to agree; the formula test below has id 10001 in column 3.
      EXPECT_EQ(grid.GetItemData(0, col), col);
      EXPECT_STREQ(grid.GetItemText(0, col), GetQuoteFieldTitle(col));
      EXPECT_EQ(grid.GetItemFormat(0, col), col <= 2 ? kGridFormatCentered : kGridFormatRight);
    }
  }
}

TEST(QuoteColumns, AFormulaColumnIsTitledWithItsFormulasTitle) {
  CFormula formula;
  formula.SetId(10001);
  formula.SetTitle("双倍现价");
  formula.SetText("现价 * 2");
  GetAppSettings().GetFormulaList().Add(formula);
  CGridModel grid;
  SetupQuoteColumns(grid, kMarketJZWH, Columns({kFieldCode, kFieldName, 10001, kFieldLast}));
  // The formula list is shared by the whole program, so it is emptied for the tests that follow.
  // The title checks come after this and rest on the text already stored in the grid.
  GetAppSettings().GetFormulaList().RemoveAll();
  EXPECT_EQ(grid.GetItemData(0, 3), 10001);
  EXPECT_STREQ(grid.GetItemText(0, 3), "双倍现价");
  EXPECT_STREQ(grid.GetItemText(0, 4), GetQuoteFieldTitle(kFieldLast));
}

TEST_F(QuoteTable, RowsOfTheList) {
  // The result is the grid row of the current code: 1001 is the second record, hence row 2. The
  // focus goes to column 3, the first that is not fixed.
  int current = FillQuoteRows(grid, list, kMarketJZWH, "1001");
  EXPECT_EQ(current, 2);
  EXPECT_EQ(grid.GetFocusCell(), CellId(2, 3));
  ASSERT_EQ(grid.GetRowCount(), 4);
  EXPECT_EQ(Column(0), (std::vector<CString>{"1", "2", "3"}));
  EXPECT_EQ(Column(1), (std::vector<CString>{"1414", "1001", "1002"}));
  EXPECT_EQ(Column(2), (std::vector<CString>{"美元指数", "欧元", "英镑"}));
  EXPECT_EQ(Column(3), (std::vector<CString>{"8.5000", "6.5000", "7.5000"}));
  for (int row = 1; row < 4; ++row) {
    // Row 1 holds record 0, because the header takes row 0.
    EXPECT_EQ(grid.GetItemData(row, 0), row - 1);
    EXPECT_EQ(grid.GetRowHeight(row), kQuoteRowHeight);
    EXPECT_EQ(grid.GetItemFgColour(row, 0), Slot(kColorRowNumber));
    EXPECT_EQ(grid.GetItemBkColour(row, 3), Slot(kColorListBackground));
    EXPECT_EQ(grid.GetItemFormat(row, 2), kGridFormatCentered);
    EXPECT_EQ(grid.GetItemFormat(row, 3), kGridFormatRight);
  }
  EXPECT_EQ(grid.GetItemFgColour(1, 3), Slot(17));  // above the previous close
  EXPECT_EQ(grid.GetItemFgColour(2, 3), Slot(18));  // below it
  EXPECT_EQ(grid.GetRowHeight(0), kQuoteHeaderHeight);
  EXPECT_EQ(grid.GetItemFgColour(0, 1), Slot(kColorHeaderText));
}

TEST_F(QuoteTable, AnEmptyGroupShowsOneEmptyRowAndNoCurrentRow) {
  CSecurityList empty;
  // The header's row number, 0, stands for having no current row.
  EXPECT_EQ(FillQuoteRows(grid, empty, kMarketJZWH, "1414"), 0);
  ASSERT_EQ(grid.GetRowCount(), 2);
  for (int col = 0; col < grid.GetColumnCount(); ++col) EXPECT_EQ(grid.GetItemText(1, col), "");
  // The placeholder row is no record of the list.
  EXPECT_EQ(GetQuoteRowRecord(grid, 1, empty), -1);
  // The answer is the same with a list of three records, so it comes from the row itself and not
  // from the list being empty.
  EXPECT_EQ(GetQuoteRowRecord(grid, 1, list), -1);
  // Refilling a longer list over it leaves nothing of the old rows.
  FillQuoteRows(grid, list, kMarketJZWH, nullptr);
  EXPECT_EQ(grid.GetRowCount(), 4);
}

TEST_F(QuoteTable, SortByTheFieldInBothDirections) {
  FillQuoteRows(grid, list, kMarketJZWH, nullptr);
  // Direction 0 puts the highest price first: 8.5, 7.5, 6.5.
  SortQuoteRows(grid, list, 0, kFieldLast, 0);
  EXPECT_EQ(Column(1), (std::vector<CString>{"1414", "1002", "1001"}));
  EXPECT_EQ(GetQuoteSortList(), &list);
  EXPECT_EQ(list.GetSortField(), kFieldLast);
  // Direction 1 puts the lowest price first. The third argument is separate from the direction and
  // is what GetQuoteSortListSelector returns afterwards.
  SortQuoteRows(grid, list, 1, kFieldLast, 1);
  EXPECT_EQ(Column(1), (std::vector<CString>{"1001", "1002", "1414"}));
  EXPECT_EQ(GetQuoteSortListSelector(), 1);
  // The sort moves whole rows; the numbers are renumbered afterwards.
  EXPECT_EQ(Column(0), (std::vector<CString>{"2", "3", "1"}));
  RenumberQuoteRows(grid);
  EXPECT_EQ(Column(0), (std::vector<CString>{"1", "2", "3"}));
  EXPECT_EQ(grid.GetItemData(1, 0), 1);  // the record index stays with its row
  EXPECT_EQ(GetQuoteRowRecord(grid, 1, list), 1);
  // Record 0 has the highest price, 8.5, so the ascending sort has put it in the last row.
  EXPECT_EQ(FindQuoteRowOfRecord(grid, 0), 3);
  EXPECT_EQ(GetQuoteRowRecord(grid, 0, list), -1);  // the header
  EXPECT_EQ(GetQuoteRowRecord(grid, 4, list), -1);
  EXPECT_EQ(grid.GetFocusCell(), CellId(-1, -1));
}

TEST_F(QuoteTable, SortCallbackCases) {
  // Sets the list, field and direction that the callback uses, as its own arguments are only
  // record indexes.
  SortQuoteRows(grid, list, 0, kFieldLast, 1);
  // An index of -1 goes after any real record, and an index past the end, such as 3 with three
  // records, compares as equal. For 1 and 0 the prices are 6.5 and 8.5, so ascending order gives
  // -1.
  struct Case {
    LPARAM a, b;
    int want;
  } cases[] = {
      {-1, 0, 1}, {-1, -1, 0}, {0, -1, -1}, {0, 3, 0}, {5, 1, 0}, {1, 0, -1}, {0, 1, 1}, {2, 2, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(QuoteSortCallback(c.a, c.b, 0), c.want) << c.a << "," << c.b;
  // Changing the direction on the list alone turns the result for 1 and 0 from -1 to 1, so the
  // callback reads it from the list at each call.
  list.SetSortField(kFieldLast, 0);
  EXPECT_EQ(QuoteSortCallback(1, 0, 0), 1);
  EXPECT_EQ(CompareQuoteRecords(nullptr, list.GetAt(0)), -1);
  EXPECT_EQ(CompareQuoteRecords(list.GetAt(0), nullptr), 1);
}

TEST_F(QuoteTable, SortMarks) {
  ShowQuoteSortMark(grid, 3, 0);
  EXPECT_EQ(grid.GetItemText(0, 3), CString(GetQuoteFieldTitle(kFieldLast)) + "↓");
  // The new arrow replaces the old one; the title never carries two.
  ShowQuoteSortMark(grid, 3, 1);
  EXPECT_EQ(grid.GetItemText(0, 3), CString(GetQuoteFieldTitle(kFieldLast)) + "↑");
  RemoveQuoteSortMark(grid, 3);
  EXPECT_EQ(grid.GetItemText(0, 3), GetQuoteFieldTitle(kFieldLast));
}

TEST_F(QuoteTable, LiveUpdateRewritesTheRowAndHighlightsTheLastPrice) {
  FillQuoteRows(grid, list, kMarketJZWH, nullptr);
  CSecurity changed = Make(kMarketJZWH, "1002", "英镑", 6.0f);
  // The row is found by its code, and its new texts come from the security passed in, not from the
  // list, where the price is still 7.5.
  EXPECT_EQ(UpdateQuoteRow(grid, changed, true), 3);
  EXPECT_EQ(grid.GetItemText(3, 3), "6.0000");
  EXPECT_EQ(grid.GetItemBkColour(3, 3), Slot(kColorLastHighlight));
  EXPECT_EQ(grid.GetItemBkColour(3, 4), Slot(kColorListBackground));  // only the last price
  EXPECT_EQ(grid.GetItemFgColour(3, 3), Slot(18));
  EXPECT_EQ(grid.GetItemText(3, 0), "3");                             // column 0 untouched
  // Without the highlight (the list is not the active view) the text still changes.
  changed.GetQuote().last = 9.0f;
  EXPECT_EQ(UpdateQuoteRow(grid, changed, false), 3);
  EXPECT_EQ(grid.GetItemText(3, 3), "9.0000");
  // A code the grid does not show changes nothing.
  EXPECT_EQ(UpdateQuoteRow(grid, Make(kMarketJZWH, "7777", "x", 1.0f), true), -1);

  std::vector<int> rows;
  ClearLastHighlight(grid, &rows);
  // Rows are reported from the header down, not just row 3, which was the one highlighted.
  EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 3}));
  for (int row = 0; row < 4; ++row) EXPECT_EQ(grid.GetItemBkColour(row, 3), Slot(kColorListBackground));
}
