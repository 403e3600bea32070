// What the daily-history list puts into its grid: six columns, and one row per
// day bar of a security, oldest first. Portable: CHistoryListView adds the
// window, the feed request and the hand-over to the minute chart.
#pragma once

#include "grid/GridModel.h"
#include "market/KLineSeries.h"
#include "platform/classlib/base/ClassLib.h"

// 时间 开盘 最低 收盘 最高 涨幅; a seventh column, 振幅, is formatted but not shown.
constexpr int kHistoryColumnCount = 6;
constexpr int kHistoryColumnSwing = 6;
constexpr int kHistoryColumnWidth = 150;
constexpr int kHistoryHeaderHeight = 25;
constexpr int kHistoryRowHeight = 22;

const char* GetHistoryColumnTitle(int col);

// "%.*f" of value with 0 to 4 decimals, as the C library gives it, without its
// formatting where the rounding is plain: a refill formats thousands of prices.
CString FormatFixed(double value, int decimals);

// The text of one cell of a bar: the date "%u" in column 0; open, low, close,
// high, then the change (close - open) * 100 / open and the swing
// (high - low) * 100 / open, with "%.4f" for foreign exchange and "%.0f" for
// the rest. The change and the swing of a bar without an open price (at most
// 0.0001) are empty, as is any other column.
CString FormatBarCell(const KLineBar& bar, int col, bool forex);

// The grid as a fresh list: one fixed header row with the titles, their
// formats and item data (the column number), every column 150 pixels wide.
void SetupHistoryColumns(CGridModel& grid);

// The header's colours and height, then one row per bar of the series with
// its texts, formats and colours; column 0's item data is the bar's index.
struct HistoryColours {
  COLORREF background;
  COLORREF headerText;
  COLORREF text;
};
void FillHistoryRows(CGridModel& grid, const CKLineSeries& series, bool forex, const HistoryColours& colours);
