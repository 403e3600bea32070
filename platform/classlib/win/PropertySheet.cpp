/*
 * Runs the system's property sheet as a modal dialog and ties its windows to the page and sheet
 * objects. DoModal creates the sheet modeless, subclasses its window and runs its own message
 * loop, with the parent disabled meanwhile. The system's notifications reach each page through
 * OnNotify, which turns them into virtual calls and sends back the answers. EndDialog, OnCommand
 * and OnNcDestroy set m_ended, which ContinueModal checks along with the state of the window.
 */
#include "platform/classlib/win/PropertySheet.h"

#include "platform/classlib/win/ListCtrl.h"
#include "platform/classlib/win/WinApp.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

namespace {
// The sheet whose creation is under way on this thread: the system's callback
// names its window but not its object.
thread_local CPropertySheet* t_pSheetInit = nullptr;
}  // namespace

// ---- pages ----

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CDialog(nIDTemplate) {
  ZeroMemory(&m_psp, sizeof(m_psp));
  m_psp.dwSize = sizeof(m_psp);
  m_psp.dwFlags = PSP_DEFAULT;
  m_psp.pszTemplate = MAKEINTRESOURCEA(nIDTemplate);
  m_psp.pfnDlgProc = PageDlgProc;
  // Carries the object to PageDlgProc, which receives it back with WM_INITDIALOG.
  m_psp.lParam = (LPARAM)this;
  if (nIDCaption != 0) {
    m_psp.dwFlags |= PSP_USETITLE;
    m_psp.pszTitle = MAKEINTRESOURCEA(nIDCaption);
  }
}

// An override that returns FALSE makes OnNotify refuse the apply, and the sheet stays open on this
// page.
BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}

INT_PTR CALLBACK CPropertyPage::PageDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_INITDIALOG) return FALSE;
  // The system hands the page its own copy of our description, our object in it.
  const PROPSHEETPAGEA* psp = (const PROPSHEETPAGEA*)lParam;
  CPropertyPage* pPage = psp ? (CPropertyPage*)psp->lParam : nullptr;
  if (pPage == nullptr) return TRUE;
  // A page object that already has a window is not attached again, so DoModal clears dead handles
  // from the pages when it finishes.
  if (pPage->m_hWnd == nullptr && !pPage->SubclassWindow(hWnd)) return TRUE;
  return pPage->OnInitDialog();
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  NMHDR* hdr = (NMHDR*)lParam;
  LRESULT result = 0;
  // The answers differ in sense: activation is accepted with 0 and refused with -1, while leaving
  // a page is allowed with FALSE and refused with TRUE.
  switch (hdr->code) {
    case PSN_SETACTIVE: result = OnSetActive() ? 0 : -1; break;
    case PSN_KILLACTIVE: result = OnKillActive() ? FALSE : TRUE; break;
    case PSN_APPLY: result = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE; break;
    case PSN_RESET: OnReset(); break;
    case PSN_QUERYCANCEL: result = FALSE; break;
    default: return CDialog::OnNotify(wParam, lParam, pResult);
  }
  // The sheet may read the answer either way.
  ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, result);
  *pResult = result;
  return TRUE;
}

// ---- the sheet ----

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_pParentWnd(pParentWnd), m_strCaption(pszCaption ? pszCaption : ""), m_nStartPage(iSelectPage) {
  ZeroMemory(&m_psh, sizeof(m_psh));
}

CPropertySheet::~CPropertySheet() {
  // Destroys the window only while the permanent map still ties it to this object.
  if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
}

void CPropertySheet::AddPage(CPropertyPage* pPage) {
  pPage->m_pSheet = this;
  m_pages.push_back(pPage);
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
  return nPage >= 0 && nPage < (int)m_pages.size() ? m_pages[(size_t)nPage] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* pPage) const {
  for (size_t i = 0; i < m_pages.size(); i++)
    if (m_pages[i] == pPage) return (int)i;
  return -1;
}

int CPropertySheet::GetActiveIndex() const {
  // Before the window exists this is the page it will open on; afterwards the tab control knows,
  // and -1 means there is none.
  if (m_hWnd == nullptr) return (int)m_nStartPage;
  HWND tab = (HWND)SendMessage(PSM_GETTABCONTROL);
  return tab ? (int)::SendMessageA(tab, TCM_GETCURSEL, 0, 0) : -1;
}

BOOL CPropertySheet::SetActivePage(int nPage) {
  if (nPage < 0 || nPage >= GetPageCount()) return FALSE;
  // Without a window the choice is kept for the next DoModal. With one, the sheet itself switches
  // pages.
  if (m_hWnd == nullptr) {
    m_nStartPage = (UINT)nPage;
    return TRUE;
  }
  return (BOOL)SendMessage(PSM_SETCURSEL, (WPARAM)nPage, 0);
}

void CPropertySheet::SetTitle(LPCTSTR pszText) {
  m_strCaption = pszText ? pszText : "";
  if (m_hWnd != nullptr) SetWindowText(m_strCaption);
}

int CALLBACK CPropertySheet::SheetCallback(HWND hWnd, UINT message, LPARAM lParam) {
  if (message == PSCB_PRECREATE && lParam != 0) {
    // Shown once OnInitDialog has arranged it, not before.
    WORD* words = (WORD*)lParam;
    // An extended template has 0xFFFF as its second word, and its style follows two version words,
    // a help id and an extended style, six words in. A plain template begins with the style.
    DWORD* style = words[1] == 0xFFFF ? (DWORD*)(words + 6) : (DWORD*)words;  // extended template or not
    *style &= ~WS_VISIBLE;
  } else if (message == PSCB_INITIALIZED) {
    CPropertySheet* pSheet = t_pSheetInit;
    // Attached during creation, so the object already receives the messages that follow while the
    // sheet is being set up.
    if (pSheet != nullptr && pSheet->m_hWnd == nullptr) pSheet->SubclassWindow(hWnd);
  }
  return 0;
}

