// ZOLT.exe against the quote server, from outside as a user drives it: the news
// bar (F11) with the server's titles and a title's text, the commentary notice
// beside its animated picture, 实时解盘, and Esc hiding the pop-ups.
#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/zolt/ZoltExeSupport.h"
#include "zolt/res/resource.h"
#include "zolt/settings/StateDump.h"

namespace {

// What the server sends: its six news titles (the fourth of kind 'D') and its
// four commentaries in turn.
const char* const kServerTitles[] = {"央行维持利率不变，市场反应平淡", "非农就业数据好于预期", "欧元区通胀数据公布",
                                     "原油库存意外下降", "日本贸易顺差扩大", "美联储官员讲话偏向鹰派"};
const char* const kServerCommentary[] = {
    "美元指数早盘小幅走高，短线关注88.80一线阻力。",
    "欧元兑美元在1.2000上方获得支撑，日内偏多操作。",
    "沪铜午后震荡上行，注意38800附近压力。",
    "大豆现货偏紧，期价维持强势。",
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// A child window of the frame, at any depth, by its id (and class when given).
HWND FindChild(HWND parent, int id, const char* cls = nullptr) {
  struct Ctx {
    int id;
    const char* cls;
    HWND found;
  } ctx = {id, cls, nullptr};
  EnumChildWindows(
      parent,
      [](HWND h, LPARAM l) WINAPI -> BOOL {
        Ctx* c = (Ctx*)l;
        if (GetDlgCtrlID(h) == c->id && (c->cls == nullptr || _stricmp(ClassOf(h).c_str(), c->cls) == 0)) {
          c->found = h;
          return FALSE;
        }
        return TRUE;
      },
      (LPARAM)&ctx);
  return ctx.found;
}

// A pop-up of the frame (visible or not) that holds `item` and not `without`.
HWND FindPopup(HWND frame, int item, int without) {
  struct Ctx {
    int item, without;
    HWND found;
  } ctx = {item, without, nullptr};
  EnumChildWindows(
      frame,
      [](HWND h, LPARAM l) WINAPI -> BOOL {
        Ctx* c = (Ctx*)l;
        if (IsDialog(h) && GetDlgItem(h, c->item) != nullptr && (c->without == 0 || GetDlgItem(h, c->without) == nullptr)) {
          c->found = h;
          return FALSE;
        }
        return TRUE;
      },
      (LPARAM)&ctx);
  return ctx.found;
}

// Texts of another process's controls are read as Unicode, which every system
// carries across processes intact, and turned into GBK here.
std::string Gbk(const wchar_t* w) {
  char buf[2048] = {0};
  WideCharToMultiByte(936, 0, w, -1, buf, sizeof buf, nullptr, nullptr);
  return buf;
}

std::string ListLine(HWND list, int i) {
  wchar_t buf[1024] = {0};
  if (SendMessageW(list, LB_GETTEXTLEN, i, 0) >= (LRESULT)(sizeof buf / sizeof buf[0])) return "<long>";
  SendMessageW(list, LB_GETTEXT, i, (LPARAM)buf);
  return Gbk(buf);
}

std::string ControlText(HWND h) {
  wchar_t buf[1024] = {0};
  SendMessageW(h, WM_GETTEXT, sizeof buf / sizeof buf[0], (LPARAM)buf);
  return Gbk(buf);
}

// For people to look at: the window as the screen shows it, drawn afresh.
void Screenshot(HWND h, const std::string& name) {
  SetForegroundWindow(h);
  RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  SaveWindowPng(h, WinPath(ZOLT_SUITE_DIR) + "\\" + name);
}

bool Up(HWND h) { return h != nullptr && (GetWindowLongA(h, GWL_STYLE) & WS_VISIBLE) != 0; }

RECT InParent(HWND h) {
  RECT rc;
  GetWindowRect(h, &rc);
  MapWindowPoints(nullptr, GetParent(h), (POINT*)&rc, 2);
  return rc;
}

class ZoltExeNotices : public ::testing::Test {
 protected:
  void SetUp() override {
    m_program = LayOutSuite(WinPath(ZOLT_SUITE_DIR));
    DeleteFileA((m_program + "\\DATA\\Econ\\101").c_str());
    ZoltStart z = StartAndLogIn(m_program);
    m_pi = z.pi;
    m_main = z.main;
    ASSERT_TRUE(z.failure.empty()) << z.failure;
    ASSERT_TRUE(WaitFor([&] { return DumpHas("links\t1\t1\n"); }, 20000)) << "both links up";
  }
  void TearDown() override { EndZolt(m_pi); }

  std::string Dump() { return RequestStateDump(m_main, m_program); }
  bool DumpHas(const std::string& part) { return Dump().find(part) != std::string::npos; }
  // The commentary the terminal holds, in arrival order, with their shown flags.
  std::vector<std::pair<int, std::string>> Pushed() {
    std::vector<std::pair<int, std::string>> out;
    std::stringstream in(Dump());
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("pushed\t", 0) != 0) continue;
      out.emplace_back(line[7] - '0', line.substr(9));
    }
    return out;
  }
  void Post(HWND h, UINT m, WPARAM w = 0, LPARAM l = 0) { PostMessageA(h, m, w, l); }

