// The kit's MDI frame: its menu is drawn by a menu bar in the top band of the
// client area, which leaves the rest of that band to the frame.
#pragma once

#include "platform/classlib/win/ClassLibWin.h"
#include "platform/guikit/MenuBar.h"

class CGuiMDIFrame : public CMDIFrameWnd {
  DECLARE_DYNAMIC(CGuiMDIFrame)
 public:
  CGuiMDIFrame();
  // Moves the menu of resource nIDMenu into the kit's menu bar; FALSE when the
  // menu cannot be loaded or the bar cannot be created.
  BOOL InitMenu(UINT nIDMenu);
  // Shows a hidden bar and hides a visible one.
  void ShowHideBar(CControlBar* pBar);
  CMenuBar* GetMenuBar() { return m_wndMenuBar.m_hWnd != nullptr ? &m_wndMenuBar : nullptr; }

  int GetTopReserve() override;
  void RecalcLayout(BOOL bNotify = TRUE) override;

 public:
  void OnSysCommand(UINT nID, LPARAM lParam) override;

 protected:
  CMenuBar m_wndMenuBar;
  DECLARE_MESSAGE_MAP()
};
