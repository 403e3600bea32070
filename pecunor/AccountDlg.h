// The account dialog (6019): a new account, a changed one, or a new name for a
// restored account whose name is taken (no Cancel then).
#pragma once

#include "platform/classlib/win/ClassLibWin.h"

class CAccountDlg : public CDialog {
 public:
  enum Mode { kModify = 0, kNew = 1, kRename = 3 };
  explicit CAccountDlg(int mode, CWnd* pParent = nullptr);

  CString m_name;      // filled in before (modify, rename); trimmed after OK
  CString m_password;  // the typed password
  CString m_stored;    // its stored form (Password.h)

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  int m_mode;
};
