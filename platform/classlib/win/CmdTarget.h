// Command targets, message maps and update states of menu items.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "platform/classlib/base/ClassLib.h"

// Message maps store every handler as one member-pointer type and cast it back by
// its signature; the casts are the design, in every file that has a message map.
#pragma GCC diagnostic ignored "-Wcast-function-type"

class CCmdTarget;
class CWnd;
class CCmdUI;
class CMenu;
class CDC;
class CScrollBar;

typedef void (CCmdTarget::*AFX_PMSG)();

// Handler signatures. The message-map macros check the handler's type, store it as
// AFX_PMSG, and the dispatcher casts it back by its signature.
enum AfxSig : UINT {
  AfxSig_end = 0,
  AfxSig_cmd_v,        // void ()                                ON_COMMAND, ON_BN_CLICKED...
  AfxSig_cmd_range,    // void (UINT id)                         ON_COMMAND_RANGE
  AfxSig_cmdui,        // void (CCmdUI*)                         ON_UPDATE_COMMAND_UI(_RANGE)
  AfxSig_cmd_b,        // BOOL ()                                ON_CONTROL_REFLECT_EX
  AfxSig_notify,       // void (NMHDR*, LRESULT*)                ON_NOTIFY, ON_NOTIFY_REFLECT
  AfxSig_notify_range, // void (UINT id, NMHDR*, LRESULT*)       ON_NOTIFY_RANGE
  AfxSig_notify_b,     // BOOL (NMHDR*, LRESULT*)                ON_NOTIFY_REFLECT_EX
  AfxSig_lwl,          // LRESULT (WPARAM, LPARAM)               ON_MESSAGE
  AfxSig_is,           // int (LPCREATESTRUCT)                   ON_WM_CREATE
  AfxSig_vv,           // void ()
  AfxSig_vwii,         // void (UINT, int, int)                  ON_WM_SIZE
  AfxSig_vii,          // void (int, int)                        ON_WM_MOVE
  AfxSig_bD,           // BOOL (CDC*)                            ON_WM_ERASEBKGND
  AfxSig_vW,           // void (CWnd*)                           SETFOCUS, KILLFOCUS, CAPTURECHANGED
  AfxSig_vwWb,         // void (UINT, CWnd*, BOOL)               ON_WM_ACTIVATE
  AfxSig_vw,           // void (UINT_PTR)                        ON_WM_TIMER
  AfxSig_vMMI,         // void (MINMAXINFO*)                     ON_WM_GETMINMAXINFO
  AfxSig_vbw,          // void (BOOL, UINT)                      ON_WM_SHOWWINDOW
  AfxSig_vPOS,         // void (WINDOWPOS*)                      ON_WM_WINDOWPOSCHANGING/CHANGED
  AfxSig_vwww,         // void (UINT, UINT, UINT)                keys and characters
  AfxSig_wv,           // UINT ()                                ON_WM_GETDLGCODE
  AfxSig_vwp,          // void (UINT, CPoint)                    mouse buttons and moves
  AfxSig_bwsp,         // BOOL (UINT, short, CPoint)             ON_WM_MOUSEWHEEL
  AfxSig_bWww,         // BOOL (CWnd*, UINT, UINT)               ON_WM_SETCURSOR
  AfxSig_vwwx,         // void (UINT, UINT, CScrollBar*)         V/HSCROLL (as CWnd*)
  AfxSig_vWp,          // void (CWnd*, CPoint)                   ON_WM_CONTEXTMENU
  AfxSig_hDWw,         // HBRUSH (CDC*, CWnd*, UINT)             ON_WM_CTLCOLOR
  AfxSig_hDw,          // HBRUSH (CDC*, UINT)                    ON_WM_CTLCOLOR_REFLECT
  AfxSig_vbWW,         // void (BOOL, CWnd*, CWnd*)              ON_WM_MDIACTIVATE
  AfxSig_bb,           // BOOL (BOOL)                            ON_WM_NCACTIVATE
  AfxSig_wp,           // LRESULT (CPoint)                       ON_WM_NCHITTEST
  AfxSig_vwl,          // void (UINT, LPARAM)                    ON_WM_SYSCOMMAND
  AfxSig_vHw,          // void (HFONT, BOOL)  (as CFont*)        ON_WM_SETFONT
  AfxSig_vMwb,         // void (CMenu*, UINT, BOOL)              ON_WM_INITMENUPOPUP
  AfxSig_iwWw,         // int (CWnd*, UINT, UINT)                ON_WM_MOUSEACTIVATE
};

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // window message, or WM_COMMAND / WM_NOTIFY (+WM_REFLECT_BASE when reflected)
  UINT nCode;     // control notification code, CN_COMMAND or CN_UPDATE_COMMAND_UI
  UINT nID;       // first control or command id
  UINT nLastID;   // last id of a range
  UINT_PTR nSig;  // AfxSig
  AFX_PMSG pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

