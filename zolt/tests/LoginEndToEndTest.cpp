// Log-in end to end under Wine and Xvfb: the real main frame with its server
// selection and connect dialogs, the feed adapter and both quote client libraries
// against a live quote server on 127.0.0.1 (started by run-with-server.sh with the
// ports in QUOTEFEED_PORTS). The quote list and stand-ins of the views still to
// come record what the main frame passes on; message boxes run in the class
// library's test mode and record their texts.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "market/FeedDecoders.h"
#include "market/SecurityList.h"
#include "platform/quotefeed/FeedPayload.h"
#include "platform/quotefeed/QuoteMessages.h"
#include "tests/support/Dib32.h"
#include "tests/support/PngFile.h"
#include "tests/support/QuoteServerPorts.h"
#include "tests/support/TestTerminal.h"
#include "zolt/AppConfig.h"
#include "zolt/ConnectDlg.h"
#include "zolt/MainFrame.h"
#include "zolt/QuoteLibraries.h"
#include "zolt/ViewAccess.h"
#include "zolt/ZOLTApp.h"
#include "zolt/ZOLTDoc.h"
#include "zolt/res/resource.h"
#include "zolt/settings/AppSettings.h"
#include "zolt/settings/TimerPeriod.h"
#include "zolt/views/SListView.h"

namespace {
// The feed notifications each view received, by the view's kind.
std::map<ZoltView, std::vector<UINT>>& Received() {
  static std::map<ZoltView, std::vector<UINT>> r;
  return r;
}
bool IsFeedNotification(UINT message) { return message >= WM_USER + 60 && message <= WM_USER + 230; }
}  // namespace

// Stand-ins of the chart and the F10 view, which the terminal does not have yet.
class CFeedTestView : public CView {
  DECLARE_DYNAMIC(CFeedTestView)
 public:
  void OnDraw(CDC*) override {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (IsFeedNotification(message)) Received()[Kind()].push_back(message - WM_USER);
    return CView::WindowProc(message, wParam, lParam);
  }
  virtual ZoltView Kind() const = 0;
};
IMPLEMENT_DYNAMIC(CFeedTestView, CView)

#define FEED_TEST_VIEW(Name, kind)                          \
  class Name : public CFeedTestView {                       \
    DECLARE_DYNCREATE(Name)                                 \
    ZoltView Kind() const override { return ZoltView::kind; } \
  };                                                        \
  IMPLEMENT_DYNCREATE(Name, CFeedTestView)

FEED_TEST_VIEW(CTestGraphView, kGraph)
FEED_TEST_VIEW(CTestF10View, kF10)

namespace {

int Port(const char* name) { return zolttest::QuoteServerPort(name); }

using zolttest::Pump;
using zolttest::PumpUntil;

// The bound of a wait that ends as soon as what it waits for happens: it is reached
// only when a test fails, so it is generous enough for a busy machine.
const DWORD kPatience = 30000;

// The libraries give up on a server that has not welcomed the log-in within
// QUOTEFEED_TIMEOUT_MS. On a busy machine a working server's welcome can take
// longer than a second or two, so the cases that expect one allow far more; a
// case that waits for the give-up itself sets a short one.
const int kWelcomeTimeoutMs = 20000;
void SetLibraryTimeout(int ms) { _putenv(("QUOTEFEED_TIMEOUT_MS=" + std::to_string(ms)).c_str()); }

// A window's pixels as the screen shows them (so whatever paints over it shows too).
struct Shot {
  RECT rc = {};                // in screen coordinates
  std::vector<uint32_t> px;    // 0x00RRGGBB, top row first
  int Width() const { return rc.right - rc.left; }
  int Height() const { return rc.bottom - rc.top; }
  COLORREF At(int sx, int sy) const {  // screen coordinates
    uint32_t p = px[(size_t)(sy - rc.top) * Width() + (sx - rc.left)];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
};

Shot Grab(HWND h) {
  Shot shot;
  ::GetWindowRect(h, &shot.rc);
  int w = shot.Width(), ht = shot.Height();
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP dib = zolttest::CreateDib32(screen, w, ht, &bits);
  HGDIOBJ old = ::SelectObject(mem, dib);
  ::BitBlt(mem, 0, 0, w, ht, screen, shot.rc.left, shot.rc.top, SRCCOPY);
  ::GdiFlush();
  const uint32_t* p = (const uint32_t*)bits;
  shot.px.assign(p, p + (size_t)w * ht);
  for (uint32_t& x : shot.px) x &= 0xFFFFFF;
  ::SelectObject(mem, old);
  ::DeleteObject(dib);
  ::DeleteDC(mem);
  ::ReleaseDC(nullptr, screen);
  return shot;
}

// Kept beside the test binary's build folder for people to look at.
void Keep(const Shot& shot, const char* name) {
  std::string path = std::string("Z:") + ZOLT_LOGIN_SHOT_DIR + "/" + name;
  for (char& c : path)
    if (c == '/') c = '\\';
  EXPECT_TRUE(pngfile::Write(path.c_str(), shot.px.data(), shot.Width(), shot.Height())) << path;
}

RECT ScreenRect(HWND h, bool client) {
  RECT r;
  if (!client) {
    ::GetWindowRect(h, &r);
    return r;
  }
  ::GetClientRect(h, &r);
  ::MapWindowPoints(h, nullptr, (LPPOINT)&r, 2);
  return r;
}

// Share of the pixels inside `area` (screen coordinates, within the shot) that have
// `colour`, leaving out the rectangles in `skip`.
double Share(const Shot& shot, const RECT& area, COLORREF colour, const std::vector<RECT>& skip = {}) {
  long same = 0, all = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      POINT pt = {x, y};
      bool skipped = false;
      for (const RECT& r : skip) skipped = skipped || ::PtInRect(&r, pt);
      if (skipped) continue;
      ++all;
      same += shot.At(x, y) == colour;
    }
  return all == 0 ? 0.0 : (double)same / all;
}

int Colours(const Shot& shot, const RECT& area) {
  std::set<COLORREF> seen;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) seen.insert(shot.At(x, y));
  return (int)seen.size();
}

