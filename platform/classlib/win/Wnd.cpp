/*
 * Binds window handles to CWnd objects and turns window messages into calls of member functions. A
 * creation hook or SubclassWindow enters an object in the permanent map and puts AfxWndProc in
 * front of the window's own procedure. From there a message goes through WindowProc and OnWndMsg
 * to a message map entry, or on to DefWindowProc. Commands and notifications branch off to
 * OnCmdMsg, which CCmdUI also uses to ask for item states. g_lastSent holds the message in
 * progress for Default and for reflection to child controls. OnNcDestroy undoes the binding and
 * must run last.
 */
#include "platform/classlib/win/Wnd.h"

#ifndef GET_X_LPARAM
// The cast to short keeps the sign: a low word of 0xFFF6 gives -10, a normal coordinate on a
// monitor left of the primary one. LOWORD alone would give 65526.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
#endif

#include <list>
#include <unordered_map>
#include <vector>

#include "platform/classlib/win/Dialog.h"
#include "platform/classlib/win/FrameWnd.h"
#include "platform/classlib/win/Gdi.h"
#include "platform/classlib/win/Menu.h"
#include "platform/classlib/win/WinApp.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

// ---- the HWND map ----
// Windows live on the GUI thread only; the maps need no lock.
namespace {
// Objects that own the binding to their window. Being a local static, the map is built on first
// use, so it is ready even for objects constructed before main.
std::unordered_map<HWND, CWnd*>& PermanentMap() {
  static std::unordered_map<HWND, CWnd*> map;
  return map;
}
std::unordered_map<HWND, CWnd*>& TemporaryMap() {
  static std::unordered_map<HWND, CWnd*> map;
  return map;
}

// The message being handled, for Default().
MSG g_lastSent;

// Creation hook: the window being created is bound to its object before its
// first message (WM_GETMINMAXINFO, WM_NCCREATE) so the object sees them all.
CWnd* g_pWndInit = nullptr;
HHOOK g_hCbtHook = nullptr;

// Runs inside CreateWindowEx, before the new window gets its first message. It binds the handle to
// the waiting object and swaps the window procedure, so even the earliest messages reach the
// message map.
LRESULT CALLBACK CbtFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && g_pWndInit != nullptr) {
    HWND hWnd = (HWND)wParam;
    char cls[16] = {0};
    ::GetClassNameA(hWnd, cls, sizeof(cls));
    // The system creates input-method windows of its own along with ours.
    if (lstrcmpiA(cls, "IME") != 0) {
      CWnd* pWnd = g_pWndInit;
      // Cleared before anything else can create a window: a further window made during this
      // creation must not be bound to the same object. The null also tells AfxUnhookWindowCreate
      // that the binding took place.
      g_pWndInit = nullptr;
      pWnd->Attach(hWnd);
      pWnd->PreSubclassWindow();
      WNDPROC old = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)&CWnd::AfxWndProc);
      // When the class already uses AfxWndProc there is nothing to chain to. Storing it would make
      // DefWindowProc call AfxWndProc again without end.
      if (old != &CWnd::AfxWndProc) pWnd->m_pfnSuper = old;
    }
  }
  return ::CallNextHookEx(g_hCbtHook, code, wParam, lParam);
}

}  // namespace

// Call directly before the window is created and pair it with AfxUnhookWindowCreate. The hook is
// installed for the current thread on first use and stays until AfxTermWindows; only the pending
// object changes from call to call.
void AfxHookWindowCreate(CWnd* pWnd) {
  if (g_hCbtHook == nullptr)
    g_hCbtHook = ::SetWindowsHookExA(WH_CBT, CbtFilterHook, nullptr, ::GetCurrentThreadId());
  g_pWndInit = pWnd;
}

// True when the hook bound the window.
bool AfxUnhookWindowCreate() {
  // A null pointer means the hook took the object. Nested creations inside a handler leave it null
  // as well, so the outer creation still gets the right answer. The system hook itself stays
  // installed.
  bool consumed = g_pWndInit == nullptr;
  g_pWndInit = nullptr;
  return consumed;
}

namespace {

// GetParent reports an owner only for popup windows, so the owner of any window that is not a
// child is asked for explicitly.
HWND ParentOrOwner(HWND hWnd) {
  if (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) return ::GetParent(hWnd);
  return ::GetWindow(hWnd, GW_OWNER);
}

// Walks the message maps of a target for a command-type entry.
const AFX_MSGMAP_ENTRY* FindCommandEntry(const AFX_MSGMAP* pMap, UINT nMsg, UINT nCode, UINT nID) {
  // Goes from the most derived class to its bases, so a derived entry hides a base entry for the
  // same command. Within one table the first match wins.
  for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->nSig != AfxSig_end; ++e) {
      if (e->nMessage != nMsg) continue;
      // State requests match only update entries, and real commands never do. Other codes are
      // compared as 16 bits because notification codes are negative: NM_CLICK is -2 and arrives
      // here as 0xFFFE after OnCmdMsg has taken the low word, while the table may hold the full
      // 32-bit value.
      bool codeMatches = nCode == CN_UPDATE_COMMAND_UI ? e->nCode == CN_UPDATE_COMMAND_UI
                                                       : (e->nCode != CN_UPDATE_COMMAND_UI && (WORD)e->nCode == (WORD)nCode);
      if (codeMatches && nID >= e->nID && nID <= e->nLastID) return e;
    }
    if (pMap->pfnGetBaseMap == nullptr) break;
  }
  return nullptr;
}
}  // namespace

// The module this copy of the class library is linked into: the program, or a
// plug-in library whose templates, pictures and window classes are its own.
extern "C" IMAGE_DOS_HEADER __ImageBase;
// The address of the image base is the module handle. Asking the system for the handle of the
// current program would give the host's module when this code sits in a library.
HINSTANCE AfxGetInstanceHandle() { return (HINSTANCE)&__ImageBase; }

