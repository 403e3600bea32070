// The deposit page (6008, "投入资金").
#pragma once

#include "pecunor/CashPage.h"

class CAddPage1 : public CCashPage {
 public:
  CAddPage1();

 protected:
  CString ShownAmount(double amount) const override;
};
