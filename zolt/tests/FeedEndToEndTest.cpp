// The terminal's feed path end to end under Wine: the feed adapter connects both
// quote client libraries to a live quote server (started by run-with-server.sh), a
// window stands in for the main frame and hands each message to the decoders, and
// the master security list is checked as the views would read it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "market/FeedDecoders.h"
#include "market/SecurityList.h"
#include "platform/quotefeed/QuoteMessages.h"
#include "tests/support/QuoteServerPorts.h"
#include "zolt/QuoteLibraries.h"

namespace {

int Port(const char* name) { return zolttest::QuoteServerPort(name); }

// A window procedure has no object of its own, so what it decodes for the test goes into these
// globals. It runs on the thread that created the window, the same one that pumps and checks, so
// no lock is needed.
FeedLinkFlags g_flags;
FuturesNameTable g_names;
int g_bothLists = 0, g_realtime = 0, g_f10 = 0, g_news = 0, g_pushed = 0;
std::string g_f10Text;

// Each block as big as the library that posted it says.
Part Fx(uintptr_t p) { return GetFeedAdapter().ForexBlock(p); }
Part Qh(uintptr_t p) { return GetFeedAdapter().FuturesBlock(p); }

// Depending on the message, w and l carry block addresses or, in l, a plain number. The counters
// go up only when a decoder reports success, so a wait on one means decoded data and not just an
// arrived message.
LRESULT CALLBACK FrameProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  CSecurityList& list = GetSecurityList();
  switch (m) {
    // Both code list decoders work on the same g_flags, and a 1 from either one counts as both
    // lists being in. The test therefore does not depend on which link answers first.
    case WM_FOREX_CODELIST: g_bothLists += DecodeForexCodeList(list, Fx(l), g_flags) == 1; return 0;
    // The names are kept in g_names because the futures code list, a separate message, is decoded
    // with them.
    case WM_FUTURES_NAMETABLE2: StoreFuturesNameTable(g_names, Qh(w), (int32_t)l); return 0;
    case WM_FUTURES_CODELIST: g_bothLists += DecodeFuturesCodeList(list, Qh(w), Qh(l), g_names, g_flags) == 1; return 0;
    case WM_FOREX_SNAPSHOT: DecodeForexSnapshot(list, Fx(l)); return 0;
    case WM_FOREX_REALTIME: g_realtime += DecodeForexRealtime(list, Fx(w), (int32_t)l) > 0; return 0;
    case WM_FUTURES_REALTIME: g_realtime += DecodeFuturesRealtime(list, Qh(w), (int32_t)l) > 0; return 0;
    case WM_FOREX_KLINES: DecodeForexKLines(list, Fx(w), Fx(l)); return 0;
    case WM_FUTURES_KLINES: DecodeFuturesKLines(list, Qh(w), Qh(l)); return 0;
    case WM_FOREX_TICKS: DecodeForexTicks(list, Fx(w), Fx(l)); return 0;
    case WM_FUTURES_TICKS: DecodeFuturesTicks(list, Qh(w), Qh(l)); return 0;
    case WM_FUTURES_MINUTES: DecodeFuturesMinutes(list, Qh(w), Qh(l)); return 0;
    case WM_NEWS_TITLES: g_news += DecodeNewsTitles(list, Fx(w), Fx(l)) > 0; return 0;
    case WM_PUSHED_MESSAGE: {
      PushedMessage pm;
      g_pushed += DecodePushedMessage(Fx(w), Fx(l), pm);
      return 0;
    }
    case WM_INFO_CONTENT: {
      InfoContentAction a = DecodeInfoContent(list, Fx(w), Fx(l));
      if (a.what == InfoContentAction::kF10) {
        ++g_f10;
        // Copied by length, so the text needs no terminator, and the test can search it after the
        // handler has returned.
        g_f10Text.assign((const char*)a.text, a.length);
      }
      return 0;
    }
    default: return DefWindowProcA(h, m, w, l);
  }
}

class FeedEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "FeedEndToEndFrame";
    RegisterClassA(&wc);
    m_frame = CreateWindowA("FeedEndToEndFrame", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
    SetTimer(m_frame, 1, 20, nullptr);
  }
  void TearDown() override {
    // The links close while the window they post to still exists.
    GetFeedAdapter().Disconnect();
    DestroyWindow(m_frame);
  }
  // Handlers run only inside DispatchMessageA, so the awaited state can change only while this
  // loop pumps. The condition is tested before the clock, so one that already holds returns true
  // at once.
  template <typename Done>
  bool PumpUntil(DWORD ms, Done done) {
    DWORD start = GetTickCount();
    MSG m;
    while (!done()) {
      // Unsigned subtraction gives the right elapsed time even when the tick count wraps to 0 in
      // between.
      if (GetTickCount() - start > ms) return false;
      while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
      // Sleeps until a message comes or 10 ms pass, so the loop neither spins nor misses its time
      // limit on an empty queue. Both outcomes just go round again, so the result is not used.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
  }
  // Gives null for a code the list does not have. The test keeps the returned pointers across
  // later messages, so it relies on the records staying where they are.
  CSecurity* Rec(const char* code) {
    int i = -1;
    return GetSecurityList().Lookup(code, nullptr, &i) ? GetSecurityList().GetRecordAt(i) : nullptr;
  }
  HWND m_frame = nullptr;
};

}  // namespace

