// The withdrawal page (6009, "支取资金"): the account's cash is shown; the
// amount is not checked against it.
#pragma once

#include "pecunor/CashPage.h"

class CAddPage2 : public CCashPage {
 public:
  CAddPage2();

 protected:
  BOOL OnInitDialog() override;
};
