/*
 * Keeps a rendered net-value chart in a memory bitmap and draws the cursor readout over a copy of
 * it. Rebuild reloads the series and repaints the bitmap, on its own call or after a resize.
 * Painting, keys and mouse all end in DrawCursor, which shares m_nCursor, m_scales and the bitmap
 * with them. So moving the cursor never recomputes the series.
 */
#include "pecunor/PictureWnd.h"

#include "pecunor/LedgerStore.h"
#include "pecunor/Messages.h"

BEGIN_MESSAGE_MAP(CPictureWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {
enum { kNoFailure, kOpenFailed, kReadFailed };

// The date as one number, year first: 5 March 2024 gives 20240305.
int32_t Today() {
  CTime now = CTime::GetCurrentTime();
  return now.GetYear() * 10000 + now.GetMonth() * 100 + now.GetDay();
}
}  // namespace

CPictureWnd::CPictureWnd() {}

CPictureWnd::~CPictureWnd() {
  // m_bitmap is destroyed before m_memDC, and GDI does not delete a bitmap still selected into a
  // DC, so the old one goes back first.
  if (m_memDC.m_hDC != nullptr && m_pOldBitmap != nullptr) m_memDC.SelectObject(m_pOldBitmap);
}

BOOL CPictureWnd::Create(const RECT& rect, CWnd* pParent, UINT nID) {
  return CWnd::Create(AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW)), "", WS_CHILD | WS_VISIBLE,
                      rect, pParent, nID);
}

void CPictureWnd::Report(int failure, const char* text) {
  // A failure repeated in a row stays silent; a different one is shown at once.
  if (failure != m_lastFailure && GetParent() != nullptr) Say(GetParent(), text, kTitleFailure);
  m_lastFailure = failure;
}

bool CPictureWnd::LoadSeries() {
  m_series.Clear();
  if (m_pBook == nullptr) return false;
  std::string bytes;
  // The Shanghai composite index: its day file in the market's folder.
  if (ReadWholeFile(m_pBook->Paths().DayFile(false, "000001"), bytes) != FileRead::kRead) {
    // When no start date is found among the accounts, the unread index file goes unreported.
    if (!CNetValueSeries::FindStartDate(m_pBook->accounts, m_series.start)) return false;
    Report(kOpenFailed, "Open SHase\\Day\\000001.day file fail");
    return false;
  }
  switch (m_series.LoadIndexSeries(m_pBook->accounts, bytes, Today())) {
    case CNetValueSeries::Load::kNoAccount: return false;
    case CNetValueSeries::Load::kShortRead:
      Report(kReadFailed, "Read SHase\\Day\\000001.day file fail");
      return false;
    case CNetValueSeries::Load::kLoaded: break;
  }
  // A good read clears the memory, so the same failure is told again if it comes back later.
  m_lastFailure = kNoFailure;
  if (!m_series.BuildNetValueSeries(*m_pBook)) {
    m_series.Clear();
    return false;
  }
  return true;
}

int CPictureWnd::Rebuild() {
  if (m_hWnd == nullptr) return 0;
  CRect rc;
  GetClientRect(&rc);
  if (rc.Width() <= 0 || rc.Height() <= 0) return 0;
  if (m_memDC.m_hDC != nullptr) {
    // The bitmap must leave the DC before either is deleted; both are then made anew at the
    // current client size.
    if (m_pOldBitmap != nullptr) m_memDC.SelectObject(m_pOldBitmap);
    m_memDC.DeleteDC();
  }
  m_pOldBitmap = nullptr;
  m_bitmap.DeleteObject();
  CClientDC dc(this);
  if (!m_memDC.CreateCompatibleDC(&dc) || !m_bitmap.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height())) return 0;
  m_pOldBitmap = m_memDC.SelectObject(&m_bitmap);
  m_client = rc;
  m_hasSeries = LoadSeries();
  // Without a series the painter still runs, with a null pointer, so the bitmap is painted in
  // either case.
  m_scales = m_painter.Paint(m_memDC, rc.Width(), rc.Height(), m_hasSeries ? &m_series : nullptr);
  Invalidate(FALSE);
  return 1;
}

