// Pecunor.dll in the host orlmain.exe, started from a suite folder with
// generated stock files, day files and host prices, under Wine and Xvfb, and
// driven from outside as a user would: log-in, accounts, the views of a ledger
// and their summary lines, prices, combined accounts, backup and restore through
// the file dialogs, the fee dialog, a failed save, and another host.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pecunor/LedgerFiles.h"
#include "pecunor/tests/SampleSuite.h"
#include "tests/pecunor/HostSuite.h"
#include "tests/support/WindowDriver.h"

namespace {

using namespace pecunortest;

TEST(PecunorExe, FirstUseCreatesAnAccountThenTheFeeTableAndSavesOnEscape) {
  Suite suite("first-use");
  ASSERT_TRUE(suite.Start());
  HWND login = WaitForDialog(suite.Pid(), "登录帐户");
  ASSERT_NE(login, nullptr) << "no log-in dialog";
  // The folder "..\Invest" exists from the first call on.
  EXPECT_TRUE(std::filesystem::is_directory(suite.Root() + "\\Invest"));

  PressButton(login, IDOK);
  MessageBoxSeen seen = AnswerMessageBox(suite.Pid(), IDOK);
  EXPECT_EQ(seen.text, "请新建个帐户！");
  EXPECT_EQ(seen.title, "提示");

  PressButton(login, kLoginNew);
  HWND account = WaitForDialog(suite.Pid(), "新建帐户");
  ASSERT_NE(account, nullptr);
  SetControlText(account, kAccountName, "  测试帐户 ");
  SetControlText(account, kPassword, "pw1");
  SetControlText(account, kAccountConfirm, "pw2");
  PressButton(account, IDOK);
  seen = AnswerMessageBox(suite.Pid(), IDOK);
  EXPECT_EQ(seen.text, "密码不一致，请重新输入！");
  EXPECT_EQ(seen.title, "错误");
  SetControlText(account, kAccountConfirm, "pw1");
  PressButton(account, IDOK);
  HWND ledger = WaitForDialog(suite.Pid(), "个人理财");
  ASSERT_NE(ledger, nullptr) << "the ledger did not open with the new account";

  // The new account is in the file, trimmed, flagged, its password stored hashed.
  ParsedAccounts file = ParseTransactionFile(ReadFile(suite.Invest("Transaction.vtl")));
  ASSERT_EQ(file.accounts.size(), 1u);
  EXPECT_STREQ(file.accounts[0]->name, "测试帐户");
  EXPECT_EQ(file.accounts[0]->selected, 1);
  EXPECT_EQ(std::string(file.accounts[0]->password).substr(0, 4), "$p2$");
  EXPECT_EQ(std::string(file.accounts[0]->password).find("pw1"), std::string::npos);
  // A new ledger writes the default fee table.
  EXPECT_EQ(ReadFile(suite.Invest("Parameter.vtl")).size(), 13u * 100u);
  ProbedList accounts = suite.List(kAccountList, "个人理财");
  ASSERT_EQ(accounts.rows.size(), 1u);
  EXPECT_EQ(accounts.columns, Texts({"帐户列表"}));
  EXPECT_EQ(accounts.rows[0].image, 1);

  // Enter does nothing.
  PressKey(GetDlgItem(ledger, kViewBox), VK_RETURN);
  PostMessageA(ledger, WM_COMMAND, IDOK, 0);
  Sleep(300);  // nothing to wait for: the dialog must still be there afterwards
  EXPECT_TRUE(IsWindowVisible(ledger));

  // The fee dialog: the default rows, one more, saved on closing.
  PressButton(ledger, kParameters);
  HWND fees = WaitForDialog(suite.Pid(), "参数设置");
  ASSERT_NE(fees, nullptr);
  ProbedList rows = WaitForRows(suite, kParamList, 13, "参数设置");
  ASSERT_EQ(rows.rows.size(), 13u);
  EXPECT_EQ(Row(rows, 0), Texts({"上证A股", "0.30%", "5.00", "0.00%", "0.10%", "1.00", "1.00", "0.00", "6"}));
  EXPECT_EQ(Row(rows, 12), Texts({"深证债券3", "0.10%", "0.00", "0.00%", "0.00%", "0.00", "0.00", "0.00", "12"}));
  PressButton(fees, kParamAdd);
  HWND edit = WaitForDialog(suite.Pid(), "增加参数");
  ASSERT_NE(edit, nullptr);
  SetControlText(edit, kParamPrefix, "300");
  SetControlText(edit, kParamCommission, "0.25");
  PressButton(edit, kParamStore);
  seen = AnswerMessageBox(suite.Pid(), IDOK);
  EXPECT_EQ(seen.text, "证券类别字段不能空");
  SetControlText(edit, kParamCategory, "创业板");
  PressButton(edit, kParamStore);
  ASSERT_EQ(WaitForRows(suite, kParamList, 14, "参数设置").rows.size(), 14u);
  PressButton(edit, IDCANCEL);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(edit); }, 10000));
  EXPECT_EQ(Row(suite.List(kParamList, "参数设置"), 13),
            Texts({"创业板", "0.25%", "0.00", "0.00%", "0.00%", "0.00", "0.00", "0.00", "300"}));
  PressButton(fees, kParamClose);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(fees); }, 10000));
  EXPECT_EQ(ReadFile(suite.Invest("Parameter.vtl")).size(), 14u * 100u);

  // Escape saves and closes; the host stays.
  PressKey(GetDlgItem(ledger, kAdd), VK_ESCAPE);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(ledger); }, 10000));
  EXPECT_TRUE(suite.Running());
  file = ParseTransactionFile(ReadFile(suite.Invest("Transaction.vtl")));
  ASSERT_EQ(file.accounts.size(), 1u);
  EXPECT_EQ(file.accounts[0]->selected, 0);  // the ledger's own save
  EXPECT_TRUE(std::filesystem::exists(suite.Invest("StockCurInfo.vtl")));
}

