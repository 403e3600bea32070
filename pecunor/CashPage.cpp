/*
 * Carries the logic for entries that consist of a date and an amount; the constructor's type and
 * control ids make it a deposit or a withdrawal. Both Enter on the amount and Validate go through
 * AmountIsValid, so the same rule and message apply.
 */
#include "pecunor/CashPage.h"

#include "pecunor/AddRecord.h"
#include "pecunor/EntryRules.h"
#include "pecunor/Messages.h"

CCashPage::CCashPage(UINT nIDTemplate, int dateId, int amountId, int32_t type)
    : CEntryPage(nIDTemplate, dateId), m_amountId(amountId), m_type(type) {}

BOOL CCashPage::OnInitDialog() {
  CEntryPage::OnInitDialog();
  // The boxes exist only from here on, so a record being modified is filled in now.
  if (m_hasRecord) FillFromRecord(m_record);
  return TRUE;
}

BOOL CCashPage::OnSetActive() {
  // A cash entry has no stock code to pick.
  Sheet()->EnableGenie(false);
  return TRUE;
}

bool CCashPage::AmountIsValid() {
  double amount = 0;
  // The amount must exceed 0.0001, so zero and negative values are refused.
  if (ParseYuan(Text(m_amountId), amount) && amount > 0.0001) return true;
  Tell("金额输入错！", kTitleHint, m_amountId);
  return false;
}

void CCashPage::FinishChain() {
  if (AmountIsValid()) FocusOk();
}

bool CCashPage::Validate(TransactionRecord& r) {
  if (!AmountIsValid()) return false;
  r = TransactionRecord();
  r.type = m_type;
  r.date = Date();
  // The result needs no test, as AmountIsValid has just parsed the same text.
  ParseYuan(Text(m_amountId), r.amount);
  // Put in place of a stock record, it must leave the later sales their shares.
  return CheckLaterSales(r, m_dateId);
}

CString CCashPage::ShownAmount(double amount) const { return FormatRecordAmount(amount); }

void CCashPage::FillFromRecord(const TransactionRecord& r) {
  SetDate(r.date);
  Show(m_amountId, ShownAmount(r.amount));
}
