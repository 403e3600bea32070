/*
 * Draws a menu's top-level items as a strip of buttons and opens their popups. Create takes the
 * menu and calls Layout, which caches each item's text and rectangle; painting, hit testing and
 * GetBarSize all work from that cache. Clicks and Alt+letter both end in OpenItem, which stays
 * inside the system's menu loop until the popup closes. m_nHot and m_nOpen hold the highlighted
 * and the open item, -1 for none.
 */
#include "platform/guikit/MenuBar.h"

#include <cctype>

BEGIN_MESSAGE_MAP(CMenuBar, CWnd)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
  ON_MESSAGE(MN_GETHMENU, OnGetHMenu)
END_MESSAGE_MAP()

CMenuBar::CMenuBar() : m_hMenu(nullptr), m_hFont(nullptr), m_bTabbed(FALSE), m_nHot(-1), m_nOpen(-1) {}

CMenuBar::~CMenuBar() {
  // The menu is not attached to a window through SetMenu, so the system does not free it with one.
  if (m_hMenu != nullptr) ::DestroyMenu(m_hMenu);
  if (m_hFont != nullptr) ::DeleteObject(m_hFont);
}

BOOL CMenuBar::Create(CWnd* pParentWnd, HMENU hMenu, UINT nID) {
  // A null or empty menu is refused before m_hMenu is set, so the handle still belongs to the
  // caller. Past this point the bar owns it, even when creating the window fails.
  if (hMenu == nullptr || ::GetMenuItemCount(hMenu) <= 0) return FALSE;
  m_hMenu = hMenu;
  NONCLIENTMETRICSA ncm = {};
  ncm.cbSize = sizeof(ncm);
  // If the metrics cannot be read, m_hFont stays null, and Layout and OnPaint both fall back to
  // the same stock font, so the measured widths still fit the drawn text.
  if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0)) m_hFont = ::CreateFontIndirectA(&ncm.lfMenuFont);
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
  if (!CWnd::CreateEx(0, cls, "MenuBar", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 10, kHeight,
                      AfxHwndOf(pParentWnd), (HMENU)(UINT_PTR)nID))
    return FALSE;
  Layout();
  return TRUE;
}

void CMenuBar::SetTabbed(BOOL bTabbed) {
  m_bTabbed = bTabbed;
  if (m_hWnd != nullptr) Invalidate();
}

void CMenuBar::Layout() {
  m_items.clear();
  HDC hdc = ::GetDC(m_hWnd);
  HGDIOBJ old = ::SelectObject(hdc, m_hFont ? (HGDIOBJ)m_hFont : ::GetStockObject(DEFAULT_GUI_FONT));
  int x = 2;
  int n = ::GetMenuItemCount(m_hMenu);
  for (int i = 0; i < n; i++) {
    Item item;
    char buf[128] = {0};
    ::GetMenuStringA(m_hMenu, i, buf, sizeof(buf), MF_BYPOSITION);
    item.text = buf;
    RECT rc = {0, 0, 0, 0};
    ::DrawTextA(hdc, buf, -1, &rc, DT_SINGLELINE | DT_CALCRECT);
    // A text 30 pixels wide gives a button of 42: the first spans x 2 to 44 and the next starts at
    // 44.
    int w = rc.right - rc.left + 12;
    item.rect = CRect(x, 5, x + w, 25);
    x += w;
    m_items.push_back(item);
  }
  ::SelectObject(hdc, old);
  ::ReleaseDC(m_hWnd, hdc);
}

CSize CMenuBar::GetBarSize() const {
  int right = m_items.empty() ? 0 : m_items.back().rect.right;
  return CSize(right + 2, kHeight);
}

int CMenuBar::HitTest(CPoint point) const {
  for (size_t i = 0; i < m_items.size(); i++)
    if (m_items[i].rect.PtInRect(point)) return (int)i;
  return -1;
}

void CMenuBar::SetHot(int nIndex) {
  // Mouse moves within one item end here, so the bar repaints only when the highlight changes.
  if (nIndex == m_nHot) return;
  m_nHot = nIndex;
  Invalidate(FALSE);
}

void CMenuBar::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
  HGDIOBJ old = ::SelectObject(dc, m_hFont ? (HGDIOBJ)m_hFont : ::GetStockObject(DEFAULT_GUI_FONT));
  dc.SetBkMode(TRANSPARENT);
  for (size_t i = 0; i < m_items.size(); i++) {
    CRect r = m_items[i].rect;
    bool open = (int)i == m_nOpen, hot = (int)i == m_nHot;
    if (open && m_bTabbed) {
      dc.FillSolidRect(&r, ::GetSysColor(COLOR_WINDOW));
      dc.Draw3dRect(&r, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    } else if (open) {
      dc.Draw3dRect(&r, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    } else if (hot) {
      dc.Draw3dRect(&r, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    }
    dc.SetTextColor(::GetSysColor(COLOR_MENUTEXT));
    dc.DrawText(m_items[i].text, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  }
  ::SelectObject(dc, old);
}

void CMenuBar::OpenItem(int nIndex) {
  if (nIndex < 0 || nIndex >= (int)m_items.size()) return;
  HMENU hPopup = ::GetSubMenu(m_hMenu, nIndex);
  if (hPopup == nullptr) {
    // A top-level command item: send it as a menu would.
    UINT id = ::GetMenuItemID(m_hMenu, nIndex);
    // GetMenuItemID gives -1 for an item that opens a submenu and 0 for a separator; neither is a
    // command.
    if (id != (UINT)-1 && id != 0) GetParent()->PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    return;
  }
  m_nOpen = nIndex;
  Invalidate(FALSE);
  // TrackPopupMenu does not return until the popup closes, so the open look is painted now.
  UpdateWindow();
  CRect r = m_items[nIndex].rect;
  ClientToScreen(&r);
  // The frame owns the popup: it gets WM_INITMENUPOPUP (states) and WM_COMMAND.
  ::TrackPopupMenu(hPopup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, r.left, r.bottom, 0,
                   ::GetParent(m_hWnd), nullptr);
  m_nOpen = -1;
  m_nHot = -1;
  Invalidate(FALSE);
}

BOOL CMenuBar::OpenByMnemonic(UINT ch) {
  for (size_t i = 0; i < m_items.size(); i++) {
    const char* t = m_items[i].text;
    // CharNextA steps by whole characters of the ANSI code page, so double-byte titles are walked
    // correctly.
    for (const char* p = t; *p; p = ::CharNextA(p)) {
      if (p[0] == '&' && p[1] != 0 && p[1] != '&') {
        // Case is ignored: both v and V open an item titled "查看(&V)". The first item that matches
        // wins.
        if (std::toupper((unsigned char)p[1]) == std::toupper((int)(ch & 0xFF))) {
          OpenItem((int)i);
          return TRUE;
        }
        break;
      }
    }
  }
  return FALSE;
}

void CMenuBar::OnLButtonDown(UINT, CPoint point) { OpenItem(HitTest(point)); }

void CMenuBar::OnMouseMove(UINT, CPoint point) {
  // Leave tracking ends once WM_MOUSELEAVE has been sent, so each move asks for it again; without
  // it the highlight would stay after the pointer has left.
  TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
  ::TrackMouseEvent(&tme);
  SetHot(HitTest(point));
}

LRESULT CMenuBar::OnMouseLeave(WPARAM, LPARAM) {
  SetHot(-1);
  return 0;
}

// Answers as the system's menu windows do, for code in this process that wants
// the menu behind the bar.
LRESULT CMenuBar::OnGetHMenu(WPARAM, LPARAM) { return (LRESULT)m_hMenu; }
