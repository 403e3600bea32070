/*
 * Replaces the frame's own menu with a bar drawn in the client area. InitMenu loads the menu,
 * passes it to the bar and removes the old one. The RecalcLayout that follows sizes the bar to its
 * items at the top left, in the band whose height GetTopReserve returns.
 */
#include "platform/guikit/GuiMDIFrame.h"

IMPLEMENT_DYNAMIC(CGuiMDIFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CGuiMDIFrame, CMDIFrameWnd)
  ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

CGuiMDIFrame::CGuiMDIFrame() {}

BOOL CGuiMDIFrame::InitMenu(UINT nIDMenu) {
  HMENU hMenu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDMenu));
  if (hMenu == nullptr) return FALSE;
  if (!m_wndMenuBar.Create(this, hMenu)) {
    // Create stores the handle before it makes the window, so a null GetMenu means the bar never
    // took ownership and the menu must be freed here.
    if (m_wndMenuBar.GetMenu() == nullptr) ::DestroyMenu(hMenu);
    return FALSE;
  }
  // The system's own menu line would show the same menu a second time.
  HMENU hOld = ::GetMenu(m_hWnd);
  // A detached menu is no longer destroyed along with the window, so it is freed by hand.
  if (hOld != nullptr) {
    ::SetMenu(m_hWnd, nullptr);
    ::DestroyMenu(hOld);
  }
  RecalcLayout();
  return TRUE;
}

void CGuiMDIFrame::ShowHideBar(CControlBar* pBar) {
  if (pBar == nullptr || pBar->m_hWnd == nullptr) return;
  ShowControlBar(pBar, !pBar->IsVisible(), FALSE);
}

int CGuiMDIFrame::GetTopReserve() { return m_wndMenuBar.m_hWnd != nullptr ? CMenuBar::kHeight : 0; }

void CGuiMDIFrame::RecalcLayout(BOOL bNotify) {
  CMDIFrameWnd::RecalcLayout(bNotify);
  if (m_wndMenuBar.m_hWnd != nullptr) {
    CSize size = m_wndMenuBar.GetBarSize();
    m_wndMenuBar.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CGuiMDIFrame::OnSysCommand(UINT nID, LPARAM lParam) {
  // Alt+letter opens the menu bar's item with that mnemonic.
  if ((nID & 0xFFF0) == SC_KEYMENU && lParam != 0 && m_wndMenuBar.m_hWnd != nullptr &&
      m_wndMenuBar.OpenByMnemonic((UINT)lParam))
    return;
  CMDIFrameWnd::OnSysCommand(nID, lParam);
}
