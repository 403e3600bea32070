/*
 * Implements frame windows, the MDI main frame and its children, and the bars docked in them. A
 * frame's creation builds its client (a view or the MDI client), then lays out the bars in list
 * order and gives the client what remains. Commands and keys go to the innermost active object
 * first and move outwards. Frames delete themselves once their window is gone, so a frame pointer
 * must not be used after a failed creation or a close. Frames and bars point at each other, and
 * both sides clear these links when they are destroyed.
 */
#include "platform/classlib/win/FrameWnd.h"

#include <algorithm>

#include "platform/classlib/win/Document.h"
#include "platform/classlib/win/Gdi.h"
#include "platform/classlib/win/Menu.h"
#include "platform/classlib/win/View.h"
#include "platform/classlib/win/WinApp.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)
IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

// ---- CFrameWnd ----

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_CLOSE()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_ERASEBKGND()
  ON_WM_INITMENUPOPUP()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd()
    : m_hAccelTable(nullptr), m_nIDHelp(0), m_bAutoMenuEnable(TRUE), m_pViewActive(nullptr), m_dwDockStyle(0) {}

CFrameWnd::~CFrameWnd() {
  if (m_hAccelTable != nullptr) ::DestroyAcceleratorTable(m_hAccelTable);
}

// Registers a class that carries the resource's icon. The background is a system colour index plus
// one, the form in which a window class takes a colour instead of a brush.
LPCTSTR CFrameWnd::GetIconWndClass(DWORD, UINT nIDResource) {
  HICON hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
  return AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1), hIcon);
}

// Fills in a class only if the caller gave none, so the one LoadFrame gets from GetIconWndClass is
// kept.
BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.lpszClass == nullptr)
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
  return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(LPCTSTR lpszResourceName) {
  // A frame takes one table for its lifetime: a second load is refused and the first table stays
  // in use.
  if (m_hAccelTable != nullptr) return FALSE;
  m_hAccelTable = ::LoadAcceleratorsA(AfxGetResourceHandle(), lpszResourceName);
  return m_hAccelTable != nullptr;
}

// One resource id serves the title string, icon, menu and accelerators. The title is the string up
// to its first newline, so "Editor\nText" gives "Editor".
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  m_nIDHelp = nIDResource;
  CString strFull;
  strFull.LoadString(nIDResource);
  int nl = strFull.Find('\n');
  m_strTitle = nl >= 0 ? strFull.Left(nl) : strFull;
  LPCTSTR lpszClass = GetIconWndClass(dwDefaultStyle, nIDResource);
  if (!Create(lpszClass, m_strTitle, dwDefaultStyle, rectDefault, pParentWnd, MAKEINTRESOURCEA(nIDResource), 0,
              pContext))
    return FALSE;
  // The result is ignored, so a frame without an accelerator table still counts as loaded.
  LoadAccelTable(MAKEINTRESOURCEA(nIDResource));
  // With a context, no initial update is sent here, and the views wait for one from elsewhere.
  if (pContext == nullptr) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
  return TRUE;
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
  m_strTitle = lpszWindowName ? lpszWindowName : "";
  HMENU hMenu = nullptr;
  if (lpszMenuName != nullptr) {
    hMenu = ::LoadMenuA(AfxGetResourceHandle(), lpszMenuName);
    // A frame's menu may be drawn by a menu bar of its own instead (see the GUI
    // kit); a missing menu resource is not an error here.
  }
  // The context travels as the creation parameter and comes back to OnCreate in lpCreateParams.
  if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top, AfxHwndOf(pParentWnd), hMenu, (LPVOID)pContext)) {
    // A window that got as far as owning the menu destroys it along with itself, so the handle is
    // tested before it is destroyed here. No member is touched on this path, as the frame may
    // already be deleted.
    if (hMenu != nullptr && !::IsMenu(hMenu)) hMenu = nullptr;
    if (hMenu != nullptr) ::DestroyMenu(hMenu);
    return FALSE;
  }
  return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
  CCreateContext* pContext = (CCreateContext*)lpcs->lpCreateParams;
  return OnCreateHelper(lpcs, pContext);
}

