/*
 * Paints a small close box and turns a left press on it into IDCANCEL for the parent window,
 * posted so that the press handler returns before the parent acts.
 */
#include "pecunor/FramedStatic.h"

BEGIN_MESSAGE_MAP(CFramedStatic, CStatic)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CFramedStatic::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  CPen white(PS_SOLID, 1, RGB(255, 255, 255));
  CBrush blue(RGB(0, 0, 255));
  CPen* oldPen = dc.SelectObject(&white);
  CBrush* oldBrush = dc.SelectObject(&blue);
  dc.Rectangle(&r);
  dc.MoveTo(r.left + 2, r.top + 2);
  dc.LineTo(r.right - 2, r.bottom - 2);
  // LineTo leaves out its end point, so this stroke ends at left + 2 and the other at right - 3:
  // both cover the same columns.
  dc.MoveTo(r.right - 3, r.top + 2);
  dc.LineTo(r.left + 1, r.bottom - 2);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}

void CFramedStatic::OnLButtonDown(UINT, CPoint) {
  HWND parent = ::GetParent(m_hWnd);
  if (parent != nullptr) ::PostMessageA(parent, WM_COMMAND, IDCANCEL, 0);
}
