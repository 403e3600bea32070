// The child frame of every view: maximised, with the context menus of the three
// main views and Alt+F4 for the whole program.
#pragma once

#include "platform/classlib/win/ClassLibWin.h"

class CChildFrame : public CMDIChildWnd {
  DECLARE_DYNCREATE(CChildFrame)
 public:
  CChildFrame();
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnGetMinMaxInfo(MINMAXINFO* lpMMI) override;

  // The context-menu resource of a view, 0 for views without one.
  static UINT GetContextMenuId(const CView* pView);
  // Removes the 240-minute item from every level of hPopup unless the current
  // security is a foreign-exchange one (or there is none).
  static void PrepareContextMenu(HMENU hPopup);

 protected:
  void ShowContextMenu(UINT nMenuId, CPoint ptScreen);
  DECLARE_MESSAGE_MAP()
};

// The size limits of the main frame and its children: the work area of the
// desktop, so that a taskbar at any edge, or none, leaves a usable window.
void ApplyWorkAreaLimits(MINMAXINFO* lpMMI, BOOL bTopLevel);