static HINSTANCE g_hResource = nullptr;
// Falls back to this module, so AfxSetResourceHandle(nullptr) restores the default.
HINSTANCE AfxGetResourceHandle() { return g_hResource ? g_hResource : AfxGetInstanceHandle(); }
void AfxSetResourceHandle(HINSTANCE h) { g_hResource = h; }

// ---- CCmdTarget ----

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }
// The root of the map chains: it has no entries and no base function, which is what ends the walks
// up the class hierarchy.
const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

// Finds the entry for a command, notification or state request and calls its handler. The high
// word of nCode may carry the message: MAKELONG(NM_CLICK, WM_NOTIFY) splits into message 0x004E
// and code 0xFFFE. A zero high word means WM_COMMAND. The update code is tested first because it
// must not be split. FALSE tells the caller that routing may go on.
BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  UINT nMsg = WM_COMMAND;
  UINT code = (UINT)nCode;
  if (code != CN_UPDATE_COMMAND_UI) {
    if (HIWORD(code) != 0) nMsg = HIWORD(code);
    code = LOWORD(code);
  }
  const AFX_MSGMAP_ENTRY* e = FindCommandEntry(GetMessageMap(), nMsg, code, nID);
  if (e == nullptr) return FALSE;
  // With handler info the call is only a question: it reports who would handle the command and
  // runs nothing. CCmdUI::DoUpdate relies on this.
  if (pHandlerInfo != nullptr) {
    pHandlerInfo->pTarget = this;
    pHandlerInfo->pmf = e->pfn;
    return TRUE;
  }
  // The signature recorded in the table selects the member function type to cast back to. It has
  // to agree with the handler's real parameters, as the compiler cannot check the cast.
  switch (e->nSig) {
    case AfxSig_cmd_v:
      (this->*e->pfn)();
      return TRUE;
    case AfxSig_cmd_range:
      (this->*reinterpret_cast<void (CCmdTarget::*)(UINT)>(e->pfn))(nID);
      return TRUE;
    // This kind of handler decides for itself: its FALSE is passed on as if no entry had been
    // found.
    case AfxSig_cmd_b:
      return (this->*reinterpret_cast<BOOL (CCmdTarget::*)()>(e->pfn))();
    case AfxSig_cmdui: {
      CCmdUI* pCmdUI = static_cast<CCmdUI*>(pExtra);
      // Reset before each handler, so a request to continue made by an earlier one does not carry
      // over. pExtra must point to a CCmdUI for update requests.
      pCmdUI->m_bContinueRouting = FALSE;
      (this->*reinterpret_cast<void (CCmdTarget::*)(CCmdUI*)>(e->pfn))(pCmdUI);
      // A handler that asks to continue routing has not handled the state.
      return !pCmdUI->m_bContinueRouting;
    }
    case AfxSig_notify: {
      AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(pExtra);
      (this->*reinterpret_cast<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(e->pfn))(n->pNMHDR, n->pResult);
      return TRUE;
    }
    case AfxSig_notify_range: {
      AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(pExtra);
      (this->*reinterpret_cast<void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(e->pfn))(nID, n->pNMHDR, n->pResult);
      return TRUE;
    }
    case AfxSig_notify_b: {
      AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(pExtra);
      return (this->*reinterpret_cast<BOOL (CCmdTarget::*)(NMHDR*, LRESULT*)>(e->pfn))(n->pNMHDR, n->pResult);
    }
    default:
      return FALSE;
  }
}

// Searches one table only; callers walk the base maps themselves. The code must match exactly,
// unlike in FindCommandEntry. Ordinary window messages are looked up with code 0 and id 0.
const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode,
                                                     UINT nID) {
  for (; lpEntry->nSig != AfxSig_end; ++lpEntry)
    if (lpEntry->nMessage == nMsg && lpEntry->nCode == nCode && nID >= lpEntry->nID && nID <= lpEntry->nLastID)
      return lpEntry;
  return nullptr;
}

// ---- CCmdUI ----

CCmdUI::CCmdUI()
    : m_nID(0), m_nIndex(0), m_pMenu(nullptr), m_pSubMenu(nullptr), m_pOther(nullptr), m_bEnableChanged(FALSE),
      m_bContinueRouting(FALSE), m_nIndexMax(0), m_hMenu(nullptr) {}

void CCmdUI::Enable(BOOL bOn) {
  if (m_hMenu != nullptr) {
    ::EnableMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
  } else if (m_pOther != nullptr) {
    // Moving the focus off a control that is being disabled keeps the keyboard usable.
    if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
      // The focus has to move while the control is still enabled; a disabled window that kept the
      // focus would leave keystrokes without a usable target.
      CWnd* pParent = m_pOther->GetParent();
      if (pParent != nullptr) pParent->SendMessage(WM_NEXTDLGCTL, 0, FALSE);
    }
    m_pOther->EnableWindow(bOn);
  }
  // Set on every path, even when the state stays the same: DoUpdate reads it as a sign that a
  // handler has decided, and then leaves the item alone.
  m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
  // A menu item knows only checked and unchecked, so 2 shows as checked there. A button receives
  // the number itself, where 2 is the indeterminate state. Controls that do not report themselves
  // as buttons are left alone.
  if (m_hMenu != nullptr) {
    ::CheckMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
  } else if (m_pOther != nullptr && (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)) {
    m_pOther->SendMessage(BM_SETCHECK, nCheck);
  }
}

