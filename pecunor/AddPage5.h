// The dividend page (6012, "分红送配"): a cash dividend, bonus shares or a
// rights issue of a stock the account holds, one of them at a time.
#pragma once

#include "pecunor/StockPage.h"

class CAddPage5 : public CStockPage {
 public:
  CAddPage5();

 protected:
  bool Validate(TransactionRecord& r) override;
  void FillFromRecord(const TransactionRecord& r) override;
  std::vector<int> Chain() const override;
};