std::string ClassOf(HWND h) {
  char cls[64] = {};
  ::GetClassNameA(h, cls, sizeof cls);
  return cls;
}

// What a drawn dialog looks like on the screen: the dialog face over its client
// area around the controls, every control inside that area and drawn (text or
// frame on its face), list boxes and edits in the window colour. Returns the shot.
Shot ExpectDrawnDialog(HWND dlg, const char* png) {
  ::RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  // What was painted reaches the display while the thread waits for messages.
  zolttest::PumpFor(500);
  Shot shot = Grab(dlg);
  Keep(shot, png);
  RECT client = ScreenRect(dlg, true);
  EXPECT_GE(Colours(shot, client), 4) << png << ": the client area is (nearly) one colour";
  std::vector<RECT> fields;
  for (HWND c = ::GetWindow(dlg, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(c)) continue;
    RECT r = ScreenRect(c, false), inside;
    std::string cls = ClassOf(c);
    char text[64] = {};
    ::GetWindowTextA(c, text, sizeof text);
    EXPECT_TRUE(::IntersectRect(&inside, &r, &client) && ::EqualRect(&inside, &r))
        << png << ": control " << ::GetDlgCtrlID(c) << " (" << cls << ") reaches past the dialog's client area";
    if (!::IntersectRect(&inside, &r, &client)) continue;
    EXPECT_GE(Colours(shot, inside), 2) << png << ": control " << ::GetDlgCtrlID(c) << " is not drawn";
    if (cls == "ListBox" || cls == "Edit") {
      fields.push_back(r);
      // Lines of a list start at its top, an edit's text at its left: what lies
      // beyond them is the window colour.
      RECT empty = ScreenRect(c, true);
      if (cls == "ListBox") empty.top = (empty.top + empty.bottom) / 2;
      else empty.left = (empty.left + empty.right) / 2;
      if (::IsWindowEnabled(c)) {
        EXPECT_GT(Share(shot, empty, ::GetSysColor(COLOR_WINDOW)), 0.9) << png << ": control " << ::GetDlgCtrlID(c);
      }
    } else if (cls != "Static" && cls != "Button") {
      fields.push_back(r);
    }
  }
  EXPECT_GT(Share(shot, client, ::GetSysColor(COLOR_BTNFACE), fields), 0.7) << png << ": the dialog face";
  return shot;
}

// The system's libraries, which also give the sizes of the blocks a test hands the
// terminal as if a library had posted them.
class CLibrariesHoldingBlocks : public IQuoteLibraries {
 public:
  explicit CLibrariesHoldingBlocks(IQuoteLibraries* system) : m_system(system) {}
  void Hold(const feedpayload::Bytes& block) { m_held[block.data()] = block.size(); }
  int Forex(int command, void* block) override { return m_system->Forex(command, block); }
  int Futures(int command, void* block) override { return m_system->Futures(command, block); }
  bool StartForexConnect(void* record) override { return m_system->StartForexConnect(record); }
  bool IsForexConnectInFlight() override { return m_system->IsForexConnectInFlight(); }
  size_t BlockSize(bool forex, const void* address) override {
    auto found = m_held.find(address);
    return found != m_held.end() ? found->second : m_system->BlockSize(forex, address);
  }

 private:
  IQuoteLibraries* m_system;
  std::map<const void*, size_t> m_held;
};

bool Recorded(const char* text) {
  for (const CString& m : AfxTestRecordedMessages())
    if (m == CString(text)) return true;
  return false;
}

class LoginEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    m_home = std::string(tmp) + "zolt-login-" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(m_home.c_str(), nullptr);
    // Wine hands out the same process ids run after run: what an earlier run left
    // here (a proxy chosen in its dialog) must not reach this one.
    for (const char* name : {"ZOLT.ini", "ZOLTServer.ini", "VTLZOLT"}) DeleteFileA((m_home + name).c_str());
    // Nor what an earlier test of this run configured: a key missing from the file
    // keeps what the configuration holds, so it starts as a fresh start's would.
    GetAppConfig() = CAppConfig();
    GetAppConfig().SetHomeDir(m_home.c_str());
    GetAppSettings().SetHomeDir(m_home.c_str());
    SetLibraryTimeout(kWelcomeTimeoutMs);
    AfxSetTestMode(TRUE);
    AfxTestClearRecordedMessages();
    Received().clear();
    GetSecurityList().Clear();
    SetViewClass(ZoltView::kGraph, RUNTIME_CLASS(CTestGraphView));
    SetViewClass(ZoltView::kF10, RUNTIME_CLASS(CTestF10View));
    // What the main frame passes on to the quote list, as it is dispatched.
    zolttest::SetPumpObserver([](const MSG& m) {
      CSListView* list = GetQuoteListView();
      if (list != nullptr && m.hwnd == list->GetSafeHwnd() && IsFeedNotification(m.message))
        Received()[ZoltView::kQuoteList].push_back(m.message - WM_USER);
    });
  }

  void Start() {
    GetAppConfig().Load();
    ASSERT_TRUE(terminal.Open());
    doc = terminal.doc;
    frame = terminal.frame;
    frame->ShowWindow(SW_SHOWMAXIMIZED);
  }

  void TearDown() override {
    GetFeedAdapter().Disconnect();
    zolttest::SetPumpObserver(nullptr);
    terminal.Close();
    SetViewClass(ZoltView::kGraph, nullptr);
    SetViewClass(ZoltView::kF10, nullptr);
    AfxSetTestMode(FALSE);
  }

  void WriteServers(const std::string& text) {
    FILE* f = std::fopen((m_home + "ZOLTServer.ini").c_str(), "wb");
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }
  static std::string Address(const char* forex, const char* futures) {
    return "127.0.0.1:" + std::to_string(Port(forex)) + ":" + std::to_string(Port(futures));
  }

  bool Visible(CWnd& w) { return ::IsWindow(w.GetSafeHwnd()) && ::IsWindowVisible(w.GetSafeHwnd()); }

  // Waits for the server selection (timer 1 opens it), then presses 登录.
  void LogIn() {
    ASSERT_TRUE(PumpUntil(kPatience, [&] { return Visible(frame->GetServerSelectDlg()); })) << "server selection";
    ::SendMessageA(frame->GetServerSelectDlg().GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_LOGIN, BN_CLICKED), 0);
    Pump();
  }

  bool LoggedIn() { return frame->IsForexLinked() && frame->IsFuturesLinked() && !Visible(frame->GetConnectDlg()); }
  // A failure the terminal reports (its message box) ends the wait early.
  bool WaitLoggedIn() {
    PumpUntil(kPatience, [&] { return LoggedIn() || !AfxTestRecordedMessages().empty(); });
    return LoggedIn();
  }

  // Where a log-in stands, for the message of a wait that ran out.
  std::string State() {
    std::string s = std::string("\nforex linked ") + (frame->IsForexLinked() ? "yes" : "no") + ", futures linked " +
                    (frame->IsFuturesLinked() ? "yes" : "no") + ", connect dialog " +
                    (Visible(frame->GetConnectDlg()) ? "shown" : "hidden") + ", server selection " +
                    (Visible(frame->GetServerSelectDlg()) ? "shown" : "hidden") + ", messages:";
    for (const CString& m : AfxTestRecordedMessages()) s += std::string(" \"") + m.GetString() + "\"";
    return s;
  }

  // The count the connect dialog shows.
  int ConnectTicks() {
    char text[16] = {};
    ::GetDlgItemTextA(frame->GetConnectDlg().GetSafeHwnd(), IDC_CONNECT_COUNTER, text, sizeof text);
    return std::atoi(text);
  }

  CSecurity* Rec(const char* code) {
    int i = -1;
    return GetSecurityList().Lookup(code, nullptr, &i) ? GetSecurityList().GetRecordAt(i) : nullptr;
  }

  std::string m_home;
  zolttest::TestTerminal terminal;
  CZOLTDoc* doc = nullptr;
  CMainFrame* frame = nullptr;
};

bool Has(const std::vector<UINT>& v, UINT m) {
  for (UINT x : v)
    if (x == m) return true;
  return false;
}

}  // namespace

