// ZOLT.exe under Wine and Xvfb against the quote server, its keyboard genie
// worked with keys typed through the system's input queue: the lines it lists
// read from its list box, picks of a security (also while the minute chart is
// in front), an indicator and a shortcut, Esc, and Ctrl with a letter. One
// program serves every case.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/UserInput.h"
#include "tests/zolt/ZoltExeSupport.h"
#include "zolt/res/resource.h"
#include "zolt/settings/StateDump.h"

namespace {

// Converts to code page 936. The expected texts in the tests compare equal only if their literals
// are compiled to the same bytes.
std::string ToGbk(const std::wstring& w) {
  // With length -1 the count includes the terminating zero: L"MA" gives 3, and the result is cut
  // to 2. A failed conversion gives an empty string.
  int bytes = WideCharToMultiByte(936, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(bytes > 0 ? bytes : 1, '\0');
  WideCharToMultiByte(936, 0, w.c_str(), -1, &out[0], bytes, nullptr, nullptr);
  out.resize(bytes > 0 ? bytes - 1 : 0);
  return out;
}

// Another process's texts, read as Unicode, which the system carries intact.
std::string TextOf(HWND h) {
  int n = (int)SendMessageW(h, WM_GETTEXTLENGTH, 0, 0);
  std::wstring w(n + 1, L'\0');
  SendMessageW(h, WM_GETTEXT, n + 1, (LPARAM)&w[0]);
  // Going through c_str() ends the text at its first zero, since the length reported beforehand
  // may be larger than what was copied.
  return ToGbk(w.c_str());
}

std::vector<std::string> LinesOf(HWND list) {
  std::vector<std::string> lines;
  // An error gives -1, and the loop then adds no lines.
  int n = (int)SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (int i = 0; i < n; ++i) {
    int len = (int)SendMessageW(list, LB_GETTEXTLEN, i, 0);
    std::wstring w(len + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, i, (LPARAM)&w[0]);
    lines.push_back(ToGbk(w.c_str()));
  }
  return lines;
}

// "3,6" gives 3 and 6, and an empty string gives no numbers.
std::vector<int> Numbers(const std::string& commaList) {
  std::vector<int> out;
  std::stringstream in(commaList);
  std::string n;
  while (std::getline(in, n, ',')) out.push_back(std::atoi(n.c_str()));
  return out;
}

struct Dumped {
  // Set by the links line; it tells a dump that arrived from an empty reply.
  bool read = false;
  std::string view, current, realtimeCode;
  std::vector<int> mainIndicators, subIndicators;
  std::vector<std::string> listCodes;  // the quote list's 代码 column
};

Dumped Parse(const std::string& text) {
  Dumped d;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream fields(line);
    std::string field;
    while (std::getline(fields, field, '\t')) f.push_back(field);
    // Lines with an unknown first field or an unexpected number of fields are passed over, so the
    // members keep their defaults.
    if (f.empty()) continue;
    if (f[0] == "links") d.read = true;
    if (f[0] == "view" && f.size() == 2) d.view = f[1];
    if (f[0] == "current" && f.size() == 2) d.current = f[1];
    if (f[0] == "realtime" && f.size() == 5) d.realtimeCode = f[4];
    if (f[0] == "indicators" && f.size() == 3) {
      d.mainIndicators = Numbers(f[1]);
      d.subIndicators = Numbers(f[2]);
    }
    // Cells lines of the quote list whose third field is 0 are left out, so listCodes[0] is the
    // code of the first other line.
    if (f[0] == "cells" && f.size() > 4 && f[1] == "quotelist" && f[2] != "0") d.listCodes.push_back(f[4]);
  }
  return d;
}

// The program starts once for the suite and keeps its state from case to case. Each case therefore
// first brings up the view it needs, and checks the starting state where a leftover could make it
// pass by itself.
class ZoltExeGenie : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_program = LayOutSuite(WinPath(ZOLT_SUITE_DIR));
    // Done before the program starts, so that nothing an earlier run left in this file reaches it.
    DeleteFileA((s_program + "\\VTLZOLT").c_str());
    ZoltStart z = StartAndLogIn(s_program);
    // Kept before the failure is looked at, so TearDownTestSuite also has the process of a start
    // that went wrong.
    s_pi = z.pi;
    s_main = z.main;
    if (!z.failure.empty()) {
      std::printf("ZOLT.exe: %s\n", z.failure.c_str());
      // s_ready stays false, and SetUp then fails every case instead of letting it run against a
      // missing window.
      return;
    }
    // Logged in once both code lists are in: every security can be found.
    s_ready = WaitFor([] {
      Dumped d = Dump();
      return d.view == "quotelist" && d.listCodes.size() > 2;
    }, 20000) && WaitFor([] {
      TerminalState s = DumpTerminal(s_main, s_program, false);
      // One code stands for each list: 1414 for forex and cu0601 for futures.
      return s.read && s.forexLinked && s.futuresLinked && s.securities.count("1414") && s.securities.count("cu0601");
    }, 20000);
  }
  static void TearDownTestSuite() { EndZolt(s_pi); }
  void SetUp() override {
    ASSERT_TRUE(s_ready) << "ZOLT.exe logged in";
    // A case that stopped halfway may have left the genie open, and its text would mix with the
    // next keys.
    HideGenie();
  }

  static Dumped Dump() {
    std::string text = RequestStateDump(s_main, s_program);
    if (text.empty()) return {};
    return Parse(text);
  }
  // Asks for a fresh dump at each poll and calls done only with one that arrived. The last dump
  // stays in m_state, where the cases read further values from it or print it on failure.
  template <typename Done>
  bool DumpUntil(DWORD ms, Done done) {
    return WaitFor([&] {
      m_state = Dump();
      return m_state.read && done(m_state);
    }, ms);
  }
  static HWND Genie() {
    // The handle is kept across calls and searched for again only when there is none yet or the
    // window has been destroyed.
    static HWND found = nullptr;
    if (found != nullptr && IsWindow(found)) return found;
    struct Ctx {
      HWND found = nullptr;
    } ctx;
    EnumChildWindows(
        s_main,
        [](HWND h, LPARAM l) WINAPI -> BOOL {
          // Control ids are unique only within their dialog, so both ids and the list's class have
          // to fit.
          if (ClassOf(h) == "#32770" && GetDlgItem(h, IDC_GENIE_LIST) != nullptr &&
              GetDlgItem(h, IDC_GENIE_EDIT) != nullptr && ClassOf(GetDlgItem(h, IDC_GENIE_LIST)) == "ListBox") {
            ((Ctx*)l)->found = h;
            return FALSE;
          }
          return TRUE;
        },
        (LPARAM)&ctx);
    return found = ctx.found;
  }
  // The dialog may exist while hidden, so finding it is not enough.
  static bool GenieShown() { return Genie() != nullptr && IsWindowVisible(Genie()); }
  static void HideGenie() {
    // Esc is pressed only while the genie shows; otherwise it would go to the main window. The key
    // lands wherever the focus is, hence the call that brings the program forward first.
    if (GenieShown()) {
      zolttest::BringToFront(s_main, nullptr);
      zolttest::PressKey(VK_ESCAPE);
      WaitFor([] { return !GenieShown(); }, 5000);
    }
  }
  // Types into whatever has the focus; true once the genie's edit shows text.
  bool TypeIntoGenie(const char* keys, const std::string& text) {
    zolttest::TypeText(keys);
    return WaitFor([&] { return GenieShown() && TextOf(GetDlgItem(Genie(), IDC_GENIE_EDIT)) == text; }, 5000);
  }
  // Call it once TypeIntoGenie has succeeded, so that the genie exists and has taken the text.
  std::vector<std::string> Lines() { return LinesOf(GetDlgItem(Genie(), IDC_GENIE_LIST)); }
  // Brings the quote list of a group to the front with the keyboard in it.
  void ShowGroup(UINT command, const char* firstCode) {
    // The command is posted and returns at once; only the expected first code in a dump shows that
    // the list has changed.
    PostMessageA(s_main, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    ASSERT_TRUE(DumpUntil(5000, [&](const Dumped& d) {
      return d.view == "quotelist" && !d.listCodes.empty() && d.listCodes[0] == firstCode;
    })) << firstCode;
    zolttest::BringToFront(s_main, nullptr);
  }

  static std::string s_program;
  static PROCESS_INFORMATION s_pi;
  static HWND s_main;
  static bool s_ready;
  // The last dump DumpUntil received.
  Dumped m_state;
};
std::string ZoltExeGenie::s_program;
PROCESS_INFORMATION ZoltExeGenie::s_pi = {};
HWND ZoltExeGenie::s_main = nullptr;
bool ZoltExeGenie::s_ready = false;

}  // namespace

