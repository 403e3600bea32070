// CWnd: a window object over an HWND, with the HWND map, subclassing, message-map
// dispatch, control-notification reflection and the modal loop.
#pragma once

#include "platform/classlib/win/CmdTarget.h"

class CDC;
class CFont;
class CMenu;
class CFrameWnd;
struct CCreateContext;

// m_nFlags
#define WF_CONTINUEMODAL 0x0001
// Each of these values is a separate bit, so they can be set together in m_nFlags and tested one
// at a time with &.
#define WF_MODALLOOP 0x0002
#define WF_TEMPORARY 0x0004

// CWnd::RunModalLoop flags
#define MLF_NOIDLEMSG 0x0001
#define MLF_SHOWONIDLE 0x0004

// Class names registered once per process (AfxRegisterClass).
#define AFX_WND_CLASS "ZoltWnd"
#define AFX_FRAME_CLASS "ZoltFrameWnd"
#define AFX_VIEW_CLASS "ZoltView"

class CWnd;
// Declared ahead of the class because inline members such as SetParent call it. Its body reads
// m_hWnd and needs the complete class, so it is defined after it.
inline HWND AfxHwndOf(const CWnd* p);

// Most inline members hand m_hWnd straight to the Win32 function of the same name without checking
// it, so they need a live window. Text goes through the A functions and is therefore in the ANSI
// code page. The On... handlers are virtual, and nearly all of those with a body here fall back on
// Default(), so an override that leaves out the base call also drops the system's own processing
// of that message.
class CWnd : public CCmdTarget {
  DECLARE_DYNCREATE(CWnd)
 public:
  CWnd();
  // Explicit, so that an HWND passed by mistake where a CWnd is expected does not silently become
  // a new object.
  explicit CWnd(HWND hWnd);  // an unowned handle (the wndTop... constants)
  ~CWnd() override;

  HWND m_hWnd;
  // Lets a CWnd object be passed directly to Win32 functions. It reads the member, so a pointer
  // that may be null goes through AfxHwndOf instead.
  operator HWND() const { return m_hWnd; }
  // Callable on a null pointer, as callers of the class library expect.
  HWND GetSafeHwnd() const;
  static const CWnd wndTop, wndBottom, wndTopMost, wndNoTopMost;
  // Compares handles, not objects: a temporary and a permanent object over one window are equal,
  // and so are two objects that both have no window.
  bool operator==(const CWnd& w) const { return m_hWnd == w.m_hWnd; }
  bool operator!=(const CWnd& w) const { return m_hWnd != w.m_hWnd; }

  // ---- the HWND map ----
  static CWnd* FromHandle(HWND hWnd);           // permanent object, else a temporary one
  static CWnd* FromHandlePermanent(HWND hWnd);  // null when no object owns hWnd
  // Many getters below (GetParent, GetDlgItem, GetFocus and others) return what FromHandle gives,
  // which may be a temporary object. Use such a pointer at once and keep the HWND, not the
  // pointer, if the window is needed later.
  static void DeleteTempMap();                  // temporaries die at idle time
  BOOL Attach(HWND hWndNew);
  HWND Detach();

  // ---- creation and destruction ----
  virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                      CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
  virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x,
                        int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
  // Not virtual, unlike the overload above. A derived class that overrides only that one hides
  // this one by C++ name lookup, unless it adds a using declaration.
  BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
  virtual BOOL DestroyWindow();
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual void PostNcDestroy() {}
  virtual void PreSubclassWindow() {}
  BOOL SubclassWindow(HWND hWnd);
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
  HWND UnsubclassWindow();

