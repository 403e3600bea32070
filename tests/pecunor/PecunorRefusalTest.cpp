// The refusals of the transaction sheet "投资项目" in the host orlmain.exe under
// Wine and Xvfb, driven from outside as a user would: each page's messages with
// the focus where it belongs, and nothing entered.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/pecunor/EntrySheet.h"
#include "tests/pecunor/HostSuite.h"
#include "tests/support/WindowDriver.h"

namespace {

using namespace pecunortest;

// Each refusal: its message and title, the sheet still open, the focus on the
// field in question.
TEST_F(Entry, EveryRefusalSaysWhyAndPutsTheFocusOnTheField) {
  struct Case {
    int page;
    std::vector<std::pair<int, std::string>> fields;  // the page's boxes; the others are emptied
    int date;                                         // 0: today
    const char* text;
    const char* title;
    int focus;
  } cases[] = {
      {kDepositPage, {}, 0, "金额输入错！", "提示", kDepositAmount},
      {kDepositPage, {{kDepositAmount, "0"}}, 0, "金额输入错！", "提示", kDepositAmount},
      {kDepositPage, {{kDepositAmount, "-5"}}, 0, "金额输入错！", "提示", kDepositAmount},
      {kWithdrawalPage, {{kWithdrawalAmount, "0.00001"}}, 0, "金额输入错！", "提示", kWithdrawalAmount},
      {kBuyPage, {{kBuyCode, "6000"}}, 0, "不存在的股票代码！", "提示", kBuyCode},
      {kBuyPage, {{kBuyCode, "688888"}}, 0, "不存在的股票代码！", "提示", kBuyCode},
      {kBuyPage, {{kBuyCode, "600000"}, {kBuyPrice, "0"}, {kBuyQuantity, "100"}}, 0, "价格输入错！", "提示", kBuyPrice},
      {kBuyPage, {{kBuyCode, "600000"}, {kBuyPrice, "10"}, {kBuyQuantity, "-5"}}, 0, "数量输入错！", "提示", kBuyQuantity},
      {kBuyPage, {{kBuyCode, "600000"}, {kBuyPrice, "10"}, {kBuyQuantity, "0"}}, 0, "数量输入错！", "提示", kBuyQuantity},
      {kBuyPage, {{kBuyCode, "600000"}, {kBuyPrice, "10"}, {kBuyQuantity, "100"}, {kBuyFee, "五元"}}, 0, "交易费输入错！",
       "提示", kBuyFee},
      {kSellPage, {{kSellCode, "60000"}}, 0, "请检查股票代码是否正确！", "提示", kSellCode},
      {kSellPage, {{kSellCode, "688888"}}, 0, "不存在的股票代码！", "提示", kSellCode},
      {kSellPage, {{kSellCode, "600000"}, {kSellPrice, ""}, {kSellQuantity, "100"}}, 0, "价格输入错！", "提示", kSellPrice},
      {kSellPage, {{kSellCode, "600000"}, {kSellPrice, "12"}, {kSellQuantity, "1.5"}}, 0, "数量输入错！", "提示",
       kSellQuantity},
      {kSellPage, {{kSellCode, "600036"}, {kSellPrice, "12"}, {kSellQuantity, "100"}}, 0, "你帐户中无此股票!", "错误",
       kSellCode},
      {kSellPage, {{kSellCode, "600000"}, {kSellPrice, "12"}, {kSellQuantity, "501"}}, 0, "你帐户中没有这么多股票!",
       "错误", kSellQuantity},
      // Against the holding on its own date: none before the first buy ...
      {kSellPage, {{kSellCode, "600000"}, {kSellPrice, "12"}, {kSellQuantity, "1"}}, 20240102, "你帐户中无此股票!",
       "错误", kSellCode},
      // ... 1000 on the 4th, but then the sale of the 12th would sell more than is left.
      {kSellPage, {{kSellCode, "600000"}, {kSellPrice, "12"}, {kSellQuantity, "1000"}}, 20240104,
       "录入该记录后，其后卖出的股票将多于持仓量，不能录入！", "提示", kSellQuantity},
      {kDividendPage, {{kDivCode, "600"}}, 0, "不存在的股票代码！", "错误", kDivCode},
      {kDividendPage, {{kDivCode, "688888"}}, 0, "不存在的股票代码！", "提示", kDivCode},
      {kDividendPage, {{kDivCode, "600036"}, {kDivAmount, "1"}}, 0, "您帐户中不存在的股票代码！", "错误", kDivCode},
      // With nothing in it the page makes no record.
      {kDividendPage, {{kDivCode, "600000"}}, 0, "须同时输入配股数和配股价才有效", "错误", kDivRightsPrice},
      {kDividendPage, {{kDivCode, "600000"}, {kDivAmount, "0.5"}, {kDivBonus, "10"}}, 0, "不能同时输入送配分红信息", "错误",
       kDivAmount},
      {kDividendPage, {{kDivCode, "600000"}, {kDivBonus, "10"}, {kDivRightsQuantity, "10"}}, 0, "不能同时输入送配分红信息",
       "错误", kDivAmount},
      {kDividendPage, {{kDivCode, "600000"}, {kDivRightsPrice, "8"}}, 0, "须同时输入配股数和配股价才有效", "错误",
       kDivRightsPrice},
      {kDividendPage, {{kDivCode, "600000"}, {kDivRightsQuantity, "100"}}, 0, "须同时输入配股数和配股价才有效", "错误",
       kDivRightsPrice},
      {kDividendPage, {{kDivCode, "600000"}, {kDivBonus, "1.5"}}, 0, "数量输入错！", "提示", kDivBonus},
  };
  const std::vector<int> boxes[] = {{kDepositAmount},
                                    {kBuyCode, kBuyPrice, kBuyQuantity, kBuyAmount, kBuyFee},
                                    {kSellCode, kSellPrice, kSellQuantity, kSellAmount, kSellFee},
                                    {kDivCode, kDivAmount, kDivBonus, kDivRightsPrice, kDivRightsQuantity},
                                    {kWithdrawalAmount}};
  const int dates[] = {kDepositDate, kBuyDate, kSellDate, kDivDate, 6037};
  HWND sheet = OpenSheet();
  ASSERT_NE(sheet, nullptr);
  SYSTEMTIME now;
  GetLocalTime(&now);
  int today = now.wYear * 10000 + now.wMonth * 100 + now.wDay;
  for (const Case& c : cases) {
    HWND page = ShowPage(sheet, c.page);
    ASSERT_NE(page, nullptr);
    for (int id : boxes[c.page]) SetControlText(page, id, "");
    for (const auto& f : c.fields) SetControlText(page, f.first, f.second);
    suite.Probe("setdate\t" + std::to_string(dates[c.page]) + "\t" + std::to_string(c.date ? c.date : today) + "\n");
    PressButton(sheet, IDOK);
    MessageBoxSeen seen = AnswerMessageBox(suite.Pid(), IDOK);
    EXPECT_EQ(seen.text, c.text) << c.page << " " << c.text;
    EXPECT_EQ(seen.title, c.title) << c.text;
    ASSERT_TRUE(IsWindowVisible(sheet)) << c.text;
    EXPECT_TRUE(WaitFor([&] { return FocusedId(page) == c.focus; }, 5000)) << c.text << ": focus on " << FocusedId(page);
  }
  PressButton(sheet, IDCANCEL);
  ASSERT_TRUE(Closed(sheet));
  // Nothing was entered.
  ChooseView(ledger, 2);
  EXPECT_EQ(WaitForRows(suite, kTransList, 9).rows.size(), 9u);
}

}  // namespace
