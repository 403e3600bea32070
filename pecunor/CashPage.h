// What the deposit and withdrawal pages share: a date and an amount above 0.
#pragma once

#include "pecunor/EntryPage.h"

class CCashPage : public CEntryPage {
 public:
  CCashPage(UINT nIDTemplate, int dateId, int amountId, int32_t type);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  bool Validate(TransactionRecord& r) override;
  void FillFromRecord(const TransactionRecord& r) override;
  std::vector<int> Chain() const override { return {m_dateId, m_amountId}; }
  // Enter on the amount checks it before it goes on to OK.
  void FinishChain() override;
  bool AmountIsValid();
  virtual CString ShownAmount(double amount) const;

  int m_amountId;
  int32_t m_type;
};
