// ZOLT.exe under Wine and Xvfb against the quote server, driven from outside
// with keys and clicks as a user gives them: F2's day bars of a forex and a
// futures security against the server's own bars, F10's texts (the server's
// for foreign exchange, a stored file for futures) in the scheme's colours, and
// a row copied with Ctrl+C that stays on the clipboard after the program ends.
// The terminal's state is read through its state-dump message; the server
// runs with a seed the test builds the same markets from.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "market/KLineSeries.h"
#include "platform/quotefeed/server/MarketSim.h"
#include "tests/support/UserInput.h"
#include "tests/zolt/ZoltExeSupport.h"
#include "zolt/res/resource.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/settings/StateDump.h"
#include "zolt/views/HistoryListTable.h"

namespace {

const UINT kPaneId = 0xE900;  // a view's window in its frame

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t at = 0;
  for (;;) {
    size_t tab = line.find('\t', at);
    fields.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
    if (tab == std::string::npos) return fields;
    at = tab + 1;
  }
}

// What the dump says about the views.
struct ViewsState {
  bool read = false;
  bool linked = false;
  std::string activeView;
  std::string current;  // the current security's code
  // By grid name: the rows' cells.
  std::map<std::string, std::vector<std::vector<std::string>>> grids;
  // The rows of a grid, none when the dump has not got it.
  const std::vector<std::vector<std::string>>& Rows(const std::string& name) const {
    static const std::vector<std::vector<std::string>> none;
    auto it = grids.find(name);
    return it != grids.end() ? it->second : none;
  }
};

ViewsState ParseDump(const std::string& text) {
  ViewsState s;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f = SplitTabs(line);
    if (f[0] == "links" && f.size() == 3) {
      s.read = true;
      s.linked = f[1] == "1" && f[2] == "1";
    } else if (f[0] == "current" && f.size() == 2) {
      s.current = f[1];
    } else if (f[0] == "view" && f.size() == 2) {
      s.activeView = f[1];
    } else if (f[0] == "cells" && f.size() >= 3) {
      s.grids[f[1]].push_back(std::vector<std::string>(f.begin() + 3, f.end()));
    }
  }
  return s;
}

// A visible child of the frame at any depth, of a class and with an id.
HWND FindVisibleChild(HWND parent, const char* cls, int id) {
  struct Ctx {
    const char* cls;
    int id;
    HWND found;
  } ctx = {cls, id, nullptr};
  EnumChildWindows(
      parent,
      [](HWND h, LPARAM l) WINAPI -> BOOL {
        Ctx* c = (Ctx*)l;
        if (GetDlgCtrlID(h) == c->id && _stricmp(ClassOf(h).c_str(), c->cls) == 0 && IsWindowVisible(h)) {
          c->found = h;
          return FALSE;
        }
        return TRUE;
      },
      (LPARAM)&ctx);
  return ctx.found;
}

// Another process's text, read as Unicode, which the system carries intact, and
// turned into GBK here.
std::string ControlTextGbk(HWND h) {
  int n = (int)SendMessageW(h, WM_GETTEXTLENGTH, 0, 0);
  std::wstring w(n + 1, L'\0');
  SendMessageW(h, WM_GETTEXT, n + 1, (LPARAM)&w[0]);
  int bytes = WideCharToMultiByte(936, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(bytes, '\0');
  WideCharToMultiByte(936, 0, w.c_str(), -1, &out[0], bytes, nullptr, nullptr);
  out.resize(bytes > 0 ? bytes - 1 : 0);
  return out;
}

std::string ClipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return "(busy)";
  HANDLE h = GetClipboardData(CF_TEXT);
  if (h != nullptr) {
    const char* p = (const char*)GlobalLock(h);
    if (p != nullptr) text = p;
    GlobalUnlock(h);
  }
  CloseClipboard();
  return text;
}

// The rows the history list must show for a security: the server's newest
// day bars, formatted as the list formats them. The server walks its bars back
// from the price the security has when they are first asked for, which its
// live walk has moved by then: the newest bar's close.
std::vector<std::vector<std::string>> ServerDayRows(quotesim::SimSecurity s, double anchor, bool forex) {
  quotesim::MarketSim sim(ZOLT_QUOTE_SEED, std::time(nullptr));
  s.price = anchor;
  std::vector<std::vector<std::string>> rows;
  for (const quotesim::SimBar& b : sim.History(s, 6, -1, 255)) {
    KLineBar bar = {};
    bar.time = b.time;
    bar.open = (float)b.open;
    bar.high = (float)b.high;
    bar.low = (float)b.low;
    bar.close = (float)b.close;
    std::vector<std::string> cells;
    for (int col = 0; col < kHistoryColumnCount; ++col) cells.push_back(FormatBarCell(bar, col, forex).GetString());
    rows.push_back(cells);
  }
  return rows;
}

