// The transaction sheet "投资项目" in the host orlmain.exe under Wine and Xvfb,
// driven from outside as a user would: one record on each page and the file
// they end up in, and the code box with the fields that follow it.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "pecunor/LedgerBook.h"
#include "pecunor/tests/SampleSuite.h"
#include "tests/pecunor/EntrySheet.h"
#include "tests/pecunor/HostSuite.h"
#include "tests/support/WindowDriver.h"

namespace {

using namespace pecunortest;

// One record on each page, then the file: the records the test enters into the
// same ledger in this process, in date order with their profits and the cash,
// byte for byte. Amounts are fractions of powers of two, so that no order of
// adding them up rounds otherwise.
TEST_F(Entry, OneRecordOnEachPageThenTheFileHoldsThemByteForByte) {
  struct Step {
    int page;
    int date, dateId;
    std::vector<std::pair<int, std::string>> fields;
  } steps[] = {
      {kDepositPage, 20240115, kDepositDate, {{kDepositAmount, "1000.5"}}},
      {kBuyPage, 20240116, kBuyDate, {{kBuyCode, "600036"}, {kBuyPrice, "30.25"}, {kBuyQuantity, "200"}, {kBuyFee, "25.5"}}},
      {kSellPage, 20240117, kSellDate,
       {{kSellCode, "600036"}, {kSellPrice, "31.5"}, {kSellQuantity, "100"}, {kSellFee, "12.75"}}},
      {kDividendPage, 20240118, kDivDate, {{kDivCode, "600036"}, {kDivAmount, "20.5"}}},
      {kWithdrawalPage, 20240119, 6037, {{kWithdrawalAmount, "500.25"}}},
  };
  for (const Step& step : steps) {
    HWND sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr) << step.page;
    HWND page = ShowPage(sheet, step.page);
    ASSERT_NE(page, nullptr);
    // The picker's button: off on the cash pages, on on the stock pages.
    EXPECT_EQ(IsItemEnabled(sheet, kGenie), step.page >= kBuyPage && step.page <= kDividendPage) << step.page;
    std::string dump = suite.Probe("setdate\t" + std::to_string(step.dateId) + "\t" + std::to_string(step.date) + "\n");
    EXPECT_EQ(FindProbedDate(dump, step.dateId), step.date);
    for (const auto& f : step.fields) SetControlText(page, f.first, f.second);
    PressButton(sheet, IDOK);
    ASSERT_TRUE(Closed(sheet)) << "page " << step.page << " did not take its record";
    if (step.page == kBuyPage) {
      // A stock record shows its stock's history: 招商银行 is the third holding.
      ASSERT_TRUE(WaitFor([&] { return Cursel(ledger, kViewBox) == 5; }, 10000)) << Cursel(ledger, kViewBox);
      ProbedList rows = WaitForRows(suite, kTransList, 1);
      EXPECT_EQ(Row(rows, 0), Texts({"20240116", "买入招商银行", "30.25", "200", "-6050.00", "-25.50", "", "200"}));
    }
  }
  ChooseView(ledger, 2);
  ProbedList all = WaitForRows(suite, kTransList, 14);
  // The sale's profit: 3150 - 12.75 - (6050 + 25.50) / 2.
  EXPECT_EQ(Row(all, 11), Texts({"20240117", "卖出招商银行", "   31.50", "100", "+3150.00", "-12.75", "  +99.50",
                                 "13549.25"}));
  PressKey(GetDlgItem(ledger, kAdd), VK_ESCAPE);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(ledger); }, 10000));

  // The same records entered into the ledger as it was.
  CStockTable table;
  CLedgerPaths paths(suite.Root().c_str());
  ASSERT_TRUE(table.Load(paths.StockInfoFile(true), paths.StockInfoFile(false), NoInitials));
  CLedgerBook book(paths, &table);
  book.stocks = ParseStockCurInfoFile(ReadFile(suite.Invest("StockCurInfo.vtl"))).entries;
  book.stocks.resize(2);  // as the sample had them: the sheet added the third
  book.accounts = std::move(ParseTransactionFile(initial).accounts);
  int zs = book.AddStockEntry("600036");
  ASSERT_EQ(zs, 2);
  AccountRecord& jia = *book.accounts[0];
  for (const TransactionRecord& r :
       {Rec(kDeposit, 20240115, 0, 0, 0, 1000.5), Rec(kBuy, 20240116, zs, 30.25, 200, 25.5),
        Rec(kSell, 20240117, zs, 31.5, 100, 12.75), Rec(kDividend, 20240118, zs, 0, 0, 20.5),
        Rec(kWithdrawal, 20240119, 0, 0, 0, 500.25)})
    book.InsertRecord(jia, r);
  EXPECT_NEAR(jia.records[11].profit, 3150 - 12.75 - 6075.5 / 2, 1e-9);
  std::string expected = SerializeTransactionFile(book.accounts, false);
  std::string saved = ReadFile(suite.Invest("Transaction.vtl"));
  EXPECT_EQ(saved.size(), expected.size());
  EXPECT_TRUE(saved == expected) << "Transaction.vtl differs from the records entered";
}