void CCmdUI::SetRadio(BOOL bOn) {
  if (m_hMenu != nullptr) {
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof(mii);
    // The type is read, changed and written back so that the item's other type flags survive.
    // MFT_RADIOCHECK only chooses a bullet instead of a tick; SetCheck below makes it visible.
    mii.fMask = MIIM_FTYPE;
    ::GetMenuItemInfoA(m_hMenu, m_nIndex, TRUE, &mii);
    mii.fType = bOn ? (mii.fType | MFT_RADIOCHECK) : (mii.fType & ~MFT_RADIOCHECK);
    ::SetMenuItemInfoA(m_hMenu, m_nIndex, TRUE, &mii);
  }
  SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCTSTR lpszText) {
  if (m_hMenu != nullptr) {
    // ModifyMenu replaces the whole item, so its check and enabled state is read first and passed
    // back in. Without that a new text would reset a state set earlier in the same update.
    UINT state = ::GetMenuState(m_hMenu, m_nIndex, MF_BYPOSITION) & (MF_CHECKED | MF_GRAYED | MF_DISABLED);
    ::ModifyMenuA(m_hMenu, m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText);
  } else if (m_pOther != nullptr) {
    m_pOther->SetWindowText(lpszText);
  }
}

// Asks the target for the state of one item. If no handler called Enable and the caller wants it,
// a second query checks for a command handler, and the item is enabled exactly when there is one.
// The result tells only whether an update handler took the request.
BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  m_bEnableChanged = FALSE;
  BOOL bResult = pTarget->OnCmdMsg(m_nID, (int)CN_UPDATE_COMMAND_UI, this, nullptr);
  if (bDisableIfNoHndler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info = {nullptr, nullptr};
    BOOL bHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
    Enable(bHandler);
  }
  return bResult;
}

// ---- CWnd ----

CWnd::CWnd() : m_hWnd(nullptr), m_nFlags(0), m_pfnSuper(nullptr), m_nModalResult(0) {}
// Stores the handle without entering the object in a map. The destructor therefore does not find
// it as the permanent owner and leaves the window open.
CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd), m_nFlags(0), m_pfnSuper(nullptr), m_nModalResult(0) {}

// Only the permanent owner destroys its window. In a destructor virtual calls stop at CWnd, so the
// closing messages no longer reach handlers or a PostNcDestroy override of the derived class. A
// class that needs them must destroy its window earlier.
CWnd::~CWnd() {
  if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this && ::IsWindow(m_hWnd)) {
    ::DestroyWindow(m_hWnd);
  }
  // Needed when the handle was already dead and DestroyWindow was skipped. After a normal
  // destruction OnNcDestroy has set m_hWnd to null and this does nothing.
  if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) Detach();
}

HWND CWnd::GetSafeHwnd() const {
  const CWnd* self = this;
  // The class library allows the call on a null pointer; keep the test out of
  // reach of the optimiser's "this is never null".
  asm("" : "+r"(self));
  return self == nullptr ? nullptr : self->m_hWnd;
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  if (hWnd == nullptr) return nullptr;
  auto& map = PermanentMap();
  auto it = map.find(hWnd);
  return it == map.end() ? nullptr : it->second;
}

// Returns the permanent object if there is one, otherwise a cached or new temporary one. Do not
// keep the pointer past the current message handling, because DeleteTempMap deletes temporary
// objects. Use FromHandlePermanent to ask whether a window has a real object.
CWnd* CWnd::FromHandle(HWND hWnd) {
  if (hWnd == nullptr) return nullptr;
  if (CWnd* p = FromHandlePermanent(hWnd)) return p;
  auto& temps = TemporaryMap();
  auto it = temps.find(hWnd);
  if (it != temps.end()) return it->second;
  CWnd* p = new CWnd(hWnd);
  p->m_nFlags |= WF_TEMPORARY;
  temps[hWnd] = p;
  return p;
}

void CWnd::DeleteTempMap() {
  auto& temps = TemporaryMap();
  std::vector<CWnd*> doomed;
  for (auto& kv : temps) doomed.push_back(kv.second);
  // The map is emptied before the objects die, so no lookup can return a deleted one. Their
  // handles are set to null so that the destructor has no window to deal with.
  temps.clear();
  for (CWnd* p : doomed) {
    p->m_hWnd = nullptr;
    delete p;
  }
}

// The last object attached to a handle becomes its permanent owner. This changes only the map; the
// messages arrive once the window procedure is replaced as well.
BOOL CWnd::Attach(HWND hWndNew) {
  if (hWndNew == nullptr) return FALSE;
  auto& temps = TemporaryMap();
  auto it = temps.find(hWndNew);
  if (it != temps.end()) it->second->m_hWnd = nullptr, temps.erase(it);  // dies at idle without a handle
  PermanentMap()[hWndNew] = this;
  m_hWnd = hWndNew;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND h = m_hWnd;
  if (h != nullptr) {
    auto& map = PermanentMap();
    auto it = map.find(h);
    // The entry is removed only if it still points here: another object may have been attached to
    // the same handle since.
    if (it != map.end() && it->second == this) map.erase(it);
  }
  m_hWnd = nullptr;
  return h;
}

// Last chance to change the creation parameters. An override that returns FALSE cancels the
// creation, and CreateEx then calls PostNcDestroy.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.lpszClass == nullptr) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS);
  return TRUE;
}