// The server's security shown in a row: the list's 代码 column holds the short
// name of a forex security and the contract of a futures one.
const quotesim::SimSecurity* FindShown(quotesim::MarketSim& sim, bool forex, const std::string& shown) {
  for (const quotesim::SimSecurity& s : forex ? sim.Forex() : sim.Futures())
    if ((forex ? s.shortName : s.code) == shown || s.code == shown) return &s;
  return nullptr;
}

class ZoltExeViews : public ::testing::Test {
 protected:
  void SetUp() override {
    m_program = LayOutSuite(WinPath(ZOLT_SUITE_DIR));
    DeleteFileA((m_program + "\\VTLZOLT").c_str());
    ZoltStart z = StartAndLogIn(m_program);
    m_pi = z.pi;
    m_main = z.main;
    ASSERT_TRUE(z.failure.empty()) << z.failure;
    ASSERT_TRUE(DumpUntil(20000, [](const ViewsState& s) {
      return s.linked && s.activeView == "quotelist" && s.Rows("quotelist").size() > 2;
    })) << "logged in, the base rates listed";
  }
  void TearDown() override { EndZolt(m_pi); }

  ViewsState Dump() {
    std::string text = RequestStateDump(m_main, m_program);
    if (text.empty()) return {};
    return ParseDump(text);
  }
  template <typename Done>
  bool DumpUntil(DWORD ms, Done done) {
    return WaitFor([&] {
      m_state = Dump();
      return m_state.read && done(m_state);
    }, ms);
  }
  // Shows a group of the quote list and clicks a data row as a user does; its
  // cells as the list shows them once its security is the current one.
  std::vector<std::string> PickRow(UINT groupCommand, bool forex, int row) {
    quotesim::MarketSim sim(ZOLT_QUOTE_SEED, std::time(nullptr));
    PostMessageA(m_main, WM_COMMAND, MAKEWPARAM(groupCommand, 0), 0);
    // The list of the group in front: its rows are the group's securities.
    EXPECT_TRUE(DumpUntil(5000, [&](const ViewsState& s) {
      const auto& rows = s.Rows("quotelist");
      return s.activeView == "quotelist" && (int)rows.size() > row && rows[row].size() > 2 &&
             FindShown(sim, forex, rows[row][1]) != nullptr;
    })) << "the group's list";
    const std::vector<std::string> cells = m_state.Rows("quotelist")[row];
    const quotesim::SimSecurity* s = FindShown(sim, forex, cells[1]);
    HWND grid = FindVisibleChild(m_main, "MFCGridCtrl", 100);
    EXPECT_NE(grid, nullptr);
    if (grid == nullptr || s == nullptr) return {};
    zolttest::BringToFront(m_main, nullptr);
    // Header 25 pixels, rows 22: the middle of the row, left of the prices.
    POINT at = zolttest::ScreenPoint(grid, 60, 25 + 22 * (row - 1) + 11);
    zolttest::ClickAt(at.x, at.y);
    EXPECT_TRUE(DumpUntil(5000, [&](const ViewsState& st) { return st.current == s->code; })) << "current: " << s->code;
    return cells;
  }
  void PressKey(WORD vk) {
    zolttest::BringToFront(m_main, nullptr);
    zolttest::PressKey(vk);
  }
  void Screenshot(const std::string& name) {
    RedrawWindow(m_main, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Sleep(200);  // for people to look at; nothing is asserted on it
    SaveWindowPng(m_main, WinPath(ZOLT_SUITE_DIR) + "\\" + name);
  }

  std::string m_program;
  PROCESS_INFORMATION m_pi = {};
  HWND m_main = nullptr;
  ViewsState m_state;
};

}  // namespace

TEST_F(ZoltExeViews, F2ShowsTheDayBarsTheServerHasForAForexAndAFuturesSecurity) {
  quotesim::MarketSim sim(ZOLT_QUOTE_SEED, std::time(nullptr));
  struct Case {
    UINT group;
    bool forex;
  } cases[] = {{ID_FOREX_QUOTES, true}, {ID_SHANGHAI_FUTURES, false}};
  for (const Case& c : cases) {
    std::vector<std::string> picked = PickRow(c.group, c.forex, 1);
    ASSERT_GT(picked.size(), 2u);
    const std::string code = picked[1];
    const quotesim::SimSecurity* s = FindShown(sim, c.forex, code);
    ASSERT_NE(s, nullptr) << code;
    const size_t served = sim.History(*s, 6, -1, 255).size();
    ASSERT_GT(served, 100u);

    PressKey(VK_F2);
    ASSERT_TRUE(DumpUntil(15000, [&](const ViewsState& st) {
      return st.activeView == "history" && st.Rows("history").size() == served + 1;
    })) << code << ": the bars arrive and fill the list";
    const auto& rows = m_state.Rows("history");
    const double anchor = std::atof(rows.back()[3].c_str());
    ASSERT_NEAR(anchor, s->price, s->price * 0.1) << "the newest close is near where the server started";
    const std::vector<std::vector<std::string>> want = ServerDayRows(*s, anchor, c.forex);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"时间", "开盘", "最低", "收盘", "最高", "涨幅"}));
    EXPECT_EQ(rows[1], want.front()) << code << " oldest";
    EXPECT_EQ(rows.back(), want.back()) << code << " newest";
    Screenshot(c.forex ? "history-forex.png" : "history-futures.png");
  }
}

