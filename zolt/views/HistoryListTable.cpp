#include "zolt/views/HistoryListTable.h"

#include "market/MarketTime.h"
#include "market/Security.h"

namespace {

const char* const kTitles[kHistoryColumnCount] = {"时间", "开盘", "最低", "收盘", "最高", "涨幅"};

UINT ColumnFormat(int col) { return col < 2 ? kGridFormatCentered : kGridFormatRight; }

CString FormatPrice(double value, bool forex) {
  CString text;
  text.Format(forex ? "%.4f" : "%.0f", value);
  return text;
}

}  // namespace

const char* GetHistoryColumnTitle(int col) { return col >= 0 && col < kHistoryColumnCount ? kTitles[col] : ""; }

CString FormatBarCell(const KLineBar& bar, int col, bool forex) {
  switch (col) {
    case 0: {
      CString text;
      text.Format("%u", (unsigned)CMarketTime(bar.time).GetDate());
      return text;
    }
    case 1: return FormatPrice(bar.open, forex);
    case 2: return FormatPrice(bar.low, forex);
    case 3: return FormatPrice(bar.close, forex);
    case 4: return FormatPrice(bar.high, forex);
    case 5:
      // No open price, no change: the division would give infinity.
      if (!IsPresent(bar.open)) return CString();
      return FormatPrice(((double)bar.close - bar.open) * 100 / bar.open, forex);
    case kHistoryColumnSwing:
      if (!IsPresent(bar.open)) return CString();
      return FormatPrice(((double)bar.high - bar.low) * 100 / bar.open, forex);
    default: return CString();
  }
}

void SetupHistoryColumns(CGridModel& grid) {
  grid.DeleteAllItems();
  grid.SetRowCount(1);
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(0);
  grid.SetColumnCount(kHistoryColumnCount);
  for (int col = 0; col < kHistoryColumnCount; ++col) {
    grid.SetItemText(0, col, kTitles[col]);
    grid.SetItemData(0, col, col);
    grid.SetItemFormat(0, col, ColumnFormat(col));
    grid.SetColumnWidth(col, kHistoryColumnWidth);
  }
}

void FillHistoryRows(CGridModel& grid, const CKLineSeries& series, bool forex, const HistoryColours& colours) {
  grid.SetRowCount(1);
  for (int col = 0; col < grid.GetColumnCount(); ++col) {
    grid.SetItemBkColour(0, col, colours.background);
    grid.SetItemFgColour(0, col, colours.headerText);
  }
  grid.SetRowHeight(0, kHistoryHeaderHeight);
  const int bars = series.GetSize();
  grid.SetRowCount(bars + 1);
  for (int i = 0; i < bars; ++i) {
    const KLineBar& bar = *series.GetAt(i);
    const int row = i + 1;
    grid.SetItemData(row, 0, i);
    for (int col = 0; col < kHistoryColumnCount; ++col) {
      grid.SetItemFormat(row, col, ColumnFormat(col));
      grid.SetItemText(row, col, FormatBarCell(bar, col, forex));
      grid.SetItemBkColour(row, col, colours.background);
      grid.SetItemFgColour(row, col, colours.text);
    }
    grid.SetRowHeight(row, kHistoryRowHeight);
  }
}
