// The password prompt (6017): the account's name, read-only, and its password.
// The caller checks the typed text against the account (VerifyPassword).
#pragma once

#include "pecunor/LedgerRecords.h"
#include "platform/classlib/win/ClassLibWin.h"

class CPasswordDlg : public CDialog {
 public:
  explicit CPasswordDlg(CWnd* pParent = nullptr);
  CString m_name;
  CString m_password;  // as typed

  // Runs the prompt for the account: 1 when the password matches, 0 for Cancel,
  // -1 after the refusal was shown (title 警告).
  static int Check(CWnd* pParent, const AccountRecord& account, const char* refusal);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
};