TEST_F(ZoltExeViews, F10ShowsTheServersTextOfAForexSecurityAndTheStoredFileOfAFuturesOne) {
  // Foreign exchange: the text comes from the server into DATA\<code>.F10.
  std::vector<std::string> forex = PickRow(ID_FOREX_QUOTES, true, 2);
  ASSERT_GT(forex.size(), 2u);
  quotesim::MarketSim sim(ZOLT_QUOTE_SEED, std::time(nullptr));
  const quotesim::SimSecurity* s = FindShown(sim, true, forex[1]);
  ASSERT_NE(s, nullptr) << forex[1];
  const std::string file = m_program + "\\DATA\\" + s->code + ".F10";
  DeleteFileA(file.c_str());
  PressKey(VK_F10);
  ASSERT_TRUE(WaitFor([&] { return !ReadFile(file).empty(); }, 10000)) << file;
  HWND edit = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (edit = FindVisibleChild(m_main, "Edit", kPaneId)) != nullptr; }, 5000));
  const std::string header = s->shortName + s->name + "\r\n\r\n";
  const std::string want = header + ReadFile(file) + " ";
  EXPECT_TRUE(WaitFor([&] { return ControlTextGbk(edit) == want; }, 5000)) << ControlTextGbk(edit);
  EXPECT_NE(ReadFile(file).find("【基本资料】"), std::string::npos);

  // The scheme's colours: colour 13 behind the text, colour 14 in it.
  RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  Sleep(100);
  RECT rc;
  GetWindowRect(edit, &rc);
  HDC screen = GetDC(nullptr);
  const COLORREF background = GetAppSettings().GetColor(13), text = GetAppSettings().GetColor(14);
  int backgroundPixels = 0, textPixels = 0;
  for (int y = rc.top + 4; y < rc.top + 120; y += 1)
    for (int x = rc.left + 4; x < rc.left + 400; x += 1) {
      COLORREF p = GetPixel(screen, x, y);
      backgroundPixels += p == background;
      textPixels += p == text;
    }
  ReleaseDC(nullptr, screen);
  EXPECT_GT(backgroundPixels, 10000);
  EXPECT_GT(textPixels, 50);
  Screenshot("f10-forex.png");

  // Futures: no text from the server, the file that is stored.
  std::vector<std::string> futures = PickRow(ID_SHANGHAI_FUTURES, false, 1);
  ASSERT_GT(futures.size(), 2u);
  const quotesim::SimSecurity* contract = FindShown(sim, false, futures[1]);
  ASSERT_NE(contract, nullptr) << futures[1];
  ASSERT_TRUE(WriteTextFile(m_program + "\\DATA\\" + contract->code + ".F10", "测试写入的资料\r\n第二行"));
  PressKey(VK_F10);
  const std::string wantFutures = futures[1] + futures[2] + "\r\n\r\n测试写入的资料\r\n第二行 ";
  EXPECT_TRUE(WaitFor([&] {
    edit = FindVisibleChild(m_main, "Edit", kPaneId);
    return edit != nullptr && ControlTextGbk(edit) == wantFutures;
  }, 5000)) << (edit != nullptr ? ControlTextGbk(edit) : std::string("no edit"));
  Screenshot("f10-futures.png");
}

TEST_F(ZoltExeViews, CtrlCCopiesTheRowAndTheTextStaysAfterTheProgramEnds) {
  // Each link's stream ends after its ten messages (--stream-count): wait until
  // the list has stood still for many of the stream's 200 ms periods, so the
  // row copied is the row read.
  std::vector<std::vector<std::string>> last;
  DWORD stillSince = GetTickCount();
  ASSERT_TRUE(DumpUntil(20000, [&](const ViewsState& s) {
    if (s.Rows("quotelist") != last) {
      last = s.Rows("quotelist");
      stillSince = GetTickCount();
    }
    return GetTickCount() - stillSince >= 2000;
  })) << "the live stream ends";
  OpenClipboard(nullptr);
  EmptyClipboard();
  CloseClipboard();
  std::vector<std::string> cells = PickRow(ID_FOREX_QUOTES, true, 3);
  ASSERT_GT(cells.size(), 3u);
  std::string want;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) want += "\t";
    want += cells[i].empty() ? " " : cells[i];
  }
  zolttest::BringToFront(m_main, nullptr);
  zolttest::PressKeyWith(VK_CONTROL, 'C');
  ASSERT_TRUE(WaitFor([] { return !ClipboardText().empty(); }, 5000));
  EXPECT_EQ(ClipboardText(), want);

  PostMessageA(m_main, WM_CLOSE, 0, 0);
  ASSERT_EQ(WaitForSingleObject(m_pi.hProcess, 20000), WAIT_OBJECT_0);
  EXPECT_EQ(ClipboardText(), want) << "the copied text outlives the program";
}