TEST_F(LoginEndToEnd, LogInFillsTheMasterListAndDataReachesListsFilesAndViews) {
  WriteServers("[HQServer]\r\n本机主站=" + Address("forex-ok", "futures-ok") + "\r\n");
  Start();
  LogIn();
  ASSERT_TRUE(WaitLoggedIn()) << "both code lists" << State();
  EXPECT_TRUE(doc->GetActiveView() && doc->GetActiveView()->IsKindOf(RUNTIME_CLASS(CSListView)))
      << "the quote list is shown after the log-in";
  CSecurity* usdx = Rec("1414");
  CSecurity* cu = Rec("cu0601");
  ASSERT_NE(usdx, nullptr);
  ASSERT_NE(cu, nullptr);
  EXPECT_STREQ(usdx->GetName(), "美元指数");
  EXPECT_EQ(Rec("114")->GetMarket(), kMarketJZWH);
  EXPECT_EQ(Rec("103")->GetMarket(), kMarketGCWH);
  EXPECT_EQ(Rec("m0601")->GetMarket(), kMarketDLQH);
  EXPECT_EQ(Rec("SR601")->GetMarket(), kMarketZZQH);
  EXPECT_STREQ(cu->GetName(), "铜0601");
  ASSERT_TRUE(PumpUntil(kPatience, [&] { return IsPresent(usdx->GetQuote().last) && IsPresent(cu->GetQuote().last); }));
  ASSERT_TRUE(PumpUntil(kPatience, [&] {
    return Has(Received()[ZoltView::kQuoteList], 201) && Has(Received()[ZoltView::kQuoteList], 69);
  })) << "live quotes reach the quote list";

  // Bars of each library land in their series and reach the chart.
  doc->ShowView(GetViewClass(ZoltView::kGraph));
  usdx->RequestKLine(kCycle15Min, 0);
  cu->RequestKLine(kCycleWeek, 0);
  ASSERT_TRUE(PumpUntil(kPatience, [&] {
    return usdx->GetKLine(kCycle15Min).GetSize() > 0 && cu->GetKLine(kCycleWeek).GetSize() > 0;
  }));
  EXPECT_EQ(usdx->GetKLine(kCycle15Min).GetSize(), 254);
  EXPECT_EQ(cu->GetKLine(kCycleWeek).GetSize(), 255);
  EXPECT_EQ(cu->GetKLine(kCycleDay).GetSize(), 0);
  ASSERT_TRUE(PumpUntil(kPatience, [&] { return Has(Received()[ZoltView::kGraph], 206); }));

  // F10 text into DATA\<code>.F10, then to the F10 view.
  doc->ShowView(GetViewClass(ZoltView::kF10));
  GetFeedAdapter().RequestInfoFile("114", 4, 0);
  std::string f10 = m_home + "DATA\\114.F10";
  ASSERT_TRUE(PumpUntil(kPatience, [&] { return GetFileAttributesA(f10.c_str()) != INVALID_FILE_ATTRIBUTES; }));
  ASSERT_TRUE(PumpUntil(kPatience, [&] { return Has(Received()[ZoltView::kF10], 221); }));
  FILE* f = std::fopen(f10.c_str(), "rb");
  char buf[512] = {};
  std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  EXPECT_NE(std::string(buf).find("基本资料"), std::string::npos);
  DeleteFileA(f10.c_str());

  // Commentary and news titles arrive on their own.
  ASSERT_TRUE(PumpUntil(kPatience, [&] {
    return frame->GetPushedMessages().GetSize() > 0 && GetSecurityList().GetNewsArray().GetSize() > 0;
  }));
  EXPECT_TRUE(AfxTestRecordedMessages().empty()) << AfxTestRecordedMessages()[0].GetString();
}

TEST_F(LoginEndToEnd, RefusedLogInTellsTheUserAndReopensTheServerSelection) {
  WriteServers("[HQServer]\r\n主站=" + Address("forex-refuse", "futures-ok") + "\r\n");
  Start();
  LogIn();
  ASSERT_TRUE(PumpUntil(kPatience, [&] { return Recorded("用户名密码错,请检查您输入的用户名密码再试!"); }));
  ASSERT_TRUE(PumpUntil(kPatience, [&] { return Visible(frame->GetServerSelectDlg()); }));
  EXPECT_FALSE(frame->IsForexLinked());
  EXPECT_FALSE(frame->IsFuturesLinked());
  EXPECT_FALSE(Visible(frame->GetConnectDlg()));

  // The futures link may have posted its code list before the failure tore it down;
  // handled late, it must neither mark the link as up nor fill the list.
  feedpayload::FuturesCodeEntry cu = {};
  std::snprintf(cu.code, sizeof cu.code, "%s", "cu0601");
  cu.exchange = 'A';
  cu.last = cu.prevSettlement = 38000;
  feedpayload::Bytes late = feedpayload::BuildFuturesCodeList({cu});
  feedpayload::Bytes count = feedpayload::BuildFuturesCodeListParam(1);
  // Whole, as a library would hand it: taken in, it fills a list.
  CSecurityList scratch;
  FuturesNameTable names;
  FeedLinkFlags flags;
  ASSERT_GE(DecodeFuturesCodeList(scratch, late, count, names, flags), 0);
  ASSERT_EQ(scratch.GetSize(), 1);
  CLibrariesHoldingBlocks libraries(GetSystemQuoteLibraries());
  libraries.Hold(late);
  libraries.Hold(count);
  GetFeedAdapter().SetLibraries(&libraries);
  frame->SendMessage(WM_FUTURES_CODELIST, (WPARAM)late.data(), (LPARAM)count.data());
  GetFeedAdapter().SetLibraries(GetSystemQuoteLibraries());
  EXPECT_FALSE(frame->IsFuturesLinked());
  EXPECT_EQ(Rec("cu0601"), nullptr);
  EXPECT_EQ(GetSecurityList().GetSize(), 0);
}

