// The two client libraries against a live quote server on 127.0.0.1 (started by
// run-with-server.sh, which passes its ports in QUOTEFEED_PORTS). A hidden "main"
// window receives the libraries' messages, copies each block and re-posts the
// message to a "view" window, which reads the same block again later; with
// QUOTEFEED_POISON=1 a block freed too early shows as 0xDD bytes there. The proxy
// tests also need the test proxy (run-with-proxy.sh, QUOTEFEED_PROXIES).
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/quotefeed/FeedPayload.h"
#include "platform/quotefeed/FeedWire.h"
#include "platform/quotefeed/QuoteClient.h"
#include "tests/support/ControlPort.h"
#include "tests/support/QuoteServerPorts.h"

using namespace feedpayload;
using feedwire::GetU16;
using feedwire::GetU32;

namespace {

int Port(const char* name) { return zolttest::QuoteServerPort(name); }
int ProxyPort(const char* name) { return zolttest::TestProxyPort(name); }

// The number of tunnels the test proxy has opened through its port `name`, from its
// control port; -1 when it cannot be asked.
int Tunnels(const char* name) {
  std::string text = "\n" + zolttest::AskControlPort(ProxyPort("control-stats"), "", true);
  std::string key = std::string("\n") + name + " ";
  size_t at = text.find(key);
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size());
}

// The proxy part of a connect record.
struct ProxySettings {
  uint32_t kind;  // 1 SOCKS4, 2 SOCKS4A, 3 SOCKS5, 4 HTTP1.1
  int port;
  bool auth;
  const char* user;
  const char* pass;
};

// The test proxy resolves this name to 127.0.0.1; the libraries cannot, so a link
// that reaches the quote server by it went through the proxy.
const char kProxyOnlyHost[] = "quotes.zolt.test";

struct Received {
  UINT msg;
  WPARAM w;
  LPARAM l;
  std::vector<uint8_t> wCopy, lCopy;  // the block bytes as the main window saw them
};

std::vector<Received> g_received;
int g_viewChecks = 0;
std::vector<std::string> g_viewFaults;

// Sizes of the blocks of one message, from the payload's own counts.
void BlockSizes(UINT m, WPARAM w, LPARAM l, size_t* ws, size_t* ls) {
  const uint8_t* W = (const uint8_t*)w;
  const uint8_t* L = (const uint8_t*)l;
  *ws = *ls = 0;
  switch (m - WM_USER) {
    case kMsgForexRealtime: *ws = 4 + 10 * (size_t)l; break;
    case kMsgForexCodeList: *ls = 6 + 36 * (size_t)GetU16(L, 4); break;
    case kMsgForexSnapshot: *ls = 2 + 26 * (size_t)GetU16(L, 0); break;
    case kMsgForexTicks: *ws = 4 + 8 * (size_t)GetU32(W, 0); *ls = 2; break;
    case kMsgForexMinutes: *ws = 6 + 4 * (size_t)GetU16(W, 4); *ls = 2; break;
    case kMsgForexKLines: *ws = 4 + 20 * (size_t)GetU32(W, 0); *ls = 4; break;
    case kMsgInfoTitles: {
      uint32_t kind = GetU16(L, 2), n = GetU32(L, 8);
      *ws = kind == 2 ? 4 + 112 * (size_t)n : 110 * (size_t)n;
      *ls = 12;
      break;
    }
    case kMsgInfoContent: *ws = GetU32(L, 8); *ls = 12; break;
    case kMsgPushedMessage: *ws = GetU32(L, 4); *ls = 8; break;
    case kMsgNewsTitles: *ws = 110 * (size_t)GetU32(L, 0); *ls = 4; break;
    case kMsgFuturesNameTable1:
    case kMsgFuturesNameTable2: *ws = (size_t)l; break;
    case kMsgFuturesCodeList: *ws = 57 * (size_t)GetU32(L, 4); *ls = 8; break;
    case kMsgFuturesTicks: *ws = 22 * (size_t)GetU32(L, 8); *ls = 12; break;
    case kMsgFuturesMinutes: *ws = 10 * (size_t)GetU32(L, 8); *ls = 12; break;
    case kMsgFuturesKLines: *ws = 24 * (size_t)L[14]; *ls = 15; break;
    case kMsgFuturesRealtime: *ws = 36 * (size_t)l; break;
    default: break;
  }
  if (*ws && !w) *ws = 0;
  if (*ls && !l) *ls = 0;
}

HWND g_view = nullptr;