// Shared by plain frames and MDI children, which unpack the context differently. The client is
// built before the layout runs, so RepositionBars finds a pane to size. Returning -1 makes the
// system abandon the window.
int CFrameWnd::OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  if (!OnCreateClient(lpcs, pContext)) return -1;
  RecalcLayout();
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
  // A frame without a context or view class is valid; it just starts with no view.
  if (pContext != nullptr && pContext->m_pNewViewClass != nullptr) {
    if (CreateView(pContext, AFX_IDW_PANE_FIRST_ID) == nullptr) return FALSE;
  }
  return TRUE;
}

// Makes a view from its runtime class. An object that is no window is deleted here; once Create
// has been called, the object looks after its own deletion.
CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
  CObject* pObject = pContext->m_pNewViewClass->CreateObject();
  if (pObject == nullptr) return nullptr;
  CWnd* pView = DYNAMIC_DOWNCAST(CWnd, pObject);
  if (pView == nullptr) {
    delete pObject;
    return nullptr;
  }
  // A view that fails to create has deleted itself already.
  if (!pView->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext)) return nullptr;
  // A hidden frame skips this; during creation OnCreateHelper lays it out anyway.
  if (GetStyle() & WS_VISIBLE) RecalcLayout();
  return pView;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
  CView* pViewOld = m_pViewActive;
  if (pViewNew == pViewOld) return;
  // Stored before the notifications, so a handler that asks the frame for its active view gets the
  // new one. The old view is told before the new, and either may be null.
  m_pViewActive = pViewNew;
  if (!bNotify) return;
  if (pViewOld != nullptr) pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
  if (pViewNew != nullptr) pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument() {
  CView* pView = GetActiveView();
  return pView ? pView->GetDocument() : nullptr;
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
  // -1 means "as fits": a minimised frame is restored, a visible one stays as it is, and a hidden
  // one is shown at normal size.
  if (nCmdShow == -1) nCmdShow = IsIconic() ? SW_RESTORE : (IsWindowVisible() ? SW_SHOW : SW_SHOWNORMAL);
  ShowWindow(nCmdShow);
  if (IsWindowVisible()) BringWindowToTop();
}

// Adding a bar twice has no effect. The list order is the layout order, so bars added earlier lie
// nearer the frame's edge.
void CFrameWnd::AddControlBar(CControlBar* pBar) {
  if (std::find(m_bars.begin(), m_bars.end(), pBar) == m_bars.end()) m_bars.push_back(pBar);
}

// Harmless for a bar that is not listed, so a bar may be removed both when its window goes and
// when it is deleted.
void CFrameWnd::RemoveControlBar(CControlBar* pBar) {
  m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), pBar), m_bars.end());
}

// Picks the side from the dock bar id. With id 0 the bar's style decides, tested in the order
// bottom, left, right; everything else ends up at the top.
void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT) {
  UINT side = CBRS_ALIGN_TOP;
  switch (nDockBarID) {
    case AFX_IDW_DOCKBAR_BOTTOM: side = CBRS_ALIGN_BOTTOM; break;
    case AFX_IDW_DOCKBAR_LEFT: side = CBRS_ALIGN_LEFT; break;
    case AFX_IDW_DOCKBAR_RIGHT: side = CBRS_ALIGN_RIGHT; break;
    case 0:
      // The bar's own alignment, else the first side that both allow.
      if (pBar->m_dwStyle & CBRS_ALIGN_BOTTOM) side = CBRS_ALIGN_BOTTOM;
      else if (pBar->m_dwStyle & CBRS_ALIGN_LEFT) side = CBRS_ALIGN_LEFT;
      else if (pBar->m_dwStyle & CBRS_ALIGN_RIGHT) side = CBRS_ALIGN_RIGHT;
      break;
    default: break;
  }
  // Side and site are set before the layout, which reads the side to place the bar.
  pBar->m_nDockSide = side;
  pBar->m_pDockSite = this;
  AddControlBar(pBar);
  RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL) {
  pBar->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
  // Laying out again lets the pane take the space of a hidden bar or make room for a shown one.
  RecalcLayout();
}