class SampleLedger : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(samplesuite::WriteLedger(suite.Root()));
    ASSERT_TRUE(suite.Start());
  }
  Suite suite{std::string("sample-") + ::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(SampleLedger, WrongPasswordThenTheViewsShowTheLedgerWithTheHostsPrices) {
  HWND login = WaitForDialog(suite.Pid(), "登录帐户");
  ASSERT_NE(login, nullptr);
  SetControlText(login, kPassword, "wrong");
  PressButton(login, IDOK);
  MessageBoxSeen seen = AnswerMessageBox(suite.Pid(), IDOK);
  EXPECT_EQ(seen.text, "密码错！");
  EXPECT_EQ(seen.title, "提示");
  HWND ledger = suite.LogIn(0, samplesuite::kFirstPassword);
  ASSERT_NE(ledger, nullptr);

  // View 0: the chart and the summary lines over the holdings; 600000 at the
  // host's 12.345 shown as 12.35, 000001 at its day file's last close 16.05.
  EXPECT_EQ(ControlText(ledger, kSummaryFirst),
            "当前股票市值：   9385.00    现金余额：  15487.00    股票+现金合计：  24872.00");
  EXPECT_EQ(ControlText(ledger, kSummarySecond),
            "    浮动盈亏：   2952.16    历史盈亏：   2881.30           总盈亏：   5833.46");
  EXPECT_EQ(ControlText(ledger, kRemark), "长线持有");
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(ledger, kTransList)));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(ledger, 6093)));

  ChooseView(ledger, 1);
  ProbedList holdings = WaitForRows(suite, kTransList, 2);
  EXPECT_EQ(holdings.columns, Texts({"股票代码", " 股票名称", "最新行情", "成本", "持仓量", "当前市值", "平衡价",
                                     "历史盈亏", "浮动盈亏"}));
  EXPECT_EQ(Row(holdings, 0), Texts({"600000", "浦发银行", "12.35", "6.76", "500", "6175.00", "6.82", "2881.30", "2767.00"}));
  EXPECT_EQ(Row(holdings, 1), Texts({"000001", "平安银行", "16.05", "15.06", "200", "3210.00", "15.12", "0.00", "185.16"}));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(ledger, kTransList)));

  ChooseView(ledger, 2);
  ProbedList all = WaitForRows(suite, kTransList, 9);
  EXPECT_EQ(all.columns[1], " 历史交易");
  EXPECT_EQ(Row(all, 0), Texts({"20240102", "投入资金", "", "", "+20000.00", "", "", "20000.00"}));
  EXPECT_EQ(Row(all, 2), Texts({"20240103", "买入平安银行", "   15.00", "200", "-3000.00", "-12.00", "", "6947.00"}));
  EXPECT_EQ(Row(all, 3), Texts({"20240105", "卖出浦发银行", "   12.00", "400", "+4800.00", "-10.00", " +773.60", "11737.00"}));
  EXPECT_EQ(Row(all, 8), Texts({"20240112", "卖出浦发银行", "   11.00", "500", "+5500.00", "-10.00", "+2107.70", "15487.00"}));
  EXPECT_TRUE(IsItemEnabled(ledger, kDelete));
  EXPECT_EQ(ControlText(ledger, kSummaryFirst),
            "当前股票市值：   9385.00    现金余额：  15487.00    股票+现金合计：  24872.00");

  // The stock views follow the holdings: 浦发银行 is view 3.
  ChooseView(ledger, 3);
  ProbedList stock = WaitForRows(suite, kTransList, 6);
  EXPECT_EQ(stock.columns[1], "操作");
  EXPECT_EQ(Row(stock, 1), Texts({"20240105", "卖出浦发银行", "12.00", "400", "+4800.00", "-10.00", "773.60", "600"}));
  EXPECT_EQ(Row(stock, 5), Texts({"20240112", "卖出浦发银行", "11.00", "500", "+5500.00", "-10.00", "2107.70", "500"}));
  EXPECT_EQ(ControlText(ledger, kSummaryFirst),
            "  最新价：     12.35    平衡价：      6.82    持仓量：       500   总市值：   6175.00");
  EXPECT_EQ(ControlText(ledger, kSummarySecond), "浮动盈亏：   2767.00  历史盈亏：   2881.30    总盈亏：   5648.30");

  // A new price from the host once 投资净值 asks for it.
  ASSERT_TRUE(samplesuite::WriteHostPrices(suite.Root() + "\\Bin", "600000 13.00\r\n"));
  PressButton(ledger, kNetValue);
  seen = AnswerMessageBox(suite.Pid(), IDOK);
  EXPECT_EQ(seen.text, "计算成功！");
  EXPECT_EQ(seen.title, "结果");
  EXPECT_EQ(ControlText(ledger, kSummaryFirst),
            "  最新价：     13.00    平衡价：      6.82    持仓量：       500   总市值：   6500.00");

  ChooseView(ledger, 2);
  WaitForRows(suite, kTransList, 9);
  EXPECT_TRUE(SaveWindowPng(ledger, PECUNOR_SCREENSHOT));

  // The layout follows the dialog's size: the list grows with it, the accounts,
  // the remark and their buttons keep to the bottom edge.
  auto rectOf = [&](int id) {
    RECT r;
    GetWindowRect(GetDlgItem(ledger, id), &r);
    return r;
  };
  RECT dlg, list = rectOf(kTransList), accounts = rectOf(kAccountList), remark = rectOf(kRemark);
  GetWindowRect(ledger, &dlg);
  SetWindowPos(ledger, nullptr, 0, 0, dlg.right - dlg.left + 120, dlg.bottom - dlg.top + 80,
               SWP_NOMOVE | SWP_NOZORDER);
  ASSERT_TRUE(WaitFor([&] { return rectOf(kTransList).right - rectOf(kTransList).left == list.right - list.left + 120; },
                      10000));
  RECT grown = rectOf(kTransList), moved = rectOf(kAccountList), remarkMoved = rectOf(kRemark);
  EXPECT_EQ(grown.bottom - grown.top, list.bottom - list.top + 80);
  EXPECT_EQ(moved.top, accounts.top + 80);
  EXPECT_EQ(moved.right - moved.left, accounts.right - accounts.left);
  EXPECT_EQ(remarkMoved.left, remark.left);
  EXPECT_EQ(remarkMoved.top, remark.top + 80);
}

