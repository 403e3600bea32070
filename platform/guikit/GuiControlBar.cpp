/*
 * Draws a docking bar with a caption strip, a close mark and a child window that fills the rest.
 * Create builds the window and keeps the parent frame as the dock site; resizing fits the first
 * child and repaints; a click on the mark asks that frame to hide the bar. Painting and clicking
 * share GetCloseRect, so the mark and its hit area stay together.
 */
#include "platform/guikit/GuiControlBar.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CGuiControlBar, CControlBar)

BEGIN_MESSAGE_MAP(CGuiControlBar, CControlBar)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CGuiControlBar::CGuiControlBar() : m_sizeHorz(200, 150), m_sizeVert(200, 200), m_nGap(0) {}

BOOL CGuiControlBar::Create(LPCTSTR lpszWindowName, DWORD dwStyle, CWnd* pParentWnd, UINT nID) {
  // Bits in the high word, such as WS_VISIBLE, mean window styles may be mixed in, so only the
  // listed bar flags are kept.
  m_dwStyle = dwStyle & 0xFFFF0000 ? (dwStyle & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY | CBRS_TOOLTIPS | CBRS_FLYBY |
                                                 CBRS_SIZE_DYNAMIC | CBRS_GRIPPER))
                                   : dwStyle;
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
  DWORD style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (dwStyle & WS_VISIBLE);
  if (!CWnd::CreateEx(0, cls, lpszWindowName, style, 0, 0, m_sizeHorz.cx, m_sizeHorz.cy, AfxHwndOf(pParentWnd),
                      (HMENU)(UINT_PTR)nID))
    return FALSE;
  // Null when the parent is not a frame; a click on the close mark then hides nothing.
  m_pDockSite = DYNAMIC_DOWNCAST(CFrameWnd, pParentWnd);
  return TRUE;
}

CSize CGuiControlBar::CalcFixedLayout(BOOL, BOOL bHorz) { return bHorz ? m_sizeHorz : m_sizeVert; }

void CGuiControlBar::GetInsideRect(LPRECT lpRect) const {
  GetClientRect(lpRect);
  lpRect->top += kTitleHeight;
  ::InflateRect(lpRect, -m_nGap, 0);
}

CRect CGuiControlBar::GetCloseRect() const {
  CRect rc;
  GetClientRect(&rc);
  // A 14 by 14 square: in a bar 200 wide it runs from x 184 to 198 and from y 2 to 16.
  return CRect(rc.right - 16, 2, rc.right - 2, 16);
}

void CGuiControlBar::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CRect title(rc.left, rc.top, rc.right, rc.top + kTitleHeight);
  dc.FillSolidRect(&title, ::GetSysColor(COLOR_ACTIVECAPTION));
  CString text;
  GetWindowText(text);
  HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(::GetSysColor(COLOR_CAPTIONTEXT));
  CRect textRect = title;
  textRect.left += 4;
  dc.DrawText(text, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  CRect close = GetCloseRect();
  dc.DrawText("×", 2, &close, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  ::SelectObject(dc, old);
  CRect body(rc.left, rc.top + kTitleHeight, rc.right, rc.bottom);
  dc.FillSolidRect(&body, ::GetSysColor(COLOR_BTNFACE));
}

void CGuiControlBar::OnSize(UINT nType, int cx, int cy) {
  CControlBar::OnSize(nType, cx, cy);
  // The first child fills the inside of the bar.
  HWND hChild = ::GetWindow(m_hWnd, GW_CHILD);
  if (hChild != nullptr) {
    CRect inside;
    // In a bar lower than its title the inside height is negative, so it is held at 0 below.
    GetInsideRect(&inside);
    ::MoveWindow(hChild, inside.left, inside.top, inside.Width(), std::max(0, (int)inside.Height()), TRUE);
  }
  Invalidate(FALSE);
}

void CGuiControlBar::OnLButtonDown(UINT nFlags, CPoint point) {
  if (GetCloseRect().PtInRect(point) && m_pDockSite != nullptr) {
    m_pDockSite->ShowControlBar(this, FALSE, FALSE);
    return;
  }
  CControlBar::OnLButtonDown(nFlags, point);
}
