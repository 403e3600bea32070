// Drawing of what QuotePanels.h lays out: the quote panels of foreign exchange
// and futures with their trade lists, from a DC, a panel rectangle, a security
// and its price format, for any chart that shows one.
#pragma once

#include "charts/QuotePanels.h"
#include "platform/classlib/win/ClassLibWin.h"

void DrawPanelLayout(CDC* pDC, const PanelLayout& layout);
// The name and short name stand above the panel at headerTop + 3 and + 22.
void DrawForexQuotePanel(CDC* pDC, const CRect& panel, int headerTop, const CSecurity& security,
                         const char* priceFormat);
void DrawFuturesQuotePanel(CDC* pDC, const CRect& panel, int headerTop, const CSecurity& security,
                           const char* priceFormat);