struct AFX_NOTIFY {
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

// Codes of OnCmdMsg besides the control notifications themselves.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))
#define WM_REFLECT_BASE 0xBC00
// All WM_CTLCOLOR* messages share one map entry under the old 16-bit number.
#define AFX_WM_CTLCOLOR 0x0019
#define WM_KICKIDLE 0x036A
#define WM_IDLEUPDATECMDUI 0x0363

struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
  AFX_PMSG pmf;
};

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  CCmdTarget() {}
  ~CCmdTarget() override {}

  // Offers a command, update request or notification to this target's map.
  // nCode: CN_COMMAND, CN_UPDATE_COMMAND_UI (pExtra is the CCmdUI*), a control
  // notification code for WM_COMMAND, or MAKELONG(code, WM_NOTIFY) (pExtra is an
  // AFX_NOTIFY*); add WM_REFLECT_BASE to the high word for reflected messages.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

  // Finds the entry of a window message (not a command) in the map chain.
  static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode,
                                                  UINT nID);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
  friend class CWnd;
};

// A menu item (or other user-interface element) asked for its state before it shows.
class CCmdUI {
 public:
  CCmdUI();
  virtual ~CCmdUI() {}
  virtual void Enable(BOOL bOn = TRUE);
  virtual void SetCheck(int nCheck = 1);
  virtual void SetRadio(BOOL bOn = TRUE);
  virtual void SetText(LPCTSTR lpszText);

  // Routes the request through pTarget; when nobody handles it and
  // bDisableIfNoHndler, items without a command handler are disabled.
  BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

  UINT m_nID;
  UINT m_nIndex;
  CMenu* m_pMenu;
  CMenu* m_pSubMenu;
  CWnd* m_pOther;
  BOOL m_bEnableChanged;
  BOOL m_bContinueRouting;
  UINT m_nIndexMax;
  HMENU m_hMenu;  // the menu that m_nIndex indexes
  void ContinueRouting() { m_bContinueRouting = TRUE; }
};

// ---- message-map macros (names and forms as the class library has them) ----

#define DECLARE_MESSAGE_MAP()                            \
 protected:                                              \
  static const AFX_MSGMAP* GetThisMessageMap();          \
  const AFX_MSGMAP* GetMessageMap() const override;      \
                                                         \
 private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                  \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }             \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                             \
    typedef theClass ThisClass;                                                                 \
    typedef baseClass TheBaseClass;                                                             \
    (void)sizeof(ThisClass);                                                                    \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                        \
  {0, 0, 0, 0, AfxSig_end, (AFX_PMSG)0}                                          \
  }                                                                              \
  ;                                                                              \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                            \
  }

#define AFX_MSG_CAST(type, fn) reinterpret_cast<AFX_PMSG>(static_cast<type>(&ThisClass::fn))

#define ON_COMMAND(id, fn) {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), AfxSig_cmd_v, static_cast<AFX_PMSG>(&ThisClass::fn)},
#define ON_COMMAND_RANGE(id, idLast, fn) \
  {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast), AfxSig_cmd_range, AFX_MSG_CAST(void (CCmdTarget::*)(UINT), fn)},
#define ON_COMMAND_EX(id, fn) \
  {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), AfxSig_cmd_b, AFX_MSG_CAST(BOOL (CCmdTarget::*)(UINT), fn)},
#define ON_UPDATE_COMMAND_UI(id, fn) \
  {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(id), AfxSig_cmdui, AFX_MSG_CAST(void (CCmdTarget::*)(CCmdUI*), fn)},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, fn) \
  {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(idLast), AfxSig_cmdui, AFX_MSG_CAST(void (CCmdTarget::*)(CCmdUI*), fn)},
#define ON_CONTROL(code, id, fn) {WM_COMMAND, (UINT)(WORD)(code), (UINT)(id), (UINT)(id), AfxSig_cmd_v, static_cast<AFX_PMSG>(&ThisClass::fn)},
#define ON_CONTROL_RANGE(code, id, idLast, fn) \
  {WM_COMMAND, (UINT)(WORD)(code), (UINT)(id), (UINT)(idLast), AfxSig_cmd_range, AFX_MSG_CAST(void (CCmdTarget::*)(UINT), fn)},
#define ON_NOTIFY(code, id, fn) \
  {WM_NOTIFY, (UINT)(WORD)(code), (UINT)(id), (UINT)(id), AfxSig_notify, AFX_MSG_CAST(void (CCmdTarget::*)(NMHDR*, LRESULT*), fn)},
#define ON_NOTIFY_RANGE(code, id, idLast, fn)                                  \
  {WM_NOTIFY, (UINT)(WORD)(code), (UINT)(id), (UINT)(idLast), AfxSig_notify_range, \
   AFX_MSG_CAST(void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), fn)},

