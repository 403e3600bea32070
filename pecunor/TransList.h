// The transaction list of the ledger dialog (list 6014) with its three column
// sets: holdings (views 0 and 1), all transactions (2), one stock (3 and on).
#pragma once

#include "pecunor/LedgerBook.h"
#include "platform/classlib/win/ClassLibWin.h"

class CTransList : public CListCtrl {
 public:
  enum ColumnSet { kNone, kHoldings, kAllTransactions, kStockHistory };
  void SetupHoldingColumns() { SetColumns(kHoldings); }
  void SetupAllTransactionColumns() { SetColumns(kAllTransactions); }
  void SetupStockHistoryColumns() { SetColumns(kStockHistory); }
  ColumnSet GetColumnSet() const { return m_set; }
  void FillHoldings(const CLedgerBook& book) { Fill(book.HoldingRows()); }
  void FillAllTransactions(const CLedgerBook& book) { Fill(book.AllTransactionRows()); }
  void FillStockHistory(const CLedgerBook& book) { Fill(book.StockHistoryRows()); }

 private:
  // Removes every row and column first.
  void SetColumns(ColumnSet set);
  void Fill(const TextRows& rows);
  ColumnSet m_set = kNone;
};
