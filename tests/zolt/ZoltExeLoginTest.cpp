// ZOLT.exe logs in from a suite folder under Wine and Xvfb, against the quote
// server on 127.0.0.1 (started by run-with-server.sh with the ports in
// QUOTEFEED_PORTS and the seed the test compares with). The terminal's state is
// read through its state-dump message.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/quotefeed/server/MarketSim.h"
#include "tests/support/QuoteServerPorts.h"
#include "tests/zolt/ZoltExeSupport.h"
#include "zolt/res/resource.h"
#include "zolt/settings/StateDump.h"

namespace {

int Port(const char* name) { return zolttest::QuoteServerPort(name); }

MarketTag FuturesMarket(char exchange) {
  return exchange == 'A' ? kMarketSHQH : exchange == 'B' ? kMarketZZQH : kMarketDLQH;
}

class ZoltExeLogin : public ::testing::Test {
 protected:
  void SetUp() override {
    m_program = LayOutSuite(WinPath(ZOLT_SUITE_DIR));
    DeleteFileA((m_program + "\\VTLZOLT").c_str());
    DeleteFileA((m_program + "\\" + kStateDumpFile).c_str());
  }

  void TearDown() override { EndZolt(m_pi); }

  // Starts ZOLT.exe with the given server of the two chosen in ZOLT.ini and
  // waits for the server selection, which opens on its own shortly after the start.
  void StartWithServer(int selection) {
    ASSERT_NE(Port("forex-ok"), 0) << "QUOTEFEED_PORTS";
    ASSERT_TRUE(WriteServerIni(m_program,
                               {{"本机主站", Port("forex-ok"), Port("futures-ok")},
                                {"拒绝主站", Port("forex-refuse"), Port("futures-ok")}},
                               selection));
    ZoltStart z = StartToServerSelection(m_program);
    m_pi = z.pi;
    m_main = z.main;
    m_select = z.select;
    ASSERT_TRUE(z.failure.empty()) << z.failure;
  }

  // As a user would: the 登录 button.
  void PressLogIn() {
    ASSERT_EQ(WindowText(GetDlgItem(m_select, IDC_LOGIN)), "登录");
    ASSERT_TRUE(::PressLogIn(m_select));
  }

  TerminalState Dump() { return DumpTerminal(m_main, m_program); }

  // Polls the dump until `done` holds for it; the last dump is left in m_state.
  template <typename Done>
  bool DumpUntil(DWORD ms, Done done) {
    return WaitFor([&] {
      m_state = Dump();
      return m_state.read && done(m_state);
    }, ms);
  }

  std::string m_program;
  PROCESS_INFORMATION m_pi = {};
  HWND m_main = nullptr, m_select = nullptr;
  TerminalState m_state;
};

TEST_F(ZoltExeLogin, LogInFillsTheMasterListWithTheServersSecuritiesQuotesAndNews) {
  StartWithServer(0);
  HWND list = GetDlgItem(m_select, IDC_SERVER_LIST);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0) << "the line of SvrSel";
  ASSERT_TRUE(DumpUntil(5000, [](const TerminalState& s) { return s.securityLines == 0; }))
      << "nothing before the log-in";
  EXPECT_EQ(m_state.forexLinked + m_state.futuresLinked, 0);
  PressLogIn();

  ASSERT_TRUE(DumpUntil(20000, [](const TerminalState& s) { return s.forexLinked && s.futuresLinked; }))
      << "both code lists";
  EXPECT_TRUE(WaitFor([&] { return FindDialogWithItem(m_pi.dwProcessId, IDC_CONNECT_PROGRESS) == nullptr; }, 5000))
      << "the connect dialog goes away";
  EXPECT_FALSE(IsWindowVisible(m_select));