// Notifications reflected back to the control that sent them.
#define ON_CONTROL_REFLECT(code, fn) \
  {WM_COMMAND + WM_REFLECT_BASE, (UINT)(WORD)(code), 0, 0, AfxSig_cmd_v, static_cast<AFX_PMSG>(&ThisClass::fn)},
#define ON_CONTROL_REFLECT_EX(code, fn) \
  {WM_COMMAND + WM_REFLECT_BASE, (UINT)(WORD)(code), 0, 0, AfxSig_cmd_b, AFX_MSG_CAST(BOOL (CCmdTarget::*)(), fn)},
#define ON_NOTIFY_REFLECT(code, fn) \
  {WM_NOTIFY + WM_REFLECT_BASE, (UINT)(WORD)(code), 0, 0, AfxSig_notify, AFX_MSG_CAST(void (CCmdTarget::*)(NMHDR*, LRESULT*), fn)},
#define ON_NOTIFY_REFLECT_EX(code, fn) \
  {WM_NOTIFY + WM_REFLECT_BASE, (UINT)(WORD)(code), 0, 0, AfxSig_notify_b, AFX_MSG_CAST(BOOL (CCmdTarget::*)(NMHDR*, LRESULT*), fn)},
#define ON_WM_CTLCOLOR_REFLECT() \
  {AFX_WM_CTLCOLOR + WM_REFLECT_BASE, 0, 0, 0, AfxSig_hDw, AFX_MSG_CAST(HBRUSH (CWnd::*)(CDC*, UINT), CtlColor)},

#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_CBN_SELENDCANCEL(id, fn) ON_CONTROL(CBN_SELENDCANCEL, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)

#define ON_MESSAGE(msg, fn) {(UINT)(msg), 0, 0, 0, AfxSig_lwl, AFX_MSG_CAST(LRESULT (CWnd::*)(WPARAM, LPARAM), fn)},
#define ON_WM_MSG_(msg, sig, type, fn) {(UINT)(msg), 0, 0, 0, sig, AFX_MSG_CAST(type, fn)},

#define ON_WM_CREATE() ON_WM_MSG_(WM_CREATE, AfxSig_is, int (CWnd::*)(LPCREATESTRUCT), OnCreate)
#define ON_WM_DESTROY() ON_WM_MSG_(WM_DESTROY, AfxSig_vv, void (CWnd::*)(), OnDestroy)
#define ON_WM_NCDESTROY() ON_WM_MSG_(WM_NCDESTROY, AfxSig_vv, void (CWnd::*)(), OnNcDestroy)
#define ON_WM_SIZE() ON_WM_MSG_(WM_SIZE, AfxSig_vwii, void (CWnd::*)(UINT, int, int), OnSize)
#define ON_WM_MOVE() ON_WM_MSG_(WM_MOVE, AfxSig_vii, void (CWnd::*)(int, int), OnMove)
#define ON_WM_PAINT() ON_WM_MSG_(WM_PAINT, AfxSig_vv, void (CWnd::*)(), OnPaint)
#define ON_WM_NCPAINT() ON_WM_MSG_(WM_NCPAINT, AfxSig_vv, void (CWnd::*)(), OnNcPaint)
#define ON_WM_ERASEBKGND() ON_WM_MSG_(WM_ERASEBKGND, AfxSig_bD, BOOL (CWnd::*)(CDC*), OnEraseBkgnd)
#define ON_WM_SETFOCUS() ON_WM_MSG_(WM_SETFOCUS, AfxSig_vW, void (CWnd::*)(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS() ON_WM_MSG_(WM_KILLFOCUS, AfxSig_vW, void (CWnd::*)(CWnd*), OnKillFocus)
#define ON_WM_CAPTURECHANGED() ON_WM_MSG_(WM_CAPTURECHANGED, AfxSig_vW, void (CWnd::*)(CWnd*), OnCaptureChanged)
#define ON_WM_ACTIVATE() ON_WM_MSG_(WM_ACTIVATE, AfxSig_vwWb, void (CWnd::*)(UINT, CWnd*, BOOL), OnActivate)
#define ON_WM_CLOSE() ON_WM_MSG_(WM_CLOSE, AfxSig_vv, void (CWnd::*)(), OnClose)
#define ON_WM_TIMER() ON_WM_MSG_(WM_TIMER, AfxSig_vw, void (CWnd::*)(UINT_PTR), OnTimer)
#define ON_WM_GETMINMAXINFO() ON_WM_MSG_(WM_GETMINMAXINFO, AfxSig_vMMI, void (CWnd::*)(MINMAXINFO*), OnGetMinMaxInfo)
#define ON_WM_SHOWWINDOW() ON_WM_MSG_(WM_SHOWWINDOW, AfxSig_vbw, void (CWnd::*)(BOOL, UINT), OnShowWindow)
#define ON_WM_WINDOWPOSCHANGING() \
  ON_WM_MSG_(WM_WINDOWPOSCHANGING, AfxSig_vPOS, void (CWnd::*)(WINDOWPOS*), OnWindowPosChanging)