// WS_CHILD is always added, so the menu argument carries the control id. The rectangle is turned
// into position and size: left 10 and right 110 give a width of 100.
BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext) {
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, AfxHwndOf(pParentWnd), (HMENU)(UINT_PTR)nID, (LPVOID)pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, AfxHwndOf(pParentWnd), (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  CREATESTRUCT cs;
  cs.dwExStyle = dwExStyle;
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = dwStyle;
  cs.x = x;
  cs.y = y;
  cs.cx = nWidth;
  cs.cy = nHeight;
  cs.hwndParent = hWndParent;
  cs.hMenu = nIDorHMenu;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = lpParam;
  if (!PreCreateWindow(cs)) {
    // No window means no WM_NCDESTROY, so the cleanup that normally follows it is run here. The
    // caller must not assume that the object still exists after a failure.
    PostNcDestroy();
    return FALSE;
  }
  AfxHookWindowCreate(this);
  HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  // A window that never got as far as the hook leaves the object to clean up here;
  // one that was destroyed during creation has had its WM_NCDESTROY already.
  if (!AfxUnhookWindowCreate()) PostNcDestroy();
  // Reads only the local handle: PostNcDestroy may be overridden to delete the object, so no
  // member can be touched here.
  return hWnd != nullptr;
}

// WM_NCDESTROY is handled before this returns. An object whose PostNcDestroy deletes it is gone by
// then.
BOOL CWnd::DestroyWindow() {
  if (m_hWnd == nullptr) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

// Takes over a window that already exists, such as a control from a dialog template. The object is
// attached before the procedure is swapped, because AfxWndProc looks it up in the map from the
// first message on.
BOOL CWnd::SubclassWindow(HWND hWnd) {
  if (!Attach(hWnd)) return FALSE;
  PreSubclassWindow();
  WNDPROC* lplpfn = GetSuperWndProcAddr();
  WNDPROC old = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)&AfxWndProc);
  if (old != &AfxWndProc) *lplpfn = old;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  HWND hWndControl = ::GetDlgItem(pParent->m_hWnd, nID);
  return hWndControl != nullptr && SubclassWindow(hWndControl);
}

// Puts the former procedure back and gives up the handle without destroying the window, which is
// the caller's from then on.
HWND CWnd::UnsubclassWindow() {
  WNDPROC* lplpfn = GetSuperWndProcAddr();
  if (*lplpfn != nullptr) ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)*lplpfn);
  *lplpfn = nullptr;
  return Detach();
}

const MSG* CWnd::GetCurrentMessage() { return &g_lastSent; }

LRESULT CALLBACK CWnd::AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* pWnd = FromHandlePermanent(hWnd);
  if (pWnd == nullptr) return ::DefWindowProcA(hWnd, message, wParam, lParam);
  // Messages nest: a handler may send another one that comes through here. Saving and restoring
  // keeps Default and ReflectLastMsg tied to the outer message afterwards.
  MSG saved = g_lastSent;
  g_lastSent.hwnd = hWnd;
  g_lastSent.message = message;
  g_lastSent.wParam = wParam;
  g_lastSent.lParam = lParam;
  LRESULT result = pWnd->WindowProc(message, wParam, lParam);
  // The object may have deleted itself during WM_NCDESTROY, so only locals and the global are used
  // after the call.
  g_lastSent = saved;
  return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // CallWindowProc is required because the stored value can be a special handle instead of a plain
  // address when the procedure belongs to a Unicode window.
  if (m_pfnSuper != nullptr) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Repeats the message with its original parameters. Values that a handler changed in its own
// arguments have no effect here.
LRESULT CWnd::Default() { return DefWindowProc(g_lastSent.message, g_lastSent.wParam, g_lastSent.lParam); }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Offers keyboard and mouse messages to the dialog keyboard handling. TRUE means that
// IsDialogMessage has already dispatched the message, so the caller must not dispatch it again.
BOOL CWnd::PreTranslateInput(MSG* pMsg) {
  if ((pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) &&
      (pMsg->message < WM_MOUSEFIRST || pMsg->message > WM_MOUSELAST))
    return FALSE;
  return ::IsDialogMessageA(m_hWnd, pMsg);
}

namespace {
// A CDC over a handle that the message owns, detached again after the call.
struct TempDC {
  CDC dc;
  explicit TempDC(HDC h) { dc.Attach(h); }
  ~TempDC() { dc.Detach(); }
};
}  // namespace

