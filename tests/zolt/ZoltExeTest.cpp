// ZOLT.exe from a suite folder, under Wine and Xvfb: its main window, caption,
// menu, about box, a second copy, its pixels on the screen and a clean close.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/zolt/ZoltExeSupport.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/views/QuoteListTable.h"

namespace {

// A part of the screen, as the display shows it, clipped to the screen.
struct Screen {
  int width = 0, height = 0;
  std::vector<uint32_t> px;  // 0x00RRGGBB, top row first
  COLORREF At(int x, int y) const {
    uint32_t p = px[(size_t)y * width + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
};

Screen Grab(RECT& rc) {
  RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  IntersectRect(&rc, &rc, &screen);
  Screen shot;
  shot.width = rc.right - rc.left;
  shot.height = rc.bottom - rc.top;
  if (shot.width <= 0 || shot.height <= 0) return shot;
  HDC screenDC = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screenDC);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = shot.width;
  bi.bmiHeader.biHeight = -shot.height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(screenDC, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, dib);
  BitBlt(mem, 0, 0, shot.width, shot.height, screenDC, rc.left, rc.top, SRCCOPY);
  GdiFlush();
  const uint32_t* p = (const uint32_t*)bits;
  shot.px.assign(p, p + (size_t)shot.width * shot.height);
  for (uint32_t& x : shot.px) x &= 0xFFFFFF;
  SelectObject(mem, old);
  DeleteObject(dib);
  DeleteDC(mem);
  ReleaseDC(nullptr, screenDC);
  return shot;
}

// A bitmap file as 0x00RRGGBB pixels, top row first; empty when it cannot be read.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> px;
};

Picture LoadPicture(const std::string& path) {
  Picture pic;
  HBITMAP bmp = (HBITMAP)LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  BITMAP bm;
  if (bmp == nullptr || !GetObjectA(bmp, sizeof bm, &bm)) return pic;
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = bm.bmWidth;
  bi.bmiHeader.biHeight = -bm.bmHeight;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  std::vector<uint32_t> px((size_t)bm.bmWidth * bm.bmHeight);
  HDC screenDC = GetDC(nullptr);
  int rows = GetDIBits(screenDC, bmp, 0, bm.bmHeight, px.data(), &bi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screenDC);
  DeleteObject(bmp);
  if (rows != bm.bmHeight) return pic;
  for (uint32_t& x : px) x &= 0xFFFFFF;
  pic.width = bm.bmWidth;
  pic.height = bm.bmHeight;
  pic.px = std::move(px);
  return pic;
}

// The picture shows somewhere inside `area` (screen coordinates) of a shot taken
// of `shotRect`, pixel for pixel.
bool Contains(const Screen& shot, const RECT& shotRect, const RECT& area, const Picture& pic) {
  for (int y = area.top; y + pic.height <= area.bottom; ++y)
    for (int x = area.left; x + pic.width <= area.right; ++x) {
      bool same = true;
      for (int py = 0; same && py < pic.height; ++py)
        for (int px = 0; same && px < pic.width; ++px) {
          int sx = x + px - shotRect.left, sy = y + py - shotRect.top;
          same = sx >= 0 && sy >= 0 && sx < shot.width && sy < shot.height &&
                 shot.px[(size_t)sy * shot.width + sx] == pic.px[(size_t)py * pic.width + px];
        }
      if (same) return true;
    }
  return false;
}

// Share of the shot's pixels inside `area` (screen coordinates) that have the
// colour, leaving out the rectangles in `skip`.
double Share(const Screen& shot, const RECT& shotRect, const RECT& area, COLORREF colour, const std::vector<RECT>& skip) {
  long same = 0, all = 0;
  for (int y = std::max(area.top, shotRect.top); y < std::min(area.bottom, shotRect.top + shot.height); ++y)
    for (int x = std::max(area.left, shotRect.left); x < std::min(area.right, shotRect.left + shot.width); ++x) {
      POINT pt = {x, y};
      bool skipped = false;
      for (const RECT& r : skip) skipped = skipped || PtInRect(&r, pt);
      if (skipped) continue;
      ++all;
      same += shot.At(x - shotRect.left, y - shotRect.top) == colour;
    }
  return all == 0 ? 0.0 : (double)same / all;
}

HWND FindChildOfClass(HWND parent, const char* cls) {
  struct Ctx {
    const char* cls;
    HWND found;
  } ctx = {cls, nullptr};
  EnumChildWindows(
      parent,
      [](HWND h, LPARAM l) WINAPI -> BOOL {
        Ctx* c = (Ctx*)l;
        if (ClassOf(h) != c->cls) return TRUE;
        c->found = h;
        return FALSE;
      },
      (LPARAM)&ctx);
  return ctx.found;
}

class ZoltExe : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    suite = WinPath(ZOLT_SUITE_DIR);
    program = LayOutSuite(suite);
    // No settings file and no ini files: the program starts with its defaults.
    DeleteFileA((program + "\\VTLZOLT").c_str());
    DeleteFileA((program + "\\ZOLT.ini").c_str());
    first = Start();
    mainWnd = nullptr;
    WaitFor([] { return (mainWnd = FindTopWindow(first.dwProcessId, IsMainFrame)) != nullptr; }, 30000);
  }

  static void TearDownTestSuite() { EndZolt(first); }

  static PROCESS_INFORMATION Start() { return StartZolt(program); }

  static std::string suite, program;
  static PROCESS_INFORMATION first;
  static HWND mainWnd;
};

