// CRealTimeChart on a DC: the minute chart with its grid, scale, price line and
// volume sticks, the quote panels, the trade page, and on the owner's window
// the XOR cursor line, its readout, clicks and the markers.
#include <cmath>
#include <vector>

#include "charts/ChartResources.h"
#include "charts/ChartSettings.h"
#include "charts/DashedLine.h"
#include "charts/DrawingHelpers.h"
#include "charts/LineBatch.h"
#include "charts/QuotePanelDrawing.h"
#include "charts/RealTimeChart.h"

// DrawCursor, DrawCursorReadout, SetCursorMinute and OnClick repeat this check instead of storing
// its result, so an owner whose window is not there makes them skip their drawing.
BOOL CRealTimeChart::HasOwnerWindow() const {
  if (m_pOwner == nullptr) return FALSE;
  CWnd* wnd = m_pOwner->GetChartWindow();
  return wnd != nullptr && wnd->IsWindow();
}

// The cursor is reset before the window and DC are checked, so resetCursor takes effect even when
// nothing can be painted. In trade mode the page replaces everything else: no panel, cursor,
// toggle or markers.
void CRealTimeChart::Draw(CDC* pDC, const CRect& rect, BOOL resetCursor) {
  if (resetCursor) m_nCursor = -1;
  if (!HasOwnerWindow() || pDC == nullptr) return;
  Layout(rect);
  // An empty rect leaves the previous layout in place, so this tests the stored pane rather than
  // the argument.
  if (m_rcPane.IsRectEmpty()) return;
  pDC->FillSolidRect(&m_rcPane, ChartColor(15));
  if (m_nMode == kModeTrades) {
    DrawTradePage(pDC);
    return;
  }
  DrawMinuteChart(pDC);
  if (m_bPanelShown) {
    if (IsForex()) DrawForexPanel(pDC);
    else DrawFuturesPanel(pDC);
  }
  // The XOR line goes on after the plots, once per paint over a freshly filled pane.
  // SetCursorMinute counts on finding it there exactly once.
  DrawCursor(pDC);
  // Into the DC being painted: a readout written to the window would be
  // covered by the copy of an off-screen paint.
  DrawCursorReadout(pDC);
  DrawPanelToggle(pDC);
  DrawInfoMarkers(pDC);
}

void CRealTimeChart::DrawMinuteChart(CDC* pDC) {
  const COLORREF back = ChartColor(15);
  const CRect& P = m_rcPane;
  // The time axis.
  pDC->FillSolidRect(CRect(P.left, P.bottom - 18, m_rcPrice.right, P.bottom), back);
  PanelLayout texts;
  for (const MinuteAxisLabel& label : TimeAxisLabels())
    texts.texts.push_back({label.x, P.bottom - 18, kPanelAlignCentre, 12, 23, 0, CString(label.text)});
  // The title.
  CString title;
  title.Format("%s -- %s", LoadChartString(IDS_MINUTE_TITLE).GetString(), m_security.GetName());
  texts.texts.push_back({m_rcPrice.left + 1, P.top + 2, kPanelAlignLeft, 14, 24, 0, title});
  DrawPanelLayout(pDC, texts);

  const MinuteRange range = ComputeRange();
  double low = range.low, high = range.high;
  const bool forex = IsForex() != FALSE;
  // This call widens low and high in place. BuildMinuteLines must come after it and take the
  // widened values, or the price line would not match the grid levels.
  DrawGridAndScale(pDC, range.reference, &low, &high, range.maxVolume, forex ? 4 : 0);

  std::vector<MinuteSegment> line;
  std::vector<MinuteStick> sticks;
  // Forex passes no stick vector, so sticks stays empty and both stick batches below have nothing
  // to add.
  BuildMinuteLines(low, high, range.maxVolume, &line, forex ? nullptr : &sticks);
  CLineBatch price;
  for (const MinuteSegment& s : line) price.Segment(s.ax, s.ay, s.bx, s.by);
  price.Draw(pDC, ChartColor(26));
  CLineBatch rising, falling;
  for (const MinuteStick& s : sticks) (s.colour == 17 ? rising : falling).Segment(s.x, s.bottom, s.x, s.top);
  rising.Draw(pDC, ChartColor(17));
  falling.Draw(pDC, ChartColor(18));
}