TEST_F(LoginEndToEnd, ClosedPrimaryAddressIsRetriedAtTheFallback) {
  WriteServers("[HQServer]\r\n主站=" + Address("forex-closed", "futures-ok") + "\r\n[主站]\r\n127.0.0.1:" +
               std::to_string(Port("forex-ok")) + "=\r\n");
  Start();
  LogIn();
  ASSERT_TRUE(WaitLoggedIn()) << State();
  EXPECT_TRUE(AfxTestRecordedMessages().empty()) << AfxTestRecordedMessages()[0].GetString();
  EXPECT_NE(Rec("1414"), nullptr);
}

TEST_F(LoginEndToEnd, NoServerReachable) {
  SetLibraryTimeout(1500);  // the silent fallback ends in the libraries' time-out
  WriteServers("[HQServer]\r\n主站=" + Address("forex-closed", "futures-closed") + "\r\n[主站]\r\n127.0.0.1:" +
               std::to_string(Port("forex-silent")) + "=\r\n");
  Start();
  LogIn();
  ASSERT_TRUE(PumpUntil(kPatience, [&] { return Recorded("连接服务器超时,请检查您的网络或稍后再试!"); }));
  ASSERT_TRUE(PumpUntil(kPatience, [&] { return Visible(frame->GetServerSelectDlg()); }));
  EXPECT_FALSE(frame->IsForexLinked() || frame->IsFuturesLinked());
  // The links are down: whatever they reported of this attempt is queued.
  Pump();
  EXPECT_EQ(AfxTestRecordedMessages().size(), 1u) << "one failure is reported once, not the futures link's own"
                                                  << State();
}

// Each way a log-in fails is told once, in its own words: the connect dialog's
// failure ends what the links still report of that attempt, a refused futures
// log-in is a refusal as a refused forex one is, and a proxy's failure is the
// proxy's, so the user is sent to the proxy settings.
TEST_F(LoginEndToEnd, EachFailedLogInIsToldOnceInItsOwnWords) {
  SetLibraryTimeout(1500);  // the silent server ends in the libraries' time-out
  const char* refused = "用户名密码错,请检查您输入的用户名密码再试!";
  const char* proxyFailed = "连接代理服务器错！";
  struct Case {
    const char* name;
    const char* forex;
    const char* futures;
    const char* proxy;  // the [Proxy] section, with %d for the proxy's port
    int proxyPort;
    const char* text;
  } cases[] = {
      {"refused forex log-in", "forex-refuse", "futures-ok", "Use=0\r\n", 0, refused},
      {"refused futures log-in", "forex-ok", "futures-refuse", "Use=0\r\n", 0, refused},
      {"silent server", "forex-silent", "futures-silent", "Use=0\r\n", 0, "连接服务器超时,请检查您的网络或稍后再试!"},
      {"the proxy refuses", "forex-ok", "futures-ok", "Use=1\r\nAddress=127.0.0.1\r\nPort=%d\r\nConfirm=0\r\n",
       zolttest::TestProxyPort("http-refuse"), proxyFailed},
      {"nothing listens at the proxy's port", "forex-ok", "futures-ok",
       "Use=4\r\nAddress=127.0.0.1\r\nPort=%d\r\nConfirm=0\r\n", Port("forex-closed"), proxyFailed},
      {"the proxy refuses the password", "forex-ok", "futures-ok",
       "Use=4\r\nAddress=127.0.0.1\r\nPort=%d\r\nConfirm=1\r\nUser=zolt\r\nPass=wrong\r\n",
       zolttest::TestProxyPort("socks5-auth"), "连接代理服务器的名或口令错！"},
  };
  bool started = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(Port(c.forex), 0);
    ASSERT_NE(Port(c.futures), 0);
    if (std::strstr(c.proxy, "%d")) {
      ASSERT_NE(c.proxyPort, 0) << "QUOTEFEED_PROXIES";
    }
    WriteServers(std::string("[HQServer]\r\n主站=") + Address(c.forex, c.futures) + "\r\n");
    char proxy[256];
    std::snprintf(proxy, sizeof proxy, c.proxy, c.proxyPort);
    FILE* f = std::fopen((m_home + "ZOLT.ini").c_str(), "wb");
    std::fprintf(f, "[Proxy]\r\n%s", proxy);
    std::fclose(f);
    AfxTestClearRecordedMessages();
    if (!started) {
      Start();
      started = true;
    } else {
      GetAppConfig().Load();
    }
    LogIn();
    ASSERT_TRUE(PumpUntil(kPatience, [&] {
      return !AfxTestRecordedMessages().empty() && Visible(frame->GetServerSelectDlg());
    })) << State();
    // The links are down: whatever they reported of this attempt is queued.
    Pump();
    EXPECT_FALSE(frame->IsForexLinked() || frame->IsFuturesLinked());
    EXPECT_FALSE(Visible(frame->GetConnectDlg()));
    ASSERT_EQ(AfxTestRecordedMessages().size(), 1u) << State();
    EXPECT_STREQ(AfxTestRecordedMessages()[0], c.text);
  }
}