// Finds the message map entry and unpacks wParam and lParam into the arguments its handler
// expects. FALSE sends the message on to DefWindowProc. Handlers without a return value give the
// result 0.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    *pResult = 1;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    LRESULT r = 0;
    if (!OnNotify(wParam, lParam, &r)) return FALSE;
    *pResult = r;
    return TRUE;
  }
  UINT key = message;
  UINT nCtlColor = 0;
  // The seven colour messages share one map entry. The offset tells them apart: WM_CTLCOLORSTATIC,
  // 0x138, minus WM_CTLCOLORMSGBOX, 0x132, gives 6, which is CTLCOLOR_STATIC.
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    key = AFX_WM_CTLCOLOR;
    nCtlColor = message - WM_CTLCOLORMSGBOX;
  }
  const AFX_MSGMAP_ENTRY* e = nullptr;
  for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != nullptr && e == nullptr;
       pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
    e = FindMessageEntry(pMap->lpEntries, key, 0, 0);
    if (pMap->pfnGetBaseMap == nullptr) break;
  }
  if (e == nullptr) return FALSE;

  typedef CWnd W;
  AFX_PMSG pfn = e->pfn;
  CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  LRESULT r = 0;
  switch (e->nSig) {
    case AfxSig_lwl:
      r = (this->*reinterpret_cast<LRESULT (W::*)(WPARAM, LPARAM)>(pfn))(wParam, lParam);
      break;
    case AfxSig_is:
      r = (this->*reinterpret_cast<int (W::*)(LPCREATESTRUCT)>(pfn))((LPCREATESTRUCT)lParam);
      break;
    case AfxSig_vv:
      (this->*reinterpret_cast<void (W::*)()>(pfn))();
      break;
    case AfxSig_vwii:
      (this->*reinterpret_cast<void (W::*)(UINT, int, int)>(pfn))((UINT)wParam, (short)LOWORD(lParam),
                                                                    (short)HIWORD(lParam));
      break;
    case AfxSig_vii:
      (this->*reinterpret_cast<void (W::*)(int, int)>(pfn))((short)LOWORD(lParam), (short)HIWORD(lParam));
      break;
    case AfxSig_bD: {
      TempDC dc((HDC)wParam);
      r = (this->*reinterpret_cast<BOOL (W::*)(CDC*)>(pfn))(&dc.dc);
      break;
    }
    // WM_CAPTURECHANGED names the other window in lParam, while the focus messages use wParam.
    case AfxSig_vW:
      (this->*reinterpret_cast<void (W::*)(CWnd*)>(pfn))(FromHandle((HWND)(message == WM_CAPTURECHANGED ? lParam : wParam)));
      break;
    case AfxSig_vwWb:
      (this->*reinterpret_cast<void (W::*)(UINT, CWnd*, BOOL)>(pfn))(LOWORD(wParam), FromHandle((HWND)lParam),
                                                                     HIWORD(wParam));
      break;
    case AfxSig_vw:
      (this->*reinterpret_cast<void (W::*)(UINT_PTR)>(pfn))((UINT_PTR)wParam);
      break;
    case AfxSig_vMMI:
      (this->*reinterpret_cast<void (W::*)(MINMAXINFO*)>(pfn))((MINMAXINFO*)lParam);
      break;
    case AfxSig_vbw:
      (this->*reinterpret_cast<void (W::*)(BOOL, UINT)>(pfn))((BOOL)wParam, (UINT)lParam);
      break;
    case AfxSig_vPOS:
      (this->*reinterpret_cast<void (W::*)(WINDOWPOS*)>(pfn))((WINDOWPOS*)lParam);
      break;
    case AfxSig_vwww:
      (this->*reinterpret_cast<void (W::*)(UINT, UINT, UINT)>(pfn))((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
      break;
    case AfxSig_wv:
      r = (this->*reinterpret_cast<UINT (W::*)()>(pfn))();
      break;
    case AfxSig_vwp:
      (this->*reinterpret_cast<void (W::*)(UINT, CPoint)>(pfn))((UINT)wParam, pt);
      break;
    // The wheel distance is signed, hence the short: one notch towards the user is -120. The point
    // is in screen coordinates.
    case AfxSig_bwsp:
      r = (this->*reinterpret_cast<BOOL (W::*)(UINT, short, CPoint)>(pfn))(LOWORD(wParam), (short)HIWORD(wParam), pt);
      break;
    case AfxSig_bWww:
      r = (this->*reinterpret_cast<BOOL (W::*)(CWnd*, UINT, UINT)>(pfn))(FromHandle((HWND)wParam), LOWORD(lParam),
                                                                         HIWORD(lParam));
      break;
    // For a scroll bar that is part of the window itself lParam is null, and the handler receives
    // a null pointer.
    case AfxSig_vwwx:
      (this->*reinterpret_cast<void (W::*)(UINT, UINT, CScrollBar*)>(pfn))(
          LOWORD(wParam), (short)HIWORD(wParam), static_cast<CScrollBar*>(FromHandle((HWND)lParam)));
      break;
    case AfxSig_vWp:
      (this->*reinterpret_cast<void (W::*)(CWnd*, CPoint)>(pfn))(FromHandle((HWND)wParam), pt);
      break;
    case AfxSig_hDWw: {
      TempDC dc((HDC)wParam);
      r = (LRESULT)(this->*reinterpret_cast<HBRUSH (W::*)(CDC*, CWnd*, UINT)>(pfn))(&dc.dc, FromHandle((HWND)lParam),
                                                                                     nCtlColor);
      break;
    }
    // WM_MDIACTIVATE as the child sees it: lParam is the window being activated and wParam the one
    // losing activation. The first argument is TRUE when this window is the one activated.
    case AfxSig_vbWW:
      (this->*reinterpret_cast<void (W::*)(BOOL, CWnd*, CWnd*)>(pfn))((HWND)lParam == m_hWnd,
                                                                       FromHandle((HWND)lParam),
                                                                       FromHandle((HWND)wParam));
      break;
    case AfxSig_bb:
      r = (this->*reinterpret_cast<BOOL (W::*)(BOOL)>(pfn))((BOOL)wParam);
      break;
    case AfxSig_wp:
      r = (this->*reinterpret_cast<LRESULT (W::*)(CPoint)>(pfn))(pt);
      break;
    case AfxSig_vwl:
      (this->*reinterpret_cast<void (W::*)(UINT, LPARAM)>(pfn))((UINT)wParam, lParam);
      break;
    case AfxSig_vMwb: {
      CMenu menu;
      // The menu belongs to the system's message. It is detached again after the call so that the
      // local CMenu does not destroy it.
      menu.Attach((HMENU)wParam);
      (this->*reinterpret_cast<void (W::*)(CMenu*, UINT, BOOL)>(pfn))(&menu, LOWORD(lParam), HIWORD(lParam));
      menu.Detach();
      break;
    }
    case AfxSig_iwWw:
      r = (this->*reinterpret_cast<int (W::*)(CWnd*, UINT, UINT)>(pfn))(FromHandle((HWND)wParam), LOWORD(lParam),
                                                                        HIWORD(lParam));
      break;
    default:
      return FALSE;
  }
  *pResult = r;
  return TRUE;
}

// Splits commands by source. Without a control handle they come from a menu or an accelerator;
// otherwise a control sent them and gets the first chance to handle them itself. FALSE lets
// default processing continue.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT nID = LOWORD(wParam);
  HWND hWndCtrl = (HWND)lParam;
  int nCode = HIWORD(wParam);
  if (hWndCtrl == nullptr) {
    // A menu item or an accelerator. A command whose state says disabled does not
    // run, even when its accelerator is pressed.
    nCode = CN_COMMAND;
    // Records only whether the command would be enabled; the other setters do nothing because
    // there is no item to draw. Without an update handler it stays enabled.
    struct TestCmdUI : CCmdUI {
      BOOL m_bEnabled = TRUE;
      void Enable(BOOL bOn) override {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
      }
      void SetCheck(int) override {}
      void SetRadio(BOOL) override {}
      void SetText(LPCTSTR) override {}
    } test;
    test.m_nID = nID;
    OnCmdMsg(nID, (int)CN_UPDATE_COMMAND_UI, &test, nullptr);
    // TRUE swallows the disabled command, so neither a handler nor default processing sees it.
    if (!test.m_bEnabled) return TRUE;
  } else {
    if (ReflectLastMsg(hWndCtrl)) return TRUE;
    // Controls without an id cannot be told apart by the map, so their notifications are not
    // routed.
    if (nID == 0) return FALSE;
  }
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

// The control's own object is asked first, then the command route of this window. The notification
// code and WM_NOTIFY travel together in one value, which OnCmdMsg takes apart again.
BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
  NMHDR* pNMHDR = (NMHDR*)lParam;
  HWND hWndCtrl = pNMHDR->hwndFrom;
  UINT nID = (UINT)pNMHDR->idFrom;
  if (ReflectLastMsg(hWndCtrl, pResult)) return TRUE;
  AFX_NOTIFY notify = {pResult, pNMHDR};
  return OnCmdMsg(nID, MAKELONG(pNMHDR->code, WM_NOTIFY), &notify, nullptr);
}

