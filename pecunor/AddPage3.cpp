/*
 * Handles the entry of a purchase on top of the shared stock page. Finding a stock fills in its
 * current price, and typing a quantity then derives amount, fee and the number of shares the cash
 * would buy. Validate reads the boxes again and builds the record, keeping the fee in the record's
 * amount field. When a record is modified, FillFromRecord does the reverse.
 */
#include "pecunor/AddPage3.h"

#include "pecunor/AddRecord.h"
#include "pecunor/EntryRules.h"
#include "pecunor/LedgerDlg.h"
#include "pecunor/Messages.h"
#include "pecunor/StockCodes.h"
#include "pecunor/res/resource.h"

namespace {
const UINT WM_FOCUS_CODE = WM_APP + 24;
}

BEGIN_MESSAGE_MAP(CAddPage3, CStockPage)
  ON_MESSAGE(WM_FOCUS_CODE, OnFocusCode)
END_MESSAGE_MAP()

CAddPage3::CAddPage3()
    : CStockPage(IDD_ADD_BUY, {IDC_BUY_MARKET, IDC_BUY_DATE, IDC_BUY_CODE, IDC_BUY_NAME, IDC_BUY_PRICE}) {}

BOOL CAddPage3::OnInitDialog() {
  CStockPage::OnInitDialog();
  CString cash;
  cash.Format("您当前帐户资金：%.2f元", Book().GetCash());
  Show(IDC_BUY_STATUS, cash);
  return TRUE;
}

BOOL CAddPage3::OnSetActive() {
  // Setting the focus here would be too early, so a posted message does it after the messages of
  // the page switch.
  CStockPage::OnSetActive();
  // Once the sheet has shown the page.
  PostMessage(WM_FOCUS_CODE);
  return TRUE;
}

LRESULT CAddPage3::OnFocusCode(WPARAM, LPARAM) {
  Focus(IDC_BUY_CODE);
  return 0;
}

void CAddPage3::OnStockFound(const CString& heldCode, const CString&) {
  Show(IDC_BUY_PRICE, FormatPrice(Book().CurrentPrice(heldCode), heldCode));
}

void CAddPage3::OnControl(int id, int code) {
  CStockPage::OnControl(id, code);
  // Only a change of the quantity goes on to the calculation; a new price alone leaves amount and
  // fee standing.
  if (id != IDC_BUY_QUANTITY || code != EN_CHANGE) return;
  int32_t q = 0;
  double p = 0;
  // Half-typed input ends quietly here. The lower bound on the price also keeps the division c / p
  // below away from zero.
  if (!ParseShares(Text(IDC_BUY_QUANTITY), q) || q <= 0 || !ParseYuan(Text(IDC_BUY_PRICE), p) || p < 0.0001) return;
  CString s;
  s.Format("%.2f", q * p);
  Show(IDC_BUY_AMOUNT, s);
  s.Format("%.2f", ComputeFee(Book().fees, q, p, HeldCodeTyped()));
  Show(IDC_BUY_FEE, s);
  double c = Book().GetCash();
  // Without cash the share count is left out. Otherwise the cast drops the fraction: 1000.00 at a
  // price of 3 gives 333 shares, with no allowance for the fee.
  if (c < 0.0001) s.Format("您帐户现有资金：%.2f元", c);
  else s.Format("您当前帐户现有资金：%.2f元, 可买%lld股", c, (long long)(c / p));
  Show(IDC_BUY_STATUS, s);
}

std::vector<int> CAddPage3::Chain() const {
  return {IDC_BUY_MARKET, IDC_BUY_DATE, IDC_BUY_CODE, IDC_BUY_PRICE, IDC_BUY_QUANTITY, IDC_BUY_AMOUNT, IDC_BUY_FEE};
}

void CAddPage3::FinishChain() {
  if (CheckedStock("不存在的股票代码！", kTitleHint, "不存在的股票代码！", kTitleHint) >= 0) FocusOk();
}

bool CAddPage3::Validate(TransactionRecord& r) {
  int stock = CheckedStock("不存在的股票代码！", kTitleHint, "不存在的股票代码！", kTitleHint);
  if (stock < 0) return false;
  // Clears what the caller passed in. The parsers then write straight into r, so after a false
  // return it may be half filled and must not be used.
  r = TransactionRecord();
  if (!ParseYuan(Text(IDC_BUY_PRICE), r.price) || r.price < 0.0001) {
    Tell("价格输入错！", kTitleHint, IDC_BUY_PRICE);
    return false;
  }
  if (!ParseShares(Text(IDC_BUY_QUANTITY), r.quantity) || r.quantity <= 0) {
    Tell("数量输入错！", kTitleHint, IDC_BUY_QUANTITY);
    return false;
  }
  // The fee as the box holds it: the user may have changed the computed one.
  if (!ParseYuan(Text(IDC_BUY_FEE), r.amount)) {
    Tell("交易费输入错！", kTitleHint, IDC_BUY_FEE);
    return false;
  }
  r.type = kBuy;
  r.market = Market();
  r.date = Date();
  r.stock = stock;
  // A buy that replaces a record may bring fewer shares or a later date, which can leave a later
  // sale uncovered.
  return CheckLaterSales(r, IDC_BUY_QUANTITY);
}

void CAddPage3::FillFromRecord(const TransactionRecord& r) {
  FillStock(r);
  Show(IDC_BUY_PRICE, FormatRecordAmount(r.price));
  CString q;
  q.Format("%d", r.quantity);
  Show(IDC_BUY_QUANTITY, q);
  // Worked out anew, because r.amount holds the fee: 200 shares at 12.5 show 2500. The fee goes in
  // last, so the recorded one stands whatever OnControl computed from the new quantity.
  Show(IDC_BUY_AMOUNT, FormatRecordAmount(r.quantity * r.price));
  Show(IDC_BUY_FEE, FormatRecordAmount(r.amount));
}