TEST_F(LoginEndToEnd, LinksDroppedDuringTheSession) {
  WriteServers("[HQServer]\r\n主站=" + Address("forex-drop", "futures-drop") + "\r\n");
  Start();
  LogIn();
  ASSERT_TRUE(WaitLoggedIn()) << State();
  // The forex link goes first (5 s after its log-in), the futures link later (8 s):
  // time enough for the log-in to finish on a busy machine.
  ASSERT_TRUE(PumpUntil(kPatience, [&] { return Recorded("网络异常中断，请重新连接!"); }));
  EXPECT_FALSE(frame->IsForexLinked());
  ASSERT_TRUE(PumpUntil(kPatience, [&] { return Recorded("网络异常中断！"); }));
  ASSERT_TRUE(PumpUntil(kPatience, [&] { return Visible(frame->GetServerSelectDlg()); }))
      << "a lost futures link returns to the server selection";
  EXPECT_FALSE(frame->IsForexLinked());
  EXPECT_FALSE(frame->IsFuturesLinked());
  EXPECT_EQ(GetSecurityList().GetSize(), 0);
}

// The server selection as the frame shows it, on the screen: its face, the servers'
// list in the window colour with the configured line selected, the three buttons
// inside it with their texts.
TEST_F(LoginEndToEnd, ServerSelectionIsDrawnWithItsListAndButtons) {
  WriteServers("[HQServer]\r\n本机主站=" + Address("forex-ok", "futures-ok") + "\r\n备用主站=" +
               Address("forex-ok", "futures-ok") + "\r\n");
  Start();
  CServerSelectDlg& select = frame->GetServerSelectDlg();
  ASSERT_TRUE(PumpUntil(kPatience, [&] { return Visible(select); }));
  Pump();
  HWND dlg = select.GetSafeHwnd();
  RECT rc = ScreenRect(dlg, false), area = ScreenRect(frame->GetSafeHwnd(), true);
  EXPECT_EQ(rc.right - rc.left, 395);
  EXPECT_EQ(rc.bottom - rc.top, 235);
  EXPECT_LE(std::abs((rc.left + rc.right) - (area.left + area.right)), 1) << "centred across";
  EXPECT_LE(std::abs((rc.top + rc.bottom) - (area.top + area.bottom)), 1) << "centred down";

  Shot shot = ExpectDrawnDialog(dlg, "login_server_select.png");
  // It has the keyboard, so its caption is drawn as the active one.
  RECT caption = rc;
  caption.bottom = ScreenRect(dlg, true).top;
  ::InflateRect(&caption, -4, 0);
  double active = Share(shot, caption, ::GetSysColor(COLOR_ACTIVECAPTION)) +
                  Share(shot, caption, ::GetSysColor(COLOR_GRADIENTACTIVECAPTION));
  double inactive = Share(shot, caption, ::GetSysColor(COLOR_INACTIVECAPTION)) +
                    Share(shot, caption, ::GetSysColor(COLOR_GRADIENTINACTIVECAPTION));
  EXPECT_GT(active, inactive) << "active " << active << ", inactive " << inactive;

  HWND list = ::GetDlgItem(dlg, IDC_SERVER_LIST);
  ASSERT_EQ(::SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
  char line[64] = {};
  ::SendMessageA(list, LB_GETTEXT, 1, (LPARAM)line);
  EXPECT_STREQ(line, "备用主站");
  RECT item;
  ::SendMessageA(list, LB_GETITEMRECT, 0, (LPARAM)&item);
  ::MapWindowPoints(list, nullptr, (LPPOINT)&item, 2);
  EXPECT_GT(Share(shot, item, ::GetSysColor(COLOR_HIGHLIGHT)), 0.5) << "the configured server is selected";

  struct Expected {
    int id;
    const char* text;
  } buttons[] = {{IDC_LOGIN, "登录"}, {IDC_PROXY_SETTINGS_BUTTON, "代理设置"}, {IDC_LOGIN_CANCEL, "取消"}};
  for (const Expected& b : buttons) {
    HWND h = ::GetDlgItem(dlg, b.id);
    char text[32] = {};
    ::GetWindowTextA(h, text, sizeof text);
    EXPECT_STREQ(text, b.text);
    // Inside its frame, the text is what is dark (smoothed: no exact colour).
    RECT inner = ScreenRect(h, false);
    ::InflateRect(&inner, -4, -4);
    long dark = 0;
    for (int y = inner.top; y < inner.bottom; ++y)
      for (int x = inner.left; x < inner.right; ++x) {
        COLORREF c = shot.At(x, y);
        dark += GetRValue(c) + GetGValue(c) + GetBValue(c) < 300;
      }
    EXPECT_GT(dark, 20) << b.text << ": no text drawn";
  }
}

// The server selection takes the keyboard when it opens: Enter logs in with the
// selected server.
TEST_F(LoginEndToEnd, ServerSelectionTakesTheKeyboardAndEnterLogsIn) {
  WriteServers("[HQServer]\r\n本机主站=" + Address("forex-ok", "futures-ok") + "\r\n");
  Start();
  ASSERT_TRUE(PumpUntil(kPatience, [&] { return Visible(frame->GetServerSelectDlg()); }));
  HWND dlg = frame->GetServerSelectDlg().GetSafeHwnd();
  HWND focus = ::GetFocus();
  ASSERT_TRUE(focus == dlg || ::IsChild(dlg, focus)) << "the keyboard stays elsewhere";
  ::PostMessageA(focus, WM_KEYDOWN, VK_RETURN, 1);
  ::PostMessageA(focus, WM_KEYUP, VK_RETURN, 0xC0000001);
  ASSERT_TRUE(WaitLoggedIn()) << State();
  EXPECT_TRUE(AfxTestRecordedMessages().empty()) << AfxTestRecordedMessages()[0].GetString();
}

// The futures server takes the log-in and then never answers: neither library's
// own time-out ends that, only the connect dialog's bounded wait of 60 ticks.
// Meanwhile the dialog shows its count and bar. The ticks are scaled down to half,
// which still leaves the forex link and the drawing all the time they need.
TEST_F(LoginEndToEnd, ConnectDialogCountsWhileTheCodeListsDoNotCome) {
  zolttest::ScopedTimeScale fast("0.5");
  WriteServers("[HQServer]\r\n主站=" + Address("forex-ok", "futures-mute") + "\r\n");
  Start();
  LogIn();
  CConnectDlg& connect = frame->GetConnectDlg();
  HWND dlg = connect.GetSafeHwnd();
  ASSERT_TRUE(Visible(connect));
  ASSERT_TRUE(PumpUntil(kPatience, [&] { return frame->IsForexLinked() && ConnectTicks() >= 10; }));
  EXPECT_FALSE(frame->IsFuturesLinked());

  RECT rc = ScreenRect(dlg, false);
  EXPECT_EQ(rc.right - rc.left, 350);
  EXPECT_EQ(rc.bottom - rc.top, 60);
  Shot shot = ExpectDrawnDialog(dlg, "login_connect.png");
  HWND bar = ::GetDlgItem(dlg, IDC_CONNECT_PROGRESS);
  EXPECT_GE((int)::SendMessageA(bar, PBM_GETPOS, 0, 0), 10);
  EXPECT_GT(Share(shot, ScreenRect(bar, true), ::GetSysColor(COLOR_HIGHLIGHT)), 0.05) << "the bar shows the wait";
  bool label = false;
  for (HWND c = ::GetWindow(dlg, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
    char text[64] = {};
    ::GetWindowTextA(c, text, sizeof text);
    label = label || std::string(text) == "正在初始化，请稍等...";
  }
  EXPECT_TRUE(label);
  EXPECT_TRUE(Visible(connect)) << "still waiting" << State();
}

// The end of that wait, its ticks scaled down to a tenth: one message, the
// server selection back, no link and no record left.
TEST_F(LoginEndToEnd, ConnectDialogGivesUpWhenTheCodeListsNeverCome) {
  zolttest::ScopedTimeScale fast("0.1");
  ASSERT_EQ(TimerPeriod(CConnectDlg::kTickMs), CConnectDlg::kTickMs / 10);
  WriteServers("[HQServer]\r\n主站=" + Address("forex-ok", "futures-mute") + "\r\n");
  Start();
  LogIn();
  CConnectDlg& connect = frame->GetConnectDlg();
  ASSERT_TRUE(Visible(connect));
  const char* timeout = "连接服务器超时,请检查您的网络或稍后再试!";
  ASSERT_TRUE(PumpUntil(kPatience, [&] { return Recorded(timeout); })) << State();
  EXPECT_EQ(ConnectTicks(), CConnectDlg::kGiveUpTicks) << "the dialog's own wait, not a library's time-out";
  ASSERT_TRUE(PumpUntil(kPatience, [&] { return Visible(frame->GetServerSelectDlg()); })) << "WM_LOGIN_FAILED reached the frame";
  EXPECT_FALSE(Visible(connect));
  EXPECT_FALSE(frame->IsForexLinked() || frame->IsFuturesLinked());
  EXPECT_EQ(GetSecurityList().GetSize(), 0) << "the forex records go with the failed log-in";
  Pump();
  ASSERT_EQ(AfxTestRecordedMessages().size(), 1u) << "one failure, one message";
}

// The proxy dialog driven as a user would, through its controls.
class ProxyDialog : public LoginEndToEnd {
 protected:
  void WriteConfig(const char* text) {
    FILE* f = std::fopen((m_home + "ZOLT.ini").c_str(), "wb");
    std::fputs(text, f);
    std::fclose(f);
    GetAppConfig().Load();
  }
  std::string Stored(const char* key) {
    char buf[8192] = {};
    GetPrivateProfileStringA("Proxy", key, "<none>", buf, sizeof buf, (m_home + "ZOLT.ini").c_str());
    return buf;
  }
  // Opens the dialog; `act` runs on its window once it is idle, then OK is pressed.
  void RunDialog(std::function<void(HWND)> act) {
    AfxSetModalTestHandler([act](CWnd* modal) {
      HWND h = modal->GetSafeHwnd();
      act(h);
      ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(h, IDOK));
    });
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PROXY_SETTINGS, 0), 0);
    AfxSetModalTestHandler(nullptr);
  }
  static void Click(HWND dlg, int id) {
    ::SendMessageA(::GetDlgItem(dlg, id), BM_CLICK, 0, 0);
  }
};

