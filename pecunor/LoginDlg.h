// The log-in dialog (6018): choose an account and type its password, or create
// one. The chosen or new account leaves as the only one flagged in
// Transaction.vtl, which the ledger dialog then opens with.
#pragma once

#include "pecunor/LedgerFiles.h"
#include "pecunor/LedgerPaths.h"
#include "pecunor/LedgerStore.h"
#include "platform/classlib/win/ClassLibWin.h"

class CLoginDlg : public CDialog {
 public:
  explicit CLoginDlg(const CLedgerPaths& paths = CLedgerPaths(), CWnd* pParent = nullptr);

  // The accounts of Transaction.vtl into the list; a file that cannot be read
  // leaves it empty.
  void LoadAccounts();
  // 1 done; -1 when the name exists or the file could not be written (the user
  // has been told).
  int AppendNewAccount(const CString& name, const CString& storedPassword);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnNewAccount();
  // Writes the accounts with the one at index chosen as the only flagged one.
  bool WriteChosen(size_t chosen);
  void TellKept(const CString& keptAs);

  CLedgerPaths m_paths;
  CString m_file;
  CLedgerStore m_store;
  AccountArray m_accounts;  // the log-in buffer
  DECLARE_MESSAGE_MAP()
};