// Cuts one strip per visible bar off the client area and leaves the rest to the pane. With a
// client of 800 by 600 and no top reserve, a top bar 36 high followed by a left bar 100 wide gets
// the strips (0,0)-(800,36) and (0,36)-(100,600), and the pane gets (100,36)-(800,600).
void CFrameWnd::RepositionBars(UINT, UINT, UINT nIDLeftOver, LPRECT lpRectClient) {
  CRect rc;
  GetClientRect(&rc);
  rc.top += GetTopReserve();
  for (CControlBar* pBar : m_bars) {
    if (pBar->m_hWnd == nullptr || !pBar->IsVisible()) continue;
    BOOL bHorz = pBar->m_nDockSide == CBRS_ALIGN_TOP || pBar->m_nDockSide == CBRS_ALIGN_BOTTOM;
    CSize size = pBar->CalcFixedLayout(TRUE, bHorz);
    CRect bar = rc;
    // Each strip is clamped to the space still free, so a bar that is too large is cut off instead
    // of overlapping those before it.
    switch (pBar->m_nDockSide) {
      case CBRS_ALIGN_BOTTOM: bar.top = std::max(rc.top, rc.bottom - size.cy); rc.bottom = bar.top; break;
      case CBRS_ALIGN_LEFT: bar.right = std::min(rc.right, rc.left + size.cx); rc.left = bar.right; break;
      case CBRS_ALIGN_RIGHT: bar.left = std::max(rc.left, rc.right - size.cx); rc.right = bar.left; break;
      default: bar.bottom = std::min(rc.bottom, rc.top + size.cy); rc.top = bar.bottom; break;
    }
    pBar->MoveWindow(&bar);
  }
  // A caller that passes a rectangle gets the remaining space back and the pane stays where it is,
  // though the bars have been moved.
  if (lpRectClient != nullptr) {
    *lpRectClient = rc;
    return;
  }
  // Views and the MDI client are created with the same pane id, so this lookup serves both kinds
  // of frame.
  HWND hPane = ::GetDlgItem(m_hWnd, nIDLeftOver);
  if (hPane != nullptr) ::MoveWindow(hPane, rc.left, rc.top, rc.Width(), std::max(0, rc.Height()), TRUE);
}

// Has a side effect: finding the rectangle also places the bars.
void CFrameWnd::GetPaneRect(LPRECT lpRect) { RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST_ID, lpRect); }

void CFrameWnd::RecalcLayout(BOOL) {
  if (m_hWnd == nullptr) return;
  RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST_ID);
}

