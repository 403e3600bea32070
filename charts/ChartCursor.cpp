// CChart on the owner's window: the XOR cursor line and its moves, clicks, the
// cursor texts and the readout, the quote panels and the information markers.
#include <memory>

#include "charts/Chart.h"
#include "charts/ChartResources.h"
#include "charts/ChartSettings.h"
#include "charts/DrawingHelpers.h"
#include "charts/QuotePanelDrawing.h"
#include "indicators/IndicatorTable.h"

void CChart::DrawCursor(CDC* pDC) {
  if (pDC == nullptr || !HasOwnerWindow()) return;
  int centre = 0;
  if (m_nCursor < 0 || !GetBarRect(m_nCursor, nullptr, nullptr, nullptr, &centre)) return;
  CPen pen(PS_SOLID, 1, ChartColor(26));
  CPen* oldPen = pDC->SelectObject(&pen);
  const int oldMode = pDC->SetROP2(R2_XORPEN);
  pDC->MoveTo(centre, m_rcClient.bottom);
  pDC->LineTo(centre, m_rcPlot.top);
  pDC->SetROP2(oldMode);
  pDC->SelectObject(oldPen);
  DrawInfoMarkers(pDC);
}

void CChart::SetCursorBar(int index) {
  if (!HasOwnerWindow()) return;
  CClientDC dc(m_pOwner->GetChartWindow());
  // Drawing the line again takes it off; the last paint's bitmap follows.
  DrawCursor(&dc);
  if (CDC* copy = BeginWindowCopy()) {
    DrawCursor(copy);
    EndWindowCopy(nullptr, nullptr, 0);
  }
  const BOOL moved = index >= 0 ? ScrollWindowTo(index) : FALSE;
  const int old = m_nCursor;
  m_nCursor = index;
  if (moved) {
    Paint(&dc);
    m_pOwner->OnChartRepainted(&dc);
    return;
  }
  if (index != old) RefreshCursorTexts();
  DrawCursor(&dc);
  if (CDC* copy = BeginWindowCopy()) {
    DrawCursor(copy);
    EndWindowCopy(nullptr, nullptr, 0);
  }
}

void CChart::MoveCursor(int delta) { SetCursorBar(PrepareMove(delta)); }
void CChart::CursorLeft() { MoveCursor(-1); }
void CChart::CursorRight() { MoveCursor(1); }

void CChart::PageLeft() { MoveCursor(-GetPageSize()); }
void CChart::PageRight() { MoveCursor(GetPageSize()); }

void CChart::CursorHome() {
  if (m_nCursor >= 0) SetCursorBar(m_nFirst);
  else StepLowerPane(FALSE);
}

void CChart::CursorEnd() {
  if (m_nCursor >= 0) SetCursorBar(m_nLast);
  else StepLowerPane(TRUE);
}

void CChart::OnClick(const CPoint& point) {
  if (!m_bHideToggle && m_rcToggle.PtInRect(point)) {
    m_bPanelShown = !m_bPanelShown;
    if (HasOwnerWindow()) m_pOwner->GetChartWindow()->Invalidate(TRUE);
  }
  const int marker = HitMarker(point);
  if (marker >= 0) {
    if (m_pOwner != nullptr) m_pOwner->ShowInfoList(m_security.GetCode(), m_markers[marker].records, 1);
    return;
  }
  if (m_rcColumn.PtInRect(point)) {
    // A click beside every bar clears the cursor.
    const int bar = HitBar(point);
    if (bar != m_nCursor) SetCursorBar(bar);
  }
}

void CChart::OnDoubleClick(const CPoint& point) {
  OnClick(point);
  const int id = IndicatorAt(point);
  if (id != 0 && m_pOwner != nullptr) m_pOwner->OpenIndicatorParameters(id);
}

void CChart::RefreshCursorTexts() {
  if (!HasOwnerWindow()) return;
  CClientDC dc(m_pOwner->GetChartWindow());
  IChartSettings& settings = GetChartSettings();
  const CDWordArray& overlays = settings.GetMainChartIndicators();
  if (overlays.GetSize() > 0) {
    double minimum = 0, maximum = 0;
    if (GetPriceRange(m_nFirst, m_nLast, &minimum, &maximum))
      PaintOverlay(&dc, m_rcPricePane, kPassTitle, static_cast<int>(overlays[0]), minimum, maximum);
  }
  // Outside the price pane the sub-panes' titles, which draw their boxes again,
  // and the readout are drawn into the last paint's bitmap, where the lines
  // are set straight into its pixels, and copied to the window.
  CDC* copy = BeginWindowCopy();
  CDC* target = copy != nullptr ? copy : &dc;
  const CDWordArray& sub = settings.GetSubChartIndicators();
  CRect panes;
  for (int pane = 0; pane < 2 && pane < sub.GetSize(); ++pane) {
    const int id = static_cast<int>(sub[pane]);
    const CRect& rect = GetSubPaneRect(pane);
    // The MIKE table is its body: it is drawn again under its title.
    if (id == kIndicatorMIKE) PaintSubPane(target, rect, kPassBody, id);
    PaintSubPane(target, rect, kPassTitle, id);
    // With the labels left of the box, which may reach below it.
    panes.UnionRect(&panes, CRect(m_rcClient.left, rect.top, rect.right, m_rcClient.bottom));
  }
  DrawReadout(target, m_rcReadout);
  if (copy != nullptr) {
    const CRect changed[] = {panes, m_rcReadout};
    EndWindowCopy(&dc, changed, 2);
  }
}

void CChart::DrawReadout(CDC* pDC, const CRect& rect) {
  if (m_nFirst < 0 || m_nLast < m_nFirst || m_nCursor < 0) return;
  DrawPanelLayout(pDC, BuildReadout(rect, GetSeries(), m_nCursor, m_nCycle, IsForex() != FALSE, m_szPriceFormat));
}

void CChart::DrawForexPanel(CDC* pDC) {
  DrawForexQuotePanel(pDC, m_rcPanel, m_rcClient.top, m_security, m_szPriceFormat);
}

void CChart::DrawFuturesPanel(CDC* pDC) {
  DrawFuturesQuotePanel(pDC, m_rcPanel, m_rcClient.top, m_security, m_szPriceFormat);
}

void CChart::DrawInfoMarkers(CDC* pDC) {
  BuildInfoMarkers();
  if (m_markers.empty() || pDC == nullptr) return;
  for (const InfoMarker& marker : m_markers)
    DrawChartPictureTransparent(pDC, IDB_INFO_MARKER, marker.rect.left, marker.rect.top, RGB(0, 0, 0));
}