// Passes on the message in g_lastSent instead of taking it as arguments, so it is meaningful only
// while the parent is handling that message. Only children with a permanent object can answer.
BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
  CWnd* pWnd = FromHandlePermanent(hWndChild);
  if (pWnd == nullptr) return FALSE;
  return pWnd->OnChildNotify(g_lastSent.message, g_lastSent.wParam, g_lastSent.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Runs in the child and looks for handlers of its parent's messages, stored under the message
// number plus WM_REFLECT_BASE and id 0. The offset keeps them apart from messages sent to the
// child directly. TRUE stops the parent's own handling.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT local = 0;
  if (pResult == nullptr) pResult = &local;
  if (message == WM_COMMAND) {
    int nCode = HIWORD(wParam);
    // The qualified call skips overrides of OnCmdMsg, so a reflected message is looked up in this
    // object's maps only and is not routed to others.
    if (CWnd::OnCmdMsg(0, MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr)) {
      *pResult = 1;
      return TRUE;
    }
    return FALSE;
  }
  if (message == WM_NOTIFY) {
    NMHDR* pNMHDR = (NMHDR*)lParam;
    AFX_NOTIFY notify = {pResult, pNMHDR};
    return CWnd::OnCmdMsg(0, MAKELONG(pNMHDR->code, WM_REFLECT_BASE + WM_NOTIFY), &notify, nullptr);
  }
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != nullptr;
         pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
      const AFX_MSGMAP_ENTRY* e = FindMessageEntry(pMap->lpEntries, AFX_WM_CTLCOLOR + WM_REFLECT_BASE, 0, 0);
      if (e != nullptr) {
        TempDC dc((HDC)wParam);
        HBRUSH h = (this->*reinterpret_cast<HBRUSH (CWnd::*)(CDC*, UINT)>(e->pfn))(&dc.dc, message - WM_CTLCOLORMSGBOX);
        // A null brush means the control declines, and the parent goes on to choose the colour.
        if (h == nullptr) return FALSE;
        *pResult = (LRESULT)h;
        return TRUE;
      }
      if (pMap->pfnGetBaseMap == nullptr) break;
    }
    return FALSE;
  }
  return FALSE;
}

// The control's own brush takes precedence. Otherwise the default procedure supplies one for the
// original message.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT) {
  LRESULT lResult = 0;
  if (pWnd != nullptr && ReflectLastMsg(pWnd->m_hWnd, &lResult)) return (HBRUSH)lResult;
  return (HBRUSH)Default();
}

// The last message of a window, so the order here matters: default handling while the old
// procedure is still known, then the procedure is restored, the handle detached, and PostNcDestroy
// called. An override that replaces this handler must call it, or the object stays in the map.
void CWnd::OnNcDestroy() {
  CWinApp* pApp = AfxGetApp();
  // Losing the main window ends the program's message loop. The pointer is cleared first so that
  // nobody finds a window that is going away.
  if (pApp != nullptr && pApp->m_pMainWnd == this) {
    pApp->m_pMainWnd = nullptr;
    ::PostQuitMessage(0);
  }
  Default();
  WNDPROC* lplpfn = GetSuperWndProcAddr();
  WNDPROC current = (WNDPROC)::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC);
  // If someone else has subclassed the window since, their procedure is in place and writing ours
  // back would cut it out of the chain.
  if (*lplpfn != nullptr && current == &AfxWndProc) ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)*lplpfn);
  Detach();
  // Must stay the last statement: an override may delete the object.
  PostNcDestroy();
}

void CWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu) {
  Default();
  // Items without a handler keep their state here. The system menu is skipped because Windows
  // maintains it.
  if (!bSysMenu) UpdateMenuStates(pPopupMenu->m_hMenu, FALSE);
}