TEST_F(ZoltExeGenie, TypingMAListsTheTwoIndicatorsAndKeysStayInTheGenie) {
  ShowGroup(ID_FOREX_QUOTES, "EURUSD");
  ASSERT_TRUE(TypeIntoGenie("MA", "MA"));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"MA      移动平均线", "MACD    指数平滑异同移动平均线"}));
  RECT genie, client;
  GetWindowRect(Genie(), &genie);
  GetClientRect(s_main, &client);
  // A RECT is two points, so this turns both corners of the client area into screen coordinates,
  // the kind GetWindowRect gives. The checks below then place the genie in the bottom right
  // corner.
  MapWindowPoints(s_main, nullptr, (POINT*)&client, 2);
  EXPECT_EQ(genie.right - genie.left, 200);
  EXPECT_EQ(genie.bottom - genie.top, 212);
  EXPECT_EQ(genie.right, client.right);
  EXPECT_EQ(genie.bottom, client.bottom);
  // The digit 9: the nine period shortcuts first.
  HideGenie();
  ASSERT_TRUE(TypeIntoGenie("9", "9"));
  std::vector<std::string> lines = Lines();
  // Stops the case here when there are too few lines, before lines[8] is read.
  ASSERT_GE(lines.size(), 9u);
  EXPECT_EQ(lines[0], "91      1分钟线");
  EXPECT_EQ(lines[8], "99      月线");
  SaveWindowPng(s_main, WinPath(ZOLT_SUITE_DIR) + "\\genie.png");
}