std::string ZoltExe::suite, ZoltExe::program;
PROCESS_INFORMATION ZoltExe::first;
HWND ZoltExe::mainWnd;

TEST_F(ZoltExe, MainWindowShowsItsCaptionTextsMaximised) {
  ASSERT_NE(mainWnd, nullptr) << "no main window";
  // The quote list's maximised child frame adds its title: "VanteloQuorvia - [ZOLT]".
  EXPECT_EQ(WindowText(mainWnd).rfind("VanteloQuorvia", 0), 0u) << WindowText(mainWnd);
  EXPECT_TRUE(IsZoomed(mainWnd));
  // The standard caption is gone: the frame draws its own.
  EXPECT_EQ(GetWindowLongA(mainWnd, GWL_STYLE) & WS_CAPTION, 0);
  HWND news = GetDlgItem(mainWnd, 2453);
  ASSERT_NE(news, nullptr);
  EXPECT_EQ(WindowText(news), "即时资讯");
  EXPECT_FALSE(IsWindowVisible(news));
}

TEST_F(ZoltExe, MenuBarCarriesTheWholeMainMenu) {
  ASSERT_NE(mainWnd, nullptr);
  std::string probe = WinPath(ZOLT_PROBE_PATH);
  std::string dump = probe.substr(0, probe.find_last_of('\\') + 1) + "MenuProbe.txt";
  DeleteFileA(dump.c_str());
  // Menus cannot be read from another process: the probe reads it inside.
  LPVOID remote = VirtualAllocEx(first.hProcess, nullptr, probe.size() + 1, MEM_COMMIT, PAGE_READWRITE);
  ASSERT_NE(remote, nullptr);
  ASSERT_TRUE(WriteProcessMemory(first.hProcess, remote, probe.c_str(), probe.size() + 1, nullptr));
  auto loadLibrary = (LPTHREAD_START_ROUTINE)(void*)GetProcAddress(GetModuleHandleA("kernel32.dll"), "LoadLibraryA");
  HANDLE thread = CreateRemoteThread(first.hProcess, nullptr, 0, loadLibrary, remote, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  WaitForSingleObject(thread, 10000);
  CloseHandle(thread);
  ASSERT_TRUE(WaitFor([&] { return GetFileAttributesA(dump.c_str()) != INVALID_FILE_ATTRIBUTES; }, 10000));
  const char* expected =
      "0\t0\t系统\n"
      "1\t32887\t代理设置\n"
      "1\t32820\t连接服务器\n"
      "1\t32821\t断开服务器\n"
      "1\t32849\t保存为图片\n"
      "1\t57606\t打印设置\n"
      "1\t57607\t打印(&P)...\tCtrl+P\n"
      "1\t57665\t退出\tAlt+Q\n"
      "1\t32893\tTRY\n"
      "0\t0\t查看\n"
      "1\t0\t实时报价\n"
      "2\t32805\t外汇报价\tF6\n"
      "2\t32894\t上海期货\n"
      "2\t32895\t大连期货\n"
      "2\t32896\t郑州期货\n"
      "2\t32898\t自选分组\n"
      "1\t0\t交易数据\n"
      "2\t34562\t成交明细\n"
      "1\t32825\t历史成交\tF2\n"
      "1\t32899\t多窗报价\tF7\n"
      "1\t32882\t基本资料\tF10\n"
      "1\t32826\t即时资讯\tF11\n"
      "1\t32824\t实时解盘\n"
      "1\t32829\t信息窗口\n"
      "1\t32800\t全屏显示\n"
      "0\t0\t图表\n"
      "1\t0\t分析周期\n"
      "2\t32850\t一分钟线(&1)\n"
      "2\t32851\t五分钟线(&5)\n"
      "2\t32852\t十五分钟线(&1)\n"
      "2\t32853\t三十分钟线(&3)\n"
      "2\t32854\t六十分钟线(&6)\n"
      "2\t32831\t二百四十分钟线(&2)\n"
      "2\t32779\t日线(&D)\n"
      "2\t32780\t周线(&W)\n"
      "2\t32781\t月线(&M)\n"
      "1\t32885\t分时日线切换(F5)\n"
      "1\t32833\t周期切换(F8)\n"
      "1\t0\t技术指标\n"
      "2\t0\t趋向指标\n"
      "3\t65057\tMA\n"
      "3\t65069\tDMI\n"
      "3\t65070\tMACD\n"
      "2\t0\t振荡指标\n"
      "3\t65058\tCCI\n"
      "3\t65071\tBIAS\n"
      "3\t65073\tKDJ\n"
      "3\t65074\tROC\n"
      "3\t65075\tRSI\n"
      "3\t65076\tW&&R\n"
      "3\t65077\tOSC\n"
      "2\t0\t压力支撑\n"
      "3\t65059\tBOLL\n"
      "3\t65078\tBBI\n"
      "2\t0\t能量指标\n"
      "3\t65061\t成交量\n"
      "3\t65062\t持仓量\n"
      "3\t65060\tCR\n"
      "3\t65081\tARBR\n"
      "1\t0\tK线形态\n"
      "2\t32783\t美国线\n"
      "2\t32782\tK线图\n"
      "2\t32855\t价格线\n"
      "2\t32784\t宝塔线\n"
      "1\t32793\t放大\n"
      "1\t32794\t缩小\n"
      "1\t0\t坐标变换\n"
      "2\t32848\t普通坐标\n"
      "2\t32846\t对数坐标\n"
      "2\t32847\t百分比坐标\n"
      "0\t0\t帮助\n"
      "1\t57670\t帮助主题\n"
      "1\t57664\t关于 VanteloQuorvia\n"
;
  EXPECT_EQ(ReadFile(dump), expected);
}

TEST_F(ZoltExe, AboutCommandShowsTheAboutBox) {
  ASSERT_NE(mainWnd, nullptr);
  PostMessageA(mainWnd, WM_COMMAND, MAKEWPARAM(57664, 0), 0);
  HWND about = nullptr;
  ASSERT_TRUE(WaitFor(
      [&] {
        about = FindTopWindow(first.dwProcessId, [](HWND h) { return IsDialog(h) && WindowText(h) == "关于 VanteloQuorbex"; });
        return about != nullptr;
      },
      10000));
  std::vector<std::string> texts = ChildTexts(about);
  std::set<std::string> set(texts.begin(), texts.end());
  EXPECT_TRUE(set.count("VanteloQuorbex 1.0 版"));
  EXPECT_TRUE(set.count("确定"));
  EXPECT_FALSE(IsWindowEnabled(mainWnd));  // modal
  PostMessageA(about, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(about); }, 10000));
  EXPECT_TRUE(IsWindowEnabled(mainWnd));
}