  quotesim::MarketSim sim(ZOLT_QUOTE_SEED, std::time(nullptr));
  size_t served = sim.Forex().size() + sim.Futures().size();
  // Live quotes move a few securities at a time: wait until each has a price.
  bool priced = DumpUntil(15000, [&](const TerminalState& s) {
    if (s.securities.size() < served) return false;
    for (const auto& row : s.securities)
      if (row.second.last <= 0) return false;
    return true;
  });
  EXPECT_EQ(m_state.securityLines, (int)served) << "each served security once, nothing else";
  for (const quotesim::SimSecurity& f : sim.Forex()) {
    auto row = m_state.securities.find(f.code);
    ASSERT_NE(row, m_state.securities.end()) << f.code;
    bool base = f.shortName.find("USD") != std::string::npos;  // the dollar on one side
    EXPECT_EQ(row->second.tag, MarketTagText(base ? kMarketJZWH : kMarketGCWH)) << f.code;
    EXPECT_EQ(row->second.name, f.name) << f.code;
    EXPECT_GT(row->second.last, 0) << f.code;
    // Within a few percent of where the server starts it.
    EXPECT_NEAR(row->second.last, f.price, f.price * 0.05) << f.code;
  }
  for (const quotesim::SimSecurity& f : sim.Futures()) {
    auto row = m_state.securities.find(f.code);
    ASSERT_NE(row, m_state.securities.end()) << f.code;
    EXPECT_EQ(row->second.tag, MarketTagText(FuturesMarket(f.exchange))) << f.code;
    EXPECT_EQ(row->second.name, f.name) << f.code;
    EXPECT_NEAR(row->second.last, f.price, f.price * 0.05) << f.code;
  }
  EXPECT_TRUE(priced) << "every security has a last price";

  // Commentary comes every second after the first three; the news titles with the code list.
  ASSERT_TRUE(DumpUntil(10000, [](const TerminalState& s) { return s.commentary >= 2; })) << "commentary";
  ASSERT_EQ(m_state.newsTitles.size(), 6u);
  EXPECT_EQ(m_state.newsTitles[0], "央行维持利率不变，市场反应平淡");
  for (const std::string& t : m_state.newsTitles) EXPECT_FALSE(t.empty());

  // No message box came up on the way.
  std::string text;
  EXPECT_EQ(FindMessageBox(m_pi.dwProcessId, &text), nullptr) << text;
  // For people to look at: the quote list with live quotes.
  SetForegroundWindow(m_main);
  RedrawWindow(m_main, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Sleep(500);
  EXPECT_TRUE(SaveWindowPng(m_main, WinPath(ZOLT_SCREENSHOT)));

  PostMessageA(m_main, WM_CLOSE, 0, 0);
  ASSERT_EQ(WaitForSingleObject(m_pi.hProcess, 20000), WAIT_OBJECT_0);
  DWORD code = 99;
  GetExitCodeProcess(m_pi.hProcess, &code);
  EXPECT_EQ(code, 0u);
}

TEST_F(ZoltExeLogin, RefusedLogInShowsWhyAndReopensTheServerSelection) {
  StartWithServer(1);
  EXPECT_EQ(SendMessageA(GetDlgItem(m_select, IDC_SERVER_LIST), LB_GETCURSEL, 0, 0), 1);
  PressLogIn();
  std::string text;
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = FindMessageBox(m_pi.dwProcessId, &text)) != nullptr; }, 15000));
  EXPECT_EQ(text, "用户名密码错,请检查您输入的用户名密码再试!");
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return FindDialogWithItem(m_pi.dwProcessId, IDC_LOGIN) != nullptr; }, 10000))
      << "the server selection again";
  TerminalState s = Dump();
  EXPECT_TRUE(s.read);
  EXPECT_EQ(s.forexLinked + s.futuresLinked, 0);
  EXPECT_EQ(s.securityLines, 0) << "a failed log-in leaves no records";

  // 取消 in the server selection ends the program.
  HWND select = FindDialogWithItem(m_pi.dwProcessId, IDC_LOGIN_CANCEL);
  ASSERT_NE(select, nullptr);
  DWORD_PTR r = 0;
  SendMessageTimeoutA(GetDlgItem(select, IDC_LOGIN_CANCEL), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, &r);
  ASSERT_EQ(WaitForSingleObject(m_pi.hProcess, 20000), WAIT_OBJECT_0);
}

}  // namespace
