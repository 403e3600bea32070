/*
 * Shows one of several child windows at a time, with a row of tabs below it to choose from.
 * SetCurtab does the switching: the first Addtab, a click and a resize all go through it.
 * LayoutTabs computes the rectangles that OnPaint draws and OnLButtonDown tests, so it must run
 * before either can find a new tab. The panes are held by pointer and not deleted here.
 */
#include "platform/guikit/GuiTabWnd.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CGuiTabWnd, CWnd)
IMPLEMENT_DYNAMIC(CGuiWorkTab, CGuiTabWnd)

BEGIN_MESSAGE_MAP(CGuiTabWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CGuiTabWnd::CGuiTabWnd() : m_nCurrent(-1), m_bActualTitle(TRUE) {}

BOOL CGuiTabWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
  return CWnd::Create(cls, nullptr, dwStyle | WS_CHILD | WS_CLIPCHILDREN, rect, pParentWnd, nID);
}

void CGuiTabWnd::Addtab(CWnd* pParent, CString lpMsg, UINT uIndex) {
  Tab tab = {pParent, lpMsg, (int)uIndex, CRect()};
  m_tabs.push_back(tab);
  LayoutTabs();
  // The first pane goes through SetCurtab, which also sizes it; later ones are hidden until chosen
  // and get their size then.
  if (m_nCurrent < 0) SetCurtab(0);
  else if (pParent != nullptr && pParent->m_hWnd != nullptr) pParent->ShowWindow(SW_HIDE);
}

void CGuiTabWnd::SetCurtab(int nTab) {
  if (nTab < 0 || nTab >= GetCount()) return;
  m_nCurrent = nTab;
  CRect rc;
  GetClientRect(&rc);
  // The pane gets the area above the tabs: a client area 200 high leaves it 0 to 180. The max
  // keeps the height from going negative in a window shorter than the strip.
  rc.bottom = std::max(rc.top, rc.bottom - kTabHeight);
  for (int i = 0; i < GetCount(); i++) {
    CWnd* p = m_tabs[i].pWnd;
    if (p == nullptr || p->m_hWnd == nullptr) continue;
    if (i == nTab) {
      p->MoveWindow(&rc);
      p->ShowWindow(SW_SHOW);
    } else {
      p->ShowWindow(SW_HIDE);
    }
  }
  if (m_bActualTitle && GetParent() != nullptr) GetParent()->SetWindowText(m_tabs[nTab].title);
  Invalidate(FALSE);
}

void CGuiTabWnd::LayoutTabs() {
  if (m_hWnd == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  CClientDC dc(this);
  HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
  int x = rc.left + 2;
  for (Tab& t : m_tabs) {
    CSize ext = dc.GetTextExtent(t.title);
    // The 16 extra pixels leave 8 on each side of the centred title. A title 40 wide in the first
    // tab spans x 2 to 58, and the next tab starts at 58.
    t.rect = CRect(x, rc.bottom - kTabHeight, x + ext.cx + 16, rc.bottom - 1);
    x = t.rect.right;
  }
  ::SelectObject(dc, old);
}

void CGuiTabWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  LayoutTabs();
  // Selecting the current tab again fits its pane to the new size. Before the first Addtab the
  // index is -1 and there is nothing to fit.
  if (m_nCurrent >= 0) SetCurtab(m_nCurrent);
}

void CGuiTabWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CRect strip(rc.left, rc.bottom - kTabHeight, rc.right, rc.bottom);
  dc.FillSolidRect(&strip, ::GetSysColor(COLOR_BTNFACE));
  HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
  dc.SetBkMode(TRANSPARENT);
  for (int i = 0; i < GetCount(); i++) {
    CRect r = m_tabs[i].rect;
    if (i == m_nCurrent) {
      dc.FillSolidRect(&r, ::GetSysColor(COLOR_WINDOW));
      dc.Draw3dRect(&r, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_3DDKSHADOW));
    }
    dc.DrawText(m_tabs[i].title, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
  }
  ::SelectObject(dc, old);
}

void CGuiTabWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  for (int i = 0; i < GetCount(); i++) {
    if (m_tabs[i].rect.PtInRect(point)) {
      SetCurtab(i);
      return;
    }
  }
  CWnd::OnLButtonDown(nFlags, point);
}