// On a plot without area, a row pitch of zero or less, or negative decimals it returns 0 and
// leaves low and high as they were. Otherwise they come back symmetric around r.
int CRealTimeChart::DrawGridAndScale(CDC* pDC, double r, double* low, double* high, double maxVolume, int decimals) {
  const CRect& price = m_rcPrice;
  const CRect& volume = m_rcVolume;
  if (price.Width() <= 0 || price.Height() <= 0 || volume.Width() <= 0 || volume.Height() <= 0 ||
      m_nRowPitch <= 0 || decimals < 0)
    return 0;
  // Without a usable reference the middle of the range stands in: 37000 to 38000 gives 37500.
  if (r < 0.0001) r = (*low + *high) / 2;
  // Row counts are even, so grid row n / 2 falls exactly on the reference, where the wide line is
  // drawn below.
  const int n = GridRows(price.Height(), m_nRowPitch), m = GridRows(volume.Height(), m_nRowPitch);
  const double half = GridHalfSpan(r, *low, *high, n, decimals);
  *low = r - half;
  *high = r + half;

  const COLORREF frame = ChartColor(16);
  pDC->Draw3dRect(&price, frame, frame);
  pDC->Draw3dRect(&volume, frame, frame);
  // The lines of width 1, solid and dotted, in one call; the wide ones apart.
  CLineBatch grid;
  const int ph = price.Height(), vh = volume.Height();
  // Multiplying before dividing keeps rounding from adding up: with ph 300 and n 8 the rows lie 0,
  // 37, 75 and 112 pixels down. The bottom edge is left to the frame.
  for (int i = 0; i < n; ++i) grid.Segment(price.left, price.top + i * ph / n, price.right, price.top + i * ph / n);
  for (int i = 0; i < m; ++i) grid.Segment(volume.left, volume.top + i * vh / m, volume.right, volume.top + i * vh / m);
  for (const MinuteGridLine& g : VerticalGridLines()) {
    if (g.style == MinuteGridLine::kSolid) grid.Segment(g.x, price.top, g.x, volume.bottom);
    else if (g.style == MinuteGridLine::kWide) DrawLine(pDC, 2, frame, g.x, price.top, g.x, volume.bottom);
    else ForEachDash(g.x, price.top, g.x, volume.bottom, [&grid](int ax, int ay, int bx, int by) { grid.Segment(ax, ay, bx, by); });
  }
  grid.Draw(pDC, frame);
  DrawLine(pDC, 2, frame, price.left, price.top + ph / 2, price.right, price.top + ph / 2);

  // The levels and their distance from the reference, written in one pass.
  CString format;
  format.Format("%%.%df", decimals);
  // A tiny negative level would print as "-0"; anything above -unit becomes 0. With no decimals
  // unit is 0.51, so -0.3 is written as "0".
  const double unit = 0.51 * std::pow(10.0, -decimals);
  PanelLayout labels;
  for (int j = 0; n > 0 && j <= n; ++j) {
    double p = *low + (*high - *low) * j / n;
    if (p < 0 && p > -unit) p = 0;
    // Levels count up from the bottom while y grows downward, hence n - j. The 7 pixels raise the
    // text so that it sits beside its line.
    const int y = price.top + (n - j) * ph / n - 7;
    const int colour = p - r > 0.0001 ? 17 : p - r < -0.0001 ? 18 : 20;
    CString text, percent;
    text.Format(format, p);
    // The percentage has no sign; the colour slot tells above from below. With r 38000, a level of
    // 38760 gives 2.00%.
    percent.Format("%.2f%%", r > 0.0001 ? std::fabs(p - r) * 100 / r : 0.0);
    labels.texts.push_back({price.left - 1, y, kPanelAlignRight, 12, colour, 0, text});
    labels.texts.push_back({price.right + 3, y, kPanelAlignLeft, 12, colour, 0, percent});
  }
  DrawPanelLayout(pDC, labels);
  CFont* oldFont = SelectChartFont(pDC, 12);
  pDC->SetBkColor(ChartColor(15));
  if (m > 0)
    DrawPriceScale(pDC, ChartColor(20), m, volume.left, volume.top, volume.bottom, 0, maxVolume, FALSE, FALSE, 0);
  pDC->SelectObject(oldFont);
  return 1;
}

// XOR drawing undoes itself: a second call with the same cursor, minutes and layout restores the
// pixels. Change any of these between the two calls and a stray line remains.
void CRealTimeChart::DrawCursor(CDC* pDC) {
  if (m_nMode != kModeMinutes || pDC == nullptr || !HasOwnerWindow()) return;
  const CMinuteArray& minutes = m_security.GetMinuteArray();
  if (m_nCursor < 0 || m_nCursor >= minutes.GetSize()) return;
  const int x = TimeToX(minutes.GetData()[m_nCursor].time);
  CPen pen(PS_SOLID, 1, ChartColor(26));
  CPen* oldPen = pDC->SelectObject(&pen);
  const int oldMode = pDC->SetROP2(R2_XORPEN);
  pDC->MoveTo(x, m_rcPrice.top);
  pDC->LineTo(x, m_rcPane.bottom - m_nTimeAxisHeight);
  pDC->SetROP2(oldMode);
  pDC->SelectObject(oldPen);
}