TEST_F(SampleLedger, TheTickCombinesAccountsAfterTheirPasswordAndTheNameSelectsOneAlone) {
  HWND ledger = suite.LogIn(0, samplesuite::kFirstPassword);
  ASSERT_NE(ledger, nullptr);
  HWND list = GetDlgItem(ledger, kAccountList);
  ProbedList accounts = suite.List(kAccountList, "个人理财");
  ASSERT_EQ(accounts.rows.size(), 2u);
  EXPECT_EQ(accounts.rows[0].image, 1);
  EXPECT_EQ(accounts.rows[1].image, 0);
  RECT second = accounts.rows[1].bounds;
  int middle = (second.top + second.bottom) / 2;

  // A click on 乙帐户's tick asks for its password first.
  ClickAt(list, 8, middle);
  HWND prompt = WaitForDialog(suite.Pid(), "验证密码");
  ASSERT_NE(prompt, nullptr) << "no password prompt";
  EXPECT_EQ(ControlText(prompt, 6154), samplesuite::kSecondAccount);
  EXPECT_FALSE(IsItemEnabled(prompt, 6154));
  SetControlText(prompt, kPromptPassword, "wrong");
  PressButton(prompt, IDOK);
  MessageBoxSeen seen = AnswerMessageBox(suite.Pid(), IDOK);
  EXPECT_EQ(seen.text, "密码错，你无权查看");
  EXPECT_EQ(seen.title, "警告");
  EXPECT_EQ(suite.List(kAccountList, "个人理财").rows[1].image, 0);

  ClickAt(list, 8, middle);
  prompt = WaitForDialog(suite.Pid(), "验证密码");
  ASSERT_NE(prompt, nullptr);
  SetControlText(prompt, kPromptPassword, samplesuite::kSecondPassword);
  PressButton(prompt, IDOK);
  ASSERT_TRUE(WaitFor([&] { return ControlText(ledger, kRemark) == "甲帐户、乙帐户等2个帐户的组合"; }, 10000))
      << ControlText(ledger, kRemark);
  EXPECT_FALSE(IsItemEnabled(ledger, kRemark));
  EXPECT_FALSE(IsItemEnabled(ledger, kModify));
  EXPECT_FALSE(IsItemEnabled(ledger, kDelete));
  PressButton(ledger, kAdd);
  seen = AnswerMessageBox(suite.Pid(), IDOK);
  EXPECT_EQ(seen.text, "组合帐户不可编辑, 请先切换到单帐户！");
  accounts = suite.List(kAccountList, "个人理财");
  EXPECT_EQ(accounts.rows[0].image, 1);
  EXPECT_EQ(accounts.rows[1].image, 1);
  // Both portfolios together: 乙 bought 100 浦发银行 for 1057.05 of its 5000.
  EXPECT_EQ(ControlText(ledger, kSummaryFirst),
            "当前股票市值：  10620.00    现金余额：  19429.95    股票+现金合计：  30049.95");
  ChooseView(ledger, 2);
  EXPECT_EQ(WaitForRows(suite, kTransList, 11).rows.size(), 11u);

  // A click on 甲帐户's name: it alone, without a password, its remark back.
  RECT first = accounts.rows[0].bounds;
  ClickAt(list, 60, (first.top + first.bottom) / 2);
  ASSERT_TRUE(WaitFor([&] { return ControlText(ledger, kRemark) == "长线持有"; }, 10000));
  EXPECT_TRUE(IsItemEnabled(ledger, kRemark));
  EXPECT_EQ(FindTopWindow(suite.Pid(), [](HWND h) { return WindowText(h) == "验证密码"; }), nullptr);
  accounts = suite.List(kAccountList, "个人理财");
  EXPECT_EQ(accounts.rows[0].image, 1);
  EXPECT_EQ(accounts.rows[1].image, 0);
  EXPECT_EQ(ControlText(ledger, kSummaryFirst),
            "当前股票市值：   9385.00    现金余额：  15487.00    股票+现金合计：  24872.00");
}

