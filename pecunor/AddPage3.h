// The buy page (6010, "买入股票"): amount, fee and what the cash buys follow
// the quantity as it is typed.
#pragma once

#include "pecunor/StockPage.h"

class CAddPage3 : public CStockPage {
 public:
  CAddPage3();

 protected:
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  LRESULT OnFocusCode(WPARAM, LPARAM);
  void OnControl(int id, int code) override;
  void OnStockFound(const CString& heldCode, const CString& name) override;
  bool Validate(TransactionRecord& r) override;
  void FillFromRecord(const TransactionRecord& r) override;
  std::vector<int> Chain() const override;
  void FinishChain() override;
  DECLARE_MESSAGE_MAP()
};
