// The code picker "键盘精灵" of the transaction sheet, and modifying records
// through the sheet, in the host orlmain.exe under Wine and Xvfb, driven from
// outside as a user would.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/pecunor/EntrySheet.h"
#include "tests/pecunor/HostSuite.h"
#include "tests/support/WindowDriver.h"

namespace {

using namespace pecunortest;

// The picker lives as long as one press of its button.
HWND WaitForPicker(DWORD pid) {
  HWND picker = nullptr;
  WaitFor(
      [&] {
        picker = FindTopWindow(pid, [](HWND h) {
          return IsDialog(h) && GetDlgItem(h, kPickerEdit) != nullptr && ClassOf(GetDlgItem(h, kPickerList)) == "ListBox";
        });
        return picker != nullptr;
      },
      10000);
  return picker;
}

TEST_F(Entry, ThePickerFindsByCodeInitialsAndNameAndFillsThePage) {
  HWND sheet = OpenSheet();
  ASSERT_NE(sheet, nullptr);
  HWND page = ShowPage(sheet, kBuyPage);
  PressButton(sheet, kGenie);
  HWND picker = WaitForPicker(suite.Pid());
  ASSERT_NE(picker, nullptr);
  // At the sheet's bottom-right corner; the edit has the focus; the list is empty.
  RECT s, p;
  GetWindowRect(sheet, &s);
  GetWindowRect(picker, &p);
  EXPECT_EQ(p.right, s.right);
  EXPECT_EQ(p.bottom, s.bottom);
  EXPECT_TRUE(WaitFor([&] { return FocusedId(picker) == kPickerEdit; }, 5000));
  EXPECT_EQ(FindProbedListBox(suite.Probe(), kPickerList).texts.size(), 0u);

  auto listed = [&](const std::string& typed) {
    SetControlText(picker, kPickerEdit, typed);
    return FindProbedListBox(suite.Probe(), kPickerList);
  };
  ProbedListBox box = listed("PF");
  EXPECT_EQ(box.texts, Texts({"600000(PFYX) 浦发银行"}));
  EXPECT_EQ(box.highlighted, 0);
  box = listed("600");
  EXPECT_EQ(box.texts, Texts({"600000(PFYX) 浦发银行", "600036(ZSYX) 招商银行"}));
  box = listed("a00");  // the composite index, in its held form
  EXPECT_EQ(box.texts, Texts({"A00001(SZZS) 上证指数"}));

  // A letter pressed while the list has the focus is typed on in the edit.
  box = listed("");
  ASSERT_EQ(box.texts.size(), 8u);
  EXPECT_EQ(box.texts[0], "000001(PAYX) 平安银行");  // in order of the text, whatever the table's
  HWND list = GetDlgItem(picker, kPickerList);
  ClickAt(list, 5, 3);
  ASSERT_TRUE(WaitFor([&] { return FocusedId(picker) == kPickerList; }, 5000));
  PressKey(list, 'P');
  EXPECT_TRUE(WaitFor([&] { return ControlText(picker, kPickerEdit) == "P"; }, 5000));
  EXPECT_TRUE(WaitFor([&] { return FocusedId(picker) == kPickerEdit; }, 5000));
  box = FindProbedListBox(suite.Probe(), kPickerList);
  EXPECT_EQ(box.texts, Texts({"000001(PAYX) 平安银行", "600000(PFYX) 浦发银行"}));

  // Up with nothing highlighted highlights the last; Down stops at the last.
  Ask(list, LB_SETCURSEL, (WPARAM)-1);
  PressKey(GetDlgItem(picker, kPickerEdit), VK_UP);
  EXPECT_TRUE(WaitFor([&] { return Ask(list, LB_GETCURSEL) == 1; }, 5000));
  PressKey(GetDlgItem(picker, kPickerEdit), VK_DOWN);
  PressKey(GetDlgItem(picker, kPickerEdit), VK_UP);
  EXPECT_TRUE(WaitFor([&] { return Ask(list, LB_GETCURSEL) == 0; }, 5000));

  // The close box: blue, framed in white, with a white cross.
  HWND closeBox = GetDlgItem(picker, kPickerClose);
  ScreenPixels box_ = CaptureClient(closeBox);
  ASSERT_GT(box_.width, 8);
  EXPECT_EQ(box_.At(0, 0), 0xFFFFFFu);                   // the frame
  EXPECT_EQ(box_.At(box_.width / 2, 1), 0x0000FFu);      // inside, off the cross
  EXPECT_EQ(box_.At(1, box_.height / 2), 0x0000FFu);
  EXPECT_EQ(box_.At(2, 2), 0xFFFFFFu);                   // the cross, from the corners in
  bool crossed = false;
  for (int x = box_.width / 2 - 2; x <= box_.width / 2 + 2; x++) crossed = crossed || box_.At(x, box_.height / 2) == 0xFFFFFFu;
  EXPECT_TRUE(crossed);

  // Seven initials: the pick takes the name from the stock, not from the text.
  box = listed("ZGSY");
  ASSERT_EQ(box.texts, Texts({"601857(ZGSYTRQ)中国石油"}));
  EXPECT_TRUE(SaveWindowPng(sheet, std::string(PECUNOR_SUITES_DIR) + "/pecunor_picker.png"));
  PressKey(GetDlgItem(picker, kPickerEdit), VK_RETURN);
  ASSERT_TRUE(Closed(picker));
  EXPECT_TRUE(WaitFor([&] { return ControlText(page, kBuyName) == "中国石油"; }, 5000)) << ControlText(page, kBuyName);
  EXPECT_EQ(ControlText(page, kBuyCode), "601857");
  EXPECT_EQ(Cursel(page, kBuyMarket), 0);
  // The focus is on the market box; its next key goes on to the price.
  EXPECT_TRUE(WaitFor([&] { return FocusedId(page) == kBuyMarket; }, 5000)) << FocusedId(page);
  PressKey(GetDlgItem(page, kBuyMarket), '7');
  EXPECT_TRUE(WaitFor([&] { return FocusedId(page) == kBuyPrice; }, 5000)) << FocusedId(page);
  EXPECT_TRUE(WaitFor([&] { return ControlText(page, kBuyPrice) == "7"; }, 5000)) << ControlText(page, kBuyPrice);

  // A press on the close box closes it without a choice.
  PressButton(sheet, kGenie);
  picker = WaitForPicker(suite.Pid());
  ASSERT_NE(picker, nullptr);
  SetControlText(picker, kPickerEdit, "600000");
  ClickAt(GetDlgItem(picker, kPickerClose), 4, 4);
  ASSERT_TRUE(Closed(picker));
  EXPECT_EQ(ControlText(page, kBuyCode), "601857");
  // On the dividend page the pick goes on to the dividend.
  page = ShowPage(sheet, kDividendPage);
  PressButton(sheet, kGenie);
  picker = WaitForPicker(suite.Pid());
  ASSERT_NE(picker, nullptr);
  SetControlText(picker, kPickerEdit, "PF");
  PressKey(GetDlgItem(picker, kPickerEdit), VK_RETURN);
  ASSERT_TRUE(Closed(picker));
  EXPECT_TRUE(WaitFor([&] { return ControlText(page, kDivName) == "浦发银行"; }, 5000));
  PressKey(GetDlgItem(page, kDivMarket), VK_RETURN);
  EXPECT_TRUE(WaitFor([&] { return FocusedId(page) == kDivAmount; }, 5000)) << FocusedId(page);
  PressButton(sheet, IDCANCEL);
  ASSERT_TRUE(Closed(sheet));
}

// A ledger of its own: 丁帐户 bought 1200 浦发银行 and sold 1000 of them.
class Modify : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteOneAccountLedger(suite.Root(), "丁帐户", "ding", {{"600000", "浦发银行"}},
                                      {Rec(kDeposit, 20240102, 0, 0, 0, 50000), Rec(kBuy, 20240103, 0, 10, 1200, 5.5),
                                       Rec(kSell, 20240105, 0, 11, 1000, 5.5)}));
    ASSERT_TRUE(suite.Start());
    ledger = suite.LogIn(0, "ding");
    ASSERT_NE(ledger, nullptr);
    ChooseView(ledger, 2);
    ASSERT_EQ(WaitForRows(suite, kTransList, 3).rows.size(), 3u);
  }
  // The sheet opened on the row, as a double click opens it.
  HWND OpenOn(size_t row) {
    ProbedList list = suite.List(kTransList, "个人理财");
    if (row >= list.rows.size()) return nullptr;
    RECT b = list.rows[row].bounds;
    HWND h = GetDlgItem(ledger, kTransList);
    ClickAt(h, b.left + 20, (b.top + b.bottom) / 2);
    PostMessageA(h, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(b.left + 20, (b.top + b.bottom) / 2));
    PostMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(b.left + 20, (b.top + b.bottom) / 2));
    return WaitForSheet(suite.Pid());
  }
  Suite suite{std::string("modify-") + ::testing::UnitTest::GetInstance()->current_test_info()->name()};
  HWND ledger = nullptr;
};