void CRealTimeChart::DrawCursorReadout(CDC* pDC) {
  if (m_nMode != kModeMinutes || pDC == nullptr || !HasOwnerWindow()) return;
  // The first 180 pixels are left to the title. Filling the rest removes the previous readout,
  // also when the cursor is now -1.
  pDC->FillSolidRect(CRect(m_rcPrice.left + 180, m_rcPane.top, m_rcPrice.right, m_rcPrice.top - 1), ChartColor(15));
  DrawPanelLayout(pDC, BuildCursorReadout());
}

void CRealTimeChart::DrawInfoMarkers(CDC* pDC) {
  // The list is rebuilt on each minute-chart paint, and OnClick indexes the same list.
  BuildInfoMarkers();
  if (m_markers.empty() || pDC == nullptr) return;
  for (const InfoMarker& marker : m_markers)
    DrawChartPictureTransparent(pDC, IDB_INFO_MARKER, marker.rect.left, marker.rect.top, RGB(0, 0, 0));
}

void CRealTimeChart::DrawPanelToggle(CDC* pDC) {
  // This flag stops the toggle's picture and its clicks; whether Draw paints the panel depends on
  // m_bPanelShown alone.
  if (m_bHidePanel || pDC == nullptr) return;
  DrawChartPicture(pDC, m_bPanelShown ? IDB_PANEL_SHOWN : IDB_PANEL_HIDDEN, m_rcToggle.left, m_rcToggle.top,
                   m_rcToggle.Width(), m_rcToggle.Height());
}

void CRealTimeChart::DrawForexPanel(CDC* pDC) {
  DrawForexQuotePanel(pDC, m_rcPanel, m_rcPane.top, m_security, m_szPriceFormat);
}

void CRealTimeChart::DrawFuturesPanel(CDC* pDC) {
  DrawFuturesQuotePanel(pDC, m_rcPanel, m_rcPane.top, m_security, m_szPriceFormat);
}

void CRealTimeChart::DrawTradePage(CDC* pDC) {
  for (const PanelLayout& part : BuildTradePage()) DrawPanelLayout(pDC, part);
}

// ---- On the owner's window ----

void CRealTimeChart::SetCursorMinute(int index) {
  if (m_nMode != kModeMinutes || !HasOwnerWindow()) return;
  CClientDC dc(m_pOwner->GetChartWindow());
  // Drawing the line again takes it off.
  DrawCursor(&dc);
  // The member may change only after the old line is off, because DrawCursor reads it. With an
  // unchanged index the two draws cancel out and the line stays.
  const int old = m_nCursor;
  m_nCursor = index;
  if (index != old) DrawCursorReadout(&dc);
  DrawCursor(&dc);
  DrawPanelToggle(&dc);
}

void CRealTimeChart::MoveCursor(int delta) {
  if (m_nMode != kModeMinutes) return;
  // When there is no record to move to, PrepareMove gives -1, which takes the line off.
  SetCursorMinute(PrepareMove(delta));
}

void CRealTimeChart::CursorLeft() { MoveCursor(-1); }
void CRealTimeChart::CursorRight() { MoveCursor(1); }

void CRealTimeChart::CursorHome() {
  if (m_nMode != kModeMinutes) return;
  SetCursorMinute(m_security.GetMinuteArray().GetSize() > 0 ? 0 : -1);
}

void CRealTimeChart::CursorEnd() {
  if (m_nMode != kModeMinutes) return;
  // With no minutes this is 0 - 1 = -1, the value for no cursor.
  SetCursorMinute(m_security.GetMinuteArray().GetSize() - 1);
}

void CRealTimeChart::OnClick(const CPoint& point) {
  if (m_nMode != kModeMinutes) return;
  // The hit is taken first, before the toggle or the owner's list can change anything. A click on
  // the toggle does not end the handling: markers and cursor still follow, and a hit of -1 removes
  // the cursor.
  const int hit = HitMinute(point);
  if (!m_bHidePanel && m_rcToggle.PtInRect(point)) {
    m_bPanelShown = !m_bPanelShown;
    // Invalidate only queues a repaint, so the cursor below is still drawn over the picture now on
    // screen.
    if (HasOwnerWindow()) m_pOwner->GetChartWindow()->Invalidate(TRUE);
  }
  const int marker = HitMarker(point);
  if (marker >= 0 && m_pOwner != nullptr)
    m_pOwner->ShowInfoList(m_security.GetCode(), m_markers[marker].records, kInfoKind);
  SetCursorMinute(hit);
}