TEST_F(FeedEndToEndTest, LogInFillsTheMasterListAndRequestsLandInTheirSeries) {
  CFeedAdapter& feed = GetFeedAdapter();
  // Window handles have only 32 significant bits, even in a 64-bit process, so the cast loses
  // nothing.
  uint32_t frame = (uint32_t)(uintptr_t)m_frame;
  ASSERT_EQ(feed.ConnectForex(frame, "127.0.0.1", Port("forex-ok")), 1);
  feed.ConnectFutures(frame, "127.0.0.1", Port("futures-ok"));
  feed.Poll();
  // This also covers the futures link, whose connect result is not looked at: without its code
  // list the count stays 0.
  ASSERT_TRUE(PumpUntil(8000, [] { return g_bothLists > 0; })) << "both code lists";
  CSecurity* usdx = Rec("1414");
  CSecurity* cu = Rec("cu0601");
  ASSERT_NE(usdx, nullptr);
  ASSERT_NE(cu, nullptr);
  EXPECT_EQ(usdx->GetMarket(), kMarketJZWH);
  EXPECT_STREQ(usdx->GetName(), "美元指数");
  EXPECT_EQ(Rec("103")->GetMarket(), kMarketGCWH);
  EXPECT_EQ(cu->GetMarket(), kMarketSHQH);
  EXPECT_STREQ(cu->GetName(), "铜0601");
  EXPECT_EQ(Rec("m0601")->GetMarket(), kMarketDLQH);
  EXPECT_EQ(Rec("SR601")->GetMarket(), kMarketZZQH);
  EXPECT_GT(cu->GetQuote().last, 0);
  ASSERT_TRUE(PumpUntil(5000, [&] { return IsPresent(usdx->GetQuote().last); })) << "snapshot or live quote";
  // The count is shared by both feeds, so two updates from one of them are enough.
  ASSERT_TRUE(PumpUntil(5000, [] { return g_realtime >= 2; })) << "live quotes";

  // Bars through the security record, as a chart asks for them.
  usdx->RequestKLine(kCycle60Min, 0);
  cu->RequestKLine(kCycleDay, 0);
  // The two requests are under way together, and the wait ends only when both series have bars.
  ASSERT_TRUE(PumpUntil(5000, [&] {
    return usdx->GetKLine(kCycle60Min).GetSize() > 0 && cu->GetKLine(kCycleDay).GetSize() > 0;
  }));
  // A page is 255 bars: without the forming bar 255 - 1 = 254 remain here, while the daily futures
  // page below is stored whole.
  EXPECT_EQ(usdx->GetKLine(kCycle60Min).GetSize(), 254) << "a full page, its forming bar not stored";
  EXPECT_EQ(cu->GetKLine(kCycleDay).GetSize(), 255);
  EXPECT_EQ(usdx->GetKLine(kCycleDay).GetSize(), 0) << "nothing lands in another series";
  // The next page goes before the first bar.
  int32_t first = cu->GetKLine(kCycleDay).GetAt(0)->time;
  cu->RequestKLine(kCycleDay, 1);
  // Any size above 255 shows that a second page was added. The time of bar 0 was read before the
  // request, because older bars go in front and move the rest up.
  ASSERT_TRUE(PumpUntil(5000, [&] { return cu->GetKLine(kCycleDay).GetSize() > 255; }));
  EXPECT_LT(cu->GetKLine(kCycleDay).GetAt(0)->time, first);

  feed.RequestTicks(*cu);
  ASSERT_TRUE(PumpUntil(5000, [&] { return cu->GetTickArray().GetSize() > 0; }));

  feed.RequestInfoFile("114", 4, 0);
  ASSERT_TRUE(PumpUntil(5000, [] { return g_f10 > 0; }));
  EXPECT_NE(g_f10Text.find("基本资料"), std::string::npos);
  // The test asks for neither of these. The counters run from the connect on, so titles and
  // commentary that came during earlier waits count too.
  ASSERT_TRUE(PumpUntil(5000, [] { return g_news > 0 && g_pushed > 0; })) << "news titles and commentary";
  EXPECT_GT(GetSecurityList().GetNewsArray().GetSize(), 0);
}