// Walks the items by position and lets each be updated through OnCmdMsg. Items that open a popup
// report the id -1 and are passed over, as are separators.
void CWnd::UpdateMenuStates(HMENU hMenu, BOOL bDisableIfNoHndler) {
  CCmdUI state;
  state.m_hMenu = hMenu;
  state.m_nIndexMax = ::GetMenuItemCount(hMenu);
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
    UINT id = ::GetMenuItemID(hMenu, state.m_nIndex);
    if (id == 0 || id == (UINT)-1) continue;  // separators; popups update when they open
    state.m_nID = id;
    // System commands keep the states the system gives them.
    state.DoUpdate(this, bDisableIfNoHndler && id < 0xF000);
    // An update handler may have removed items.
    UINT count = ::GetMenuItemCount(hMenu);
    if (count < state.m_nIndexMax) {
      // Steps back by the number of items removed. With 10 items, if the handler for index 3
      // removes its own item, the count is 9 and the index becomes 2; the loop's increment then
      // gives 3, where the following item has moved. Items with the id just handled are skipped so
      // they are not updated twice.
      state.m_nIndex -= (state.m_nIndexMax - count);
      while (state.m_nIndex < count && ::GetMenuItemID(hMenu, state.m_nIndex) == id) state.m_nIndex++;
    }
    state.m_nIndexMax = count;
  }
}

// Runs a message loop until EndModalLoop clears the flag or WM_QUIT arrives. Messages are only
// peeked at here, and AfxPumpMessage removes and dispatches them. Neither the window nor its owner
// is disabled or destroyed here; that is left to the caller.
int CWnd::RunModalLoop(DWORD dwFlags) {
  m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
  BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
  BOOL bTestHookRan = FALSE;
  MSG msg;
  while (ContinueModal()) {
    if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      // Shows a hidden window only once the queue is empty, so initial messages are handled before
      // it appears.
      if (bShowIdle) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        bShowIdle = FALSE;
        continue;
      }
      if (!bTestHookRan) {
        // Set before the call, so the handler runs at most once per loop, even if it opens further
        // modal windows.
        bTestHookRan = TRUE;
        if (AfxRunModalTestHandler(this)) continue;
      }
      // PeekMessage also delivers messages sent from other threads, and their handlers may have
      // ended the loop. Waiting then could block although there is nothing left to wait for.
      if (!ContinueModal()) break;
      ::WaitMessage();
      continue;
    }
    if (!AfxPumpMessage()) {
      ::PostQuitMessage((int)msg.wParam);  // the outer loop ends too
      break;
    }
  }
  m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
  return m_nModalResult;
}

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

// Stores the result before the loop can see the flag change. WM_NULL does nothing itself but wakes
// WaitMessage so that the condition is tested again. A second call before the loop ends still
// replaces the result.
void CWnd::EndModalLoop(int nResult) {
  m_nModalResult = nResult;
  if (m_nFlags & WF_CONTINUEMODAL) {
    m_nFlags &= ~WF_CONTINUEMODAL;
    PostMessage(WM_NULL);
  }
}

// A child gets the message before its own children do. FromHandle supplies a temporary object for
// children without one, so the descent works for any window.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep) {
  for (HWND hChild = ::GetTopWindow(m_hWnd); hChild != nullptr; hChild = ::GetNextWindow(hChild, GW_HWNDNEXT)) {
    ::SendMessageA(hChild, message, wParam, lParam);
    if (bDeep && ::GetTopWindow(hChild) != nullptr) CWnd::FromHandle(hChild)->SendMessageToDescendants(message, wParam, lParam, TRUE);
  }
}

// A missing control gives an empty string and 0, the same answer as an empty one.
int CWnd::GetDlgItemText(int nID, CString& s) const {
  HWND h = ::GetDlgItem(m_hWnd, nID);
  s.Empty();
  if (h == nullptr) return 0;
  int n = ::GetWindowTextLengthA(h);
  std::vector<char> buf(n + 1);
  ::GetWindowTextA(h, buf.data(), n + 1);
  s = buf.data();
  // The length is taken from the copied text: GetWindowTextLength may report more than is really
  // there and only serves to size the buffer.
  return s.GetLength();
}

void CWnd::GetWindowText(CString& s) const {
  int n = ::GetWindowTextLengthA(m_hWnd);
  std::vector<char> buf(n + 1);
  ::GetWindowTextA(m_hWnd, buf.data(), n + 1);
  s = buf.data();
}

// Climbs owners as well as parents, so a dialog leads to the window that owns it. A window with
// neither returns itself. The result may be a temporary object.
CWnd* CWnd::GetTopLevelParent() const {
  HWND h = m_hWnd;
  for (HWND t; (t = ParentOrOwner(h)) != nullptr;) h = t;
  return FromHandle(h);
}