// Joins the frame's own title and the document name: "Doc - App" with FWS_PREFIXTITLE, "App - Doc"
// without it. A null or empty name gives the title alone.
void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName) {
  CString title;
  if (lpszDocName != nullptr && *lpszDocName != 0) {
    if (GetStyle() & FWS_PREFIXTITLE) title.Format("%s - %s", lpszDocName, (LPCTSTR)m_strTitle);
    else title.Format("%s - %s", (LPCTSTR)m_strTitle, lpszDocName);
  } else {
    title = m_strTitle;
  }
  CString current;
  GetWindowText(current);
  // The idle update comes through here repeatedly, so the caption is set only when it differs,
  // which avoids needless repainting.
  if (current != title) SetWindowText(title);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  // Without this style the caption belongs to the program and is left alone.
  if (!(GetStyle() & FWS_ADDTOTITLE)) return;
  CDocument* pDoc = GetActiveDocument();
  UpdateFrameTitleForDocument(bAddToTitle && pDoc != nullptr ? (LPCTSTR)pDoc->GetTitle() : nullptr);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
  // Only keyboard messages are offered to the accelerator table; a translated key is used up and
  // must not be dispatched again.
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable != nullptr &&
      ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg))
    return TRUE;
  return CWnd::PreTranslateMessage(pMsg);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The active view (and through it the document) first, then the frame, then the application.
  CView* pView = GetActiveView();
  if (pView != nullptr && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* pApp = AfxGetApp();
  return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::OnDestroy() {
  // Bars may outlive the frame. With their site cleared, their own clean-up does not call back
  // into a deleted frame.
  for (CControlBar* pBar : m_bars) pBar->m_pDockSite = nullptr;
  m_bars.clear();
  m_pViewActive = nullptr;
  CWnd::OnDestroy();
}

// Called after the window's last message. The frame must therefore be allocated with new, and
// nothing may touch it afterwards.
void CFrameWnd::PostNcDestroy() { delete this; }

// Asks the document first, then either closes the whole document or just this frame. For an
// m_bAutoDelete document, the views are searched for one that lives in another frame.
void CFrameWnd::OnClose() {
  CDocument* pDocument = GetActiveDocument();
  if (pDocument != nullptr && !pDocument->CanCloseFrame(this)) return;
  // The last frame of a document that deletes itself closes the document instead.
  if (pDocument != nullptr && pDocument->m_bAutoDelete) {
    BOOL bOtherFrame = FALSE;
    for (POSITION pos = pDocument->GetFirstViewPosition(); pos != nullptr;) {
      CView* pView = pDocument->GetNextView(pos);
      if (pView->GetParentFrame() != this) bOtherFrame = TRUE;
    }
    if (!bOtherFrame) {
      // This destroys the frames of the document, this one included, so the method must return
      // without using a member.
      pDocument->OnCloseDocument();
      return;
    }
    pDocument->PreCloseFrame(this);
  }
  DestroyWindow();
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A minimised frame has no useful client area, so the layout waits until it is restored.
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
  CView* pView = GetActiveView();
  // The keyboard belongs to the view; without passing the focus on, typing would stop at the frame
  // after it is activated.
  if (pView != nullptr && pView->m_hWnd != nullptr) pView->SetFocus();
  else CWnd::OnSetFocus(pOldWnd);
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* pDC) {
  // The view covers the client area; erasing under it only flickers.
  if (m_pViewActive != nullptr) return TRUE;
  return CWnd::OnEraseBkgnd(pDC);
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu) {
  // The system's own handling runs first; after it, the items are brought up to date before the
  // popup appears. The system menu holds no program commands and is skipped.
  Default();
  if (bSysMenu) return;
  UpdateMenuStates(pPopupMenu->m_hMenu, m_bAutoMenuEnable);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  OnUpdateFrameTitle(TRUE);
  return 0;
}

// ---- CMDIFrameWnd ----

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() : m_hWndMDIClient(nullptr) {}

// Takes the last popup of the menu bar as the window menu, to which the MDI client adds its list
// of children. The context is not used: views belong to the child frames.
BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*) {
  CMenu* pMenu = nullptr;
  if (HMENU hMenu = ::GetMenu(m_hWnd)) {
    int n = ::GetMenuItemCount(hMenu);
    if (n > 0) pMenu = CMenu::FromHandle(::GetSubMenu(hMenu, n - 1));
  }
  return CreateClient(lpcs, pMenu);
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu* pWindowMenu) {
  CLIENTCREATESTRUCT ccs;
  ccs.hWindowMenu = pWindowMenu ? pWindowMenu->m_hMenu : nullptr;
  ccs.idFirstChild = AFX_IDM_FIRST_MDICHILD;
  // Created with no size, because the RecalcLayout in OnCreateHelper places it through its pane
  // id. The 'ccs' structure is only needed during the call.
  m_hWndMDIClient = ::CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                      WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VSCROLL |
                                          WS_HSCROLL | MDIS_ALLCHILDSTYLES,
                                      0, 0, 0, 0, m_hWnd, (HMENU)(UINT_PTR)AFX_IDW_PANE_FIRST_ID,
                                      AfxGetInstanceHandle(), &ccs);
  return m_hWndMDIClient != nullptr;
}

// An MDI frame needs this default procedure instead of the usual one, as it also does the MDI part
// of activation, menus and sizing.
LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefFrameProcA(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

void CMDIFrameWnd::OnSize(UINT nType, int, int) {
  // DefFrameProc would size the MDI client over the whole client area.
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

// Returns null when there is no client, no active child, or one that is not a CMDIChildWnd object.
// Without a client, pbMaximized is not written, so callers set it beforehand.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
  if (m_hWndMDIClient == nullptr) return nullptr;
  BOOL bMax = FALSE;
  HWND h = (HWND)::SendMessageA(m_hWndMDIClient, WM_MDIGETACTIVE, 0, (LPARAM)&bMax);
  if (pbMaximized) *pbMaximized = bMax;
  CWnd* p = CWnd::FromHandlePermanent(h);
  return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) ? static_cast<CMDIChildWnd*>(p) : nullptr;
}

