/*
 * Show decides whether the text needs the tip, keeps the hover rectangle, font and text for later,
 * then places the window and takes the mouse capture. From then on PreTranslateMessage sees the
 * messages first: it ends the tip through Hide and passes the user's input to what lies beneath.
 * OnPaint draws from the members Show filled, so these must be set before the window appears.
 */
#include "grid/TitleTip.h"

#include <cstring>

BEGIN_MESSAGE_MAP(CTitleTip, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

void RegisterTitleTipClass() {
  WNDCLASSA wc;
  HINSTANCE hInst = AfxGetInstanceHandle();
  // Each constructor comes through here, so a class already registered is left as it is.
  if (::GetClassInfoA(hInst, TITLETIP_CLASSNAME, &wc)) return;
  std::memset(&wc, 0, sizeof(wc));
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = hInst;
  wc.hbrBackground = (HBRUSH)(COLOR_INFOBK + 1);
  wc.lpszClassName = TITLETIP_CLASSNAME;
  if (!AfxRegisterClass(&wc)) AfxThrowResourceException();
}

bool IsButtonPress(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

}  // namespace

CTitleTip::CTitleTip() : m_pParentWnd(nullptr), m_nOffset(0) { RegisterTitleTipClass(); }

CTitleTip::~CTitleTip() {
  if (m_hWnd != nullptr) DestroyWindow();
}

BOOL CTitleTip::Create(CWnd* pParentWnd) {
  m_pParentWnd = pParentWnd;
  return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, TITLETIP_CLASSNAME, nullptr, WS_BORDER | WS_POPUP, 0, 0, 0, 0,
                  pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr, nullptr);
}

void CTitleTip::Show(CRect rectTitle, LPCTSTR lpszTitleText, int xoffset, LPCRECT lpHoverRect,
                     const LOGFONTA* lpLogFont) {
  // ForwardMouse uses the parent without a check; the tip can rely on it because it is not shown
  // without one.
  if (m_hWnd == nullptr || m_pParentWnd == nullptr || rectTitle.IsRectEmpty() || IsWindowVisible()) return;
  // Not while another program is the user's.
  if (::GetFocus() == nullptr) return;
  m_rectHover = lpHoverRect != nullptr ? CRect(*lpHoverRect) : rectTitle;
  m_pParentWnd->ClientToScreen(&m_rectHover);
  m_pParentWnd->ClientToScreen(&rectTitle);

  m_font.DeleteObject();
  LOGFONTA lf;
  if (lpLogFont != nullptr) {
    lf = *lpLogFont;
  } else {
    HFONT hParentFont = (HFONT)m_pParentWnd->SendMessage(WM_GETFONT);
    if (hParentFont == nullptr || ::GetObjectA(hParentFont, sizeof(lf), &lf) != sizeof(lf))
      ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  }
  m_font.CreateFontIndirect(&lf);
  // The blanks count in the measured width: a text that would just fit by itself can still get a
  // tip.
  m_strText = CString(" ") + lpszTitleText + " ";
  m_nOffset = xoffset;

  CClientDC dc(this);
  HGDIOBJ old = ::SelectObject(dc.m_hDC, m_font.m_hObject);
  CSize size = dc.GetTextExtent(m_strText);
  ::SelectObject(dc.m_hDC, old);
  // A width equal to the rectangle's counts as fitting. With an offset of 0, a text 120 wide over
  // a cell 100 wide and a border of 1 gives a window 122 wide.
  if (size.cx + xoffset <= rectTitle.Width()) return;

  const int border = ::GetSystemMetrics(SM_CXBORDER);
  SetWindowPos(&wndTopMost, rectTitle.left, rectTitle.top, size.cx + xoffset + 2 * border, rectTitle.Height(),
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  UpdateWindow();
  SetCapture();
}

void CTitleTip::Hide() {
  if (m_hWnd == nullptr || !IsWindowVisible()) return;
  // Another window may have taken the capture meanwhile; that one must keep it.
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  ShowWindow(SW_HIDE);
}

void CTitleTip::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  HGDIOBJ old = ::SelectObject(dc.m_hDC, m_font.m_hObject);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(::GetSysColor(COLOR_INFOTEXT));
  client.left += m_nOffset;
  dc.DrawText(m_strText, &client, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
  ::SelectObject(dc.m_hDC, old);
}

void CTitleTip::ForwardMouse(const MSG* pMsg, BOOL bPost) {
  // With the mouse captured, positions left of or above the tip are negative, so the words are
  // read as signed.
  POINT pt = {(short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam)};
  ::ClientToScreen(m_hWnd, &pt);
  HWND hTarget = ::WindowFromPoint(pt);
  if (hTarget == nullptr || hTarget == m_hWnd) hTarget = m_pParentWnd->m_hWnd;
  LRESULT hit = ::SendMessageA(hTarget, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
  UINT message = pMsg->message;
  WPARAM wParam = pMsg->wParam;
  LPARAM lParam;
  if (hit == HTCLIENT) {
    ::ScreenToClient(hTarget, &pt);
    lParam = MAKELPARAM(pt.x, pt.y);
  } else {
    // One offset serves moves and button presses, as the non-client messages follow the same order
    // as the client ones.
    message += WM_NCMOUSEMOVE - WM_MOUSEMOVE;
    wParam = (WPARAM)hit;
    lParam = MAKELPARAM(pt.x, pt.y);
  }
  if (bPost) {
    ::PostMessageA(hTarget, message, wParam, lParam);
  } else {
    ::SendMessageA(hTarget, message, wParam, lParam);
  }
}

BOOL CTitleTip::PreTranslateMessage(MSG* pMsg) {
  if (m_hWnd == nullptr || !IsWindowVisible()) return FALSE;
  if (pMsg->message == WM_MOUSEMOVE && pMsg->hwnd == m_hWnd) {
    POINT pt = {(short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam)};
    ::ClientToScreen(m_hWnd, &pt);
    if (!m_rectHover.PtInRect(pt)) {
      // Hide comes before ForwardMouse, so that WindowFromPoint finds the window beneath and not
      // the tip.
      Hide();
      ForwardMouse(pMsg, FALSE);
    }
    return TRUE;
  }
  if (IsButtonPress(pMsg->message) && pMsg->hwnd == m_hWnd) {
    Hide();
    ForwardMouse(pMsg, TRUE);
    return TRUE;
  }
  if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) {
    Hide();
    if (m_pParentWnd != nullptr) m_pParentWnd->PostMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
    return TRUE;
  }
  if (::GetFocus() == nullptr) Hide();
  return FALSE;
}
