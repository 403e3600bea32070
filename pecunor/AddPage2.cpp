/*
 * Sets up the shared cash page for withdrawals and, once the base has filled it, shows the current
 * cash as a status.
 */
#include "pecunor/AddPage2.h"

#include "pecunor/LedgerDlg.h"
#include "pecunor/res/resource.h"

CAddPage2::CAddPage2() : CCashPage(IDD_ADD_WITHDRAWAL, IDC_WITHDRAWAL_DATE, IDC_WITHDRAWAL_AMOUNT, kWithdrawal) {}

BOOL CAddPage2::OnInitDialog() {
  CCashPage::OnInitDialog();
  CString cash;
  cash.Format("您当前帐户现有资金：%.2f元", Book().GetCash());
  Show(IDC_WITHDRAWAL_STATUS, cash);
  return TRUE;
}
