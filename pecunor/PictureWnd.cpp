#include "pecunor/PictureWnd.h"

BEGIN_MESSAGE_MAP(CPictureWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CPictureWnd::CPictureWnd() {
  m_framePen.CreatePen(PS_SOLID, 1, RGB(0, 255, 255));
  m_axisPen.CreatePen(PS_SOLID, 1, RGB(0, 195, 195));
  m_font.CreateFont(-12, 0, 0, 0, 400, FALSE, FALSE, 0, 134, 3, 2, 1, 2, "宋体");
}

CPictureWnd::~CPictureWnd() {
  if (m_memDC.m_hDC != nullptr && m_pOldBitmap != nullptr) m_memDC.SelectObject(m_pOldBitmap);
}

BOOL CPictureWnd::Create(const RECT& rect, CWnd* pParent, UINT nID) {
  return CWnd::Create(AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW)), "", WS_CHILD | WS_VISIBLE,
                      rect, pParent, nID);
}

int CPictureWnd::Rebuild() {
  if (m_hWnd == nullptr) return 0;
  CRect rc;
  GetClientRect(&rc);
  if (rc.Width() <= 0 || rc.Height() <= 0) return 0;
  if (m_memDC.m_hDC != nullptr) {
    if (m_pOldBitmap != nullptr) m_memDC.SelectObject(m_pOldBitmap);
    m_memDC.DeleteDC();
  }
  m_bitmap.DeleteObject();
  CClientDC dc(this);
  if (!m_memDC.CreateCompatibleDC(&dc) || !m_bitmap.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height())) return 0;
  m_pOldBitmap = m_memDC.SelectObject(&m_bitmap);
  m_client = rc;
  DrawLegend(m_memDC, rc.Width(), rc.Height());
  Invalidate(FALSE);
  return 1;
}

void CPictureWnd::DrawLegend(CDC& dc, int w, int h) {
  CFont* oldFont = dc.SelectObject(&m_font);
  dc.FillSolidRect(0, 0, w, h, RGB(0, 0, 0));
  CPen* oldPen = dc.SelectObject(&m_axisPen);
  int band = 5 * h / 7;
  dc.MoveTo(0, band - 10);
  dc.LineTo(w - 50, band - 10);
  dc.MoveTo(w - 50, 0);
  dc.LineTo(w - 50, band - 9);
  dc.MoveTo(0, 16);
  dc.LineTo(w - 50, 16);
  dc.SelectObject(&m_framePen);
  dc.MoveTo(0, 6 * h / 7);
  dc.LineTo(w - 50, 6 * h / 7);
  dc.MoveTo(w - 50, band - 10);
  dc.LineTo(w - 50, 6 * h / 7 + 1);
  dc.SetBkColor(RGB(0, 0, 0));
  dc.SetBkMode(OPAQUE);
  struct Legend {
    int x;
    COLORREF color;
    const char* text;
  } legends[] = {{5, RGB(0, 255, 0), "—上证指数"}, {175, RGB(255, 0, 0), "—投资净值"},
                 {345, RGB(255, 255, 0), "股票市值/净值"}};
  for (const Legend& l : legends) {
    dc.SetTextColor(l.color);
    dc.TextOut(l.x, 2, l.text);
  }
  dc.SelectObject(oldPen);
  dc.SelectObject(oldFont);
}

void CPictureWnd::OnPaint() {
  CPaintDC dc(this);
  if (m_memDC.m_hDC != nullptr) dc.BitBlt(0, 0, m_client.Width(), m_client.Height(), &m_memDC, 0, 0, SRCCOPY);
}

void CPictureWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Rebuild();
}