  // ---- message processing ----
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  static BOOL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = nullptr);
  // Takes no arguments, so a handler that alters its own parameters does not change what is
  // processed here. To pass on altered values, call DefWindowProc with them.
  LRESULT Default();  // the default processing of the message being handled
  BOOL PreTranslateInput(MSG* pMsg);  // IsDialogMessage for keys and mouse
  // Hands WM_INITMENUPOPUP states: each item of the popup asks the command
  // targets (through this window's OnCmdMsg) for its state.
  void UpdateMenuStates(HMENU hMenu, BOOL bDisableIfNoHndler);

  static const MSG* GetCurrentMessage();
  // Static because Windows calls a window procedure as a plain function, with a handle and no
  // object.
  static LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);

  // ---- modal loop (used by dialogs and message boxes) ----
  virtual int RunModalLoop(DWORD dwFlags = 0);
  virtual BOOL ContinueModal();
  virtual void EndModalLoop(int nResult);

  // ---- thin wrappers ----
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
  }
  // Returns before the message is handled, while SendMessage waits for the result. A pointer to a
  // local variable in lParam is therefore fine to send but must not be posted.
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
  }
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE);
  CWnd* GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  // Returns the previous ID. Zero can mean a previous ID of 0 or a failed call.
  int SetDlgCtrlID(int nID) { return (int)::SetWindowLongPtrA(m_hWnd, GWLP_ID, nID); }
  void SetDlgItemText(int nID, LPCTSTR s) { ::SetDlgItemTextA(m_hWnd, nID, s); }
  int GetDlgItemText(int nID, CString& s) const;
  void SetDlgItemInt(int nID, UINT v, BOOL bSigned = TRUE) { ::SetDlgItemInt(m_hWnd, nID, v, bSigned); }
  // Gives 0 both for the text "0" and for text that is no number; only pTrans tells them apart. A
  // negative value comes back in the UINT, so -5 reads as 4294967291 until it is cast to int.
  UINT GetDlgItemInt(int nID, BOOL* pTrans = nullptr, BOOL bSigned = TRUE) const {
    return ::GetDlgItemInt(m_hWnd, nID, pTrans, bSigned);
  }
  void CheckDlgButton(int nID, UINT nCheck) { ::CheckDlgButton(m_hWnd, nID, nCheck); }
  UINT IsDlgButtonChecked(int nID) const { return ::IsDlgButtonChecked(m_hWnd, nID); }
  CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
  CWnd* SetParent(CWnd* pNew) { return FromHandle(::SetParent(m_hWnd, AfxHwndOf(pNew))); }
  // Asks for the owner alone, which a child window does not have. ::GetParent, used above, gives
  // the parent of a child window but the owner of an owned popup.
  CWnd* GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
  CWnd* GetTopLevelParent() const;
  CFrameWnd* GetParentFrame() const;
  CFrameWnd* GetTopLevelFrame() const;
  CWnd* GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
  // The result says whether the window was visible before the call, not whether the call worked.
  // EnableWindow likewise reports whether the window was disabled before.
  BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
  BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
  void MoveWindow(int x, int y, int w, int h, BOOL bRepaint = TRUE) { ::MoveWindow(m_hWnd, x, y, w, h, bRepaint); }
  // Win32 wants a width and height here, not the far corner: {10, 20, 110, 70} becomes x 10, y 20,
  // width 100, height 50.
  void MoveWindow(LPCRECT r, BOOL bRepaint = TRUE) {
    ::MoveWindow(m_hWnd, r->left, r->top, r->right - r->left, r->bottom - r->top, bRepaint);
  }
  // Takes a pointer so that callers can pass another window or &wndTopMost. A null pAfter becomes
  // a null handle, which Win32 reads as HWND_TOP unless nFlags has SWP_NOZORDER.
  BOOL SetWindowPos(const CWnd* pAfter, int x, int y, int cx, int cy, UINT nFlags) {
    return ::SetWindowPos(m_hWnd, AfxHwndOf(pAfter), x, y, cx, cy, nFlags);
  }
  void GetWindowRect(LPRECT r) const { ::GetWindowRect(m_hWnd, r); }
  void GetClientRect(LPRECT r) const { ::GetClientRect(m_hWnd, r); }
  void ClientToScreen(LPPOINT p) const { ::ClientToScreen(m_hWnd, p); }
  void ClientToScreen(LPRECT r) const;
  void ScreenToClient(LPPOINT p) const { ::ScreenToClient(m_hWnd, p); }
  void ScreenToClient(LPRECT r) const;
  void MapWindowPoints(CWnd* pTo, LPPOINT p, UINT n) const { ::MapWindowPoints(m_hWnd, AfxHwndOf(pTo), p, n); }
  // A RECT is four LONGs in the order left, top, right, bottom, so it can be mapped as two POINTs.
  // A null pTo becomes a null handle, which stands for the screen.
  void MapWindowPoints(CWnd* pTo, LPRECT r) const { ::MapWindowPoints(m_hWnd, AfxHwndOf(pTo), (LPPOINT)r, 2); }
  void SetWindowText(LPCTSTR s) { ::SetWindowTextA(m_hWnd, s); }
  // n counts the terminating null, so with n = 4 the text "Hello" comes back as "Hel".
  int GetWindowText(LPTSTR s, int n) const { return ::GetWindowTextA(m_hWnd, s, n); }
  void GetWindowText(CString& s) const;
  int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  CFont* GetFont() const;
  // With no pfn the ticks arrive as WM_TIMER messages. Setting a timer again under the same nID
  // replaces the earlier one.
  UINT_PTR SetTimer(UINT_PTR nID, UINT nElapse, TIMERPROC pfn = nullptr) { return ::SetTimer(m_hWnd, nID, nElapse, pfn); }
  BOOL KillTimer(UINT_PTR nID) { return ::KillTimer(m_hWnd, nID); }
  CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
  static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
  static CWnd* GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
  static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
  static CWnd* FindWindow(LPCTSTR cls, LPCTSTR name) { return FromHandle(::FindWindowA(cls, name)); }
  CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
  // Only marks the client area as needing paint; the painting waits for a later WM_PAINT.
  // UpdateWindow sends that message at once if anything is marked, and RedrawWindow with its
  // default flags does both.
  void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
  void InvalidateRect(LPCRECT r, BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, r, bErase); }
  void ValidateRect(LPCRECT r) { ::ValidateRect(m_hWnd, r); }
  void UpdateWindow() { ::UpdateWindow(m_hWnd); }
  BOOL RedrawWindow(LPCRECT r = nullptr, HRGN rgn = nullptr, UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE) {
    return ::RedrawWindow(m_hWnd, r, rgn, flags);
  }
  BOOL LockWindowUpdate() { return ::LockWindowUpdate(m_hWnd); }
  // While redraw is off, changes are not drawn, and turning it on does not repaint them by itself:
  // follow SetRedraw(TRUE) with Invalidate or RedrawWindow.
  void SetRedraw(BOOL bRedraw = TRUE) { SendMessage(WM_SETREDRAW, bRedraw); }
  // Windows allows one locked window at a time, and a null handle releases whichever it is, not
  // necessarily this one.
  void UnlockWindowUpdate() { ::LockWindowUpdate(nullptr); }
  DWORD GetStyle() const { return (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE); }
  DWORD GetExStyle() const { return (DWORD)::GetWindowLongA(m_hWnd, GWL_EXSTYLE); }
  BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  CDC* GetDC();
  CDC* GetWindowDC();
  int ReleaseDC(CDC* pDC);
  BOOL GetWindowPlacement(WINDOWPLACEMENT* p) const {
    // Windows checks this size, so it has to be set before the call. SetWindowPlacement takes a
    // const pointer and cannot fill it in: there the caller must have set it, as a structure
    // filled by this method already has.
    p->length = sizeof(*p);
    return ::GetWindowPlacement(m_hWnd, p);
  }
  BOOL SetWindowPlacement(const WINDOWPLACEMENT* p) { return ::SetWindowPlacement(m_hWnd, p); }
  // Also catches a handle left over from a destroyed window, but Windows may reuse handle values,
  // so TRUE does not prove that it is still the same window.
  BOOL IsWindow() const { return m_hWnd && ::IsWindow(m_hWnd); }
  void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
  BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
  void CenterWindow(CWnd* pAlternateOwner = nullptr);
  CMenu* GetMenu() const;
  BOOL SetMenu(CMenu* pMenu);
  void DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
  BOOL IsChild(const CWnd* p) const { return ::IsChild(m_hWnd, AfxHwndOf(p)); }
  int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = MB_OK);
  // ICON_BIG is 1 and ICON_SMALL is 0, so the BOOL serves as wParam. The previous icon is
  // returned, and neither icon is destroyed by the message.
  HICON SetIcon(HICON h, BOOL bBig) { return (HICON)SendMessage(WM_SETICON, bBig, (LPARAM)h); }
  void DragAcceptFiles(BOOL b = TRUE) { ::DragAcceptFiles(m_hWnd, b); }

  // Dialog data exchange (dialogs and form-like windows).
  virtual BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  // Empty here, so a class with fields to exchange overrides it. One override serves both
  // directions: a single DDX_Text line can fill the control and later read it back.
  virtual void DoDataExchange(class CDataExchange*) {}

  UINT m_nFlags;
  WNDPROC m_pfnSuper;  // the window procedure under ours
  int m_nModalResult;

 protected:
  // Returns the address and not the value, so a caller can store the previous procedure as well as
  // read it, and a derived class can supply a different slot.
  virtual WNDPROC* GetSuperWndProcAddr() { return &m_pfnSuper; }

  // ---- default handlers (the default processing of their message) ----
 public:
  // An answer of -1 to WM_CREATE makes Windows abandon the creation, so an override should call
  // the base first and pass a -1 on.
  virtual int OnCreate(LPCREATESTRUCT) { return (int)Default(); }
  virtual void OnDestroy() { Default(); }
  virtual void OnNcDestroy();
  virtual void OnSize(UINT, int, int) { Default(); }
  virtual void OnMove(int, int) { Default(); }
  // An override must validate the update region, normally through BeginPaint and EndPaint, or
  // Windows keeps sending WM_PAINT.
  virtual void OnPaint() { Default(); }
  virtual void OnNcPaint() { Default(); }
  virtual BOOL OnEraseBkgnd(CDC*) { return (BOOL)Default(); }
  virtual void OnSetFocus(CWnd*) { Default(); }
  virtual void OnKillFocus(CWnd*) { Default(); }
  virtual void OnCaptureChanged(CWnd*) { Default(); }
  virtual void OnActivate(UINT, CWnd*, BOOL) { Default(); }
  // The system's default answer to WM_CLOSE destroys the window, so an override can keep it open
  // by not calling the base.
  virtual void OnClose() { Default(); }
  virtual void OnTimer(UINT_PTR) { Default(); }
  virtual void OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
  virtual void OnShowWindow(BOOL, UINT) { Default(); }
  virtual void OnWindowPosChanging(WINDOWPOS*) { Default(); }
  virtual void OnWindowPosChanged(WINDOWPOS*) { Default(); }
  virtual void OnKeyDown(UINT, UINT, UINT) { Default(); }
  virtual void OnKeyUp(UINT, UINT, UINT) { Default(); }
  virtual void OnChar(UINT, UINT, UINT) { Default(); }
  virtual void OnSysChar(UINT, UINT, UINT) { Default(); }
  virtual void OnSysKeyDown(UINT, UINT, UINT) { Default(); }
  virtual UINT OnGetDlgCode() { return (UINT)Default(); }
  virtual void OnLButtonDown(UINT, CPoint) { Default(); }
  virtual void OnLButtonUp(UINT, CPoint) { Default(); }
  virtual void OnLButtonDblClk(UINT, CPoint) { Default(); }
  virtual void OnRButtonDown(UINT, CPoint) { Default(); }
  virtual void OnRButtonUp(UINT, CPoint) { Default(); }
  virtual void OnRButtonDblClk(UINT, CPoint) { Default(); }
  virtual void OnMouseMove(UINT, CPoint) { Default(); }
  virtual void OnNcLButtonDown(UINT, CPoint) { Default(); }
  virtual BOOL OnMouseWheel(UINT, short, CPoint) { return (BOOL)Default(); }
  virtual BOOL OnSetCursor(CWnd*, UINT, UINT) { return (BOOL)Default(); }
  virtual void OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
  virtual void OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
  virtual void OnContextMenu(CWnd*, CPoint) { Default(); }
  virtual HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  virtual void OnMDIActivate(BOOL, CWnd*, CWnd*) { Default(); }
  virtual BOOL OnNcActivate(BOOL) { return (BOOL)Default(); }
  virtual LRESULT OnNcHitTest(CPoint) { return Default(); }
  virtual void OnSysCommand(UINT, LPARAM) { Default(); }
  virtual void OnSysColorChange() { Default(); }
  virtual void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  virtual int OnMouseActivate(CWnd*, UINT, UINT) { return (int)Default(); }

  DECLARE_MESSAGE_MAP()
};

// Accepts a null pointer and gives a null handle, which the wrappers above rely on for optional
// windows.
inline HWND AfxHwndOf(const CWnd* p) { return p != nullptr ? p->m_hWnd : nullptr; }

// A class name registered with our default window procedure underneath.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                            HICON hIcon = nullptr);
BOOL AfxRegisterClass(WNDCLASSA* lpWndClass);
// A library that is unloaded takes its creation hook and its window classes with
// it (its code is gone, and the next load may sit elsewhere in memory).
void AfxTermWindows();
// The next window created on this thread is bound to pWnd before its first message;
// the unhook reports whether that happened.
void AfxHookWindowCreate(CWnd* pWnd);
// Call it straight after the creation call. If creation fails before a window exists, a hook left
// in place would bind pWnd to the next, unrelated window.
bool AfxUnhookWindowCreate();
// The module the class library is linked into (the program or the plug-in library).
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE h);

class CScrollBar : public CWnd {
 public:
  // SB_CTL means that m_hWnd is itself the scroll bar control, not a window with a bar along its
  // edge.
  int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
};
