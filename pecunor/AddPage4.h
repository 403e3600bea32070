// The sell page (6011, "卖出股票"): the holding of the stock shown as it is
// found, and a sale checked against the shares held on its own date.
#pragma once

#include "pecunor/StockPage.h"

class CAddPage4 : public CStockPage {
 public:
  CAddPage4();

 protected:
  void OnControl(int id, int code) override;
  void OnStockFound(const CString& heldCode, const CString& name) override;
  void OnStockMissing() override;
  bool Validate(TransactionRecord& r) override;
  void FillFromRecord(const TransactionRecord& r) override;
  std::vector<int> Chain() const override;
  void FinishChain() override;
  void ShowHolding();
};
