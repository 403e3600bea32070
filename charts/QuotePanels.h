// What the quote panels, the trade lists and the cursor readout show: every
// text with its place, alignment, font and colour slot, worked out from a
// security (or a bar) without drawing. DrawPanelLayout draws one; the K-line
// chart and the minute chart share them.
#pragma once

#include <vector>

#include "market/KLineSeries.h"
#include "market/Security.h"
#include "platform/classlib/base/ClassLib.h"

enum PanelAlign { kPanelAlignLeft, kPanelAlignRight, kPanelAlignCentre };

struct PanelText {
  int x, y;         // the text's top at y; x is its left, right or middle edge
  int align;        // PanelAlign
  int fontHeight;   // of the chart font
  int colour;       // colour slot of the current scheme
  UINT stringId;    // non-zero: the text is this string of the program
  CString text;     // otherwise the text itself
};

struct PanelLayout {
  CRect box;                    // filled with colour 15 and framed in 16; empty for none
  std::vector<int> separators;  // solid lines of width 1 in colour 16 across the box at these y
  std::vector<PanelText> texts;
};

// Colour slot of a value against its reference: 17 above by more than 0.0001,
// 18 below by more than 0.0001, 20 otherwise.
int QuoteColourSlot(double value, double reference);

// The direction of a trade from the volume opened and closed: one of "-",
// "多开仓", "多平仓", "空开仓", "空平仓", "双开仓", "双平仓", "多换手", "空换手",
// and its colour slot (17 more opened, 18 more closed, 20 as many).
struct DirectionWord {
  const char* text;
  int colour;
};
DirectionWord GetDirectionWord(double opened, double closed, double last, double bid, double ask);

// Rows of a trade list that fit below firstRow in a panel ending at bottom:
// never negative.
int TradeRowsThatFit(int firstRow, int bottom);
bool IsStockType(const CSecurity& security);

// The quote panels in a panel rectangle; the name and short name stand above
// it, centred, at headerTop + 3 and headerTop + 22. Empty for an empty panel.
PanelLayout BuildForexPanel(const CRect& panel, int headerTop, const CSecurity& security, const char* priceFormat);
PanelLayout BuildFuturesPanel(const CRect& panel, int headerTop, const CSecurity& security,
                              const char* priceFormat);

// The cursor readout of bar `index` in its box; empty when the bar is not in
// the series.
PanelLayout BuildReadout(const CRect& box, const CKLineSeries& series, int index, int cycle, bool forex,
                         const char* priceFormat);
