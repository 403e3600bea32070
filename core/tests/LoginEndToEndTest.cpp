// Log-in end to end under Wine and Xvfb: the real main frame with its server
// selection and connect dialogs, the feed adapter and both quote client libraries
// against a live quote server on 127.0.0.1 (started by run-with-server.sh with the
// ports in QUOTEFEED_PORTS). Stand-in views record what the main frame passes on;
// message boxes run in the class library's test mode and record their texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/AppConfig.h"
#include "core/AppSettings.h"
#include "core/FeedAdapter.h"
#include "core/FeedMessages.h"
#include "core/MainFrame.h"
#include "core/SecurityList.h"
#include "core/ZOLTApp.h"
#include "core/ZOLTDoc.h"
#include "resources/zolt/resource.h"

namespace {
std::map<std::string, std::vector<UINT>>& Received() {
  static std::map<std::string, std::vector<UINT>> r;
  return r;
}
}  // namespace

// Stand-in views, found by name as the terminal finds its views; each records the
// feed notifications it receives.
class CFeedTestView : public CView {
  DECLARE_DYNAMIC(CFeedTestView)
 public:
  void OnDraw(CDC*) override {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message >= WM_USER + 60 && message <= WM_USER + 230)
      Received()[GetRuntimeClass()->m_lpszClassName].push_back(message - WM_USER);
    return CView::WindowProc(message, wParam, lParam);
  }
};
IMPLEMENT_DYNAMIC(CFeedTestView, CView)

#define FEED_TEST_VIEW(Name)          \
  class Name : public CFeedTestView { \
    DECLARE_DYNCREATE(Name)           \
  };                                  \
  IMPLEMENT_DYNCREATE(Name, CFeedTestView)

FEED_TEST_VIEW(CSListView)
FEED_TEST_VIEW(CGraphView)
FEED_TEST_VIEW(CBaseView)

namespace {

// Reads the variable as name:port pairs. With forex-ok:5001 in it, the key "forex-ok:" is found
// and atoi reads 5001, stopping at the first character that is not a digit. An unset variable or
// an unknown name gives 0. The first match counts, so a name must not be the tail of an earlier
// one.
int Port(const char* name) {
  const char* env = std::getenv("QUOTEFEED_PORTS");
  std::string all = env ? env : "", key = std::string(name) + ":";
  size_t at = all.find(key);
  return at == std::string::npos ? 0 : std::atoi(all.c_str() + at + key.size());
}

// Lets the fixture set the protected m_pDocument, which GetAppDocument hands out through
// GetDocument.
class CTestZoltApp : public CZOLTApp {
 public:
  void SetDocument(CZOLTDoc* doc) { m_pDocument = doc; }
};

// Empties the queue without waiting. A message that AfxPreTranslateMessage handles is not
// dispatched again, and WM_QUIT is skipped so that it cannot cut the pumping short.
void Pump() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) continue;
    if (!AfxPreTranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
  }
}