  std::string m_program;
  PROCESS_INFORMATION m_pi = {};
  HWND m_main = nullptr;
};

TEST_F(ZoltExeNotices, NewsBarShowsTheServersTitlesAndTheTextOfTheOneDoubleClicked) {
  HWND bar = FindChild(m_main, ID_NEWS_BAR_WINDOW);
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(Up(bar));
  SetForegroundWindow(m_main);
  Post(m_main, WM_KEYDOWN, VK_F11, 0);
  ASSERT_TRUE(WaitFor([&] { return Up(bar) && IsWindowVisible(bar); }, 5000)) << "F11 shows the bar";
  HWND list = FindChild(bar, IDC_NEWS_LIST, "ListBox");
  HWND edit = FindChild(bar, IDC_NEWS_TEXT, "Edit");
  ASSERT_NE(list, nullptr);
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(WaitFor([&] { return SendMessageA(list, LB_GETCOUNT, 0, 0) == 5; }, 5000));
  const int listed[] = {0, 1, 2, 4, 5};  // kind 'D' is not listed
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ListLine(list, i), kServerTitles[listed[i]]) << i;

  // A double click on 非农就业数据好于预期 (id 101) fetches its text.
  SendMessageA(list, LB_SETCURSEL, 1, 0);
  int itemHeight = (int)SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
  Post(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, itemHeight + itemHeight / 2));
  std::string file = m_program + "\\DATA\\Econ\\101";
  ASSERT_TRUE(WaitFor([&] { return !ReadFile(file).empty(); }, 10000)) << file;
  std::string text = ReadFile(file);
  EXPECT_EQ(text.rfind("【即时资讯】", 0), 0u) << text;
  EXPECT_TRUE(WaitFor([&] { return ControlText(edit) == text; }, 5000)) << ControlText(edit);

  Screenshot(m_main, "news-bar.png");
  Post(m_main, WM_COMMAND, ID_NEWS_BAR, 0);
  EXPECT_TRUE(WaitFor([&] { return !Up(bar); }, 5000)) << "the command hides it again";
}