// The system's file dialog of the process: the name typed, OK pressed.
void AnswerFileDialog(DWORD pid, const std::string& path) {
  HWND dlg = nullptr;
  ASSERT_TRUE(WaitFor(
      [&] {
        dlg = FindTopWindow(pid, [](HWND h) {
          return IsDialog(h) && (GetDlgItem(h, 0x47C) != nullptr || GetDlgItem(h, 0x480) != nullptr);
        });
        return dlg != nullptr;
      },
      20000));
  int name = GetDlgItem(dlg, 0x47C) ? 0x47C : 0x480;
  SetControlText(dlg, name, path);
  PressButton(dlg, IDOK);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dlg); }, 10000));
}

TEST_F(SampleLedger, BackupAndRestoreThroughTheFileDialogsThenAFailedSaveKeepsTheLedgerOpen) {
  HWND ledger = suite.LogIn(0, samplesuite::kFirstPassword);
  ASSERT_NE(ledger, nullptr);
  std::string elsewhere = suite.Root() + "\\Backups";
  std::filesystem::create_directories(elsewhere);

  PressButton(ledger, kBackup);
  AnswerFileDialog(suite.Pid(), elsewhere + "\\ledger");
  MessageBoxSeen seen = AnswerMessageBox(suite.Pid(), IDOK);
  EXPECT_EQ(seen.text, "数据备份成功");
  std::string backup;
  for (const auto& e : std::filesystem::directory_iterator(elsewhere)) backup = e.path().string();
  ASSERT_FALSE(backup.empty());
  std::string bytes = ReadFile(backup);
  EXPECT_EQ(bytes.substr(0, 15), "Transaction~Bak");
  EXPECT_EQ(bytes.substr(19 + 2 * 28), ReadFile(suite.Invest("Transaction.vtl")));

  // The same accounts come back: 甲帐户 is renamed (no Cancel), 乙帐户 replaced.
  PressButton(ledger, kRestore);
  AnswerFileDialog(suite.Pid(), backup);
  seen = AnswerMessageBox(suite.Pid(), IDNO);
  EXPECT_EQ(seen.text, "甲帐户帐户已存在，覆盖吗？");
  HWND rename = WaitForDialog(suite.Pid(), "帐户更名");
  ASSERT_NE(rename, nullptr);
  EXPECT_FALSE(IsItemEnabled(rename, IDCANCEL));
  EXPECT_EQ(ControlText(rename, kAccountName), "甲帐户");
  SetControlText(rename, kAccountName, "甲帐户二");
  SetControlText(rename, kPassword, "new");
  SetControlText(rename, kAccountConfirm, "new");
  PressButton(rename, IDOK);
  seen = AnswerMessageBox(suite.Pid(), IDYES);
  EXPECT_EQ(seen.text, "乙帐户帐户已存在，覆盖吗？");
  seen = AnswerMessageBox(suite.Pid(), IDOK);
  EXPECT_EQ(seen.text, "数据恢复成功");
  ProbedList accounts = suite.List(kAccountList, "个人理财");
  ASSERT_EQ(accounts.rows.size(), 3u);
  EXPECT_EQ(accounts.rows[0].texts, Texts({"甲帐户"}));
  EXPECT_EQ(accounts.rows[1].texts, Texts({"甲帐户二"}));
  EXPECT_EQ(accounts.rows[2].texts, Texts({"乙帐户"}));
  // The account on view before is on view after, though rows moved.
  EXPECT_EQ(accounts.rows[0].image, 1);
  EXPECT_EQ(accounts.rows[1].image, 0);
  EXPECT_EQ(accounts.rows[2].image, 0);

  // A save that cannot be written keeps the ledger open, and nothing is lost.
  std::string blocker = suite.Invest("Transaction.vtl.new");
  std::filesystem::create_directory(blocker);
  PostMessageA(ledger, WM_COMMAND, IDCANCEL, 0);
  seen = AnswerMessageBox(suite.Pid(), IDOK);
  EXPECT_EQ(seen.text, "Create Transaction file fail.");
  EXPECT_EQ(seen.title, "Error");
  EXPECT_TRUE(IsWindow(ledger));
  std::filesystem::remove(blocker);
  // The file dialogs left the working folder alone: the files go to ..\Invest.
  PostMessageA(ledger, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(ledger); }, 10000));
  ParsedAccounts file = ParseTransactionFile(ReadFile(suite.Invest("Transaction.vtl")));
  ASSERT_TRUE(file.whole);
  ASSERT_EQ(file.accounts.size(), 3u);
  EXPECT_STREQ(file.accounts[1]->name, "甲帐户二");
}

