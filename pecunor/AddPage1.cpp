/*
 * Sets up the shared cash page for deposits and shows amounts with two decimals, 1234.5 as
 * 1234.50.
 */
#include "pecunor/AddPage1.h"

#include "pecunor/res/resource.h"

CAddPage1::CAddPage1() : CCashPage(IDD_ADD_DEPOSIT, IDC_DEPOSIT_DATE, IDC_DEPOSIT_AMOUNT, kDeposit) {}

CString CAddPage1::ShownAmount(double amount) const {
  CString s;
  s.Format("%.2f", amount);
  return s;
}
