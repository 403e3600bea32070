#include "zolt/ChildFrame.h"

#include "market/MarketTag.h"
#include "market/Security.h"
#include "market/SecurityList.h"
#include "zolt/MainFrame.h"
#include "zolt/ViewAccess.h"
#include "zolt/ZOLTApp.h"
#include "zolt/res/resource.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
  ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

CChildFrame::CChildFrame() {}

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_VISIBLE | WS_MAXIMIZE;
  return CMDIChildWnd::PreCreateWindow(cs);
}

UINT CChildFrame::GetContextMenuId(const CView* pView) {
  if (IsViewOf(pView, ZoltView::kQuoteList)) return IDR_MENU_QUOTELIST;
  if (IsViewOf(pView, ZoltView::kRealTime)) return IDR_MENU_REALTIME;
  if (IsViewOf(pView, ZoltView::kGraph)) return IDR_MENU_GRAPHVIEW;
  return 0;
}

static void RemoveCommandEverywhere(HMENU hMenu, UINT nID) {
  for (int i = ::GetMenuItemCount(hMenu) - 1; i >= 0; i--) {
    HMENU hSub = ::GetSubMenu(hMenu, i);
    if (hSub != nullptr) RemoveCommandEverywhere(hSub, nID);
    else if (::GetMenuItemID(hMenu, i) == nID) ::DeleteMenu(hMenu, i, MF_BYPOSITION);
  }
}

void CChildFrame::PrepareContextMenu(HMENU hPopup) {
  const CSecurityList& list = GetSecurityList();
  int index = list.GetCurrentIndex();
  if (index < 0 || index >= (int)list.GetSize()) return;  // no current security: the item stays
  MarketTag market = list.GetData()[index].GetMarket();
  if (market != kMarketJZWH && market != kMarketGCWH) RemoveCommandEverywhere(hPopup, ID_PERIOD_240MIN);
}

void CChildFrame::ShowContextMenu(UINT nMenuId, CPoint ptScreen) {
  CMenu menu;
  if (!menu.LoadMenu(nMenuId)) return;
  HMENU hPopup = ::GetSubMenu(menu, 0);
  if (hPopup == nullptr) return;
  PrepareContextMenu(hPopup);
  // Owned by the main frame, so its commands take the frame's route to the views.
  ::TrackPopupMenu(hPopup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, 0, AfxHwndOf(GetMainFrame()),
                   nullptr);
}

BOOL CChildFrame::PreTranslateMessage(MSG* pMsg) {
  UINT msg = pMsg->message;
  if (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP || msg == WM_NCRBUTTONDOWN || msg == WM_NCRBUTTONUP) {
    CWnd* pTarget = CWnd::FromHandlePermanent(pMsg->hwnd);
    CView* pView = pTarget != nullptr && pTarget->IsKindOf(RUNTIME_CLASS(CView)) ? static_cast<CView*>(pTarget)
                                                                                 : GetActiveView();
    UINT nMenuId = GetContextMenuId(pView);
    if (GetMainFrame() != nullptr && nMenuId != 0) {
      if (msg == WM_RBUTTONUP) {
        CPoint pt((short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam));
        ::ClientToScreen(pMsg->hwnd, &pt);
        ShowContextMenu(nMenuId, pt);
      }
      return TRUE;
    }
  }
  // Alt+F4 anywhere closes the program, not just this frame. Alt+S (the character
  // 115) is left alone.
  if ((msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP) && pMsg->wParam == VK_F4) {
    if (CWnd* pMain = AfxGetMainWnd()) pMain->PostMessage(WM_CLOSE);
    return TRUE;
  }
  return CMDIChildWnd::PreTranslateMessage(pMsg);
}

void ApplyWorkAreaLimits(MINMAXINFO* lpMMI, BOOL bTopLevel) {
  RECT work;
  if (!::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) return;
  lpMMI->ptMaxSize.x = work.right - work.left + 5;
  lpMMI->ptMaxSize.y = work.bottom - work.top + 8;
  lpMMI->ptMaxTrackSize = lpMMI->ptMaxSize;
  // The system's offset of a maximised window, moved into the work area.
  if (bTopLevel) {
    lpMMI->ptMaxPosition.x += work.left;
    lpMMI->ptMaxPosition.y += work.top;
  }
  lpMMI->ptMinTrackSize.x = 620;
  lpMMI->ptMinTrackSize.y = 300;
}

void CChildFrame::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  CMainFrame* pMain = GetMainFrame();
  if (pMain != nullptr && pMain->IsFullScreen()) {
    CRect rc = pMain->GetFullScreenRect();
    lpMMI->ptMaxSize.x = lpMMI->ptMaxPosition.x = lpMMI->ptMaxTrackSize.x = rc.Width();
    lpMMI->ptMaxSize.y = lpMMI->ptMaxPosition.y = lpMMI->ptMaxTrackSize.y = rc.Height();
  } else {
    ApplyWorkAreaLimits(lpMMI, FALSE);
  }
  CMDIChildWnd::OnGetMinMaxInfo(lpMMI);
  // The default processing has sized a maximised child to the space the main
  // window leaves it; at the main window's own smallest size that space is
  // less than 620 x 300, and a larger minimum would push the frame's bottom
  // (the quote list's group tabs) out of sight.
  if (lpMMI->ptMinTrackSize.x > lpMMI->ptMaxSize.x) lpMMI->ptMinTrackSize.x = lpMMI->ptMaxSize.x;
  if (lpMMI->ptMinTrackSize.y > lpMMI->ptMaxSize.y) lpMMI->ptMinTrackSize.y = lpMMI->ptMaxSize.y;
}