// Falls back to the main frame itself, so the result is not null.
CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  CMDIChildWnd* pChild = MDIGetActive();
  return pChild ? static_cast<CFrameWnd*>(pChild) : this;
}

CView* CMDIFrameWnd::GetActiveView() const { return m_pViewActive; }

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if (!(GetStyle() & FWS_ADDTOTITLE)) return;
  BOOL bMax = FALSE;
  CMDIChildWnd* pChild = MDIGetActive(&bMax);
  CDocument* pDoc = pChild ? pChild->GetActiveDocument() : nullptr;
  // A maximised child's caption is joined to the frame's by the system.
  if (bAddToTitle && pChild != nullptr && !bMax && pDoc != nullptr) UpdateFrameTitleForDocument(pDoc->GetTitle());
  else UpdateFrameTitleForDocument(nullptr);
}

// Tries the active child's accelerators, then the frame's own, then the MDI system keys such as
// Ctrl+F4. The first that takes the key ends the search, so a child can override a key of the main
// frame.
BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
    CMDIChildWnd* pActiveChild = MDIGetActive();
    if (pActiveChild != nullptr && pActiveChild->PreTranslateMessage(pMsg)) return TRUE;
    if (m_hAccelTable != nullptr && ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg)) return TRUE;
    if (m_hWndMDIClient != nullptr && ::TranslateMDISysAccel(m_hWndMDIClient, pMsg)) return TRUE;
  }
  return FALSE;
}

// The active child's route runs through its view, the child itself and the application. With a
// child open, the application is thus asked before the main frame's own handlers.
BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  CMDIChildWnd* pActiveChild = MDIGetActive();
  if (pActiveChild != nullptr && pActiveChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- CMDIChildWnd ----

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_MDIACTIVATE()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() {}

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CHILD;
  return CFrameWnd::PreCreateWindow(cs);
}

// Unlike the base version it passes no menu, as a child window cannot have one, and sends no
// initial update.
BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  m_nIDHelp = nIDResource;
  CString strFull;
  strFull.LoadString(nIDResource);
  int nl = strFull.Find('\n');
  m_strTitle = nl >= 0 ? strFull.Left(nl) : strFull;
  LPCTSTR lpszClass = GetIconWndClass(dwDefaultStyle, nIDResource);
  if (!Create(lpszClass, m_strTitle, dwDefaultStyle, rectDefault, pParentWnd, nullptr, 0, pContext)) return FALSE;
  LoadAccelTable(MAKEINTRESOURCEA(nIDResource));
  return TRUE;
}

