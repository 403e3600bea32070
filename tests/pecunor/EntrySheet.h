// The transaction sheet "投资项目" as the end-to-end tests drive it: the ids of
// its pages and of the code picker, the page shown, the focus, typing, and a
// fixture that logs in to the sample ledger.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "pecunor/tests/SampleSuite.h"
#include "tests/pecunor/HostSuite.h"
#include "tests/support/WindowDriver.h"

namespace pecunortest {


// Ids of the sheet and its pages (pecunor/res/resource.h).
enum {
  kGenie = 0x3021,  // the sheet's Apply button
  kDepositDate = 6036, kDepositAmount = 6054, kWithdrawalAmount = 6055, kWithdrawalStatus = 6091,
  kBuyMarket = 6159, kBuyDate = 6160, kBuyCode = 6161, kBuyName = 6079, kBuyPrice = 6162, kBuyQuantity = 6163,
  kBuyAmount = 6164, kBuyFee = 6165, kBuyStatus = 6089,
  kSellMarket = 6080, kSellDate = 6081, kSellCode = 6082, kSellName = 6087, kSellPrice = 6083, kSellQuantity = 6084,
  kSellAmount = 6085, kSellFee = 6086, kSellStatus = 6090,
  kDivMarket = 6090, kDivDate = 6091, kDivCode = 6092, kDivName = 6088, kDivAmount = 6093, kDivBonus = 6094,
  kDivRightsPrice = 6095, kDivRightsQuantity = 6096,
  kPickerList = 6030, kPickerEdit = 6094, kPickerClose = 6096,
};
enum Page { kDepositPage, kBuyPage, kSellPage, kDividendPage, kWithdrawalPage };

// A message to a window of the host, answered within seconds or failed: a host
// that stops answering fails the test instead of holding it.
inline LRESULT Ask(HWND h, UINT message, WPARAM w = 0, LPARAM l = 0) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutA(h, message, w, l, SMTO_ABORTIFHUNG, 5000, &result))
    ADD_FAILURE() << "no answer to message 0x" << std::hex << message;
  return (LRESULT)result;
}

// The sheet of the process, once shown.
inline HWND WaitForSheet(DWORD pid) { return WaitForDialog(pid, "投资项目"); }

inline HWND CurrentPage(HWND sheet) {
  DWORD_PTR page = 0;
  SendMessageTimeoutA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0, SMTO_ABORTIFHUNG, 5000, &page);
  return (HWND)page;
}

// The page shown after choosing it, as a click on its tab does.
inline HWND ShowPage(HWND sheet, int index) {
  DWORD_PTR done = 0;
  SendMessageTimeoutA(sheet, PSM_SETCURSEL, index, 0, SMTO_ABORTIFHUNG, 5000, &done);
  HWND tab = (HWND)Ask(sheet, PSM_GETTABCONTROL);
  WaitFor([&] { return (int)Ask(tab, TCM_GETCURSEL) == index; }, 5000);
  return CurrentPage(sheet);
}

inline int Cursel(HWND dialog, int id) { return (int)Ask(GetDlgItem(dialog, id), CB_GETCURSEL); }

// The id of the control with the focus, 0 when it is none of the dialog's.
inline int FocusedId(HWND dialog) {
  HWND f = FocusOf(dialog);
  if (f == nullptr) return 0;
  if (GetParent(f) != dialog && GetParent(GetParent(f)) == dialog) f = GetParent(f);
  return GetParent(f) == dialog ? GetDlgCtrlID(f) : 0;
}

inline bool Closed(HWND h) { return WaitFor([&] { return !IsWindow(h) || !IsWindowVisible(h); }, 10000); }

// Types the text into the control, waiting until it shows.
inline void Type(HWND dialog, int id, const std::string& text) {
  std::string before = ControlText(dialog, id);
  TypeChars(GetDlgItem(dialog, id), text);
  WaitFor([&] { return ControlText(dialog, id) == before + text; }, 5000);
}

inline const char* SUITE_CALL NoInitials(const char*) { return ""; }

class Entry : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(samplesuite::WriteLedger(suite.Root()));
    initial = ReadFile(suite.Invest("Transaction.vtl"));
    ASSERT_TRUE(suite.Start());
    ledger = suite.LogIn(0, samplesuite::kFirstPassword);
    ASSERT_NE(ledger, nullptr);
  }
  HWND OpenSheet(int button = kAdd) {
    PressButton(ledger, button);
    return WaitForSheet(suite.Pid());
  }
  Suite suite{std::string("entry-") + ::testing::UnitTest::GetInstance()->current_test_info()->name()};
  std::string initial;
  HWND ledger = nullptr;
};

}  // namespace pecunortest
