// The code combo box in a window of its own, sorted as the overlay page's box
// is, over the securities the quote server serves: digits typed through the
// system's input queue, Enter, Esc and Ctrl with a digit; then the box filled
// with short names too.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "market/SecurityList.h"
#include "platform/quotefeed/server/MarketSim.h"
#include "tests/support/TestTerminal.h"
#include "tests/support/UserInput.h"
#include "zolt/tests/TypedKeys.h"
#include "zolt/CodeComboBox.h"
#include "zolt/settings/GenieSearch.h"

namespace {

using zolttest::Pump;
using zolttest::PumpUntil;

std::string TextOf(HWND h) {
  char text[128] = "";
  ::GetWindowTextA(h, text, sizeof text);
  return text;
}

class CodeCombo : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server's markets, as its code lists give them to the terminal.
    quotesim::MarketSim sim(7, std::time(nullptr));
    CSecurityList& master = GetSecurityList();
    master.Clear();
    for (const quotesim::SimSecurity& s : sim.Forex()) {
      CSecurity r;
      r.SetCode(kMarketJZWH, s.code.c_str());
      r.SetName(s.name.c_str());
      r.SetShortName(s.shortName.c_str());
      master.Add(r);
    }
    for (const quotesim::SimSecurity& s : sim.Futures()) {
      CSecurity r;
      r.SetCode(s.exchange == 'A' ? kMarketSHQH : s.exchange == 'B' ? kMarketZZQH : kMarketDLQH, s.code.c_str());
      r.SetName(s.name.c_str());
      r.SetShortName(s.code.c_str());
      master.Add(r);
    }
    master.RebuildIndex();
    master.SetCurrent(0);

    LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
    ASSERT_TRUE(host.CreateEx(0, cls, "code box", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 360, 300, nullptr,
                              nullptr));
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL,
                             CRect(10, 10, 300, 250), &host, 1234));
    edit = ::GetWindow(combo.m_hWnd, GW_CHILD);
    ASSERT_NE(edit, nullptr);
    combo.Fill(TRUE, FALSE);
    zolttest::BringToFront(host.m_hWnd, edit);
    Pump();
  }
  void TearDown() override {
    zolttest::SetPumpObserver(nullptr);
    if (host.m_hWnd != nullptr) host.DestroyWindow();
    Pump();
  }
  // A key as a user gives it, optionally with Ctrl; waits for its release.
  void Type(WORD vk, bool ctrl = false) { zolttest::TypeKey(vk, ctrl, edit); }
  std::string Selected() {
    int sel = combo.GetCurSel();
    if (sel < 0) return "(none)";
    CString text;
    combo.GetLBText(sel, text);
    return (const char*)text;
  }
  // The first line of the sorted box that starts with the prefix, found here.
  std::string FirstSortedStartingWith(const std::string& prefix) {
    std::vector<std::string> lines;
    const CSecurityList& master = GetSecurityList();
    for (int i = 0; i < (int)master.GetSize(); ++i)
      lines.push_back((const char*)GenieLineText(master.GetAt(i)->GetCode(), master.GetAt(i)->GetName()));
    std::sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
      return ::lstrcmpiA(a.c_str(), b.c_str()) < 0;
    });
    for (const std::string& l : lines)
      if (l.compare(0, prefix.size(), prefix) == 0) return l;
    return "(none)";
  }

  CWnd host;
  CCodeComboBox combo;
  HWND edit = nullptr;
};

TEST_F(CodeCombo, TypedDigitsSelectAndDropWhileTheEditKeepsThem) {
  Type('1');
  Type(VK_NUMPAD4);  // the keypad's digits type digits too
  EXPECT_EQ(TextOf(edit), "14");
  EXPECT_TRUE(combo.GetDroppedState());
  EXPECT_EQ(Selected(), FirstSortedStartingWith("14"));
  Type('1');
  Type('4');
  EXPECT_EQ(TextOf(edit), "1414");
  EXPECT_EQ(Selected(), "1414    美元指数");
  EXPECT_TRUE(combo.GetDroppedState());

  // Enter opens the security; the next digit starts a new text.
  Type(VK_RETURN);
  const CSecurityList& master = GetSecurityList();
  ASSERT_GE(master.GetCurrentIndex(), 0);
  EXPECT_STREQ(master.GetAt(master.GetCurrentIndex())->GetCode(), "1414");
  Type('2');
  EXPECT_EQ(TextOf(edit), "2");
  EXPECT_EQ(Selected(), FirstSortedStartingWith("2"));
  // Ctrl with a digit neither types nor reaches the box.
  Type('3', true);
  EXPECT_EQ(TextOf(edit), "2");
  // Esc closes the list on the line the text finds.
  Type(VK_ESCAPE);
  EXPECT_FALSE(combo.GetDroppedState());
  EXPECT_EQ(Selected(), FirstSortedStartingWith("2"));
  Type('5');
  EXPECT_EQ(TextOf(edit), "5");
}

TEST_F(CodeCombo, CaretInsideTheTextInsertsThereAndNoMatchSelectsNone) {
  Type('1');
  Type('4');
  combo.SetEditSel(1, 1);  // between the two digits
  Type('0');
  EXPECT_EQ(TextOf(edit), "104");
  EXPECT_EQ(Selected(), "104     欧元/瑞郎");
  DWORD sel = combo.GetEditSel();
  EXPECT_EQ(LOWORD(sel), 2);
  EXPECT_EQ(HIWORD(sel), 2);
  Type('9');
  EXPECT_EQ(TextOf(edit), "1094");
  EXPECT_EQ(Selected(), "(none)");
  // Without navigation Enter only selects.
  combo.Fill(FALSE, FALSE);
  GetSecurityList().SetCurrent(0);
  Type('2');
  Type(VK_RETURN);
  EXPECT_EQ(GetSecurityList().GetCurrentIndex(), 0);
}

TEST_F(CodeCombo, ShortNamesListEverySecurityTwiceWithItsCode) {
  combo.Fill(FALSE, TRUE);
  const CSecurityList& master = GetSecurityList();
  ASSERT_EQ(combo.GetCount(), 2 * (int)master.GetSize());
  std::vector<int> seen(master.GetSize(), 0);
  for (int i = 0; i < combo.GetCount(); ++i) {
    int index = (int)combo.GetItemData(i);
    ASSERT_GE(index, 0);
    ASSERT_LT(index, (int)master.GetSize());
    seen[index]++;
    CString line;
    combo.GetLBText(i, line);
    const CSecurity* s = master.GetAt(index);
    std::string text(line);
    EXPECT_TRUE(text == (const char*)GenieLineText(s->GetCode(), s->GetName()) ||
                text == (const char*)GenieLineText(s->GetShortName(), s->GetName()))
        << text;
    combo.SetCurSel(i);
    EXPECT_EQ(std::string(combo.GetSelectedCode()), s->GetCode()) << text;
  }
  for (int n : seen) EXPECT_EQ(n, 2);
  // A line whose security is gone from the list names none.
  combo.SetItemData(0, master.GetSize());
  combo.SetCurSel(0);
  EXPECT_EQ(std::string(combo.GetSelectedCode()), "");
  combo.SetCurSel(-1);
  EXPECT_EQ(std::string(combo.GetSelectedCode()), "");
}

}  // namespace