// The whole text must match, punctuation included; this keeps the similar forex and futures break
// messages apart.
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
    // GetTempPathA ends its path with a backslash, so the name is appended directly. The process
    // id keeps parallel runs apart, while tests of one process share the directory.
    m_home = std::string(tmp) + "zolt-login-" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(m_home.c_str(), nullptr);
    // The configuration, settings and security list are reached through global accessors and
    // outlive the fixture, so each test sets the directory anew and clears the list. The directory
    // must be set before Start calls Load.
    GetAppConfig().SetHomeDir(m_home.c_str());
    GetAppSettings().SetHomeDir(m_home.c_str());
    AfxSetTestMode(TRUE);
    AfxTestClearRecordedMessages();
    Received().clear();
    GetSecurityList().Clear();
  }

  // Write the server file before calling this, as the frame opens the server selection by itself
  // from a timer.
  void Start() {
    GetAppConfig().Load();
    doc = static_cast<CZOLTDoc*>(RUNTIME_CLASS(CZOLTDoc)->CreateObject());
    // Keeps the document from deleting itself when its last view goes; TearDown deletes it.
    doc->m_bAutoDelete = FALSE;
    app.SetDocument(doc);
    frame = new CMainFrame;
    // On failure the ASSERT leaves Start before m_pMainWnd is set, and TearDown then skips the
    // window.
    ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr));
    app.m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOWMAXIMIZED);
  }

  // The links go first, then the window, whose remaining messages are pumped while the document
  // still exists, and the document last.
  void TearDown() override {
    GetFeedAdapter().Disconnect();
    if (app.m_pMainWnd != nullptr) app.m_pMainWnd->DestroyWindow();
    Pump();
    app.SetDocument(nullptr);
    delete doc;
    AfxSetTestMode(FALSE);
  }

  void WriteServers(const std::string& text) {
    // Binary mode writes the line ends of the text unchanged.
    FILE* f = std::fopen((m_home + "ZOLTServer.ini").c_str(), "wb");
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }
  // Joins host, forex port and futures port with colons, so ports 5001 and 5002 give an entry
  // ending in :5001:5002.
  static std::string Address(const char* forex, const char* futures) {
    return "127.0.0.1:" + std::to_string(Port(forex)) + ":" + std::to_string(Port(futures));
  }

  template <typename Done>
  bool PumpUntil(DWORD ms, Done done) {
    // The condition is tested before the clock, so one that already holds succeeds without
    // pumping. The unsigned difference stays right when the tick count wraps.
    DWORD start = GetTickCount();
    while (!done()) {
      if (GetTickCount() - start > ms) return false;
      Pump();
      // Sleeps until a message arrives or 10 ms pass. The short limit lets conditions that no
      // message announces, such as a file appearing, be noticed.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
  }

  // A dialog that has no window yet gives a null handle, for which IsWindow is false.
  bool Visible(CWnd& w) { return ::IsWindow(w.GetSafeHwnd()) && ::IsWindowVisible(w.GetSafeHwnd()); }

  // Waits for the server selection (timer 1 opens it), then presses 登录.
  void LogIn() {
    // A failed ASSERT leaves LogIn alone; the calling test goes on to its own next check.
    ASSERT_TRUE(PumpUntil(3000, [&] { return Visible(frame->GetServerSelectDlg()); })) << "server selection";
    ::SendMessageA(frame->GetServerSelectDlg().GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_LOGIN, BN_CLICKED), 0);
    Pump();
  }

  // Both links being up is not enough: the connect dialog must have gone as well.
  bool LoggedIn() { return frame->IsForexLinked() && frame->IsFuturesLinked() && !Visible(frame->GetConnectDlg()); }

  // Null when the code is not in the list.
  CSecurity* Rec(const char* code) {
    int i = -1;
    return GetSecurityList().Lookup(code, nullptr, &i) ? GetSecurityList().GetRecordAt(i) : nullptr;
  }

  std::string m_home;
  CTestZoltApp app;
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
  ASSERT_TRUE(PumpUntil(10000, [&] { return LoggedIn(); })) << "both code lists";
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
  // The log-in fills in names and markets, but prices arrive with later quotes, so they are waited
  // for separately.
  ASSERT_TRUE(PumpUntil(5000, [&] { return IsPresent(usdx->GetQuote().last) && IsPresent(cu->GetQuote().last); }));
  // 201 is WM_FOREX_REALTIME and 69 is WM_FUTURES_REALTIME, so quotes of both libraries must have
  // reached the view.
  ASSERT_TRUE(PumpUntil(5000, [&] {
    return Has(Received()["CSListView"], 201) && Has(Received()["CSListView"], 69);
  })) << "live quotes reach the quote list";

  // Bars of each library land in their series and reach the chart.
  doc->ShowView(RUNTIME_CLASS(CGraphView));
  usdx->RequestKLine(kCycle15Min, 0);
  cu->RequestKLine(kCycleWeek, 0);
  ASSERT_TRUE(PumpUntil(5000, [&] {
    return usdx->GetKLine(kCycle15Min).GetSize() > 0 && cu->GetKLine(kCycleWeek).GetSize() > 0;
  }));
  EXPECT_EQ(usdx->GetKLine(kCycle15Min).GetSize(), 254);
  EXPECT_EQ(cu->GetKLine(kCycleWeek).GetSize(), 255);
  // The weekly bars must not have landed in the daily series.
  EXPECT_EQ(cu->GetKLine(kCycleDay).GetSize(), 0);
  // 206 is WM_FOREX_KLINES.
  ASSERT_TRUE(PumpUntil(2000, [&] { return Has(Received()["CGraphView"], 206); }));

  // F10 text into DATA\<code>.F10, then to the F10 view.
  doc->ShowView(RUNTIME_CLASS(CBaseView));
  GetFeedAdapter().RequestInfoFile("114", 4, 0);
  std::string f10 = m_home + "DATA\\114.F10";
  ASSERT_TRUE(PumpUntil(5000, [&] { return GetFileAttributesA(f10.c_str()) != INVALID_FILE_ATTRIBUTES; }));
  // 221 is WM_INFO_CONTENT; the file is opened only once the view has been told.
  ASSERT_TRUE(PumpUntil(2000, [&] { return Has(Received()["CBaseView"], 221); }));
  FILE* f = std::fopen(f10.c_str(), "rb");
  // Zero-filled and read one byte short, so at most 511 bytes are followed by a terminating null.
  char buf[512] = {};
  std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  EXPECT_NE(std::string(buf).find("基本资料"), std::string::npos);
  // A file left behind would satisfy the wait above at once if the directory were used again.
  DeleteFileA(f10.c_str());

  // Commentary and news titles arrive on their own.
  ASSERT_TRUE(PumpUntil(6000, [&] {
    return frame->GetPushedMessages().GetSize() > 0 && GetSecurityList().GetNewsArray().GetSize() > 0;
  }));
  // The text after << is evaluated only on failure, when the list has an element 0.
  EXPECT_TRUE(AfxTestRecordedMessages().empty()) << AfxTestRecordedMessages()[0].GetString();
}

