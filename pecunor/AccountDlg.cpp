/*
 * Runs the account form for its three modes and hands the result back through the public members.
 * The caller sets m_name before opening when there is a name to show; OnOK writes back the trimmed
 * name, the typed password and its stored form, then closes with IDOK. A failed check reports
 * itself and leaves the form open, so the members are ready for use only after IDOK.
 */
#include "pecunor/AccountDlg.h"

#include "pecunor/Messages.h"
#include "pecunor/Password.h"
#include "pecunor/res/resource.h"

CAccountDlg::CAccountDlg(int mode, CWnd* pParent) : CDialog(IDD_ACCOUNT, pParent), m_mode(mode) {}

BOOL CAccountDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_mode == kModify) SetWindowText("修改帐户");
  if (m_mode == kRename) {
    SetWindowText("帐户更名");
    ::EnableWindow(::GetDlgItem(m_hWnd, IDCANCEL), FALSE);
  }
  SetDlgItemText(IDC_ACCOUNT_NAME, m_name);
  GotoDlgCtrl(GetDlgItem(IDC_ACCOUNT_NAME));
  // FALSE tells the dialog manager that the focus is already placed; TRUE would move it to the
  // first tab stop.
  return FALSE;
}

BOOL CAccountDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    int id = ::GetDlgCtrlID(pMsg->hwnd);
    if (id == IDC_ACCOUNT_NAME || id == IDC_PASSWORD) {
      // Enter would otherwise press the default button, so it steps from name to password to
      // confirmation; in the confirmation box it gets the usual handling.
      GotoDlgCtrl(GetDlgItem(id == IDC_ACCOUNT_NAME ? IDC_PASSWORD : IDC_ACCOUNT_CONFIRM));
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(pMsg);
}

void CAccountDlg::OnOK() {
  CString name, confirm;
  GetDlgItemText(IDC_ACCOUNT_NAME, name);
  name.Trim();
  SetDlgItemText(IDC_ACCOUNT_NAME, name);
  if (name.IsEmpty()) {
    Say(this, "帐户名不能为空！", kTitleError);
    GotoDlgCtrl(GetDlgItem(IDC_ACCOUNT_NAME));
    return;
  }
  GetDlgItemText(IDC_PASSWORD, m_password);
  GetDlgItemText(IDC_ACCOUNT_CONFIRM, confirm);
  if (m_password != confirm) {
    Say(this, "密码不一致，请重新输入！", kTitleError);
    GotoDlgCtrl(GetDlgItem(IDC_PASSWORD));
    return;
  }
  if (!HashPassword(m_password, m_stored)) {
    Say(this, "The system could not protect the password", kTitleFailure);
    return;
  }
  // Set last, so a refused entry leaves the caller's name as it was.
  m_name = name;
  EndDialog(IDOK);
}

void CAccountDlg::OnCancel() {
  if (m_mode != kRename) CDialog::OnCancel();  // a restore needs an answer
}
