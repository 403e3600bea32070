/*
 * Paints a finished PanelLayout into a DC: first the box with its frame and separators, then the
 * texts in list order. The forex and futures functions build the layout and pass it straight on,
 * so positions and colour slots are settled before drawing starts.
 */
#include "charts/QuotePanelDrawing.h"

#include "charts/ChartSettings.h"
#include "charts/DrawingHelpers.h"

void DrawPanelLayout(CDC* pDC, const PanelLayout& layout) {
  if (pDC == nullptr) return;
  const COLORREF back = ChartColor(15), frame = ChartColor(16);
  if (!layout.box.IsRectEmpty()) {
    pDC->FillSolidRect(&layout.box, back);
    pDC->Draw3dRect(&layout.box, frame, frame);
    for (int y : layout.separators) DrawLine(pDC, 1, frame, layout.box.left, y, layout.box.right, y);
  }
  // As DrawTextAt for each text, with the font, colours and alignment changed
  // only where they change: a panel writes some hundred texts.
  const UINT oldAlign = pDC->SetTextAlign(TA_TOP | TA_LEFT);
  pDC->SetBkColor(back);
  CFont* oldFont = nullptr;
  // No text has these values, so the first one sets both font and colour.
  int height = -1, colour = -1;
  UINT align = TA_TOP | TA_LEFT;
  for (const PanelText& t : layout.texts) {
    if (t.fontHeight != height) {
      CFont* previous = SelectChartFont(pDC, t.fontHeight);
      // Only the first selection returns the font the DC came with; later ones return a chart
      // font, so they must not overwrite it.
      if (oldFont == nullptr) oldFont = previous;
      height = t.fontHeight;
    }
    if (t.colour != colour) {
      pDC->SetTextColor(ChartColor(t.colour));
      colour = t.colour;
    }
    const UINT want = TA_TOP | (t.align == kPanelAlignRight ? TA_RIGHT : t.align == kPanelAlignCentre ? TA_CENTER
                                                                                                         : TA_LEFT);
    if (want != align) {
      pDC->SetTextAlign(want);
      align = want;
    }
    // A non-zero string id wins over the text stored beside it.
    pDC->TextOut(t.x, t.y, t.stringId != 0 ? LoadChartString(t.stringId) : t.text);
  }
  pDC->SetTextAlign(oldAlign);
  // Without texts no font was selected, and there is nothing to put back.
  if (oldFont != nullptr) pDC->SelectObject(oldFont);
}

void DrawForexQuotePanel(CDC* pDC, const CRect& panel, int headerTop, const CSecurity& security,
                         const char* priceFormat) {
  DrawPanelLayout(pDC, BuildForexPanel(panel, headerTop, security, priceFormat));
}

void DrawFuturesQuotePanel(CDC* pDC, const CRect& panel, int headerTop, const CSecurity& security,
                           const char* priceFormat) {
  DrawPanelLayout(pDC, BuildFuturesPanel(panel, headerTop, security, priceFormat));
}
