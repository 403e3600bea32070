/*
 * Handles the entry of a sale on top of the shared stock page. The status line follows the stock
 * and shows its holding, while a typed quantity yields amount and fee. Validate builds the record
 * from the boxes and then lets the book judge it by date, which can refuse a sale even if the
 * holding on display would cover it. The fee travels in the record's amount field.
 */
#include "pecunor/AddPage4.h"

#include "pecunor/AddRecord.h"
#include "pecunor/EntryRules.h"
#include "pecunor/LedgerDlg.h"
#include "pecunor/Messages.h"
#include "pecunor/res/resource.h"

CAddPage4::CAddPage4()
    : CStockPage(IDD_ADD_SELL, {IDC_SELL_MARKET, IDC_SELL_DATE, IDC_SELL_CODE, IDC_SELL_NAME, IDC_SELL_PRICE}) {}

void CAddPage4::ShowHolding() {
  CString name = Text(IDC_SELL_NAME), s;
  // The name box doubles as the sign that a stock was found; while it is empty there is no holding
  // to show.
  if (name.IsEmpty()) return;
  s.Format("%s当前持仓量为%d股", (LPCTSTR)name, Book().GetHolding(HeldCodeTyped()));
  Show(IDC_SELL_STATUS, s);
}

void CAddPage4::OnStockFound(const CString&, const CString&) { ShowHolding(); }

void CAddPage4::OnStockMissing() {
  // Clearing the name also keeps ShowHolding from reporting on a code that was not found.
  Show(IDC_SELL_NAME, "");
  Show(IDC_SELL_STATUS, "");
}

void CAddPage4::OnControl(int id, int code) {
  CStockPage::OnControl(id, code);
  if (id != IDC_SELL_QUANTITY || code != EN_CHANGE) return;
  // Comes before the parsing, so the holding is shown even while the quantity is empty or
  // unreadable.
  ShowHolding();
  int32_t q = 0;
  double p = 0;
  if (!ParseShares(Text(IDC_SELL_QUANTITY), q) || q <= 0 || !ParseYuan(Text(IDC_SELL_PRICE), p) || p < 0.0001) return;
  CString s;
  // 300 shares at 8.4 give 2520.00; the fee is computed apart and is not taken off this amount.
  s.Format("%.2f", q * p);
  Show(IDC_SELL_AMOUNT, s);
  s.Format("%.2f", ComputeFee(Book().fees, q, p, HeldCodeTyped()));
  Show(IDC_SELL_FEE, s);
}

std::vector<int> CAddPage4::Chain() const {
  return {IDC_SELL_MARKET, IDC_SELL_DATE,   IDC_SELL_CODE, IDC_SELL_PRICE,
          IDC_SELL_QUANTITY, IDC_SELL_AMOUNT, IDC_SELL_FEE};
}

void CAddPage4::FinishChain() {
  if (CheckedStock("请检查股票代码是否正确！", kTitleHint, "不存在的股票代码！", kTitleHint) >= 0) FocusOk();
}

bool CAddPage4::Validate(TransactionRecord& r) {
  int stock = CheckedStock("请检查股票代码是否正确！", kTitleHint, "不存在的股票代码！", kTitleHint);
  if (stock < 0) return false;
  // Wipes the caller's record before the parsers write into it; its content counts only when the
  // method returns true.
  r = TransactionRecord();
  if (!ParseYuan(Text(IDC_SELL_PRICE), r.price) || r.price < 0.0001) {
    Tell("价格输入错！", kTitleHint, IDC_SELL_PRICE);
    return false;
  }
  if (!ParseShares(Text(IDC_SELL_QUANTITY), r.quantity) || r.quantity <= 0) {
    Tell("数量输入错！", kTitleHint, IDC_SELL_QUANTITY);
    return false;
  }
  // Takes the fee from the box, so a figure the user typed over the computed one is what gets
  // stored.
  if (!ParseYuan(Text(IDC_SELL_FEE), r.amount)) {
    Tell("交易费输入错！", kTitleHint, IDC_SELL_FEE);
    return false;
  }
  r.type = kSell;
  r.market = Market();
  r.date = Date();
  r.stock = stock;
  // What is held when the sale comes, the record being modified left out.
  switch (Account() ? Book().CheckChange(*Account(), Replaced(), r) : CLedgerBook::ChangeCheck::kNotHeld) {
    // Also the outcome when there is no account, since the book is then not asked at all.
    case CLedgerBook::ChangeCheck::kNotHeld: Tell("你帐户中无此股票!", kTitleError, IDC_SELL_CODE); return false;
    case CLedgerBook::ChangeCheck::kNotEnough:
      Tell("你帐户中没有这么多股票!", kTitleError, IDC_SELL_QUANTITY);
      return false;
    // This sale is covered but a later one would no longer be; the shared check takes over and its
    // answer becomes the result.
    case CLedgerBook::ChangeCheck::kLaterSaleOversold: return CheckLaterSales(r, IDC_SELL_QUANTITY);
    case CLedgerBook::ChangeCheck::kOk: break;
  }
  return true;
}

void CAddPage4::FillFromRecord(const TransactionRecord& r) {
  FillStock(r);
  Show(IDC_SELL_PRICE, FormatRecordAmount(r.price));
  CString q;
  q.Format("%d", r.quantity);
  Show(IDC_SELL_QUANTITY, q);
  // Computed from quantity and price, because r.amount is the fee.
  Show(IDC_SELL_AMOUNT, FormatRecordAmount(r.quantity * r.price));
  Show(IDC_SELL_FEE, FormatRecordAmount(r.amount));
  // Comes after FillStock, as the status needs the stock's name and code in their boxes.
  ShowHolding();
}
