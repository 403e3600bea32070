/*
 * Turns day bars into grid text. SetupHistoryColumns must run first to build the header row and
 * the columns; FillHistoryRows can then be repeated for each new series and replaces only the rows
 * below the header. Cell texts come from FormatBarCell, and its numbers pass through FormatFixed,
 * which writes the digits itself in ordinary cases and falls back on the C library for the rest.
 */
#include "zolt/views/HistoryListTable.h"

#include <cmath>
#include <cstdint>

#include "market/MarketTime.h"
#include "market/Security.h"

namespace {

// The order is open, low, close, high, and the cases of FormatBarCell must follow it.
const char* const kTitles[kHistoryColumnCount] = {"时间", "开盘", "最低", "收盘", "最高", "涨幅"};

// The date and the open price are centred, the other columns right-aligned.
UINT ColumnFormat(int col) { return col < 2 ? kGridFormatCentered : kGridFormatRight; }

CString FormatPrice(double value, bool forex) { return FormatFixed(value, forex ? 4 : 0); }

}  // namespace

CString FormatFixed(double value, int decimals) {
  static const double kScales[] = {1, 10, 100, 1000, 10000};
  CString text;
  // The scale table covers 0 to 4 decimals only; any other count would index outside it.
  if (decimals < 0 || decimals > 4) {
    text.Format("%.*f", decimals, value);
    return text;
  }
  // The product's rounding error stays below 1e-7 under 1e9, far inside the
  // margin kept around a half, so the nearest whole number is the one the
  // exact value rounds to. Halves, large values, NaN and a negative value that
  // rounds to zero ("-0.0000") take the C library's way.
  const double scaled = std::fabs(value * kScales[decimals]);
  // With 1.23456 and 4 decimals, scaled is 12345.6, whole 12345 and fraction 0.6, so digits
  // becomes 12346 and the text "1.2346".
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  const bool plain = scaled < 1e9 && std::fabs(fraction - 0.5) > 1e-6;
  // The cast happens only when plain holds, because converting NaN or a value too large for 32
  // bits is undefined.
  const uint32_t digits = plain ? (uint32_t)whole + (fraction > 0.5 ? 1u : 0u) : 0u;
  if (!plain || (digits == 0 && std::signbit(value))) {
    text.Format("%.*f", decimals, value);
    return text;
  }
  // Filled from the end. Below 1e9 there are at most ten digits, a point and a sign, so 24 bytes
  // suffice.
  char buffer[24];
  char* p = buffer + sizeof(buffer);
  uint32_t rest = digits;
  // Always writes the full count of decimals, zeros included: 0.05 with 4 decimals has digits 500,
  // which gives "0500" here, and the loop below adds the 0 before the point.
  for (int i = 0; i < decimals; ++i, rest /= 10) *--p = (char)('0' + rest % 10);
  if (decimals > 0) *--p = '.';
  do {
    *--p = (char)('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (value < 0) *--p = '-';
  return CString(p, (int)(buffer + sizeof(buffer) - p));
}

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
      // The cast makes the whole calculation double. An open of 20000 and a close of 20600 give 3,
      // shown as "3" outside foreign exchange.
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
  // Cutting back to the header drops the rows of the previous series before the new count is set.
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
    // Row 1 holds bar 0, so the item data spares a reader the subtraction.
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