TEST_F(ProxyDialog, TurningAuthenticationOffClearsTheStoredUserAndPassword) {
  WriteServers("[HQServer]\r\n");
  WriteConfig("[Proxy]\r\nUse=4\r\nAddress=socks.local\r\nPort=1080\r\nConfirm=1\r\nUser=zhang\r\nPass=old\r\n");
  Start();
  bool userShown = false;
  RunDialog([&](HWND h) {
    char user[64] = {};
    ::GetDlgItemTextA(h, IDC_PROXY_USER, user, sizeof user);
    userShown = std::string(user) == "zhang" && ::IsWindowEnabled(::GetDlgItem(h, IDC_PROXY_USER));
    Click(h, IDC_PROXY_AUTH);  // off
  });
  EXPECT_TRUE(userShown);
  EXPECT_EQ(Stored("Use"), "4");
  EXPECT_EQ(Stored("Confirm"), "0");
  EXPECT_EQ(Stored("User"), "");
  EXPECT_EQ(Stored("Pass"), "");
  EXPECT_STREQ(GetAppConfig().GetProxyPass(), "");
}

TEST_F(ProxyDialog, NoProxyKeepsTheAddressAndPortAndAPasswordIsStoredProtected) {
  WriteServers("[HQServer]\r\n");
  WriteConfig("[Proxy]\r\nUse=0\r\nAddress=keep.local\r\nPort=8080\r\n");
  Start();
  RunDialog([](HWND h) {
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, IDC_PROXY_ADDRESS)));
    Click(h, IDC_PROXY_NONE);
  });
  EXPECT_EQ(Stored("Use"), "0");
  EXPECT_EQ(Stored("Address"), "keep.local");
  EXPECT_EQ(Stored("Port"), "8080");

  RunDialog([](HWND h) {
    Click(h, IDC_PROXY_USE);
    ::SendDlgItemMessageA(h, IDC_PROXY_KIND, CB_SETCURSEL, 1, 0);  // SOCKS4
    Click(h, IDC_PROXY_AUTH);
    ::SetDlgItemTextA(h, IDC_PROXY_USER, "li");
    ::SetDlgItemTextA(h, IDC_PROXY_PASS, "pw-secret");
  });
  EXPECT_EQ(Stored("Use"), "2");
  EXPECT_EQ(Stored("Confirm"), "1");
  EXPECT_EQ(Stored("User"), "li");
  EXPECT_EQ(Stored("Pass").find("secret"), std::string::npos);
  EXPECT_STREQ(GetAppConfig().GetProxyPass(), "pw-secret");
  ProxySettings p = GetAppConfig().GetProxySettings();
  EXPECT_EQ(ProxyKindFromUse(p.use), 1) << "SOCKS4 in the connect record";
}

