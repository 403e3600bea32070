// The transaction list of the ledger dialog (list 6014) with its three column
// sets: holdings (views 0 and 1), all transactions (2), one stock (3 and on).
// The list holds no texts of its own: it asks the book for the cells of the rows
// it shows, so a ledger of many thousand records opens as fast as a small one.
#pragma once

#include "pecunor/LedgerBook.h"
#include "platform/classlib/win/ClassLibWin.h"

class CTransList : public CListCtrl {
 public:
  enum ColumnSet { kNone, kHoldings, kAllTransactions, kStockHistory };
  void Bind(const CLedgerBook* pBook) { m_pBook = pBook; }
  void SetupHoldingColumns() { SetColumns(kHoldings); }
  void SetupAllTransactionColumns() { SetColumns(kAllTransactions); }
  void SetupStockHistoryColumns() { SetColumns(kStockHistory); }
  ColumnSet GetColumnSet() const { return m_set; }
  // One row per holding, or per entry of the book's entry list.
  void FillHoldings() { Fill(m_pBook->holdings.size()); }
  void FillAllTransactions() { Fill(m_pBook->entries.size()); }
  void FillStockHistory() { Fill(m_pBook->entries.size()); }

 protected:
  void OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult);

 private:
  // Removes every row and column first.
  void SetColumns(ColumnSet set);
  void Fill(size_t rows);
  const CLedgerBook* m_pBook = nullptr;
  ColumnSet m_set = kNone;
  DECLARE_MESSAGE_MAP()
};