void CPictureWnd::DrawCursor(CDC& dc, int step) {
  if (m_memDC.m_hDC == nullptr) return;
  int w = m_client.Width(), h = m_client.Height();
  size_t n = m_hasSeries ? m_series.index.size() : 0;
  // The readout needs an index and a value for each point, a positive first net value and a
  // horizontal scale; otherwise the bare chart is drawn and the cursor stays put.
  bool readout = n > 0 && m_series.values.size() == n && m_series.values[0].net > 0 && m_scales.xk != 0;
  if (!readout) {
    dc.BitBlt(0, 0, w, h, &m_memDC, 0, 0, SRCCOPY);
    return;
  }
  // With 250 points, a step right from 249 gives 250 and wraps to 0, and a step left from 0 wraps
  // to 249. A cursor left beyond the end of a shorter series also returns to 0.
  m_nCursor += step;
  if (m_nCursor > (int)n - 1) m_nCursor = 0;
  if (m_nCursor < 0) m_nCursor = (int)n - 1;
  // Over a copy: the rendered chart stays as it is for the next readout.
  CDC copy;
  CBitmap bitmap;
  if (!copy.CreateCompatibleDC(&dc) || !bitmap.CreateCompatibleBitmap(&dc, w, h)) {
    dc.BitBlt(0, 0, w, h, &m_memDC, 0, 0, SRCCOPY);
    return;
  }
  CBitmap* old = copy.SelectObject(&bitmap);
  copy.BitBlt(0, 0, w, h, &m_memDC, 0, 0, SRCCOPY);
  m_painter.PaintCursor(copy, m_scales, m_series, (size_t)m_nCursor);
  dc.BitBlt(0, 0, w, h, &copy, 0, 0, SRCCOPY);
  // The local bitmap is destroyed before its DC, so it is deselected here.
  copy.SelectObject(old);
}

void CPictureWnd::DrawCursorNow(int step) {
  CClientDC dc(this);
  DrawCursor(dc, step);
  // The whole client area has just been drawn, so a pending WM_PAINT would only repeat it.
  ValidateRect(nullptr);
}

void CPictureWnd::OnPaint() {
  CPaintDC dc(this);
  DrawCursor(dc, 0);
}

void CPictureWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Rebuild();
}

void CPictureWnd::SelectAt(CPoint point) {
  int h = m_client.Height();
  // Points count from 20 pixels below the plot's top down to six sevenths of the height: at a
  // height of 420, above 360.
  if (point.x < 0 || point.x >= m_client.Width() || point.y < m_scales.plotTop + 20 || point.y >= 6 * h / 7) return;
  int p = m_hasSeries ? m_scales.PointAt(point.x) : -1;
  if (p < 0) return;
  m_nCursor = p;
  DrawCursorNow(0);
}

void CPictureWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  SelectAt(point);
  SetFocus();
  Default();
  (void)nFlags;
}

void CPictureWnd::OnMouseMove(UINT nFlags, CPoint point) {
  if (nFlags & MK_LBUTTON) SelectAt(point);
  Default();
}

void CPictureWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_LEFT) DrawCursorNow(-1);
  else if (nChar == VK_RIGHT) DrawCursorNow(1);
  else CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CPictureWnd::PreTranslateMessage(MSG* pMsg) {
  // Before the dialog's navigation, which would move the focus on arrows.
  if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd && (pMsg->wParam == VK_LEFT || pMsg->wParam == VK_RIGHT)) {
    // TRUE ends the message here, so OnKeyDown does not move the cursor a second time.
    DrawCursorNow(pMsg->wParam == VK_LEFT ? -1 : 1);
    return TRUE;
  }
  return FALSE;
}
