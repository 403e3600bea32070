/*
 * Creates dialogs from resource templates, runs them modally and moves values between controls and
 * members. DoModal disables the owner, creates the window, loops until EndDialog leaves a result,
 * then restores the owner and destroys the window. OnInitDialog loads the controls and OnOK saves
 * them, both through UpdateData. The exchange functions work in the direction set in
 * CDataExchange; a failed check throws out of the exchange, so the transfers after it do not run.
 */
#include "platform/classlib/win/Dialog.h"

#include <cerrno>
#include <cstdlib>

#include "platform/classlib/win/ListCtrl.h"
#include "platform/classlib/win/TreeCtrl.h"
#include "platform/classlib/win/WinApp.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() : m_lpszTemplateName(nullptr), m_nIDHelp(0), m_pParentWnd(nullptr) {}
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEA(nIDTemplate)), m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd) {}
// The pointer is kept, not the text, so a template name must stay valid until the dialog is
// created.
CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_nIDHelp(0), m_pParentWnd(pParentWnd) {}

// A derived class's part is already gone here, so its overrides no longer see this destruction.
CDialog::~CDialog() {
  if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
}

INT_PTR CALLBACK CDialog::AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    CDialog* pDlg = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(hWnd));
    // The return value goes to the system: TRUE lets it set the default focus, FALSE keeps the
    // focus that OnInitDialog set.
    if (pDlg != nullptr) return pDlg->OnInitDialog();
    return TRUE;
  }
  return FALSE;
}

BOOL CDialog::CreateFromTemplate(LPCTSTR lpszTemplateName, HWND hWndParent) {
  // Templates may hold list and tree views.
  CListCtrl::EnsureRegistered();
  CTreeCtrl::EnsureRegistered();
  HINSTANCE hInst = AfxGetResourceHandle();
  HRSRC hRsrc = ::FindResourceA(hInst, lpszTemplateName, MAKEINTRESOURCEA(5));  // RT_DIALOG
  if (hRsrc == nullptr) return FALSE;
  HGLOBAL hTemplate = ::LoadResource(hInst, hRsrc);
  LPCDLGTEMPLATEA lpTemplate = hTemplate ? (LPCDLGTEMPLATEA)::LockResource(hTemplate) : nullptr;
  if (lpTemplate == nullptr) return FALSE;
  // WM_INITDIALOG arrives before the create call returns, and AfxDlgProc finds the object by its
  // handle, so the object must be attached while the window is being made.
  AfxHookWindowCreate(this);
  HWND hWnd = ::CreateDialogIndirectParamA(hInst, lpTemplate, hWndParent, AfxDlgProc, 0);
  AfxUnhookWindowCreate();
  if (hWnd == nullptr) {
    // The object may have been attached before creation failed; a stale handle must not remain.
    if (m_hWnd != nullptr) Detach();
    return FALSE;
  }
  return TRUE;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) { return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd); }

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
  m_lpszTemplateName = lpszTemplateName;
  // A numeric template doubles as the help ID unless one is already set.
  if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0) m_nIDHelp = (UINT)(UINT_PTR)lpszTemplateName;
  if (pParentWnd == nullptr) pParentWnd = AfxGetMainWnd();
  m_pParentWnd = pParentWnd;
  return CreateFromTemplate(lpszTemplateName, AfxHwndOf(pParentWnd));
}

INT_PTR CDialog::DoModal() {
  HWND hWndParent = AfxHwndOf(m_pParentWnd);
  if (hWndParent == nullptr && AfxGetMainWnd() != nullptr) hWndParent = AfxGetMainWnd()->m_hWnd;
  // A plug-in library has no main window of its own: its dialogs belong to the
  // host's window that called it.
  if (hWndParent == nullptr && AfxIsLibrary()) hWndParent = ::GetActiveWindow();
  if (hWndParent != nullptr) {
    // The owner must be a top-level window, and the last active popup puts this dialog above one
    // that is already open.
    HWND hTop = ::GetAncestor(hWndParent, GA_ROOT);
    if (hTop != nullptr) hWndParent = ::GetLastActivePopup(hTop);
  }
  BOOL bEnableParent = FALSE;
  // A window that was already disabled is left alone, so that it is not wrongly enabled at the
  // end.
  if (hWndParent != nullptr && ::IsWindowEnabled(hWndParent)) {
    ::EnableWindow(hWndParent, FALSE);
    bEnableParent = TRUE;
  }
  // -1 means not ended yet; it is also what the caller gets when the dialog cannot be created.
  m_nModalResult = -1;
  if (CreateFromTemplate(m_lpszTemplateName, hWndParent)) {
    if (m_nFlags & WF_CONTINUEMODAL) m_nFlags &= ~WF_CONTINUEMODAL;  // never started
    // EndDialog may already have run inside OnInitDialog.
    if (m_nModalResult == -1) RunModalLoop(MLF_SHOWONIDLE);
    if (m_hWnd != nullptr)
      ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  }
  // The owner is enabled before the dialog is destroyed: a disabled window cannot take the
  // activation, and Windows would pass it to some other window.
  if (bEnableParent) ::EnableWindow(hWndParent, TRUE);
  if (hWndParent != nullptr && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(hWndParent);
  DestroyWindow();
  return m_nModalResult;
}

void CDialog::EndDialog(int nResult) {
  // Without a loop to end, as when called from OnInitDialog, the result is stored directly and
  // DoModal then skips its loop.
  if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) EndModalLoop(nResult);
  else m_nModalResult = nResult;
  ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // A failed exchange keeps the dialog open for the user to correct the value.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  if (m_hWnd == nullptr) return FALSE;
  return PreTranslateInput(pMsg);
}

// ---- data exchange ----

HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
  m_hWndLastControl = h;
  m_bEditLastControl = FALSE;
  return h;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND h = PrepareCtrl(nIDC);
  // Set after PrepareCtrl, which clears it.
  m_bEditLastControl = TRUE;
  return h;
}

// Does not return. When saving, the offending control gets the focus, with its text selected if it
// is an edit; when loading, the focus stays where it is.
void CDataExchange::Fail() {
  if (!m_bSaveAndValidate) throw Failure();
  if (m_hWndLastControl != nullptr) {
    ::SetFocus(m_hWndLastControl);
    if (m_bEditLastControl) ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
  }
  throw Failure();
}

namespace {
CString ControlText(HWND h) {
  CString s;
  int n = ::GetWindowTextLengthA(h);
  char* buf = s.GetBuffer(n + 1);
  ::GetWindowTextA(h, buf, n + 1);
  // No length is passed because the length reported beforehand may be larger than the text copied.
  s.ReleaseBuffer();
  return s;
}

void SetControlText(HWND h, LPCTSTR text) {
  CString current = ControlText(h);
  // Setting the same text again would raise a change notification and move the caret.
  if (current != text) ::SetWindowTextA(h, text);
}

// Accepts one decimal number with blanks around it: " 12 " gives 12, while "12a", an empty text or
// a number too big for long fails and leaves out unchanged.
bool ParseLong(const CString& text, long& out) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') p++;
  if (*p == 0) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success.
  errno = 0;
  long v = std::strtol(p, &end, 10);
  while (*end == ' ' || *end == '\t') end++;
  if (*end != 0 || errno == ERANGE) return false;
  out = v;
  return true;
}

bool ParseDouble(const CString& text, double& out) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') p++;
  if (*p == 0) return false;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(p, &end);
  while (*end == ' ' || *end == '\t') end++;
  if (*end != 0 || errno == ERANGE) return false;
  out = v;
  return true;
}

const char kParseInt[] = "请输入一个整数。";
const char kParseReal[] = "请输入一个数字。";

template <class T>
void IntegerExchange(CDataExchange* pDX, int nIDC, T& value, const char* fmt) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    long v = 0;
    if (!ParseLong(ControlText(h), v)) {
      AfxMessageBox(kParseInt, MB_ICONEXCLAMATION);
      // Fail throws, so value keeps its old content when the text is no number.
      pDX->Fail();
    }
    value = (T)v;
  } else {
    CString s;
    s.Format(fmt, value);
    SetControlText(h, s);
  }
}
}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) value = ControlText(h);
  else SetControlText(h, value);
}
void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { IntegerExchange(pDX, nIDC, value, "%d"); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { IntegerExchange(pDX, nIDC, value, "%u"); }
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { IntegerExchange(pDX, nIDC, value, "%ld"); }
void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value) { IntegerExchange(pDX, nIDC, value, "%lu"); }

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    double v = 0;
    if (!ParseDouble(ControlText(h), v)) {
      AfxMessageBox(kParseReal, MB_ICONEXCLAMATION);
      pDX->Fail();
    }
    value = v;
  } else {
    CString s;
    // 15 digits show 0.1 as 0.1; 17 would show 0.10000000000000001.
    s.Format("%.15g", value);
    SetControlText(h, s);
  }
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& value) {
  double d = value;
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    if (!ParseDouble(ControlText(h), d)) {
      AfxMessageBox(kParseReal, MB_ICONEXCLAMATION);
      pDX->Fail();
    }
    value = (float)d;
  } else {
    CString s;
    // A float holds about 7 digits; more would show 0.1f as 0.100000001.
    s.Format("%.7g", d);
    SetControlText(h, s);
  }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) value = (int)::SendMessageA(h, BM_GETCHECK, 0, 0);
  else ::SendMessageA(h, BM_SETCHECK, (WPARAM)value, 0);
}

// nIDC is the first button of a group; value is the index of the checked one, -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) value = -1;
  int index = 0;
  do {
    // Other controls among the buttons are passed over without counting, so a label between two
    // radio buttons does not shift the index.
    if (::SendMessageA(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
      if (pDX->m_bSaveAndValidate) {
        if (::SendMessageA(h, BM_GETCHECK, 0, 0) != 0) value = index;
      } else {
        ::SendMessageA(h, BM_SETCHECK, index == value, 0);
      }
      index++;
    }
    // Follows the tab order of the template up to the next control with WS_GROUP; without one the
    // walk runs on to the last control.
    h = ::GetWindow(h, GW_HWNDNEXT);
  } while (h != nullptr && !(::GetWindowLongA(h, GWL_STYLE) & WS_GROUP));
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  // Attaches on the first exchange; later ones find the window set and do nothing.
  if (rControl.m_hWnd == nullptr) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (h == nullptr || !rControl.SubclassWindow(h)) pDX->Fail();
  }
}

// Must directly follow the DDX_Text of the same control: on loading, the typing limit goes to the
// control prepared last.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
  if (pDX->m_bSaveAndValidate && value.GetLength() > nChars) {
    CString s;
    s.Format("输入的内容最多为 %d 个字符。", nChars);
    AfxMessageBox(s, MB_ICONEXCLAMATION);
    pDX->Fail();
  } else if (!pDX->m_bSaveAndValidate && pDX->m_hWndLastControl != nullptr && pDX->m_bEditLastControl) {
    ::SendMessageA(pDX->m_hWndLastControl, EM_LIMITTEXT, nChars, 0);
  }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  // Both bounds are allowed values; nothing is checked on loading.
  if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal)) {
    CString s;
    s.Format("请输入 %d 到 %d 之间的整数。", minVal, maxVal);
    AfxMessageBox(s, MB_ICONEXCLAMATION);
    pDX->Fail();
  }
}
