// The account list of the ledger dialog (list 6015): one row per account of the
// ledger's book, the tick image showing whether it is on view.
#pragma once

#include "pecunor/LedgerBook.h"
#include "platform/classlib/win/ClassLibWin.h"

class CAccountList : public CListCtrl {
 public:
  void Bind(CLedgerBook* pBook) { m_pBook = pBook; }
  void SetupColumns();
  // Rows from the book: text the name, image the selected flag, data the record.
  void Refill();
  void RefreshImages();
  int HighlightedRow() const;

  // 1 when the dialog's account was added (selected alone), -1 when not.
  int AddAccount(const CString& name, const CString& storedPassword);
  void MergeAccount(std::unique_ptr<AccountRecord> account, IAccountPrompt& prompt);
  void SetSelected(int row, bool force);
  void ClearSelection();
  void RenameAccount(const CString& name, const CString& storedPassword, const CString& remark);
  // Asks first; true when the highlighted account was deleted.
  bool DeleteAccount();

 private:
  CLedgerBook* m_pBook = nullptr;
  CImageList m_images;
};
