// Frame windows (single and MDI), MDI child frames and control bars.
#pragma once

#include <vector>

#include "platform/classlib/win/Wnd.h"

class CView;
class CDocument;
class CControlBar;
class CMDIChildWnd;

struct CCreateContext {
  CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  void* m_pNewDocTemplate = nullptr;
  CView* m_pLastView = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};

// Frame styles in the low word of the window style, as the class library keeps them.
#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00004000L
#define FWS_SNAPTOBARS 0x00002000L

#define AFX_WS_DEFAULT_VIEW (WS_CHILD | WS_VISIBLE | WS_BORDER)
#define AFX_IDM_FIRST_MDICHILD 0xFF00
#define WM_INITIALUPDATE 0x0364

// Control-bar styles
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_SIZE_DYNAMIC 0x0040L
#define CBRS_SIZE_FIXED 0x0080L
#define CBRS_FLOATING 0x0001L
#define CBRS_GRIPPER 0x00400000L
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define AFX_IDW_DOCKBAR_LEFT 0xE81C
#define AFX_IDW_DOCKBAR_RIGHT 0xE81D
#define AFX_IDW_DOCKBAR_BOTTOM 0xE81E

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)
 public:
  CFrameWnd();
  ~CFrameWnd() override;
  static const CRect rectDefault;

  // Menu, accelerators, icon and title (first line of the string) of one resource id.
  virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
  virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                      const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                      DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
  BOOL LoadAccelTable(LPCTSTR lpszResourceName);

  virtual CView* GetActiveView() const { return m_pViewActive; }
  virtual void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
  virtual CDocument* GetActiveDocument();
  virtual CFrameWnd* GetActiveFrame() { return this; }
  virtual void RecalcLayout(BOOL bNotify = TRUE);
  // Places the visible control bars along their sides and gives the rest to the
  // pane (the view, or the MDI client).
  void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, LPRECT lpRectClient = nullptr);
  // The client rectangle left for the pane once the bars have their places.
  virtual void GetPaneRect(LPRECT lpRect);
  // Height kept free at the top of the client area above all bars (0 here).
  virtual int GetTopReserve() { return 0; }
  virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
  void UpdateFrameTitleForDocument(LPCTSTR lpszDocName);
  void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }
  CString GetTitle() const { return m_strTitle; }
  virtual void ActivateFrame(int nCmdShow = -1);
  CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST_ID);
  static constexpr UINT AFX_IDW_PANE_FIRST_ID = 0xE900;

  void EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle; }
  void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
  void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
  void AddControlBar(CControlBar* pBar);
  void RemoveControlBar(CControlBar* pBar);
  const std::vector<CControlBar*>& GetControlBars() const { return m_bars; }

  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  HACCEL m_hAccelTable;
  UINT m_nIDHelp;
  BOOL m_bAutoMenuEnable;
  CString m_strTitle;

 protected:
  virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
  int OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext);
  void PostNcDestroy() override;
  LPCTSTR GetIconWndClass(DWORD dwDefaultStyle, UINT nIDResource);

 public:
  int OnCreate(LPCREATESTRUCT lpcs) override;
  void OnDestroy() override;
  void OnClose() override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnSetFocus(CWnd* pOldWnd) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) override;
  LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
  LRESULT OnSetMessageString(WPARAM, LPARAM) { return 0; }

 protected:
  CView* m_pViewActive;
  DWORD m_dwDockStyle;
  std::vector<CControlBar*> m_bars;
  DECLARE_MESSAGE_MAP()
};

class CMDIFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIFrameWnd)
 public:
  CMDIFrameWnd();
  HWND m_hWndMDIClient;

  CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
  void MDIActivate(CWnd* pWndActivate) { ::SendMessageA(m_hWndMDIClient, WM_MDIACTIVATE, (WPARAM)AfxHwndOf(pWndActivate), 0); }
  void MDIMaximize(CWnd* pWnd) { ::SendMessageA(m_hWndMDIClient, WM_MDIMAXIMIZE, (WPARAM)AfxHwndOf(pWnd), 0); }
  void MDIRestore(CWnd* pWnd) { ::SendMessageA(m_hWndMDIClient, WM_MDIRESTORE, (WPARAM)AfxHwndOf(pWnd), 0); }
  void MDINext() { ::SendMessageA(m_hWndMDIClient, WM_MDINEXT, 0, 0); }
  virtual BOOL CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu);
  CFrameWnd* GetActiveFrame() override;
  CView* GetActiveView() const override;
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;

  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;

 public:
  void OnSize(UINT nType, int cx, int cy) override;
  DECLARE_MESSAGE_MAP()
};

class CMDIChildWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIChildWnd)
 private:
  BOOL m_bMDIActive = FALSE;

 public:
  CMDIChildWnd();
  BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                 CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
  BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
              const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
              DWORD dwExStyle = 0, CCreateContext* pContext = nullptr) override;
  CMDIFrameWnd* GetMDIFrame() const;
  void MDIActivate();
  void MDIMaximize();
  void MDIRestore();
  void MDIDestroy();
  BOOL DestroyWindow() override;
  void ActivateFrame(int nCmdShow = -1) override;
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;

  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

 public:
  int OnCreate(LPCREATESTRUCT lpcs) override;
  // The active view hears of each change of the frame's activation once: the
  // system may activate an active child again (showing it maximised does).
  void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd) override;
  void OnSize(UINT nType, int cx, int cy) override;
  DECLARE_MESSAGE_MAP()
};

// A bar docked along one side of its frame.
class CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)
 public:
  CControlBar();
  ~CControlBar() override;
  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
  void EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle; }
  // Height (top or bottom bars) or width (side bars) the bar wants.
  virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
  // Commands of the bar's buttons get their states when the program is idle.
  virtual void OnUpdateCmdUI(CFrameWnd*, BOOL) {}
  CFrameWnd* GetDockingFrame() const { return m_pDockSite; }
  BOOL IsVisible() const { return (GetStyle() & WS_VISIBLE) != 0; }
  void PostNcDestroy() override;

  DWORD m_dwStyle;
  DWORD m_dwDockStyle;
  UINT m_nDockSide;  // CBRS_ALIGN_TOP, _BOTTOM, _LEFT or _RIGHT
  CFrameWnd* m_pDockSite;
  BOOL m_bAutoDelete;
  CSize m_sizeDefault;

 public:
  LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM);
  DECLARE_MESSAGE_MAP()
};

// A flat toolbar of the common controls, loaded from a toolbar resource and its bitmap.
class CToolBar : public CControlBar {
  DECLARE_DYNAMIC(CToolBar)
 public:
  BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                UINT nID = 0xE800);
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = 0xE800);
  BOOL LoadToolBar(UINT nIDResource);
  int GetCount() const { return (int)SendMessage(TB_BUTTONCOUNT); }
  UINT GetItemID(int nIndex) const;
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
};