TEST_F(ZoltExeNotices, CommentaryNoticeListAndEsc) {
  HWND notice = FindPopup(m_main, IDC_NOTICE_TEXT, 0);
  HWND anim = FindPopup(m_main, IDC_NOTICE_PICTURE, IDC_NOTICE_TEXT);
  ASSERT_NE(notice, nullptr);
  ASSERT_NE(anim, nullptr);
  // Commentary every 2 s, announced every 5 s: a notice with two of them comes.
  std::vector<std::string> lines;
  ASSERT_TRUE(WaitFor([&] {
    lines = Lines(ControlText(GetDlgItem(notice, IDC_NOTICE_TEXT)));
    return Up(notice) && lines.size() >= 3;
  }, 30000)) << "a notice of two commentaries";
  std::vector<std::pair<int, std::string>> pushed = Pushed();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "最新消息:");
  // Each commentary of the announcement once, newest first: the newest announced
  // ones of the dump in the reverse order.
  std::set<std::string> known(std::begin(kServerCommentary), std::end(kServerCommentary));
  std::vector<std::string> announced;
  for (const auto& p : pushed)
    if (p.first == 1) announced.push_back(p.second);
  ASSERT_GE(announced.size(), lines.size() - 1);
  for (size_t i = 1; i < lines.size(); ++i) {
    EXPECT_EQ(known.count(lines[i]), 1u) << lines[i];
    EXPECT_EQ(lines[i], announced[announced.size() - i]) << i;
  }
  EXPECT_TRUE(Up(anim));
  RECT client;
  GetClientRect(m_main, &client);
  RECT n = InParent(notice), a = InParent(anim);
  EXPECT_EQ(n.left, client.right - 360);
  EXPECT_EQ(n.top, client.bottom - 250);
  EXPECT_EQ(n.right - n.left, 333);
  EXPECT_EQ(n.bottom - n.top, 221);
  EXPECT_EQ(a.left, client.right - 480);
  EXPECT_EQ(a.top, client.bottom - 125);
  EXPECT_EQ(a.right - a.left, 97);
  EXPECT_EQ(a.bottom - a.top, 98);
  Screenshot(m_main, "notice.png");

  // 全部: the notice goes, 实时解盘 lists every commentary newest first.
  HWND all = GetDlgItem(notice, IDC_NOTICE_ALL);
  ASSERT_EQ(ControlText(all), "全部");
  Post(all, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  Post(all, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  HWND dlg = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    dlg = FindTopWindow(m_pi.dwProcessId, [](HWND h) { return WindowText(h) == "实时解盘"; });
    return dlg != nullptr;
  }, 10000));
  HWND list = GetDlgItem(dlg, IDC_COMMENTARY_LIST);
  int count = (int)SendMessageA(list, LB_GETCOUNT, 0, 0);
  ASSERT_GE(count, (int)announced.size());
  std::vector<std::pair<int, std::string>> now = Pushed();
  ASSERT_GE(now.size(), (size_t)count);
  for (int i = 0; i < count; ++i) {
    std::string line = ListLine(list, i);
    // "%m/%d %H:%M text"
    ASSERT_GT(line.size(), 12u) << line;
    EXPECT_TRUE(line[2] == '/' && line[5] == ' ' && line[8] == ':' && line[11] == ' ') << line;
    EXPECT_EQ(line.substr(12), now[(size_t)count - 1 - (size_t)i].second) << i;
  }
  SendMessageA(list, LB_SETCURSEL, 0, 0);
  Post(dlg, WM_COMMAND, MAKEWPARAM(IDC_COMMENTARY_LIST, LBN_SELCHANGE), (LPARAM)list);
  EXPECT_TRUE(WaitFor([&] { return ControlText(GetDlgItem(dlg, IDC_COMMENTARY_TEXT)) == ListLine(list, 0); }, 5000));
  Screenshot(dlg, "commentary.png");
  Post(dlg, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dlg) || !IsWindowVisible(dlg); }, 5000));

  // Esc in the frame hides the pop-ups.
  ASSERT_TRUE(WaitFor([&] { return Up(notice); }, 15000)) << "the next notice";
  SetForegroundWindow(m_main);
  Post(m_main, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(WaitFor([&] { return !Up(notice) && !Up(anim); }, 3000)) << "Esc";

  // Without new commentary the notice goes by itself, with the picture.
  Post(m_main, WM_COMMAND, ID_DISCONNECT_SERVER, 0);
  EXPECT_TRUE(WaitFor([&] { return !Up(notice) && !Up(anim); }, 20000));
}

}  // namespace