// The code box finds the stock as it is typed, the quantity the amount, fee and
// cash; Enter and Tab step through the fields; the cash pages show the cash.
TEST_F(Entry, TheCodeBoxFindsTheStockAsItIsTypedAndTheFieldsFollow) {
  HWND sheet = OpenSheet();
  ASSERT_NE(sheet, nullptr);
  // The deposit page opens first; the withdrawal page shows the cash.
  EXPECT_FALSE(IsItemEnabled(sheet, kGenie));
  HWND page = ShowPage(sheet, kWithdrawalPage);
  EXPECT_EQ(ControlText(page, kWithdrawalStatus), "您当前帐户现有资金：15487.00元");

  page = ShowPage(sheet, kBuyPage);
  EXPECT_TRUE(IsItemEnabled(sheet, kGenie));
  EXPECT_EQ(ControlText(page, kBuyStatus), "您当前帐户资金：15487.00元");
  // The focus goes to the code when the page is shown.
  EXPECT_TRUE(WaitFor([&] { return FocusedId(page) == kBuyCode; }, 5000)) << FocusedId(page);
  Type(page, kBuyCode, "600000");
  EXPECT_EQ(Cursel(page, kBuyMarket), 0);
  EXPECT_EQ(ControlText(page, kBuyName), "浦发银行");
  EXPECT_EQ(ControlText(page, kBuyPrice), "12.35");  // the host's 12.345, in fen

  // 000001 is Shenzhen's from its fifth character on.
  SetControlText(page, kBuyCode, "");
  EXPECT_EQ(ControlText(page, kBuyName), "");
  Type(page, kBuyCode, "0000");
  EXPECT_EQ(Cursel(page, kBuyMarket), 0);
  Type(page, kBuyCode, "0");
  EXPECT_EQ(Cursel(page, kBuyMarket), 1);
  Type(page, kBuyCode, "1");
  EXPECT_EQ(ControlText(page, kBuyName), "平安银行");
  EXPECT_EQ(ControlText(page, kBuyPrice), "16.05");  // no host price: its day file's last close

  Type(page, kBuyQuantity, "200");
  EXPECT_EQ(ControlText(page, kBuyAmount), "3210.00");
  EXPECT_EQ(ControlText(page, kBuyFee), "12.84");  // 9.63 commission, 3.21 stamp duty
  EXPECT_EQ(ControlText(page, kBuyStatus), "您当前帐户现有资金：15487.00元, 可买964股");
  EXPECT_TRUE(SaveWindowPng(sheet, std::string(PECUNOR_SUITES_DIR) + "/pecunor_sheet.png"));
  // A quantity of 0 changes nothing.
  SetControlText(page, kBuyQuantity, "0");
  EXPECT_EQ(ControlText(page, kBuyAmount), "3210.00");
  EXPECT_EQ(ControlText(page, kBuyStatus), "您当前帐户现有资金：15487.00元, 可买964股");

  // Enter and Tab: market, date, code, price, quantity, amount, fee, then OK
  // once the code is found.
  const int chain[] = {kBuyMarket, kBuyDate, kBuyCode, kBuyPrice, kBuyQuantity, kBuyAmount, kBuyFee};
  for (size_t i = 0; i + 1 < sizeof(chain) / sizeof(chain[0]); i++) {
    PressKey(GetDlgItem(page, chain[i]), i % 2 ? VK_TAB : VK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return FocusedId(page) == chain[i + 1]; }, 5000)) << i << ": " << FocusedId(page);
  }
  SetControlText(page, kBuyCode, "68888");
  PressKey(GetDlgItem(page, kBuyFee), VK_RETURN);
  MessageBoxSeen seen = AnswerMessageBox(suite.Pid(), IDOK);
  EXPECT_EQ(seen.text, "不存在的股票代码！");
  EXPECT_TRUE(WaitFor([&] { return FocusedId(page) == kBuyCode; }, 5000));
  SetControlText(page, kBuyCode, "600000");
  PressKey(GetDlgItem(page, kBuyFee), VK_RETURN);
  EXPECT_TRUE(WaitFor([&] { return FocusOf(sheet) == GetDlgItem(sheet, IDOK); }, 5000));
  EXPECT_TRUE(IsWindowVisible(sheet));  // Enter on the fee only goes on to OK

  // The sell page shows what the account holds of the stock found.
  page = ShowPage(sheet, kSellPage);
  Type(page, kSellCode, "600000");
  EXPECT_EQ(ControlText(page, kSellName), "浦发银行");
  EXPECT_EQ(ControlText(page, kSellStatus), "浦发银行当前持仓量为500股");
  Type(page, kSellPrice, "12.5");
  Type(page, kSellQuantity, "400");
  EXPECT_EQ(ControlText(page, kSellAmount), "5000.00");
  EXPECT_EQ(ControlText(page, kSellFee), "21.00");  // 15 commission, 5 stamp duty, the least transfer fee of 1
  SetControlText(page, kSellCode, "688888");
  EXPECT_EQ(ControlText(page, kSellName), "");
  EXPECT_EQ(ControlText(page, kSellStatus), "");

  // The deposit page: Enter on the amount checks it before OK.
  page = ShowPage(sheet, kDepositPage);
  EXPECT_FALSE(IsItemEnabled(sheet, kGenie));
  SetControlText(page, kDepositAmount, "0");
  PressKey(GetDlgItem(page, kDepositAmount), VK_RETURN);
  seen = AnswerMessageBox(suite.Pid(), IDOK);
  EXPECT_EQ(seen.text, "金额输入错！");
  SetControlText(page, kDepositAmount, "100");
  PressKey(GetDlgItem(page, kDepositAmount), VK_RETURN);
  EXPECT_TRUE(WaitFor([&] { return FocusOf(sheet) == GetDlgItem(sheet, IDOK); }, 5000));
  PressButton(sheet, IDCANCEL);
  ASSERT_TRUE(Closed(sheet));
}

}  // namespace