// Creates the window by asking the MDI client for it, not by a direct call, so that the client
// lists the child. The main frame is the given parent if that is one, else the application's main
// window.
BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CWnd* pParentWnd, LPCTSTR, DWORD, CCreateContext* pContext) {
  CMDIFrameWnd* pMain = nullptr;
  if (pParentWnd != nullptr && pParentWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
    pMain = static_cast<CMDIFrameWnd*>(pParentWnd);
  else if (CWnd* p = AfxGetMainWnd(); p != nullptr && p->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
    pMain = static_cast<CMDIFrameWnd*>(p);
  if (pMain == nullptr || pMain->m_hWndMDIClient == nullptr) {
    // No window exists that could trigger the clean-up, so the object is deleted here. After FALSE
    // the caller must not use the pointer.
    PostNcDestroy();
    return FALSE;
  }
  m_strTitle = lpszWindowName ? lpszWindowName : "";
  CREATESTRUCT cs = {};
  cs.style = dwStyle | WS_CHILD;
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.x = rect.left;
  cs.y = rect.top;
  cs.cx = rect.right - rect.left;
  cs.cy = rect.bottom - rect.top;
  cs.hwndParent = pMain->m_hWndMDIClient;
  cs.lpCreateParams = pContext;
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  // Filled from cs after PreCreateWindow, so changes a derived class made there take effect.
  MDICREATESTRUCTA mcs;
  mcs.szClass = cs.lpszClass;
  mcs.szTitle = cs.lpszName;
  mcs.hOwner = AfxGetInstanceHandle();
  mcs.x = cs.x;
  mcs.y = cs.y;
  mcs.cx = cs.cx;
  mcs.cy = cs.cy;
  // Shown (and maximised) once it is fully created.
  mcs.style = cs.style & ~(WS_MAXIMIZE | WS_VISIBLE);
  mcs.lParam = (LPARAM)pContext;
  // The hook ties this object to the window about to be created, so its first messages already
  // arrive here. If the hook is still unused afterwards, no window took the object over, and it is
  // deleted.
  AfxHookWindowCreate(this);
  HWND hWnd = (HWND)::SendMessageA(pMain->m_hWndMDIClient, WM_MDICREATE, 0, (LPARAM)&mcs);
  if (!AfxUnhookWindowCreate()) PostNcDestroy();
  if (hWnd == nullptr) return FALSE;
  if (cs.style & WS_VISIBLE) {
    ::BringWindowToTop(hWnd);
    // Minimised wins over maximised when both styles are set.
    if (cs.style & WS_MINIMIZE) ShowWindow(SW_SHOWMINIMIZED);
    else if (cs.style & WS_MAXIMIZE) ShowWindow(SW_SHOWMAXIMIZED);
    else ShowWindow(SW_SHOWNORMAL);
    pMain->MDIActivate(this);
    ::SendMessageA(pMain->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
  }
  return TRUE;
}

// For an MDI child the creation parameter is the MDICREATESTRUCT given to the client; the context
// sits in its lParam.
int CMDIChildWnd::OnCreate(LPCREATESTRUCT lpcs) {
  MDICREATESTRUCTA* lpmcs = (MDICREATESTRUCTA*)lpcs->lpCreateParams;
  CCreateContext* pContext = lpmcs ? (CCreateContext*)lpmcs->lParam : nullptr;
  return OnCreateHelper(lpcs, pContext);
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefMDIChildProcA(m_hWnd, message, wParam, lParam);
}

// The direct parent is the MDI client and the frame is the client's parent, so it takes two steps
// up.
CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
  HWND hClient = ::GetParent(m_hWnd);
  CWnd* p = CWnd::FromHandlePermanent(hClient ? ::GetParent(hClient) : nullptr);
  return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? static_cast<CMDIFrameWnd*>(p) : nullptr;
}

// The parent of a child frame is the MDI client; these requests go to it so that its own record of
// the active and maximised child stays right.
void CMDIChildWnd::MDIActivate() { ::SendMessageA(::GetParent(m_hWnd), WM_MDIACTIVATE, (WPARAM)m_hWnd, 0); }
void CMDIChildWnd::MDIMaximize() { ::SendMessageA(::GetParent(m_hWnd), WM_MDIMAXIMIZE, (WPARAM)m_hWnd, 0); }
void CMDIChildWnd::MDIRestore() { ::SendMessageA(::GetParent(m_hWnd), WM_MDIRESTORE, (WPARAM)m_hWnd, 0); }
void CMDIChildWnd::MDIDestroy() { ::SendMessageA(::GetParent(m_hWnd), WM_MDIDESTROY, (WPARAM)m_hWnd, 0); }

BOOL CMDIChildWnd::DestroyWindow() {
  if (m_hWnd == nullptr) return FALSE;
  // MDI children must go through their client, which keeps its own list.
  MDIDestroy();
  // The message is handled before the call returns and the object may be gone by now, so only a
  // constant is returned.
  return TRUE;
}

void CMDIChildWnd::ActivateFrame(int nCmdShow) {
  if (nCmdShow == -1) nCmdShow = IsWindowVisible() ? SW_SHOW : SW_SHOWNORMAL;
  ShowWindow(nCmdShow);
  MDIActivate();
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  CMDIFrameWnd* pMain = GetMDIFrame();
  if ((GetStyle() & FWS_ADDTOTITLE) && bAddToTitle) {
    CDocument* pDoc = GetActiveDocument();
    if (pDoc != nullptr) {
      CString current;
      GetWindowText(current);
      // The child's caption is the document title alone. The main frame is updated afterwards in
      // either case, since its caption depends on the active child.
      if (current != pDoc->GetTitle()) SetWindowText(pDoc->GetTitle());
    }
  }
  if (pMain != nullptr) pMain->OnUpdateFrameTitle(bAddToTitle);
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg) {
  CMDIFrameWnd* pMain = GetMDIFrame();
  // The child's table is used, but the command is sent to the main frame, whose OnCmdMsg offers it
  // to the active child first. FALSE lets the main frame go on with its own table.
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable != nullptr && pMain != nullptr &&
      ::TranslateAcceleratorA(pMain->m_hWnd, m_hAccelTable, pMsg))
    return TRUE;
  return FALSE;
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd*, CWnd*) {
  Default();
  // A repeated activation does not notify the view again. The view is passed as both new and old,
  // because the child's active view stays the same when the user switches between children.
  const BOOL bChanged = bActivate != m_bMDIActive;
  m_bMDIActive = bActivate;
  CView* pView = GetActiveView();
  if (pView != nullptr && bChanged) pView->OnActivateView(bActivate, pView, pView);
  if (CMDIFrameWnd* pMain = GetMDIFrame()) pMain->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::OnSize(UINT nType, int cx, int cy) {
  Default();  // DefMDIChildProc keeps the client's maximised state
  if (nType != SIZE_MINIMIZED) RecalcLayout();
  (void)cx;
  (void)cy;
}

// ---- control bars ----

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CControlBar::CControlBar()
    : m_dwStyle(0), m_dwDockStyle(0), m_nDockSide(CBRS_ALIGN_TOP), m_pDockSite(nullptr), m_bAutoDelete(FALSE),
      m_sizeDefault(0, 24) {}

CControlBar::~CControlBar() {
  if (m_pDockSite != nullptr) m_pDockSite->RemoveControlBar(this);
}

CSize CControlBar::CalcFixedLayout(BOOL, BOOL) { return m_sizeDefault; }

// Clearing the site keeps the destructor from removing the bar a second time. The delete comes
// last, as no member may be used after it.
void CControlBar::PostNcDestroy() {
  if (m_pDockSite != nullptr) m_pDockSite->RemoveControlBar(this);
  m_pDockSite = nullptr;
  if (m_bAutoDelete) delete this;
}

// Hidden bars are skipped to save work on idle. The handlers are looked up from the dock site, or
// from the parent frame if the bar has none; wParam says whether items without a handler are
// disabled.
LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  if (IsVisible()) {
    CFrameWnd* pTarget = m_pDockSite ? m_pDockSite : GetParentFrame();
    if (pTarget != nullptr) OnUpdateCmdUI(pTarget, (BOOL)wParam);
  }
  return 0;
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  return CreateEx(pParentWnd, 0, dwStyle, CRect(0, 0, 0, 0), nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect, UINT nID) {
  // Keeps the caller's low style bits if they name a side, else uses CBRS_TOP. The optional flags
  // are added separately because they lie outside those 16 bits or are lost with the default.
  m_dwStyle = dwStyle & CBRS_ALIGN_ANY ? (dwStyle & 0xFFFF) : CBRS_TOP;
  m_dwStyle |= dwStyle & (CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC | CBRS_GRIPPER);
  // The CCS styles stop the control from placing and sizing itself against its parent, which would
  // work against RepositionBars.
  DWORD style = (dwStyle & (WS_VISIBLE | WS_CHILD)) | WS_CHILD | WS_CLIPSIBLINGS | CCS_NODIVIDER | CCS_NOPARENTALIGN |
                CCS_NORESIZE | dwCtrlStyle;
  if (!CWnd::CreateEx(0, TOOLBARCLASSNAMEA, nullptr, style, 0, 0, 0, 0, AfxHwndOf(pParentWnd),
                      (HMENU)(UINT_PTR)nID))
    return FALSE;
  // The control needs the structure size before any button is added.
  SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
  // Null when the parent is not a frame; the bar then works but is not laid out.
  m_pDockSite = DYNAMIC_DOWNCAST(CFrameWnd, pParentWnd);
  if (m_pDockSite != nullptr) m_pDockSite->AddControlBar(this);
  return TRUE;
}

// The toolbar resource: version, button width, height, count, then one id per
// button (0 for a separator), all 16-bit little-endian.
BOOL CToolBar::LoadToolBar(UINT nIDResource) {
  HINSTANCE hInst = AfxGetResourceHandle();
  HRSRC hRsrc = ::FindResourceA(hInst, MAKEINTRESOURCEA(nIDResource), MAKEINTRESOURCEA(241));
  if (hRsrc == nullptr) return FALSE;
  DWORD size = ::SizeofResource(hInst, hRsrc);
  HGLOBAL hGlobal = ::LoadResource(hInst, hRsrc);
  const BYTE* p = hGlobal ? (const BYTE*)::LockResource(hGlobal) : nullptr;
  // The four header words take 8 bytes and must be there before any of them is read.
  if (p == nullptr || size < 8) return FALSE;
  auto word = [p](DWORD off) { return (WORD)(p[off] | (p[off + 1] << 8)); };
  WORD width = word(2), height = word(4), count = word(6);
  // Checks that the whole id list fits: 5 entries need 8 + 2 * 5 = 18 bytes.
  if (size < 8u + 2u * count) return FALSE;
  SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(width, height));
  SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(width + 7, height + 7));
  // Separators have no picture in the bitmap, so only nonzero ids are counted.
  int images = 0;
  for (WORD i = 0; i < count; i++)
    if (word(8 + 2 * i) != 0) images++;
  TBADDBITMAP ab = {hInst, (UINT_PTR)nIDResource};
  SendMessage(TB_ADDBITMAP, images, (LPARAM)&ab);
  int image = 0;
  for (WORD i = 0; i < count; i++) {
    TBBUTTON b = {};
    b.idCommand = word(8 + 2 * i);
    if (b.idCommand == 0) {
      b.fsStyle = TBSTYLE_SEP;
    } else {
      // Pictures are numbered without the separators: the ids 100, 0, 101 get picture 0, none, and
      // picture 1.
      b.iBitmap = image++;
      b.fsState = TBSTATE_ENABLED;
      b.fsStyle = TBSTYLE_BUTTON;
    }
    SendMessage(TB_ADDBUTTONS, 1, (LPARAM)&b);
  }
  // The button height plus 6 units of room: pictures 15 high give 15 + 7 + 6 = 28. The width stays
  // 0, since a bar at the top or bottom is laid out by height alone.
  m_sizeDefault = CSize(0, height + 7 + 6);
  return TRUE;
}