TEST_F(ZoltExe, SecondCopyShowsTheMessageAndLeavesTheFirstAlone) {
  ASSERT_NE(mainWnd, nullptr);
  PROCESS_INFORMATION second = Start();
  ASSERT_NE(second.hProcess, nullptr);
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = FindTopWindow(second.dwProcessId, IsDialog)) != nullptr; }, 30000));
  char text[256] = {0};
  GetDlgItemTextA(box, 0xFFFF, text, sizeof(text));
  EXPECT_STREQ(text, "Vantelo外汇、期货程序已经在运行！");
  EXPECT_EQ(WindowText(box), "VanteloQuorvia");
  // The second copy never shows a window of its own besides the message.
  EXPECT_EQ(FindTopWindow(second.dwProcessId, IsMainFrame), nullptr);
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(WaitForSingleObject(second.hProcess, 15000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeProcess(second.hProcess, &code);
  EXPECT_EQ(code, 1u);  // a start that failed
  CloseHandle(second.hProcess);
  CloseHandle(second.hThread);
  EXPECT_TRUE(Running(first));
  EXPECT_TRUE(IsWindowVisible(mainWnd));
  EXPECT_EQ(WindowText(mainWnd).rfind("VanteloQuorvia", 0), 0u) << WindowText(mainWnd);
}

// The server selection opens by itself after the start. On the screen it shows
// its face, its empty list (no servers are configured here) and its buttons, not a
// black or one-coloured rectangle.
TEST_F(ZoltExe, ServerSelectionIsDrawnOnTheScreen) {
  ASSERT_NE(mainWnd, nullptr);
  HWND dlg = nullptr;
  ASSERT_TRUE(WaitFor(
      [&] {
        dlg = FindWindowExA(mainWnd, nullptr, "#32770", "登录");
        return dlg != nullptr && IsWindowVisible(dlg);
      },
      10000));
  RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Sleep(500);
  RECT rc;
  GetWindowRect(dlg, &rc);
  Screen shot = Grab(rc);
  EXPECT_TRUE(SaveWindowPng(dlg, WinPath(ZOLT_SERVER_SELECT_SHOT)));
  RECT client;
  GetClientRect(dlg, &client);
  MapWindowPoints(dlg, nullptr, (LPPOINT)&client, 2);
  HWND list = FindWindowExA(dlg, nullptr, "ListBox", nullptr);
  ASSERT_NE(list, nullptr);
  RECT listRc;
  GetWindowRect(list, &listRc);
  long face = 0, faceAll = 0, window = 0, windowAll = 0;
  std::set<COLORREF> colours;
  RECT listClient;
  GetClientRect(list, &listClient);
  MapWindowPoints(list, nullptr, (LPPOINT)&listClient, 2);
  for (int y = client.top; y < client.bottom; y++)
    for (int x = client.left; x < client.right; x++) {
      COLORREF c = shot.At(x - rc.left, y - rc.top);
      colours.insert(c);
      POINT pt = {x, y};
      if (PtInRect(&listClient, pt)) {
        windowAll++;
        window += c == GetSysColor(COLOR_WINDOW);
      } else if (!PtInRect(&listRc, pt)) {
        faceAll++;
        face += c == GetSysColor(COLOR_BTNFACE);
      }
    }
  EXPECT_GE(colours.size(), 4u) << "the dialog is (nearly) one colour";
  ASSERT_GT(faceAll, 0);
  ASSERT_GT(windowAll, 0);
  EXPECT_GT((double)face / faceAll, 0.7) << "the dialog face";
  EXPECT_GT((double)window / windowAll, 0.95) << "the empty list";
  for (const char* text : {"登录", "代理设置", "取消"}) {
    HWND button = FindWindowExA(dlg, nullptr, "Button", text);
    ASSERT_NE(button, nullptr) << text;
    RECT b, inside;
    GetWindowRect(button, &b);
    EXPECT_TRUE(IntersectRect(&inside, &b, &client) && EqualRect(&inside, &b)) << text << " lies past the dialog's edge";
  }
}

// The main window on the screen as the program draws it with its defaults: the
// caption strip carries the title bitmap of the face folder, and the quote list
// shows its background around the server selection. The screenshot is kept for
// people to look at.
TEST_F(ZoltExe, MainWindowOnTheScreenShowsTheCaptionStripAndTheQuoteList) {
  ASSERT_NE(mainWnd, nullptr);
  SetForegroundWindow(mainWnd);
  RedrawWindow(mainWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const Picture title = LoadPicture(suite + "\\face\\title.bmp");
  ASSERT_GT(title.width, 0) << "face\\title.bmp";
  HWND grid = FindChildOfClass(mainWnd, "MFCGridCtrl");
  ASSERT_NE(grid, nullptr) << "the quote list's grid";
  const COLORREF background = CAppSettings().GetColor(kColorListBackground);
  bool titleShown = false;
  double listShare = 0;
  // What was painted reaches the screen a moment later: look until it shows.
  WaitFor(
      [&] {
        RECT rc;
        GetWindowRect(mainWnd, &rc);
        Screen shot = Grab(rc);
        RECT client;
        GetClientRect(mainWnd, &client);
        MapWindowPoints(mainWnd, nullptr, (LPPOINT)&client, 2);
        // The strip is the top 30 pixels of the client area.
        RECT strip = {client.left, client.top, client.right, client.top + 30};
        titleShown = Contains(shot, rc, strip, title);
        // Below the header and the first row, whatever the server selection leaves free.
        RECT list;
        GetWindowRect(grid, &list);
        list.top += 50;
        std::vector<RECT> skip;
        for (HWND c = GetWindow(mainWnd, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
          RECT r;
          if (IsDialog(c) && IsWindowVisible(c) && GetWindowRect(c, &r)) skip.push_back(r);
        }
        listShare = Share(shot, rc, list, background, skip);
        return titleShown && listShare > 0.95;
      },
      10000);
  EXPECT_TRUE(titleShown) << "the title bitmap in the caption strip";
  EXPECT_GT(listShare, 0.95) << "the quote list's background";
  EXPECT_TRUE(SaveWindowPng(mainWnd, WinPath(ZOLT_SCREENSHOT)));
}

TEST_F(ZoltExe, ClosingTheMainWindowEndsTheProgramCleanly) {
  ASSERT_NE(mainWnd, nullptr);
  PostMessageA(mainWnd, WM_CLOSE, 0, 0);
  ASSERT_EQ(WaitForSingleObject(first.hProcess, 20000), WAIT_OBJECT_0);
  DWORD code = 99;
  GetExitCodeProcess(first.hProcess, &code);
  EXPECT_EQ(code, 0u);
}

}  // namespace