TEST(PecunorExe, AnotherHostWithoutOrlmainIsToldAndOneWithItGetsItsPrices) {
  {
    Suite suite("other-host-alone", "OtherHost.exe", false);
    ASSERT_TRUE(samplesuite::WriteLedger(suite.Root()));
    ASSERT_TRUE(suite.Start());
    HWND login = WaitForDialog(suite.Pid(), "登录帐户");
    ASSERT_NE(login, nullptr);
    SetControlText(login, kPassword, samplesuite::kFirstPassword);
    PressButton(login, IDOK);
    MessageBoxSeen seen = AnswerMessageBox(suite.Pid(), IDOK);
    EXPECT_EQ(seen.text, "Can not load orlmain.exe ");
    EXPECT_EQ(seen.title, "Error");
    HWND ledger = WaitForDialog(suite.Pid(), "个人理财");
    ASSERT_NE(ledger, nullptr);
    // Without the host's price 浦发银行 keeps its last known one (10.00).
    EXPECT_EQ(ControlText(ledger, kSummaryFirst),
              "当前股票市值：   8210.00    现金余额：  15487.00    股票+现金合计：  23697.00");
  }
  {
    // orlmain.exe beside another host is mapped, not started: its GetCurPrice
    // still answers.
    Suite suite("other-host-mapped", "OtherHost.exe", true);
    ASSERT_TRUE(samplesuite::WriteLedger(suite.Root()));
    ASSERT_TRUE(suite.Start());
    HWND ledger = suite.LogIn(0, samplesuite::kFirstPassword);
    ASSERT_NE(ledger, nullptr);
    EXPECT_EQ(ControlText(ledger, kSummaryFirst),
              "当前股票市值：   9385.00    现金余额：  15487.00    股票+现金合计：  24872.00");
  }
}

}  // namespace