LRESULT CALLBACK MainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m >= WM_USER + 60 && m <= WM_USER + 230) {
    Received r = {m, w, l, {}, {}};
    size_t ws, ls;
    BlockSizes(m, w, l, &ws, &ls);
    if (ws) r.wCopy.assign((const uint8_t*)w, (const uint8_t*)w + ws);
    if (ls) r.lCopy.assign((const uint8_t*)l, (const uint8_t*)l + ls);
    g_received.push_back(r);
    PostMessageA(g_view, m, w, l);  // as the main frame passes data on to its views
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

LRESULT CALLBACK ViewProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m >= WM_USER + 60 && m <= WM_USER + 230) {
    // The newest message with these parameters is the one re-posted (a block's
    // address may come again once it was released).
    for (size_t i = g_received.size(); i-- > 0;) {
      const Received& r = g_received[i];
      if (r.msg != m || r.w != w || r.l != l) continue;
      ++g_viewChecks;
      if ((!r.wCopy.empty() && std::memcmp((const void*)w, r.wCopy.data(), r.wCopy.size()) != 0) ||
          (!r.lCopy.empty() && std::memcmp((const void*)l, r.lCopy.data(), r.lCopy.size()) != 0))
        g_viewFaults.push_back("block changed before the view read it: message " + std::to_string(m - WM_USER));
      break;
    }
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

class FeedLinkTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = MainProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "QuoteFeedTestMain";
    RegisterClassA(&wc);
    wc.lpfnWndProc = ViewProc;
    wc.lpszClassName = "QuoteFeedTestView";
    RegisterClassA(&wc);
  }

  void SetUp() override {
    ASSERT_NE(Port("forex-ok"), 0) << "QUOTEFEED_PORTS is not set: run through run-with-server.sh";
    m_main = CreateWindowA("QuoteFeedTestMain", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
    g_view = CreateWindowA("QuoteFeedTestView", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(m_main, nullptr);
    SetTimer(m_main, 1, 20, nullptr);  // keeps the message loop turning, as a GUI's timers do
    g_received.clear();
    g_viewChecks = 0;
    g_viewFaults.clear();
  }

  void TearDown() override {
    GetFreInfo(0xFFFF, nullptr);
    QhInterface(121, nullptr);
    Pump(300);
    EXPECT_TRUE(g_viewFaults.empty()) << g_viewFaults.front();
    DestroyWindow(m_main);
    DestroyWindow(g_view);
  }

  std::vector<uint8_t> Block(int port, const ProxySettings* proxy = nullptr, const char* host = "127.0.0.1") {
    std::vector<uint8_t> b(kConnectBlockSize);
    ConnectFields c = {};
    std::strcpy(c.serverHost, host);
    c.serverPort = port;
    c.window = (uint32_t)(uintptr_t)m_main;
    std::strcpy(c.proxyUser, "0");  // what the terminal hands over when no user is set
    std::strcpy(c.proxyPass, "0");
    if (proxy) {
      std::strcpy(c.proxyHost, "127.0.0.1");
      c.proxyPort = proxy->port;
      c.proxyKind = proxy->kind;
      c.proxyAuth = proxy->auth ? 1 : 0;
      std::strcpy(c.proxyUser, proxy->user);
      std::strcpy(c.proxyPass, proxy->pass);
    }
    WriteConnectBlock(b.data(), c);
    return b;
  }

  static DWORD WINAPI ForexConnectThread(void* block) {
    GetFreInfo(0, block);
    return 0;
  }

  // Connects the forex library the way the terminal does: on a short worker thread.
  void ConnectForex(int port, const ProxySettings* proxy = nullptr, const char* host = "127.0.0.1") {
    m_forexBlock = Block(port, proxy, host);
    HANDLE t = CreateThread(nullptr, 0, ForexConnectThread, m_forexBlock.data(), 0, nullptr);
    WaitForSingleObject(t, 5000);
    CloseHandle(t);
  }

  void ConnectFutures(int port, const ProxySettings* proxy = nullptr, const char* host = "127.0.0.1") {
    std::vector<uint8_t> b = Block(port, proxy, host);
    ASSERT_EQ(QhInterface(120, b.data()), 1);
    std::memset(b.data(), 0xEE, b.size());  // the library copied it on entry
    QhInterface(123, nullptr);
    QhInterface(124, nullptr);
    QhInterface(125, nullptr);
  }

  void Pump(DWORD ms) {
    DWORD start = GetTickCount();
    MSG m;
    while (GetTickCount() - start < ms) {
      while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
  }

  // Pumps until `msg` has arrived (and, when given, with that wParam); the message.
  const Received* WaitFor(UINT msg, DWORD ms, int wParam = -1) {
    DWORD start = GetTickCount();
    MSG m;
    for (;;) {
      for (const Received& r : g_received)
        if (r.msg == WM_USER + msg && (wParam < 0 || r.w == (WPARAM)wParam)) return &r;
      if (GetTickCount() - start > ms) return nullptr;
      while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
  }

  int Count(UINT msg) {
    int n = 0;
    for (const Received& r : g_received) n += r.msg == WM_USER + msg;
    return n;
  }

  HWND m_main = nullptr;
  std::vector<uint8_t> m_forexBlock;
};

}  // namespace

TEST_F(FeedLinkTest, ForexLogInCodeListSnapshotStreamNewsAndCommentary) {
  ConnectForex(Port("forex-ok"));
  GetFreInfo(1, nullptr);  // issued before the log-in completes; it waits for it
  const Received* list = WaitFor(kMsgForexCodeList, 5000);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->w, 0u);
  uint32_t n = GetU16(list->lCopy.data(), 4);
  EXPECT_GE(n, 10u);
  const Received* snap = WaitFor(kMsgForexSnapshot, 3000);
  ASSERT_NE(snap, nullptr);
  EXPECT_EQ(GetU16(snap->lCopy.data(), 0), n);
  ASSERT_NE(WaitFor(kMsgNewsTitles, 3000), nullptr);
  const Received* rt = WaitFor(kMsgForexRealtime, 3000);
  ASSERT_NE(rt, nullptr);
  EXPECT_GT((int)rt->l, 0);
  ASSERT_NE(WaitFor(kMsgPushedMessage, 6000), nullptr);
  EXPECT_GT(g_viewChecks, 4);
}

TEST_F(FeedLinkTest, ForexRequestsAreAnswered) {
  ConnectForex(Port("forex-ok"));
  ASSERT_NE(WaitFor(kMsgForexCodeList, 5000), nullptr);
  uint8_t code[2];
  feedwire::PutU16(code, 0, 1414);
  GetFreInfo(2, code);
  GetFreInfo(3, code);
  uint8_t bars[kForexKLineRequestSize];
  WriteForexKLineRequest(bars, ForexKLineRequest{1414, 6, 255, -1});
  GetFreInfo(4, bars);
  uint8_t info[kForexInfoRequestSize];
  WriteForexInfoRequest(info, ForexInfoRequest{114, 4, 0});
  GetFreInfo(17, info);
  WriteForexInfoRequest(info, ForexInfoRequest{114, 1, 0xFFFF});
  GetFreInfo(16, info);

  const Received* r = WaitFor(kMsgForexTicks, 3000);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(GetU16(r->lCopy.data(), 0), 1414u);
  EXPECT_GT(GetU32(r->wCopy.data(), 0), 0u);
  ASSERT_NE(r = WaitFor(kMsgForexMinutes, 3000), nullptr);
  EXPECT_GT(GetU16(r->wCopy.data(), 4), 0u);
  ASSERT_NE(r = WaitFor(kMsgForexKLines, 3000), nullptr);
  EXPECT_EQ(GetU32(r->wCopy.data(), 0), 255u);
  EXPECT_EQ(GetU16(r->lCopy.data(), 2), 6u);
  ASSERT_NE(r = WaitFor(kMsgInfoContent, 3000), nullptr);
  InfoContentParam p = ReadInfoContentParam(r->lCopy.data());
  EXPECT_EQ(p.kind, 4u);
  EXPECT_EQ(p.length, r->wCopy.size());
  EXPECT_GT(p.length, 0u);
  ASSERT_NE(r = WaitFor(kMsgInfoTitles, 3000), nullptr);
  EXPECT_GT(ReadInfoTitlesParam(r->lCopy.data()).count, 0u);
}

TEST_F(FeedLinkTest, ForexFailurePaths) {
  struct Case {
    const char* port;
    UINT msg;
    int wParam;
  } cases[] = {
      {"forex-closed", kMsgForexLinkError, 1},
      {"forex-silent", kMsgForexLinkError, 1},  // ends by the library's own time-out
      {"forex-refuse", kMsgForexLoginRefused, 0},
  };
  for (const Case& c : cases) {
    g_received.clear();
    ConnectForex(Port(c.port));
    const Received* r = WaitFor(c.msg, 6000, c.wParam);
    ASSERT_NE(r, nullptr) << c.port;
    EXPECT_EQ(Count(kMsgForexCodeList), 0) << c.port;
    Pump(200);
    EXPECT_EQ(Count(kMsgForexLinkError) + Count(kMsgForexLoginRefused), 1) << c.port << ": one report only";
  }
}

TEST_F(FeedLinkTest, ForexLinkDroppedDuringTheSession) {
  ConnectForex(Port("forex-drop"));
  ASSERT_NE(WaitFor(kMsgForexCodeList, 5000), nullptr);
  ASSERT_NE(WaitFor(kMsgForexLinkError, 6000, 0), nullptr);
  EXPECT_EQ(Count(kMsgForexLinkError), 1);
}

TEST_F(FeedLinkTest, FuturesLogInNameTablesCodeListStreamAndRequests) {
  ConnectFutures(Port("futures-ok"));
  const Received* r = WaitFor(kMsgFuturesNameTable2, 5000);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ((size_t)r->l, r->wCopy.size());
  EXPECT_EQ(r->wCopy.size() % 8, 0u);
  ASSERT_NE(WaitFor(kMsgFuturesNameTable1, 1000), nullptr);
  const Received* list = WaitFor(kMsgFuturesCodeList, 3000);
  ASSERT_NE(list, nullptr);
  EXPECT_GT(GetU32(list->lCopy.data(), 4), 10u);
  ASSERT_NE(WaitFor(kMsgFuturesRealtime, 3000), nullptr);

  uint8_t code[8] = {'c', 'u', '0', '6', '0', '1', 0, 0};
  QhInterface(127, code);
  QhInterface(128, code);
  uint8_t bars[kFuturesKLineRequestSize];
  FuturesKLineRequest q = {};
  std::strcpy(q.code, "cu0601");
  q.period = 0;
  q.count = 255;
  q.startTime = -1;
  WriteFuturesKLineRequest(bars, q);
  QhInterface(129, bars);
  ASSERT_NE(r = WaitFor(kMsgFuturesTicks, 3000), nullptr);
  EXPECT_EQ(std::string((const char*)r->lCopy.data(), 6), "cu0601");
  EXPECT_GT(GetU32(r->lCopy.data(), 8), 0u);
  ASSERT_NE(r = WaitFor(kMsgFuturesMinutes, 3000), nullptr);
  ASSERT_NE(r = WaitFor(kMsgFuturesKLines, 3000), nullptr);
  EXPECT_EQ(r->lCopy[14], 255);
  EXPECT_EQ(r->wCopy.size(), 255u * 24);
}

TEST_F(FeedLinkTest, FuturesFailurePaths) {
  struct Case {
    const char* port;
    int code;
  } cases[] = {{"futures-closed", 3}, {"futures-silent", 3}, {"futures-refuse", 5}};
  for (const Case& c : cases) {
    g_received.clear();
    ConnectFutures(Port(c.port));
    ASSERT_NE(WaitFor(kMsgFuturesError, 6000, c.code), nullptr) << c.port;
    EXPECT_EQ(Count(kMsgFuturesCodeList), 0) << c.port;
    EXPECT_EQ(Count(kMsgFuturesReset), 0) << c.port;
  }
}

TEST_F(FeedLinkTest, FuturesLinkDroppedPostsErrorThenReset) {
  ConnectFutures(Port("futures-drop"));
  ASSERT_NE(WaitFor(kMsgFuturesCodeList, 5000), nullptr);
  ASSERT_NE(WaitFor(kMsgFuturesReset, 6000), nullptr);
  const Received* err = WaitFor(kMsgFuturesError, 0, 4);
  ASSERT_NE(err, nullptr);
  EXPECT_LT(err, WaitFor(kMsgFuturesReset, 0)) << "the error comes before the reset";
}

// Messages still queued when the terminal disconnects keep their blocks; once all
// are handled, the library holds none.
TEST_F(FeedLinkTest, DisconnectKeepsQueuedBlocksAndLaterReleasesAll) {
  ConnectFutures(Port("futures-ok"));
  ConnectForex(Port("forex-ok"));
  ASSERT_NE(WaitFor(kMsgFuturesCodeList, 5000), nullptr);
  ASSERT_NE(WaitFor(kMsgForexCodeList, 5000), nullptr);
  Sleep(1000);  // let the live streams queue up unhandled
  int heldFx = 0, heldQh = 0;
  GetFreInfo(QUOTEFEED_CMD_BLOCKS_HELD, &heldFx);
  QhInterface(QUOTEFEED_CMD_BLOCKS_HELD, &heldQh);
  EXPECT_GT(heldFx, 0);
  EXPECT_GT(heldQh, 0);
  GetFreInfo(0xFFFF, nullptr);
  QhInterface(121, nullptr);
  size_t before = g_received.size();
  Pump(1000);
  EXPECT_GT(g_received.size(), before) << "queued messages are still delivered";
  for (const Received& r : g_received) {
    if (r.msg != WM_USER + kMsgFuturesRealtime) continue;
    for (size_t i = 0; i < r.wCopy.size(); i += kFuturesRealtimeEntrySize)
      ASSERT_NE(r.wCopy[i], 0xDD) << "a block was released before its message was handled";
  }
  GetFreInfo(QUOTEFEED_CMD_BLOCKS_HELD, &heldFx);
  QhInterface(QUOTEFEED_CMD_BLOCKS_HELD, &heldQh);
  EXPECT_EQ(heldFx, 0);
  EXPECT_EQ(heldQh, 0);
}

// Each library logs in through each kind of proxy, with and without credentials, and
// the proxy counts the tunnels it carried.
TEST_F(FeedLinkTest, BothLibrariesLogInThroughEachProxyKind) {
  ASSERT_NE(ProxyPort("control-stats"), 0) << "QUOTEFEED_PROXIES is not set: run through run-with-proxy.sh";
  struct Case {
    const char* proxy;
    ProxySettings settings;
    const char* host;  // SOCKS4 carries an address, so the name is not usable there
  } cases[] = {
      {"http-open", {4, 0, false, "0", "0"}, kProxyOnlyHost},
      {"http-auth", {4, 0, true, "zolt", "pa ss:9"}, kProxyOnlyHost},
      {"socks4-open", {1, 0, false, "0", "0"}, "127.0.0.1"},
      {"socks4-auth", {1, 0, true, "zolt", "not sent"}, "127.0.0.1"},
      {"socks4a-open", {2, 0, false, "0", "0"}, kProxyOnlyHost},
      {"socks5-open", {3, 0, false, "0", "0"}, kProxyOnlyHost},
      {"socks5-auth", {3, 0, true, "zolt", "pa ss:9"}, kProxyOnlyHost},
  };
  for (Case& c : cases) {
    c.settings.port = ProxyPort(c.proxy);
    ASSERT_NE(c.settings.port, 0) << c.proxy;
    int before = Tunnels(c.proxy);
    ASSERT_GE(before, 0) << c.proxy;
    g_received.clear();
    ConnectForex(Port("forex-ok"), &c.settings, c.host);
    ConnectFutures(Port("futures-ok"), &c.settings, c.host);
    const Received* fx = WaitFor(kMsgForexCodeList, 5000);
    EXPECT_NE(fx, nullptr) << c.proxy << ": forex code list";
    if (fx) {
      EXPECT_GE(GetU16(fx->lCopy.data(), 4), 10u) << c.proxy;
    }
    EXPECT_NE(WaitFor(kMsgForexRealtime, 3000), nullptr) << c.proxy << ": forex stream";
    const Received* qh = WaitFor(kMsgFuturesCodeList, 5000);
    EXPECT_NE(qh, nullptr) << c.proxy << ": futures code list";
    if (qh) {
      EXPECT_GT(GetU32(qh->lCopy.data(), 4), 10u) << c.proxy;
    }
    EXPECT_EQ(Count(kMsgForexLinkError), 0) << c.proxy;
    EXPECT_EQ(Count(kMsgFuturesError), 0) << c.proxy;
    EXPECT_EQ(Tunnels(c.proxy), before + 2) << c.proxy;
    GetFreInfo(0xFFFF, nullptr);
    QhInterface(121, nullptr);
    Pump(200);
  }
}

// A proxy that fails ends in the proxy's own codes, once per link: 2 (forex) and 1
// (futures) when it cannot be reached or does not open the tunnel, 3 and 2 when it
// refuses the credentials; one that could not reach the server behind it ends as an
// unreachable server does (1 and 3).
TEST_F(FeedLinkTest, ProxyFailuresEndInTheProxysOwnCodes) {
  ASSERT_NE(ProxyPort("control-stats"), 0) << "QUOTEFEED_PROXIES is not set: run through run-with-proxy.sh";
  const int proxy[2] = {kForexProxyFailed, kFuturesProxyFailed};
  const int credentials[2] = {kForexProxyAuthFailed, kFuturesProxyAuthFailed};
  const int server[2] = {kForexServerUnreachable, kFuturesServerUnreachable};
  struct Case {
    const char* name;
    int proxyPort;
    ProxySettings settings;
    const char* host;
    int serverPort;  // 0: the ok port of each library
    const char* counted;  // a proxy port whose tunnel count must not move
    const int* codes;     // forex, futures
  } cases[] = {
      {"http wrong password", ProxyPort("http-auth"), {4, 0, true, "zolt", "wrong"}, kProxyOnlyHost, 0, "http-auth",
       credentials},
      {"http without credentials", ProxyPort("http-auth"), {4, 0, false, "0", "0"}, kProxyOnlyHost, 0, "http-auth",
       credentials},
      {"socks4 wrong user", ProxyPort("socks4-auth"), {1, 0, true, "other", "x"}, "127.0.0.1", 0, "socks4-auth",
       credentials},
      {"socks5 wrong password", ProxyPort("socks5-auth"), {3, 0, true, "zolt", "wrong"}, kProxyOnlyHost, 0,
       "socks5-auth", credentials},
      {"socks5 without credentials", ProxyPort("socks5-auth"), {3, 0, false, "0", "0"}, kProxyOnlyHost, 0,
       "socks5-auth", credentials},
      {"http refused", ProxyPort("http-refuse"), {4, 0, false, "0", "0"}, kProxyOnlyHost, 0, "http-refuse", proxy},
      {"socks4 refused", ProxyPort("socks4-refuse"), {1, 0, false, "0", "0"}, "127.0.0.1", 0, "socks4-refuse", proxy},
      {"socks5 refused", ProxyPort("socks5-refuse"), {3, 0, false, "0", "0"}, kProxyOnlyHost, 0, "socks5-refuse",
       proxy},
      {"socks4 spoken to an http proxy", ProxyPort("http-open"), {1, 0, false, "0", "0"}, "127.0.0.1", 0,
       "http-open", proxy},
      {"plain socks4 to a 4A-only proxy", ProxyPort("socks4a-open"), {1, 0, false, "0", "0"}, "127.0.0.1", 0,
       "socks4a-open", proxy},
      {"proxy port closed", Port("forex-closed"), {3, 0, false, "0", "0"}, kProxyOnlyHost, 0, "socks5-open", proxy},
      {"proxy never answers", ProxyPort("socks5-silent"), {3, 0, false, "0", "0"}, kProxyOnlyHost, 0, "socks5-open",
       proxy},
      {"server behind the http proxy closed", ProxyPort("http-open"), {4, 0, false, "0", "0"}, "127.0.0.1", -1,
       "http-open", server},
      {"server behind the socks5 proxy closed", ProxyPort("socks5-open"), {3, 0, false, "0", "0"}, "127.0.0.1", -1,
       "socks5-open", server},
  };
  for (Case& c : cases) {
    ASSERT_NE(c.proxyPort, 0) << c.name;
    c.settings.port = c.proxyPort;
    int before = Tunnels(c.counted);
    g_received.clear();
    ConnectForex(c.serverPort ? Port("forex-closed") : Port("forex-ok"), &c.settings, c.host);
    ConnectFutures(c.serverPort ? Port("futures-closed") : Port("futures-ok"), &c.settings, c.host);
    // Well within two time-outs (1.5 s each under test): the handshake has no wait of its own.
    EXPECT_NE(WaitFor(kMsgForexLinkError, 4000, c.codes[0]), nullptr) << c.name << ": forex's code";
    EXPECT_NE(WaitFor(kMsgFuturesError, 4000, c.codes[1]), nullptr) << c.name << ": futures' code";
    Pump(100);
    EXPECT_EQ(Count(kMsgForexCodeList) + Count(kMsgFuturesCodeList), 0) << c.name;
    EXPECT_EQ(Count(kMsgForexLoginRefused), 0) << c.name;
    EXPECT_EQ(Count(kMsgForexLinkError), 1) << c.name << ": one report only";
    EXPECT_EQ(Count(kMsgFuturesError), 1) << c.name << ": one report only";
    EXPECT_EQ(Tunnels(c.counted), before) << c.name;
    GetFreInfo(0xFFFF, nullptr);
    QhInterface(121, nullptr);
  }
}

// A proxy kind the libraries do not know, or one without an address, leaves the link
// to connect directly.
TEST_F(FeedLinkTest, UnusableProxySettingsConnectDirectly) {
  ProxySettings unknownKind = {7, ProxyPort("http-open"), false, "0", "0"};
  ProxySettings noPort = {4, 0, false, "0", "0"};
  for (const ProxySettings* p : {&unknownKind, &noPort}) {
    g_received.clear();
    int before = Tunnels("http-open");
    ConnectForex(Port("forex-ok"), p);
    EXPECT_NE(WaitFor(kMsgForexCodeList, 5000), nullptr) << p->kind;
    EXPECT_EQ(Tunnels("http-open"), before) << p->kind;
    GetFreInfo(0xFFFF, nullptr);
  }
}

// ---- a hostile server ---------------------------------------------------------

namespace {

// The control port answers while this thread waits for it; the test window's
// messages wait meanwhile, as a busy terminal's would.
struct PendingOrder {
  std::string line, reply;
  HANDLE thread = nullptr;
  static DWORD WINAPI Main(void* p) {
    PendingOrder* o = (PendingOrder*)p;
    o->reply = zolttest::QuoteServerOrder(o->line);
    return 0;
  }
  void Start(const std::string& l) {
    line = l;
    thread = CreateThread(nullptr, 0, Main, this, 0, nullptr);
  }
  bool Done(DWORD ms = 0) { return WaitForSingleObject(thread, ms) == WAIT_OBJECT_0; }
  ~PendingOrder() {
    if (thread) {
      WaitForSingleObject(thread, 120000);
      CloseHandle(thread);
    }
  }
};

int BlocksHeld(bool forex) {
  int held = -1;
  (forex ? GetFreInfo : QhInterface)(QUOTEFEED_CMD_BLOCKS_HELD, &held);
  return held;
}

unsigned BlockSizeOf(bool forex, const void* address) {
  QuoteBlockQuery q = {address, 0xFFFFFFFF};
  (forex ? GetFreInfo : QhInterface)(QUOTEFEED_CMD_BLOCK_SIZE, &q);
  return q.size;
}

}  // namespace

class HostileServerTest : public FeedLinkTest {
 protected:
  void SetUp() override {
    FeedLinkTest::SetUp();
    ASSERT_NE(Port("control-ok"), 0) << "the quote server's control port";
  }

  // A fresh log-in to the hostile port of one library; true once its code list came.
  bool LogIn(bool forex) {
    g_received.clear();
    if (forex) {
      ConnectForex(Port("forex-hostile"));
      return WaitFor(kMsgForexCodeList, 5000) != nullptr;
    }
    ConnectFutures(Port("futures-hostile"));
    return WaitFor(kMsgFuturesCodeList, 5000) != nullptr;
  }

  // Sends one order while the messages it causes are handled here.
  std::string Send(const std::string& line) {
    PendingOrder o;
    o.Start(line);
    while (!o.Done(10)) Pump(10);
    return o.reply;
  }
};

// Every frame that does not fit ends its link with the one notice of a lost link,
// and nothing of it, nor anything after it, reaches the window.
TEST_F(HostileServerTest, FramesThatDoNotFitAreNeverPostedAndCloseTheLink) {
  for (bool forex : {true, false}) {
    const char* kind = forex ? "forex" : "futures";
    ASSERT_TRUE(LogIn(forex)) << kind;
    std::string count = Send(std::string(kind) + " count");
    ASSERT_EQ(count.compare(0, 3, "ok "), 0) << count;
    int cases = std::atoi(count.c_str() + 3);
    ASSERT_GT(cases, 30);
    for (int i = 0; i < cases; ++i) {
      if (i > 0) {
        ASSERT_TRUE(LogIn(forex)) << kind << " case " << i;
      }
      size_t before = g_received.size();
      ASSERT_EQ(Send(std::string(kind) + " case " + std::to_string(i)), "ok") << kind << " case " << i;
      const Received* lost = forex ? WaitFor(kMsgForexLinkError, 5000, 0) : WaitFor(kMsgFuturesReset, 5000);
      ASSERT_NE(lost, nullptr) << kind << " case " << i << ": the link closes";
      Pump(50);
      for (size_t k = before; k < g_received.size(); ++k) {
        UINT m = g_received[k].msg - WM_USER;
        bool notice = forex ? m == kMsgForexLinkError && g_received[k].w == 0
                            : (m == kMsgFuturesError && g_received[k].w == 4) || m == kMsgFuturesReset;
        bool stream = forex ? m == kMsgForexRealtime || m == kMsgPushedMessage || m == kMsgForexSnapshot ||
                                  m == kMsgNewsTitles
                            : m == kMsgFuturesRealtime;
        EXPECT_TRUE(notice || stream) << kind << " case " << i << " posted message " << m;
      }
      EXPECT_EQ(Count(forex ? (UINT)kMsgForexLinkError : (UINT)kMsgFuturesError), 1) << kind << " case " << i;
    }
  }
}

// Frames as large as their counts allow are handed over whole, each block with the
// size the library reports for it.
TEST_F(HostileServerTest, LargeFramesArriveWholeWithTheirSizes) {
  struct Case {
    bool forex;
    UINT msg;
    size_t wSize, lSize;
  } cases[] = {
      {true, kMsgForexMinutes, 6 + 4 * 65535, 2},
      {true, kMsgForexRealtime, 4 + 10 * 65535, 0},
      {true, kMsgNewsTitles, 110 * 65535, 4},
      {false, kMsgFuturesMinutes, 10 * 65535, 12},
      {false, kMsgFuturesRealtime, 36 * 65535, 0},
  };
  for (bool forex : {true, false}) {
    ASSERT_TRUE(LogIn(forex));
    std::string count = Send(std::string(forex ? "forex" : "futures") + " large count");
    int large = std::atoi(count.c_str() + 3);
    for (int i = 0; i < large; ++i)
      ASSERT_EQ(Send(std::string(forex ? "forex" : "futures") + " large " + std::to_string(i)), "ok");
    for (const Case& c : cases) {
      if (c.forex != forex) continue;
      // The server has written them; the library may still be reading.
      const Received* r = nullptr;
      DWORD start = GetTickCount();
      while (!r && GetTickCount() - start < 10000) {
        for (const Received& x : g_received)
          if (x.msg == WM_USER + c.msg && x.wCopy.size() == c.wSize) r = &x;
        if (!r) Pump(20);
      }
      ASSERT_NE(r, nullptr) << c.msg;
      EXPECT_EQ(r->lCopy.size(), c.lSize) << c.msg;
    }
    EXPECT_EQ(Count(forex ? (UINT)kMsgForexLinkError : (UINT)kMsgFuturesError), 0);
  }
}

// The library answers the size of each block it holds, for its start only.
TEST_F(HostileServerTest, BlockSizesAreKnownForHeldBlocksOnly) {
  ASSERT_TRUE(LogIn(false));
  QhInterface(127, (void*)"cu0601\0\0");
  MSG m;
  bool checked = false;
  DWORD start = GetTickCount();
  while (!checked && GetTickCount() - start < 5000) {
    // Only the reply is taken from the queue, so it is looked at before its handler.
    if (!PeekMessageA(&m, m_main, WM_USER + kMsgFuturesTicks, WM_USER + kMsgFuturesTicks, PM_REMOVE)) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
      continue;
    }
    const uint8_t* w = (const uint8_t*)m.wParam;
    const uint8_t* l = (const uint8_t*)m.lParam;
    EXPECT_EQ(BlockSizeOf(false, l), kFuturesSeriesParamSize);
    EXPECT_EQ(BlockSizeOf(false, w), 22u * GetU32(l, 8));
    EXPECT_EQ(BlockSizeOf(false, w + 1), 0u) << "inside a block is not a block";
    EXPECT_EQ(BlockSizeOf(true, w), 0u) << "the other library's";
    EXPECT_EQ(BlockSizeOf(false, &m), 0u);
    DispatchMessageA(&m);
    checked = true;
  }
  EXPECT_TRUE(checked);
}

