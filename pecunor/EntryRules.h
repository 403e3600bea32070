// What the transaction entry pages read from their boxes and show in them, and
// the rule of the dividend page, apart from the windows.
#pragma once

#include <cstdint>

#include "platform/classlib/base/String.h"

// A whole number of shares, blanks around it allowed; an empty box reads as 0.
// False for anything else (a fraction, a sign, letters, more than an int holds).
bool ParseShares(const char* text, int32_t& shares);
// A decimal number of yuan, blanks around it allowed; an empty box reads as 0.
// False for text that is not a number, or a negative one.
bool ParseYuan(const char* text, double& yuan);

// A price or amount of a record as the pages show it: "%.3f" less one trailing
// "0" (12.340 shows as 12.34, 12.345 as it is).
CString FormatRecordAmount(double value);

// The dividend page holds one of three records, or a mistake.
enum class DividendEntry {
  kDividend,          // cash dividend: the amount
  kBonus,             // bonus shares: the quantity
  kRights,            // rights issue: price and quantity
  kMixed,             // "不能同时输入送配分红信息"
  kRightsIncomplete,  // "须同时输入配股数和配股价才有效"
};
// d the dividend, b the bonus shares, rp and rq the rights price and quantity,
// none of them negative. A page with nothing in it is an incomplete rights issue.
DividendEntry ClassifyDividend(double d, int32_t b, double rp, int32_t rq);