INT_PTR CPropertySheet::DoModal() {
  CListCtrl::EnsureRegistered();  // the common controls, which the sheet is one of
  HWND hWndParent = AfxHwndOf(m_pParentWnd);
  if (hWndParent == nullptr && AfxGetMainWnd() != nullptr) hWndParent = AfxGetMainWnd()->m_hWnd;
  if (hWndParent == nullptr && AfxIsLibrary()) hWndParent = ::GetActiveWindow();
  if (hWndParent != nullptr) {
    // The owner must be a top-level window, and its last active popup is taken so that the sheet
    // opens above a dialog already showing.
    HWND hTop = ::GetAncestor(hWndParent, GA_ROOT);
    if (hTop != nullptr) hWndParent = ::GetLastActivePopup(hTop);
  }
  m_built.clear();
  for (CPropertyPage* pPage : m_pages) {
    // The system reads one contiguous array, so each description is copied. The resource module is
    // filled in here, at the time of showing, and not when the page is constructed.
    PROPSHEETPAGEA psp = pPage->m_psp;
    psp.hInstance = AfxGetResourceHandle();
    m_built.push_back(psp);
  }
  m_psh.dwSize = sizeof(m_psh);
  // A modeless sheet makes PropertySheetA return its window at once, so disabling the parent and
  // running the loop are left to this method.
  m_psh.dwFlags = PSH_PROPSHEETPAGE | PSH_MODELESS | PSH_USECALLBACK;
  m_psh.hwndParent = hWndParent;
  m_psh.hInstance = AfxGetResourceHandle();
  m_psh.pszCaption = m_strCaption;
  m_psh.nPages = (UINT)m_built.size();
  // A start page beyond the end falls back to the first: 5 with three pages becomes 0.
  m_psh.nStartPage = m_nStartPage < m_psh.nPages ? m_nStartPage : 0;
  m_psh.ppsp = m_built.data();
  m_psh.pfnCallback = SheetCallback;

  BOOL bEnableParent = FALSE;
  if (hWndParent != nullptr && ::IsWindowEnabled(hWndParent)) {
    ::EnableWindow(hWndParent, FALSE);
    bEnableParent = TRUE;
  }
  m_ended = false;
  // The result for a sheet that goes away without an answer.
  m_nModalResult = IDCANCEL;
  t_pSheetInit = this;
  HWND hWnd = (HWND)::PropertySheetA(&m_psh);
  t_pSheetInit = nullptr;
  // Catches a sheet that the callback did not attach.
  if (hWnd != nullptr && m_hWnd == nullptr) SubclassWindow(hWnd);
  if (m_hWnd != nullptr) {
    // The sheet and the page it opens on exist now.
    OnInitDialog();
    ShowWindow(SW_SHOW);
    RunModalLoop(0);
    // Hidden but not yet destroyed: the parent is enabled and activated first, so that activation
    // does not pass to another program's window when the sheet goes.
    if (m_hWnd != nullptr)
      ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  }
  if (bEnableParent) ::EnableWindow(hWndParent, TRUE);
  if (hWndParent != nullptr && m_hWnd != nullptr && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(hWndParent);
  if (m_hWnd != nullptr) DestroyWindow();
  // Pages whose windows went with the sheet drop their stale handles; with one left, PageDlgProc
  // would not attach the page the next time it is shown.
  for (CPropertyPage* pPage : m_pages)
    if (pPage->m_hWnd != nullptr && !::IsWindow(pPage->m_hWnd)) pPage->Detach();
  return m_nModalResult;
}

BOOL CPropertySheet::ContinueModal() {
  if (m_ended || m_hWnd == nullptr || !::IsWindow(m_hWnd)) return FALSE;
  // A modeless sheet that has closed has no current page any more.
  return SendMessage(PSM_GETCURRENTPAGEHWND) != 0;
}

void CPropertySheet::EndDialog(int nResult) {
  m_nModalResult = nResult;
  m_ended = true;
  // The empty message wakes a loop that is waiting for input, so it can notice m_ended.
  if (m_hWnd != nullptr) PostMessage(WM_NULL);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg) {
  if (m_hWnd == nullptr) return FALSE;
  // Lets the sheet handle its dialog keys, such as Tab between controls.
  return (BOOL)SendMessage(PSM_ISDIALOGMESSAGE, 0, (LPARAM)pMsg);
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  if (id == IDOK || id == IDCANCEL) {
    // The system's sheet asks the pages; it closes only when they all agree.
    Default();
    // The default handling may already have destroyed the window, so m_hWnd is tested before it is
    // asked. If a page refused, a current page remains and the loop goes on.
    bool closed = m_hWnd == nullptr || SendMessage(PSM_GETCURRENTPAGEHWND) == 0;
    if (closed) {
      m_nModalResult = id == IDOK ? IDOK : IDCANCEL;
      m_ended = true;
    }
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

void CPropertySheet::OnNcDestroy() {
  // Covers a window destroyed by other means than OK, Cancel or EndDialog; the result then stays
  // as it was.
  m_ended = true;
  CWnd::OnNcDestroy();
}