TEST_F(Modify, ASaleIsCheckedWithoutItselfRecordsMoveByDateAndAChangeMayNotOversellLaterSales) {
  // The sale of 1000: the sheet opens on the sell page, filled.
  HWND sheet = OpenOn(2);
  ASSERT_NE(sheet, nullptr);
  HWND page = CurrentPage(sheet);
  ASSERT_NE(GetDlgItem(page, kSellCode), nullptr) << "not the sell page";
  EXPECT_EQ(ControlText(page, kSellCode), "600000");
  EXPECT_EQ(ControlText(page, kSellName), "浦发银行");
  EXPECT_EQ(ControlText(page, kSellPrice), "11.00");
  EXPECT_EQ(ControlText(page, kSellQuantity), "1000");
  EXPECT_EQ(ControlText(page, kSellFee), "5.50");
  EXPECT_EQ(FindProbedDate(suite.Probe(), kSellDate), 20240105);
  // 1000 into 1200 checks the 200 more against the 200 left: the sale itself is not held.
  SetControlText(page, kSellQuantity, "1201");
  PressButton(sheet, IDOK);
  MessageBoxSeen seen = AnswerMessageBox(suite.Pid(), IDOK);
  EXPECT_EQ(seen.text, "你帐户中没有这么多股票!");
  SetControlText(page, kSellQuantity, "1200");
  PressButton(sheet, IDOK);
  ASSERT_TRUE(Closed(sheet));
  ProbedList rows = WaitForRows(suite, kTransList, 3);
  EXPECT_TRUE(WaitFor([&] { return Row(rows = suite.List(kTransList, "个人理财"), 2)[3] == "1200"; }, 5000));
  // The fee followed the new quantity: 39.60 + 13.20 + 1.20.
  EXPECT_EQ(Row(rows, 2)[5], "-54.00");
  EXPECT_EQ(Row(rows, 2)[6], "+1140.50");  // 13200 - 54 - 12005.50

  // The deposit, moved from the 2nd to the 4th: after the buy now. Shown in yuan and fen.
  sheet = OpenOn(0);
  ASSERT_NE(sheet, nullptr);
  page = CurrentPage(sheet);
  EXPECT_EQ(ControlText(page, kDepositAmount), "50000.00");
  suite.Probe("setdate\t" + std::to_string(kDepositDate) + "\t20240104\n");
  PressButton(sheet, IDOK);
  ASSERT_TRUE(Closed(sheet));
  EXPECT_TRUE(WaitFor([&] { return Row(rows = suite.List(kTransList, "个人理财"), 1)[1] == "投入资金"; }, 5000));
  EXPECT_EQ(Row(rows, 0)[1], "买入浦发银行");
  EXPECT_EQ(Row(rows, 1)[0], "20240104");
  EXPECT_EQ(Row(rows, 2)[7], "51140.50");

  // The buy, now row 0: fewer shares, or a later date, would leave the sale
  // selling more than is held.
  sheet = OpenOn(0);
  ASSERT_NE(sheet, nullptr);
  page = CurrentPage(sheet);
  EXPECT_EQ(ControlText(page, kBuyPrice), "10.00");
  EXPECT_EQ(ControlText(page, kBuyFee), "5.50");
  SetControlText(page, kBuyQuantity, "1199");
  SetControlText(page, kBuyFee, "5.5");
  PressButton(sheet, IDOK);
  seen = AnswerMessageBox(suite.Pid(), IDOK);
  EXPECT_EQ(seen.text, "修改该记录后，其后卖出的股票将多于持仓量，不能修改！");
  EXPECT_EQ(seen.title, "提示");
  EXPECT_TRUE(WaitFor([&] { return FocusedId(page) == kBuyQuantity; }, 5000));
  SetControlText(page, kBuyQuantity, "1200");
  SetControlText(page, kBuyFee, "5.5");
  suite.Probe("setdate\t" + std::to_string(kBuyDate) + "\t20240106\n");
  PressButton(sheet, IDOK);
  seen = AnswerMessageBox(suite.Pid(), IDOK);
  EXPECT_EQ(seen.text, "修改该记录后，其后卖出的股票将多于持仓量，不能修改！");
  PressButton(sheet, IDCANCEL);
  ASSERT_TRUE(Closed(sheet));
  rows = suite.List(kTransList, "个人理财");
  EXPECT_EQ(Row(rows, 0), Texts({"20240103", "买入浦发银行", "   10.00", "1200", "-12000.00", "-5.50", "", "-12005.50"}));
}

}  // namespace
