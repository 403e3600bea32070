/*
 * Logs a user in against Transaction.vtl. The accounts are read into m_accounts and listed, the
 * typed password is checked against the chosen one, and the file is written back with that account
 * alone flagged. A new account ends with the same write, after the file has been read afresh. The
 * dialog closes with IDOK only when that write succeeded.
 */
#include "pecunor/LoginDlg.h"

#include "pecunor/AccountDlg.h"
#include "pecunor/LedgerText.h"
#include "pecunor/Messages.h"
#include "pecunor/Password.h"
#include "pecunor/res/resource.h"

BEGIN_MESSAGE_MAP(CLoginDlg, CDialog)
  ON_BN_CLICKED(IDC_LOGIN_NEW, OnNewAccount)
END_MESSAGE_MAP()

CLoginDlg::CLoginDlg(const CLedgerPaths& paths, CWnd* pParent)
    : CDialog(IDD_LOGIN, pParent), m_paths(paths), m_file(paths.Invest("Transaction.vtl")) {}

BOOL CLoginDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  LoadAccounts();
  return TRUE;
}

void CLoginDlg::LoadAccounts() {
  m_accounts.clear();
  CComboBox* box = (CComboBox*)GetDlgItem(IDC_LOGIN_ACCOUNTS);
  box->ResetContent();
  std::string bytes;
  if (ReadWholeFile(m_file, bytes) != FileRead::kRead) return;
  ParsedAccounts parsed = ParseTransactionFile(bytes);
  // The accounts that could be parsed are still offered; m_store learns of the damage before
  // WriteChosen writes over the file.
  if (!parsed.whole) m_store.MarkDamaged(m_file);
  m_accounts = std::move(parsed.accounts);
  // OnOK uses the position in the box as an index into m_accounts, so both must keep the same
  // order.
  for (const auto& a : m_accounts) box->AddString(a->name);
  if (!m_accounts.empty()) box->SetCurSel(0);
}

void CLoginDlg::TellKept(const CString& keptAs) {
  if (!keptAs.IsEmpty()) Say(this, KeptOriginalMessage(m_file, keptAs), kTitleFailure);
}

bool CLoginDlg::WriteChosen(size_t chosen) {
  for (size_t i = 0; i < m_accounts.size(); i++) m_accounts[i]->selected = i == chosen ? 1 : 0;
  CString kept;
  bool ok = m_store.Write(m_file, SerializeTransactionFile(m_accounts, true), &kept);
  // Told before the result is returned, so the user hears of a kept original even when the write
  // failed.
  TellKept(kept);
  return ok;
}

void CLoginDlg::OnOK() {
  int chosen = ((CComboBox*)GetDlgItem(IDC_LOGIN_ACCOUNTS))->GetCurSel();
  // GetCurSel gives -1 when nothing is chosen, as with an empty list.
  if (chosen < 0 || (size_t)chosen >= m_accounts.size()) {
    Say(this, "请新建个帐户！", kTitleHint);
    return;
  }
  CString typed;
  GetDlgItemText(IDC_PASSWORD, typed);
  if (!VerifyPassword(typed, m_accounts[(size_t)chosen]->password)) {
    Say(this, "密码错！", kTitleHint);
    return;
  }
  if (!WriteChosen((size_t)chosen)) {
    Say(this, "Write Transaction.vtl file fail", kTitleFailure);
    return;
  }
  m_accounts.clear();
  EndDialog(IDOK);
}

void CLoginDlg::OnCancel() {
  m_accounts.clear();
  CDialog::OnCancel();
}

void CLoginDlg::OnNewAccount() {
  CAccountDlg dlg(CAccountDlg::kNew, this);
  if (dlg.DoModal() != IDOK) return;
  if (AppendNewAccount(dlg.m_name, dlg.m_stored) != -1) {
    m_accounts.clear();
    EndDialog(IDOK);
  }
}

int CLoginDlg::AppendNewAccount(const CString& name, const CString& storedPassword) {
  auto account = std::make_unique<AccountRecord>();
  SetFixedText(account->name, CutGbk(name, 60));
  SetFixedText(account->password, CutGbk(storedPassword, 60));
  SetFixedText(account->remark, "备注");
  // The file as it is now, whole, or nothing is appended to it.
  std::string bytes;
  FileRead read = ReadWholeFile(m_file, bytes);
  ParsedAccounts parsed = ParseTransactionFile(bytes);
  // Writing back an incomplete list would drop the accounts that could not be read.
  if (read == FileRead::kFailed || !parsed.whole) {
    Say(this, "Transaction.vtl can not be read whole; the new account was not added", kTitleFailure);
    return -1;
  }
  // The cut form of the name is compared: names that differ only after the cut count as the same.
  for (const auto& a : parsed.accounts)
    if (CString(a->name) == account->name) {
      CString text;
      text.Format("%s 帐户已存在", account->name);
      Say(this, text, kTitleHint);
      return -1;
    }
  m_accounts = std::move(parsed.accounts);
  m_accounts.push_back(std::move(account));
  if (!WriteChosen(m_accounts.size() - 1)) {
    Say(this, "Write Transaction.vtl file fail", kTitleFailure);
    // Left in, the unsaved account would go into the file with the next OnOK.
    m_accounts.pop_back();
    return -1;
  }
  return 1;
}