#define ON_WM_WINDOWPOSCHANGED() \
  ON_WM_MSG_(WM_WINDOWPOSCHANGED, AfxSig_vPOS, void (CWnd::*)(WINDOWPOS*), OnWindowPosChanged)
#define ON_WM_KEYDOWN() ON_WM_MSG_(WM_KEYDOWN, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP() ON_WM_MSG_(WM_KEYUP, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnKeyUp)
#define ON_WM_CHAR() ON_WM_MSG_(WM_CHAR, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnChar)
#define ON_WM_SYSCHAR() ON_WM_MSG_(WM_SYSCHAR, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnSysChar)
#define ON_WM_SYSKEYDOWN() ON_WM_MSG_(WM_SYSKEYDOWN, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnSysKeyDown)
#define ON_WM_GETDLGCODE() ON_WM_MSG_(WM_GETDLGCODE, AfxSig_wv, UINT (CWnd::*)(), OnGetDlgCode)
#define ON_WM_LBUTTONDOWN() ON_WM_MSG_(WM_LBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP() ON_WM_MSG_(WM_LBUTTONUP, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() ON_WM_MSG_(WM_LBUTTONDBLCLK, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() ON_WM_MSG_(WM_RBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnRButtonDown)
#define ON_WM_RBUTTONUP() ON_WM_MSG_(WM_RBUTTONUP, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() ON_WM_MSG_(WM_RBUTTONDBLCLK, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnRButtonDblClk)
#define ON_WM_MOUSEMOVE() ON_WM_MSG_(WM_MOUSEMOVE, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnMouseMove)
#define ON_WM_NCLBUTTONDOWN() ON_WM_MSG_(WM_NCLBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnNcLButtonDown)
#define ON_WM_MOUSEWHEEL() ON_WM_MSG_(WM_MOUSEWHEEL, AfxSig_bwsp, BOOL (CWnd::*)(UINT, short, CPoint), OnMouseWheel)
#define ON_WM_SETCURSOR() ON_WM_MSG_(WM_SETCURSOR, AfxSig_bWww, BOOL (CWnd::*)(CWnd*, UINT, UINT), OnSetCursor)
#define ON_WM_VSCROLL() ON_WM_MSG_(WM_VSCROLL, AfxSig_vwwx, void (CWnd::*)(UINT, UINT, CScrollBar*), OnVScroll)
#define ON_WM_HSCROLL() ON_WM_MSG_(WM_HSCROLL, AfxSig_vwwx, void (CWnd::*)(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_CONTEXTMENU() ON_WM_MSG_(WM_CONTEXTMENU, AfxSig_vWp, void (CWnd::*)(CWnd*, CPoint), OnContextMenu)
#define ON_WM_CTLCOLOR() ON_WM_MSG_(AFX_WM_CTLCOLOR, AfxSig_hDWw, HBRUSH (CWnd::*)(CDC*, CWnd*, UINT), OnCtlColor)
#define ON_WM_MDIACTIVATE() ON_WM_MSG_(WM_MDIACTIVATE, AfxSig_vbWW, void (CWnd::*)(BOOL, CWnd*, CWnd*), OnMDIActivate)
#define ON_WM_NCACTIVATE() ON_WM_MSG_(WM_NCACTIVATE, AfxSig_bb, BOOL (CWnd::*)(BOOL), OnNcActivate)
#define ON_WM_NCHITTEST() ON_WM_MSG_(WM_NCHITTEST, AfxSig_wp, LRESULT (CWnd::*)(CPoint), OnNcHitTest)
#define ON_WM_SYSCOMMAND() ON_WM_MSG_(WM_SYSCOMMAND, AfxSig_vwl, void (CWnd::*)(UINT, LPARAM), OnSysCommand)
#define ON_WM_SYSCOLORCHANGE() ON_WM_MSG_(WM_SYSCOLORCHANGE, AfxSig_vv, void (CWnd::*)(), OnSysColorChange)
#define ON_WM_INITMENUPOPUP() ON_WM_MSG_(WM_INITMENUPOPUP, AfxSig_vMwb, void (CWnd::*)(CMenu*, UINT, BOOL), OnInitMenuPopup)
#define ON_WM_MOUSEACTIVATE() ON_WM_MSG_(WM_MOUSEACTIVATE, AfxSig_iwWw, int (CWnd::*)(CWnd*, UINT, UINT), OnMouseActivate)