// A window that falls behind holds the link back: what the library holds stays
// bounded while the server floods, and everything held is delivered afterwards.
TEST_F(HostileServerTest, AFloodIsHeldBackWhileTheWindowIsBusy) {
  ASSERT_TRUE(LogIn(true));
  Pump(200);
  PendingOrder flood;
  flood.Start("forex flood 2 20000");  // large messages: few of them fill the sockets
  // No pumping meanwhile: the window's thread is busy. The library fills up to its
  // bound at once; a flood it did not hold back would pass it within moments.
  int most = 0;
  DWORD start = GetTickCount();
  while (most < 40 && GetTickCount() - start < 10000) {
    most = std::max(most, BlocksHeld(true));
    Sleep(5);
  }
  EXPECT_GE(most, 40) << "the flood reached the library";
  for (DWORD at = GetTickCount(); GetTickCount() - at < 1000; Sleep(5)) most = std::max(most, BlocksHeld(true));
  EXPECT_LE(most, 64 + 16) << "at most the messages in flight, and a few of the live stream";
  while (!flood.Done(10)) Pump(10);
  ASSERT_EQ(flood.reply.compare(0, 3, "ok "), 0) << flood.reply;
  Pump(300);
  EXPECT_GT(Count(kMsgForexRealtime), 40);
  EXPECT_EQ(Count(kMsgForexLinkError), 0);
}
