// CChart's paint: the memory bitmap, the date axis, the sub-panes, the price
// pane with its bars and overlays, the toggle, and the zoom.
#include <cstring>
#include <memory>

#include "charts/Chart.h"
#include "charts/ChartResources.h"
#include "charts/ChartSettings.h"
#include "charts/DrawingHelpers.h"
#include "charts/LineBatch.h"
#include "indicators/IndicatorNames.h"
#include "market/SecurityList.h"

BOOL CChart::HasOwnerWindow() {
  if (m_pOwner == nullptr) return FALSE;
  CWnd* wnd = m_pOwner->GetChartWindow();
  return wnd != nullptr && wnd->IsWindow();
}

void CChart::Draw(CDC* pDC, int left, int top, int right, int bottom, BOOL reset) {
  if (reset) SetWindow(-1, -1, -1);
  Layout(CRect(left, top, right, bottom));
  Paint(pDC);
}

namespace {

// The memory bitmap a chart paints into, selected into its memory DC. A new
// bitmap of a large client costs more than drawing many of the chart's lines,
// and under Wine a new memory DC costs about as much as the chart's candles,
// so both are kept from one paint to the next while the client's size and the
// kind of target stay the same. For a target of 32 bits a pixel the bitmap is
// a DIB section of that depth, the same pixels as a compatible bitmap, into
// which the line batches set the pixels of their straight lines themselves.
struct PaintBuffer {
  CDC dc;
  CBitmap bitmap;
  CBitmap* oldBitmap = nullptr;
  int width = 0, height = 0, format = 0;
  // The window the last paint was copied to and its layout; null when it
  // went elsewhere. The cursor moves keep the bitmap as the window.
  HWND shows = nullptr;
  CRect client;
  int saved = 0;
  BOOL Create(CDC* target, int w, int h, bool dib32) {
    if (!dc.CreateCompatibleDC(target)) return FALSE;
    if (dib32) {
      BITMAPINFO bi = {};
      bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
      bi.bmiHeader.biWidth = w;
      bi.bmiHeader.biHeight = -h;
      bi.bmiHeader.biPlanes = 1;
      bi.bmiHeader.biBitCount = 32;
      void* bits = nullptr;
      bitmap.Attach(::CreateDIBSection(dc.m_hDC, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    }
    if (bitmap.m_hObject == nullptr && !bitmap.CreateCompatibleBitmap(target, w, h)) return FALSE;
    oldBitmap = dc.SelectObject(&bitmap);
    width = w;
    height = h;
    return TRUE;
  }
  ~PaintBuffer() {
    if (oldBitmap != nullptr) dc.SelectObject(oldBitmap);
  }
};

// What a bitmap compatible with the DC looks like: the depth of the bitmap a
// memory DC holds, or of the display; 0 for printers and metafiles, whose
// bitmaps are made for the one paint.
int TargetFormat(CDC* pDC) {
  if (::GetObjectType(pDC->m_hDC) == OBJ_MEMDC) {
    BITMAP bm = {};
    if (::GetObjectA(::GetCurrentObject(pDC->m_hDC, OBJ_BITMAP), sizeof(bm), &bm) == 0) return 0;
    return 2 * bm.bmBitsPixel * bm.bmPlanes + 1;
  }
  if (pDC->GetDeviceCaps(TECHNOLOGY) != DT_RASDISPLAY) return 0;
  return 2 * pDC->GetDeviceCaps(BITSPIXEL) * pDC->GetDeviceCaps(PLANES);
}

}  // namespace

void CChart::Paint(CDC* pDC) {
  if (!HasOwnerWindow()) return;
  std::unique_ptr<CClientDC> windowDC;
  if (pDC == nullptr) {
    windowDC.reset(new CClientDC(m_pOwner->GetChartWindow()));
    pDC = windowDC.get();
  }
  const int width = m_rcClient.Width(), height = m_rcClient.Height();
  if (width <= 0 || height <= 0) return;
  const int format = TargetFormat(pDC);
  PaintBuffer* kept = static_cast<PaintBuffer*>(m_paintBuffer.get());
  if (kept == nullptr || format == 0 || kept->format != format || kept->width != width || kept->height != height) {
    m_paintBuffer.reset();
    kept = nullptr;
  }
  PaintBuffer once;
  PaintBuffer* buffer = kept;
  if (buffer == nullptr) {
    if (format == 0) {
      buffer = &once;
    } else {
      auto made = std::make_shared<PaintBuffer>();
      made->format = format;
      buffer = made.get();
      m_paintBuffer = made;
    }
    if (!buffer->Create(pDC, width, height, format / 2 == 32)) {
      m_paintBuffer.reset();
      return;
    }
  }
  CDC& memory = buffer->dc;
  // Every paint starts from the DC's state when it was made.
  const int saved = memory.SaveDC();
  memory.SetViewportOrg(-m_rcClient.left, -m_rcClient.top);
  memory.FillSolidRect(&m_rcClient, ChartColor(15));
  // A chart without a security shows nothing: the window keeps what it has.
  if (m_security.HasCode()) {
    CKLineSeries& series = GetSeries();
    const int countBefore = series.GetSize();
    KLineBar lastBefore = {};
    if (countBefore > 0) lastBefore = *series.GetAt(countBefore - 1);
    m_security.BuildIntradayBars(m_nCycle);
    MergeLiveQuote();
    // A new or changed last bar makes the indicators' results of it stale.
    const int countAfter = series.GetSize();
    if (countAfter != countBefore ||
        (countAfter > 0 && std::memcmp(series.GetAt(countAfter - 1), &lastBefore, sizeof(KLineBar)) != 0))
      ClearIndicatorCaches();
    ComputeVisibleRange();

    DrawDateAxis(&memory);
    DrawSubPanes(&memory);
    DrawPricePane(&memory);
    DrawReadout(&memory, m_rcReadout);
    if (IsForex()) DrawForexPanel(&memory);
    else DrawFuturesPanel(&memory);
    pDC->BitBlt(m_rcClient.left, m_rcClient.top, width, height, &memory, m_rcClient.left, m_rcClient.top, SRCCOPY);
  }
  memory.RestoreDC(saved);
  const HWND owner = m_pOwner->GetChartWindow()->m_hWnd;
  buffer->shows = m_security.HasCode() && ::WindowFromDC(pDC->m_hDC) == owner ? owner : nullptr;
  buffer->client = m_rcClient;
}

CDC* CChart::BeginWindowCopy() {
  PaintBuffer* kept = static_cast<PaintBuffer*>(m_paintBuffer.get());
  if (kept == nullptr || !HasOwnerWindow() || kept->shows != m_pOwner->GetChartWindow()->m_hWnd ||
      kept->client != m_rcClient || kept->saved != 0)
    return nullptr;
  kept->saved = kept->dc.SaveDC();
  kept->dc.SetViewportOrg(-m_rcClient.left, -m_rcClient.top);
  return &kept->dc;
}

void CChart::EndWindowCopy(CDC* window, const CRect* rects, int count) {
  PaintBuffer* kept = static_cast<PaintBuffer*>(m_paintBuffer.get());
  if (kept == nullptr || kept->saved == 0) return;
  for (int i = 0; window != nullptr && i < count; ++i) {
    const CRect& r = rects[i];
    if (!r.IsRectEmpty()) window->BitBlt(r.left, r.top, r.Width(), r.Height(), &kept->dc, r.left, r.top, SRCCOPY);
  }
  kept->dc.RestoreDC(kept->saved);
  kept->saved = 0;
}

void CChart::RepaintOnOwner(CDC* pDC) {
  if (!HasOwnerWindow()) return;
  std::unique_ptr<CClientDC> windowDC;
  if (pDC == nullptr) {
    windowDC.reset(new CClientDC(m_pOwner->GetChartWindow()));
    pDC = windowDC.get();
  }
  Paint(pDC);
  m_pOwner->OnChartRepainted(pDC);
}

void CChart::ZoomIn() {
  const int wider = WiderStep(m_nStep);
  if (wider == m_nStep) return;
  m_nStep = wider;
  RepaintOnOwner(nullptr);
}

void CChart::ZoomOut() {
  m_nStep = NarrowerStep(m_nStep);
  RepaintOnOwner(nullptr);
}

void CChart::DrawDateAxis(CDC* pDC) {
  if (m_nFirst < 0 || m_nLast < m_nFirst) return;
  const int top = m_rcClient.bottom - m_nDateAxisHeight;
  pDC->FillSolidRect(CRect(m_rcColumn.left, top + 1, m_rcColumn.right, m_rcClient.bottom), ChartColor(15));
  CFont* oldFont = SelectChartFont(pDC, 12);
  pDC->SetTextColor(ChartColor(23));
  pDC->SetBkColor(ChartColor(15));
  const std::vector<DateLabel> labels =
      BuildDateLabels([pDC](const CString& text) { return static_cast<int>(pDC->GetTextExtent(text).cx); });
  for (const DateLabel& label : labels) pDC->TextOut(label.x, top + 2, label.text);
  pDC->SelectObject(oldFont);
}

void CChart::DrawSubPanes(CDC* pDC) {
  const CDWordArray& sub = GetChartSettings().GetSubChartIndicators();
  for (int pane = 0; pane < 2; ++pane) {
    const CRect& rect = GetSubPaneRect(pane);
    const int id = pane < sub.GetSize() ? static_cast<int>(sub[pane]) : 0;
    PaintSubPane(pDC, rect, kPassBody, id);
    m_bTitleAfterBody = TRUE;
    PaintSubPane(pDC, rect, kPassTitle, id);
    m_bTitleAfterBody = FALSE;
  }
}

void CChart::DrawPricePane(CDC* pDC) {
  const COLORREF back = ChartColor(15), frame = ChartColor(16);
  pDC->FillSolidRect(&m_rcPricePane, back);
  pDC->Draw3dRect(&m_rcPricePane, frame, frame);
  pDC->SetTextColor(ChartColor(24));
  pDC->SetBkColor(back);
  pDC->TextOut(m_rcClient.left + 8, m_rcClient.top + 2, GetCycleName(m_nCycle));
  UINT styleName = IDS_STYLE_KLINE;
  if (m_nStyle == kStyleUSLine) styleName = IDS_STYLE_US_LINE;
  else if (m_nStyle == kStyleTower) styleName = IDS_STYLE_TOWER;
  else if (m_nStyle == kStylePriceLine) styleName = IDS_STYLE_PRICE_LINE;
  CString title;
  title.Format("%s -- %s", LoadChartString(styleName).GetString(), m_security.GetName());
  pDC->TextOut(m_rcPricePane.left + 1, m_rcClient.top + 2, title);

  double minimum = 0, maximum = 0;
  if (!GetPriceRange(m_nFirst, m_nLast, &minimum, &maximum)) return;
  const double base = GetSeries().GetAt(m_nFirst)->close;
  DrawPriceAxis(pDC, m_rcPricePane, m_nPlotStrip, 4, minimum, maximum, TRUE, TRUE, IsForex() ? 4 : 0, m_nAxisMode,
                base);
  DrawBars(pDC, minimum, maximum);
  const CDWordArray& overlays = GetChartSettings().GetMainChartIndicators();
  for (int k = 0; k < overlays.GetSize(); ++k)
    PaintOverlay(pDC, m_rcPricePane, kPassBody, static_cast<int>(overlays[k]), minimum, maximum);
  if (overlays.GetSize() > 0)
    PaintOverlay(pDC, m_rcPricePane, kPassTitle, static_cast<int>(overlays[0]), minimum, maximum);
  DrawCursor(pDC);
  DrawInfoMarkers(pDC);
  DrawPanelToggle(pDC);
}

// The bars of one paint by colour, drawn when the walk is done.
struct CChart::BarInk {
  CLineBatch rising, falling, overlay;
  void Draw(CDC* pDC) {
    rising.Draw(pDC, ChartColor(17));
    falling.Draw(pDC, ChartColor(19));
    // Another security's bars drawn at the chart's bars take one colour.
    overlay.Draw(pDC, ChartColor(23));
  }
};

void CChart::DrawBars(CDC* pDC, double minimum, double maximum) {
  CKLineSeries& series = GetSeries();
  BarInk ink;
  for (int i = m_nFirst; i <= m_nLast && i < series.GetSize(); ++i) {
    const KLineBar& bar = *series.GetAt(i);
    switch (m_nStyle) {
      case kStyleUSLine:
        DrawUSBar(ink, i, bar, minimum, maximum);
        break;
      case kStyleTower:
        if (i > 0) DrawTowerColumn(ink, i, *series.GetAt(i - 1), bar, minimum, maximum);
        break;
      case kStylePriceLine:
        if (i > 0) DrawPriceLineSegment(ink, i, *series.GetAt(i - 1), bar, minimum, maximum);
        break;
      default:
        DrawCandle(ink, i, bar, i > 0 ? series.GetAt(i - 1)->close : 0.0, minimum, maximum, FALSE);
        break;
    }
  }
  pDC->SetBkColor(ChartColor(15));
  ink.Draw(pDC);
}

void CChart::DrawCandle(BarInk& ink, int index, const KLineBar& bar, double previousClose, double minimum,
                        double maximum, BOOL overlay) {
  int left = 0, right = 0, centre = 0;
  if (!GetBarRect(index, nullptr, &left, &right, &centre)) return;
  const Mapping mapping = CandleMapping(minimum);
  const int yOpen = PriceToY(bar.open, mapping, minimum, maximum);
  const int yClose = PriceToY(bar.close, mapping, minimum, maximum);
  const int yHigh = PriceToY(bar.high, mapping, minimum, maximum);
  const int yLow = PriceToY(bar.low, mapping, minimum, maximum);
  const int top = yOpen < yClose ? yOpen : yClose;
  const int bottom = (yOpen < yClose ? yClose : yOpen) + 1;
  const bool falling = bar.close < bar.open || (bar.close == bar.open && bar.close < previousClose);
  CLineBatch& pen = overlay ? ink.overlay : falling ? ink.falling : ink.rising;
  // Each wick reaches the row of its extreme; a line leaves out its end point.
  pen.Segment(centre, yHigh, centre, top);
  if (yLow >= bottom) pen.Segment(centre, bottom, centre, yLow + 1);
  if (bar.close >= bar.open) pen.FrameRect(left, top, right, bottom);
  else pen.FillRect(left, top, right, bottom);
}

void CChart::DrawUSBar(BarInk& ink, int index, const KLineBar& bar, double minimum, double maximum) {
  CRect column;
  int centre = 0;
  if (!GetBarRect(index, &column, nullptr, nullptr, &centre)) return;
  CLineBatch& pen = bar.close < bar.open ? ink.falling : ink.rising;
  const int yHigh = PriceToY(bar.high, kMapFull, minimum, maximum);
  const int yLow = PriceToY(bar.low, kMapFull, minimum, maximum);
  const int yOpen = PriceToY(bar.open, kMapFull, minimum, maximum);
  const int yClose = PriceToY(bar.close, kMapFull, minimum, maximum);
  // The line reaches the low's row and the ticks the column's edges; a line
  // leaves out its end point.
  pen.Segment(centre, yHigh, centre, yLow + 1);
  pen.Segment(column.left, yOpen, centre, yOpen);
  pen.Segment(centre, yClose, column.right, yClose);
}

void CChart::DrawTowerColumn(BarInk& ink, int index, const KLineBar& previous, const KLineBar& bar,
                             double minimum, double maximum) {
  int left = 0, right = 0;
  if (!GetBarRect(index, nullptr, &left, &right, nullptr)) return;
  auto column = [&](double a, double b, bool rising) {
    const int ya = PriceToY(a, kMapReduced, minimum, maximum), yb = PriceToY(b, kMapReduced, minimum, maximum);
    (rising ? ink.rising : ink.falling).FillRect(left, ya < yb ? ya : yb, right, (ya < yb ? yb : ya) + 1);
  };
  const bool previousRises = previous.close > previous.open;
  if (bar.close > bar.open) {
    if (previousRises) {
      column(bar.open, bar.close, true);
    } else if (bar.close > previous.open) {
      column(previous.open, bar.close, true);
      column(bar.open, previous.open, false);
    } else {
      column(bar.open, bar.close, false);
    }
  } else if (bar.close < bar.open) {
    if (!previousRises) {
      column(bar.open, bar.close, false);
    } else if (bar.close < previous.open) {
      column(bar.open, previous.open, true);
      column(bar.close, previous.open, false);
    } else {
      column(bar.open, bar.close, true);
    }
  }
}

void CChart::DrawPriceLineSegment(BarInk& ink, int index, const KLineBar& previous, const KLineBar& bar,
                                  double minimum, double maximum) {
  int from = 0, to = 0;
  if (!GetBarRect(index - 1, nullptr, nullptr, nullptr, &from) || !GetBarRect(index, nullptr, nullptr, nullptr, &to))
    return;
  ink.rising.Segment(from, PriceToY(previous.close, kMapReduced, minimum, maximum), to,
                     PriceToY(bar.close, kMapReduced, minimum, maximum));
}

void CChart::DrawPanelToggle(CDC* pDC) {
  if (m_bHideToggle) return;
  DrawChartPicture(pDC, m_bPanelShown ? IDB_PANEL_SHOWN : IDB_PANEL_HIDDEN, m_rcToggle.left, m_rcToggle.top,
                   m_rcToggle.Width(), m_rcToggle.Height());
}
