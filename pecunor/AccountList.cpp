/*
 * Keeps the list control in step with the ledger's accounts: row i stands for accounts[i], so a
 * row number serves directly as an index into the book. Changes go to the book or its record
 * first, then the rows are rebuilt, or just the images or the row's text are updated. Bind must
 * come before the calls that reach the book, since its pointer starts out null.
 */
#include "pecunor/AccountList.h"

#include "pecunor/LedgerText.h"
#include "pecunor/Messages.h"
#include "pecunor/res/resource.h"

void CAccountList::SetupColumns() {
  InsertColumn(0, "帐户列表", LVCFMT_LEFT, 250);
  if (m_images.Create(IDB_TICKS, 16, 1, RGB(0, 0, 0))) {
    m_images.SetBkColor(CLR_NONE);
    SetImageList(&m_images, LVSIL_SMALL);
  }
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
}

void CAccountList::Refill() {
  // The row data are plain pointers to records the book owns, so rows must be rebuilt whenever
  // accounts are added or removed.
  DeleteAllItems();
  for (size_t i = 0; i < m_pBook->accounts.size(); i++) {
    AccountRecord* a = m_pBook->accounts[i].get();
    InsertItem((int)i, a->name, a->selected ? 1 : 0);
    SetItemData((int)i, (DWORD_PTR)a);
  }
}

void CAccountList::RefreshImages() {
  // Touches nothing but the images, so highlight and scroll position survive, which a Refill would
  // not give. It relies on the rows matching the book.
  for (size_t i = 0; i < m_pBook->accounts.size(); i++) SetItemImage((int)i, m_pBook->accounts[i]->selected ? 1 : 0);
}

// Gives -1 when no row is highlighted; callers test for it.
int CAccountList::HighlightedRow() const { return GetNextItem(-1, LVNI_SELECTED); }

int CAccountList::AddAccount(const CString& name, const CString& storedPassword) {
  CString cut = CutGbk(name, 62);
  // Looks up the cut name, the one that would be stored, so two long names that differ only past
  // the cut count as the same.
  if (m_pBook->FindAccount(cut) >= 0) {
    Say(GetParent(), cut + "帐户已存在，请用其他的帐户名。", kTitleError);
    return -1;
  }
  m_pBook->AddAccount(cut, storedPassword);
  Refill();
  return 1;
}

void CAccountList::MergeAccount(std::unique_ptr<AccountRecord> account, IAccountPrompt& prompt) {
  m_pBook->MergeAccount(std::move(account), prompt);
  Refill();
}

void CAccountList::SetSelected(int row, bool force) {
  m_pBook->SetSelected(row, force);
  RefreshImages();
}

void CAccountList::ClearSelection() {
  m_pBook->ClearSelection();
  RefreshImages();
}

void CAccountList::RenameAccount(const CString& name, const CString& storedPassword, const CString& remark) {
  int row = HighlightedRow();
  if (row < 0 || (size_t)row >= m_pBook->accounts.size()) return;
  AccountRecord& a = *m_pBook->accounts[(size_t)row];
  // Writes into the record in place; its address and row stay the same, so no Refill is needed.
  SetFixedText(a.name, CutGbk(name, 62));
  SetFixedText(a.password, CutGbk(storedPassword, 62));
  SetFixedText(a.remark, CutGbk(remark, 126));
  SetItemText(row, 0, a.name);
  SetItemImage(row, a.selected ? 1 : 0);
}

bool CAccountList::DeleteAccount() {
  int row = HighlightedRow();
  if (row < 0 || (size_t)row >= m_pBook->accounts.size()) return false;
  CString text;
  text.Format("确认删除%s帐户吗？", m_pBook->accounts[(size_t)row]->name);
  if (Say(GetParent(), text, kTitleConfirm, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return false;
  m_pBook->RemoveAccount(row);
  Refill();
  return true;
}
