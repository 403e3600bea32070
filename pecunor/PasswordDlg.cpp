/*
 * Asks for one account's password in a modal dialog. Check sets the name, runs the dialog and
 * compares the text that OnOK copied into m_password before closing; Cancel returns before any
 * comparison.
 */
#include "pecunor/PasswordDlg.h"

#include "pecunor/Messages.h"
#include "pecunor/Password.h"
#include "pecunor/res/resource.h"

CPasswordDlg::CPasswordDlg(CWnd* pParent) : CDialog(IDD_PASSWORD, pParent) {}

BOOL CPasswordDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_PROMPT_NAME, m_name);
  GotoDlgCtrl(GetDlgItem(IDC_PROMPT_PASSWORD));
  // FALSE keeps the focus set above; TRUE would let the dialog manager move it to the first
  // control.
  return FALSE;
}

BOOL CPasswordDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && ::GetDlgCtrlID(pMsg->hwnd) == IDC_PROMPT_PASSWORD) {
    // Enter only moves the focus to OK, so a second Enter confirms.
    GotoDlgCtrl(GetDlgItem(IDOK));
    return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

void CPasswordDlg::OnOK() {
  CString name;
  GetDlgItemText(IDC_PROMPT_NAME, name);
  name.Trim();
  if (name.IsEmpty()) {
    Say(this, "帐户不能为空", kTitleHint);
    return;
  }
  GetDlgItemText(IDC_PROMPT_PASSWORD, m_password);
  EndDialog(IDOK);
}

int CPasswordDlg::Check(CWnd* pParent, const AccountRecord& account, const char* refusal) {
  CPasswordDlg dlg(pParent);
  dlg.m_name = account.name;
  if (dlg.DoModal() != IDOK) return 0;
  if (VerifyPassword(dlg.m_password, account.password)) return 1;
  Say(pParent, refusal, kTitleWarning);
  return -1;
}