// Only the forex server refuses, yet the futures link must be down at the end too: a log-in counts
// as a whole.
TEST_F(LoginEndToEnd, RefusedLogInTellsTheUserAndReopensTheServerSelection) {
  WriteServers("[HQServer]\r\n主站=" + Address("forex-refuse", "futures-ok") + "\r\n");
  Start();
  LogIn();
  ASSERT_TRUE(PumpUntil(8000, [&] { return Recorded("用户名密码错,请检查您输入的用户名密码再试!"); }));
  ASSERT_TRUE(PumpUntil(3000, [&] { return Visible(frame->GetServerSelectDlg()); }));
  EXPECT_FALSE(frame->IsForexLinked());
  EXPECT_FALSE(frame->IsFuturesLinked());
  EXPECT_FALSE(Visible(frame->GetConnectDlg()));
}

// The section named like the server entry holds a fallback forex address, with its port as part of
// the key. The retry there must succeed without a message box.
TEST_F(LoginEndToEnd, ClosedPrimaryAddressIsRetriedAtTheFallback) {
  WriteServers("[HQServer]\r\n主站=" + Address("forex-closed", "futures-ok") + "\r\n[主站]\r\n127.0.0.1:" +
               std::to_string(Port("forex-ok")) + "=\r\n");
  Start();
  LogIn();
  ASSERT_TRUE(PumpUntil(10000, [&] { return LoggedIn(); }));
  EXPECT_TRUE(AfxTestRecordedMessages().empty()) << AfxTestRecordedMessages()[0].GetString();
  EXPECT_NE(Rec("1414"), nullptr);
}

TEST_F(LoginEndToEnd, NoServerReachable) {
  WriteServers("[HQServer]\r\n主站=" + Address("forex-closed", "futures-closed") + "\r\n[主站]\r\n127.0.0.1:" +
               std::to_string(Port("forex-silent")) + "=\r\n");
  Start();
  LogIn();
  ASSERT_TRUE(PumpUntil(15000, [&] { return Recorded("连接服务器超时,请检查您的网络或稍后再试!"); }));
  EXPECT_TRUE(Recorded("连接服务器错！")) << "the futures link's own report";
  ASSERT_TRUE(PumpUntil(3000, [&] { return Visible(frame->GetServerSelectDlg()); }));
  EXPECT_FALSE(frame->IsForexLinked() || frame->IsFuturesLinked());
  // Gives a second report the chance to arrive before the count. Each comparison adds 0 or 1, so
  // two equal texts would make 2.
  Pump();
  int timeouts = 0;
  for (const CString& m : AfxTestRecordedMessages()) timeouts += m == CString("连接服务器超时,请检查您的网络或稍后再试!");
  EXPECT_EQ(timeouts, 1) << "one failure is reported once";
}