// The proxy dialog on the screen: its face, the edits, the kinds list, the texts.
TEST_F(ProxyDialog, IsDrawnWithItsTexts) {
  WriteServers("[HQServer]\r\n");
  WriteConfig("[Proxy]\r\nUse=1\r\nAddress=proxy.local\r\nPort=8080\r\nConfirm=1\r\nUser=zhang\r\n");
  Start();
  std::vector<std::string> texts;
  int kinds = 0;
  std::string caption;
  RunDialog([&](HWND h) {
    ExpectDrawnDialog(h, "login_proxy.png");
    char text[64] = {};
    ::GetWindowTextA(h, text, sizeof text);
    caption = text;
    for (HWND c = ::GetWindow(h, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
      ::GetWindowTextA(c, text, sizeof text);
      if (ClassOf(c) != "Edit" && ClassOf(c) != "ComboBox") texts.push_back(text);
    }
    kinds = (int)::SendDlgItemMessageA(h, IDC_PROXY_KIND, CB_GETCOUNT, 0, 0);
  });
  EXPECT_EQ(caption, "设置代理服务器");
  std::set<std::string> shown(texts.begin(), texts.end());
  for (const char* t : {"不使用代理服务器", "使用如下代理服务器", "代理类型：", "代理地址：", "代理端口：", "是否需要代理认证",
                        "代理用户名：", "代理密码：", "确定", "关闭"})
    EXPECT_TRUE(shown.count(t)) << t;
  EXPECT_EQ(kinds, 4);
}
