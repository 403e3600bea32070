/*
 * Turns one form into one of three kinds of record: cash dividend, bonus shares or rights issue.
 * Validate first makes sure the account has dealings in the stock, then parses the four value
 * boxes and lets ClassifyDividend decide from them which kind was meant. FillFromRecord goes the
 * other way and fills just the boxes that belong to the record's type.
 */
#include "pecunor/AddPage5.h"

#include "pecunor/AddRecord.h"
#include "pecunor/EntryRules.h"
#include "pecunor/LedgerDlg.h"
#include "pecunor/Messages.h"
#include "pecunor/res/resource.h"

CAddPage5::CAddPage5()
    : CStockPage(IDD_ADD_DIVIDEND, {IDC_DIVIDEND_MARKET, IDC_DIVIDEND_DATE, IDC_DIVIDEND_CODE, IDC_DIVIDEND_NAME,
                                    IDC_DIVIDEND_AMOUNT}) {}

std::vector<int> CAddPage5::Chain() const {
  // The order in which Enter moves through the boxes, as on the other pages.
  return {IDC_DIVIDEND_MARKET, IDC_DIVIDEND_DATE,         IDC_DIVIDEND_CODE,           IDC_DIVIDEND_AMOUNT,
          IDC_DIVIDEND_BONUS,  IDC_DIVIDEND_RIGHTS_PRICE, IDC_DIVIDEND_RIGHTS_QUANTITY};
}

bool CAddPage5::Validate(TransactionRecord& r) {
  int stock = CheckedStock("不存在的股票代码！", kTitleError, "不存在的股票代码！", kTitleHint);
  if (stock < 0) return false;
  // Knowing the code is not enough: the account must have a record of the stock. Replaced() names
  // the record being modified, or is -1 for a new entry.
  if (Account() == nullptr || !Book().HasRecordOf(*Account(), stock, Replaced())) {
    Tell("您帐户中不存在的股票代码！", kTitleError, IDC_DIVIDEND_CODE);
    return false;
  }
  double d = 0, rp = 0;
  int32_t b = 0, rq = 0;
  // The four boxes are read into locals first, because which field a number belongs to is known
  // only after the classification.
  if (!ParseYuan(Text(IDC_DIVIDEND_AMOUNT), d)) {
    Tell("金额输入错！", kTitleHint, IDC_DIVIDEND_AMOUNT);
    return false;
  }
  if (!ParseShares(Text(IDC_DIVIDEND_BONUS), b)) {
    Tell("数量输入错！", kTitleHint, IDC_DIVIDEND_BONUS);
    return false;
  }
  if (!ParseYuan(Text(IDC_DIVIDEND_RIGHTS_PRICE), rp)) {
    Tell("价格输入错！", kTitleHint, IDC_DIVIDEND_RIGHTS_PRICE);
    return false;
  }
  if (!ParseShares(Text(IDC_DIVIDEND_RIGHTS_QUANTITY), rq)) {
    Tell("数量输入错！", kTitleHint, IDC_DIVIDEND_RIGHTS_QUANTITY);
    return false;
  }
  // Starting from an empty record leaves the fields of the other kinds at their defaults.
  r = TransactionRecord();
  r.market = Market();
  r.date = Date();
  r.stock = stock;
  // The two refusals return at once, the other cases set the type and its own fields. For kRights,
  // a price of 5 and 100 shares give price 5 and quantity 100, with the amount untouched.
  switch (ClassifyDividend(d, b, rp, rq)) {
    case DividendEntry::kMixed: Tell("不能同时输入送配分红信息", kTitleError, IDC_DIVIDEND_AMOUNT); return false;
    case DividendEntry::kRightsIncomplete:
      Tell("须同时输入配股数和配股价才有效", kTitleError, IDC_DIVIDEND_RIGHTS_PRICE);
      return false;
    case DividendEntry::kDividend:
      r.type = kDividend;
      r.amount = d;
      break;
    case DividendEntry::kBonus:
      r.type = kBonus;
      r.quantity = b;
      break;
    case DividendEntry::kRights:
      r.type = kRights;
      r.price = rp;
      r.quantity = rq;
      break;
  }
  // Applies to the three kinds alike: putting one in place of an older record can take away shares
  // that a later sale needs.
  return CheckLaterSales(r, IDC_DIVIDEND_AMOUNT);
}

void CAddPage5::FillFromRecord(const TransactionRecord& r) {
  FillStock(r);
  CString q;
  // Formatted once for both share kinds; a cash dividend does not use it.
  q.Format("%d", r.quantity);
  if (r.type == kDividend) Show(IDC_DIVIDEND_AMOUNT, FormatRecordAmount(r.amount));
  else if (r.type == kBonus) Show(IDC_DIVIDEND_BONUS, q);
  else if (r.type == kRights) {
    Show(IDC_DIVIDEND_RIGHTS_PRICE, FormatRecordAmount(r.price));
    Show(IDC_DIVIDEND_RIGHTS_QUANTITY, q);
  }
}