// Starts above this window, so a frame never returns itself. Only permanent objects are
// considered, since a temporary one does not know its real class.
CFrameWnd* CWnd::GetParentFrame() const {
  if (m_hWnd == nullptr) return nullptr;
  for (HWND h = ParentOrOwner(m_hWnd); h != nullptr; h = ParentOrOwner(h)) {
    CWnd* p = FromHandlePermanent(h);
    if (p != nullptr && p->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(p);
  }
  return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
  CFrameWnd* pFrame = IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? (CFrameWnd*)this : GetParentFrame();
  while (pFrame != nullptr) {
    CFrameWnd* pUp = pFrame->GetParentFrame();
    if (pUp == nullptr) break;
    pFrame = pUp;
  }
  return pFrame;
}

// A RECT is laid out as two points, so both corners are converted in one call.
void CWnd::ClientToScreen(LPRECT r) const { ::MapWindowPoints(m_hWnd, nullptr, (LPPOINT)r, 2); }
void CWnd::ScreenToClient(LPRECT r) const { ::MapWindowPoints(nullptr, m_hWnd, (LPPOINT)r, 2); }

// The window only borrows the font. The font object must outlive its use there; a null pointer
// selects the system font.
void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
  SendMessage(WM_SETFONT, (WPARAM)(pFont ? pFont->m_hObject : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const {
  return static_cast<CFont*>(CGdiObject::FromHandle((HGDIOBJ)SendMessage(WM_GETFONT), RUNTIME_CLASS(CFont)));
}

// Added bits win over removed ones: style 5 with remove 4 and add 6 becomes 7. FALSE means that
// nothing changed. Windows caches frame data, so changes to borders need SWP_FRAMECHANGED in
// nFlags to show.
static BOOL ModifyStyleImpl(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  DWORD dwStyle = ::GetWindowLongA(hWnd, nIndex);
  DWORD dwNew = (dwStyle & ~dwRemove) | dwAdd;
  if (dwStyle == dwNew) return FALSE;
  ::SetWindowLongA(hWnd, nIndex, dwNew);
  if (nFlags != 0) ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleImpl(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleImpl(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

// The caller gets a heap object and must hand it back to ReleaseDC of the same window, which frees
// both the device context and the object.
CDC* CWnd::GetDC() {
  CDC* pDC = new CDC;
  pDC->Attach(::GetDC(m_hWnd));
  return pDC;
}

CDC* CWnd::GetWindowDC() {
  CDC* pDC = new CDC;
  pDC->Attach(::GetWindowDC(m_hWnd));
  return pDC;
}

int CWnd::ReleaseDC(CDC* pDC) {
  if (pDC == nullptr) return 0;
  // Detached before the delete, so the CDC destructor no longer holds a handle that has been
  // released.
  int r = ::ReleaseDC(m_hWnd, pDC->Detach());
  delete pDC;
  return r;
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  RECT rc, rcOwner;
  ::GetWindowRect(m_hWnd, &rc);
  HWND hOwner = pAlternateOwner ? pAlternateOwner->m_hWnd : ParentOrOwner(m_hWnd);
  // A child is positioned in its parent's client coordinates, so the client area is the frame of
  // reference. Other windows are centred in screen coordinates on their owner, or on the work area
  // when the owner is missing, hidden or minimised.
  if (hOwner != nullptr && (GetStyle() & WS_CHILD)) {
    ::GetClientRect(hOwner, &rcOwner);
    ::MapWindowPoints(::GetParent(m_hWnd), hOwner, (LPPOINT)&rc, 2);
  } else if (hOwner != nullptr && ::IsWindowVisible(hOwner) && !::IsIconic(hOwner)) {
    ::GetWindowRect(hOwner, &rcOwner);
  } else {
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcOwner, 0);
  }
  int w = rc.right - rc.left, h = rc.bottom - rc.top;
  // An owner from 100 to 900 and a width of 300 give (1000 - 300) / 2 = 350, so the window spans
  // 350 to 650 around the common centre 500.
  int x = (rcOwner.left + rcOwner.right - w) / 2, y = (rcOwner.top + rcOwner.bottom - h) / 2;
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr); }

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) {
  return AfxShowMessageBox(m_hWnd, text, caption ? caption : AfxGetAppName(), type);
}

// TRUE moves data from the controls to the members, FALSE the other way. A failed check leaves
// DoDataExchange by exception, so members exchanged before it already have their new values.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (CDataExchange::Failure&) {
    return FALSE;
  }
  return TRUE;
}

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_NCDESTROY()
  ON_WM_CTLCOLOR()
  ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

// ---- window classes ----

BOOL AfxRegisterClass(WNDCLASSA* lpWndClass) {
  WNDCLASSA existing;
  // A class that already exists under this name counts as success and keeps the attributes of its
  // first registration.
  if (::GetClassInfoA(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing)) return TRUE;
  return ::RegisterClassA(lpWndClass) != 0;
}

namespace {
std::list<CString>& RegisteredClassNames() {
  static std::list<CString> names;  // stable addresses: callers keep the pointers
  return names;
}
}  // namespace

void AfxTermWindows() {
  // The creation hook's procedure is this module's code: a hook left behind by an
  // unloaded library would make every later window creation of the thread fail.
  if (g_hCbtHook != nullptr) {
    ::UnhookWindowsHookEx(g_hCbtHook);
    // Reset so that a later AfxHookWindowCreate installs a new hook.
    g_hCbtHook = nullptr;
  }
  // Windows refuses to unregister a class that still has windows, so they must be destroyed first.
  // Pointers handed out by AfxRegisterWndClass are invalid after the clear below.
  for (const CString& name : RegisteredClassNames()) ::UnregisterClassA(name, AfxGetInstanceHandle());
  RegisteredClassNames().clear();
}

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  // One registered class per combination, named after it so that it is stable.
  std::list<CString>& names = RegisteredClassNames();
  CString name;
  // The name encodes the arguments: CS_DBLCLKS alone, as PreCreateWindow asks for, ends in
  // 8:0:0:0. Window and drawing handles have only 32 significant bits, so the casts lose nothing.
  name.Format("Zolt:%x:%x:%x:%x", nClassStyle, (unsigned)(UINT_PTR)hCursor, (unsigned)(UINT_PTR)hbrBackground,
              (unsigned)(UINT_PTR)hIcon);
  for (const CString& n : names)
    if (n == name) return n;
  WNDCLASSA wc = {};
  wc.style = nClassStyle;
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = AfxGetInstanceHandle();
  // A missing cursor becomes the arrow, while the name still records 0, so the same request finds
  // this class again.
  wc.hCursor = hCursor ? hCursor : ::LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = hbrBackground;
  wc.hIcon = hIcon;
  wc.lpszClassName = name;
  AfxRegisterClass(&wc);
  names.push_back(name);
  // Returns the text of the list's copy, not of the local string, which dies here. It stays valid
  // until AfxTermWindows.
  return names.back();
}