// Gives 0 for separators, and also for an index the control rejects, as the structure starts
// zeroed.
UINT CToolBar::GetItemID(int nIndex) const {
  TBBUTTON b = {};
  SendMessage(TB_GETBUTTON, nIndex, (LPARAM)&b);
  return (UINT)b.idCommand;
}

CSize CToolBar::CalcFixedLayout(BOOL, BOOL) { return m_sizeDefault; }

// Runs the command update for each button. The local class turns the handlers' calls into toolbar
// messages addressed by command id, so it needs 'bar' set before the loop.
void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  struct ButtonCmdUI : CCmdUI {
    CToolBar* bar;
    void Enable(BOOL bOn) override {
      // Notes that a handler has decided the state of this button.
      m_bEnableChanged = TRUE;
      bar->SendMessage(TB_ENABLEBUTTON, m_nID, MAKELONG(bOn ? TRUE : FALSE, 0));
    }
    // A button is either pressed or not, so an undetermined check of 2 shows as pressed.
    void SetCheck(int nCheck) override { bar->SendMessage(TB_CHECKBUTTON, m_nID, MAKELONG(nCheck ? TRUE : FALSE, 0)); }
    void SetText(LPCTSTR) override {}
  } state;
  state.bar = this;
  int n = GetCount();
  for (int i = 0; i < n; i++) {
    state.m_nID = GetItemID(i);
    state.m_nIndex = i;
    // Separators have id 0 and no command behind them.
    if (state.m_nID != 0) state.DoUpdate(pTarget, bDisableIfNoHndler);
  }
}