TEST_F(ZoltExeGenie, EnterOnASecurityMakesItCurrent) {
  ShowGroup(ID_SHANGHAI_FUTURES, "cu0601");
  // If 214 were already current, the last check would pass without the pick having done anything.
  ASSERT_TRUE(DumpUntil(5000, [](const Dumped& d) { return !d.current.empty() && d.current != "214"; }));
  ASSERT_TRUE(TypeIntoGenie("GBPU", "GBPU"));
  // The text has to narrow the list to this one line, which is then the one Enter takes.
  EXPECT_EQ(Lines(), std::vector<std::string>{"GBPUSD  英镑/美元"});
  zolttest::PressKey(VK_RETURN);
  EXPECT_TRUE(WaitFor([] { return !GenieShown(); }, 5000));
  EXPECT_TRUE(DumpUntil(5000, [](const Dumped& d) { return d.current == "214"; })) << m_state.current;
}

TEST_F(ZoltExeGenie, EnterOnMACDPutsItInTheSecondSubChart) {
  // The defaults: MACD, then KDJ.
  ASSERT_TRUE(DumpUntil(5000, [](const Dumped& d) { return d.subIndicators.size() == 2; }));
  // Read from the dump that ended the wait above: 3 is MACD and 6 is KDJ.
  ASSERT_EQ(m_state.subIndicators, (std::vector<int>{3, 6}));
  zolttest::BringToFront(s_main, nullptr);
  ASSERT_TRUE(TypeIntoGenie("MAC", "MAC"));
  ASSERT_EQ(Lines(), (std::vector<std::string>{"MACD    指数平滑异同移动平均线"}));
  zolttest::PressKey(VK_RETURN);
  // From 3,6 to 3,3: the first sub-chart keeps its MACD and the second one changes from KDJ.
  EXPECT_TRUE(DumpUntil(5000, [](const Dumped& d) { return d.subIndicators == std::vector<int>{3, 3}; }));
  // BOLL goes onto the price chart alone.
  ASSERT_TRUE(TypeIntoGenie("BOLL", "BOLL"));
  zolttest::PressKey(VK_RETURN);
  // The main list must hold 11 and nothing else, so the pick replaces what was there.
  EXPECT_TRUE(DumpUntil(5000, [](const Dumped& d) { return d.mainIndicators == std::vector<int>{11}; }));
}

TEST_F(ZoltExeGenie, AShortcutLinePostsItsCommand) {
  // Starts from another group, so that EURUSD at the head of the list can only come from the
  // shortcut's command.
  ShowGroup(ID_SHANGHAI_FUTURES, "cu0601");
  ASSERT_TRUE(TypeIntoGenie("03", "03"));
  ASSERT_FALSE(Lines().empty());
  EXPECT_EQ(Lines()[0], "03      行情报价");
  zolttest::PressKey(VK_RETURN);
  // 行情报价: the base rates' list.
  EXPECT_TRUE(DumpUntil(5000, [](const Dumped& d) { return !d.listCodes.empty() && d.listCodes[0] == "EURUSD"; }));
}

TEST_F(ZoltExeGenie, EscHidesAndCtrlWithALetterOpensNothing) {
  ShowGroup(ID_FOREX_QUOTES, "EURUSD");
  ASSERT_TRUE(TypeIntoGenie("E", "E"));
  zolttest::PressKey(VK_ESCAPE);
  EXPECT_TRUE(WaitFor([] { return !GenieShown(); }, 5000));
  // Ctrl+A, then Q: had Ctrl+A opened the genie, Q would have gone into it.
  zolttest::BringToFront(s_main, nullptr);
  // Nothing visible is expected from this key, so there is nothing to wait for; the next typed
  // letter shows whether it had an effect.
  zolttest::PressKeyWith(VK_CONTROL, 'A');
  // The edit must hold exactly "Q", which also shows that the "E" typed before Esc was not kept.
  ASSERT_TRUE(TypeIntoGenie("Q", "Q"));
}

TEST_F(ZoltExeGenie, ASecurityPickedWhileTheMinuteChartIsInFrontShowsThere) {
  ShowGroup(ID_FOREX_QUOTES, "EURUSD");
  zolttest::PressKey(VK_F3);  // the minute chart of 1414
  // Confirms the starting point, the minute chart with 1414, so that the change to 214 below comes
  // from the pick.
  ASSERT_TRUE(DumpUntil(5000, [](const Dumped& d) { return d.view == "realtime" && d.current == "1414"; }))
      << m_state.view << " " << m_state.current;
  zolttest::BringToFront(s_main, nullptr);
  ASSERT_TRUE(TypeIntoGenie("GBPU", "GBPU"));
  zolttest::PressKey(VK_RETURN);
  EXPECT_TRUE(DumpUntil(5000, [](const Dumped& d) {
    // Three things have to hold in the same dump: the minute chart is still in front, the current
    // security has changed, and the chart's own code has followed it.
    return d.view == "realtime" && d.current == "214" && d.realtimeCode == "214";
  })) << m_state.view << " " << m_state.current << " " << m_state.realtimeCode;
}