// Losing forex is reported first; losing futures as well brings back the server selection and
// leaves the security list empty.
TEST_F(LoginEndToEnd, LinksDroppedDuringTheSession) {
  WriteServers("[HQServer]\r\n主站=" + Address("forex-drop", "futures-drop") + "\r\n");
  Start();
  LogIn();
  ASSERT_TRUE(PumpUntil(10000, [&] { return LoggedIn(); }));
  // The forex link goes first (3 s), the futures link later (5 s).
  ASSERT_TRUE(PumpUntil(8000, [&] { return Recorded("网络异常中断，请重新连接!"); }));
  EXPECT_FALSE(frame->IsForexLinked());
  ASSERT_TRUE(PumpUntil(8000, [&] { return Recorded("网络异常中断！"); }));
  ASSERT_TRUE(PumpUntil(3000, [&] { return Visible(frame->GetServerSelectDlg()); }))
      << "a lost futures link returns to the server selection";
  EXPECT_FALSE(frame->IsForexLinked());
  EXPECT_FALSE(frame->IsFuturesLinked());
  EXPECT_EQ(GetSecurityList().GetSize(), 0);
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
    // Installed before the command is sent, because SendMessage returns only after the modal
    // dialog has closed. For the same reason act may refer to the test's local variables. The
    // handler is removed afterwards so that it does not act on later dialogs.
    AfxSetModalTestHandler([act](CWnd* modal) {
      HWND h = modal->GetSafeHwnd();
      act(h);
      ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(h, IDOK));
    });
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PROXY_SETTINGS, 0), 0);
    AfxSetModalTestHandler(nullptr);
  }
  // BM_CLICK works the button as a mouse click would, including the notification to the dialog.
  static void Click(HWND dlg, int id) {
    ::SendMessageA(::GetDlgItem(dlg, id), BM_CLICK, 0, 0);
  }
};

TEST_F(ProxyDialog, TurningAuthenticationOffClearsTheStoredUserAndPassword) {
  WriteServers("[HQServer]\r\n");
  WriteConfig("[Proxy]\r\nUse=4\r\nAddress=socks.local\r\nPort=1080\r\nConfirm=1\r\nUser=zhang\r\nPass=old\r\n");
  Start();
  // Stays false if the handler never runs, so a dialog that fails to open fails the test.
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
  // The loaded configuration must have dropped the password too, not just the file.
  EXPECT_STREQ(GetAppConfig().GetProxyPass(), "");
}

TEST_F(ProxyDialog, NoProxyKeepsTheAddressAndPortAndAPasswordIsStoredProtected) {
  WriteServers("[HQServer]\r\n");
  WriteConfig("[Proxy]\r\nUse=0\r\nAddress=keep.local\r\nPort=8080\r\n");
  Start();
  RunDialog([](HWND h) {
    // Use=0 starts with the address field disabled; pressing OK must still leave its stored value
    // and the port in place.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, IDC_PROXY_ADDRESS)));
    Click(h, IDC_PROXY_NONE);
  });
  EXPECT_EQ(Stored("Use"), "0");
  EXPECT_EQ(Stored("Address"), "keep.local");
  EXPECT_EQ(Stored("Port"), "8080");

  // The second round turns the proxy on: index 1 of the kind list is stored as Use=2, which
  // ProxyKindFromUse turns back into 1.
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
  // The file must not show the password as typed, while GetProxyPass returns exactly the typed
  // text.
  EXPECT_EQ(Stored("Pass").find("secret"), std::string::npos);
  EXPECT_STREQ(GetAppConfig().GetProxyPass(), "pw-secret");
  ProxySettings p = GetAppConfig().GetProxySettings();
  EXPECT_EQ(ProxyKindFromUse(p.use), 1) << "SOCKS4 in the connect record";
}
