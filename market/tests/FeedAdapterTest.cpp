/*
 * Checks which commands CFeedAdapter sends to the quote libraries, and with what blocks, without a
 * real library or a network. The adapter calls a recorder through IQuoteLibraries; the recorder
 * notes library and command and copies the block, and the tests decode that copy with the
 * feedpayload readers. Requests for bars, ticks and minutes depend on what is already held,
 * connects on the proxy settings and on whether a forex connect still runs. Calls pile up in
 * order, so a loop that sends requests clears the recorder before each row.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "market/FeedAdapter.h"
#include "market/Security.h"
#include "platform/quotefeed/FeedWire.h"

using namespace feedpayload;

namespace {

// A block arrives as a bare pointer, so its size has to follow from the command. The numbers must
// agree with the layouts the readers expect: command 4 copies 12 bytes, which
// ReadForexKLineRequest then decodes. A command not listed here, such as 123, copies nothing.
size_t RequestBlockSize(int command) {
  switch (command) {
    case 0: case 120: return kConnectBlockSize;
    case 2: case 3: return 2;
    case 4: return 12;
    case 16: case 17: return 8;
    case 127: case 128: return 8;
    case 129: return 14;
    default: return 0;
  }
}

// The block is a copy, so a test can read it whatever the adapter does with its own buffer
// afterwards. It stays empty when the command came with a null block or has no listed size.
struct Call {
  char library;  // 'F' forex, 'Q' futures
  int command;
  std::vector<uint8_t> block;
};

class CRecordingLibraries : public IQuoteLibraries {
 public:
  int Forex(int command, void* block) override { return Record('F', command, block); }
  int Futures(int command, void* block) override { return Record('Q', command, block); }
  // A refused start returns before Record, so only accepted connects appear, as 'F' with command
  // 0. With keepInFlight false the connect counts as finished at once and the next is accepted;
  // with true it runs until the end of the test.
  bool StartForexConnect(void* record) override {
    if (inFlight) return false;
    Record('F', 0, record);
    inFlight = keepInFlight;
    return true;
  }
  bool IsForexConnectInFlight() override { return inFlight; }

  std::vector<Call> calls;
  bool inFlight = false, keepInFlight = false;
  // The answer to each Forex and Futures call. It differs from the return values the tests expect
  // of the adapter (-1, 0, 1 and 2), so a library's answer passed through by mistake would show.
  int result = 7;

 private:
  int Record(char lib, int command, void* block) {
    Call c{lib, command, {}};
    size_t n = RequestBlockSize(command);
    if (block && n) c.block.assign((uint8_t*)block, (uint8_t*)block + n);
    calls.push_back(c);
    return result;
  }
};

class CFixedProxy : public IProxySource {
 public:
  ProxySettings GetProxySettings() override { return settings; }
  // In order: host, port, use, confirm, user, password. All are texts, and the adapter has to turn
  // port, use and confirm into numbers for the connect record.
  ProxySettings settings{"proxy.local", "1080", "2", "1", "user", "secret"};
};

class FeedAdapterTest : public ::testing::Test {
 protected:
  void SetUp() override { adapter.SetLibraries(&libs); }
  CFeedAdapter adapter;
  CRecordingLibraries libs;
};

KLineBar Bar(int32_t time) {
  KLineBar b = {};
  b.time = time;
  b.open = b.high = b.low = b.close = 1;
  return b;
}

}  // namespace

TEST_F(FeedAdapterTest, KLineRequestsFollowTheSeriesState) {
  CKLineSeries empty;
  CKLineSeries filled;
  filled.Add(Bar(1000));
  filled.Add(Bar(2000));
  // Holds the same two bars as filled but is marked as having no more history, which must stop a
  // request even with force.
  CKLineSeries ended = filled;
  ended.SetMoreHistory(0);
  // The period in the block is the cycle less one; the start is the time of the first bar held, or
  // -1 when there is none. The third row has cycle 5, bars at 1000 and 2000 and force 1, so it
  // expects period 4 and start 1000.
  struct Case {
    const char* what;
    MarketTag market;
    int cycle;
    const CKLineSeries* series;
    int force;
    int command;    // -1: nothing sent
    int32_t start;  // start time expected in the block
  } cases[] = {
      {"empty forex day series", kMarketJZWH, 7, &empty, 0, 4, -1},
      {"filled without force", kMarketJZWH, 7, &filled, 0, -1, 0},
      {"filled with force asks before the first bar", kMarketGCWH, 5, &filled, 1, 4, 1000},
      {"history ended", kMarketJZWH, 7, &ended, 1, -1, 0},
      {"quarter is never asked", kMarketJZWH, 10, &empty, 0, -1, 0},
      {"cycle 0", kMarketJZWH, 0, &empty, 0, -1, 0},
      {"futures month", kMarketSHQH, 9, &empty, 0, 129, -1},
      {"unknown market goes to futures", kMarketUKNW, 1, &filled, 1, 129, 1000},
  };
  for (const Case& c : cases) {
    libs.calls.clear();
    // A forex code travels as an integer and must be numeric, while a futures code travels as
    // text.
    adapter.RequestKLines(IsForexMarket(c.market) ? "1414" : "cu0601", c.market, c.cycle, *c.series, c.force);
    if (c.command < 0) {
      EXPECT_TRUE(libs.calls.empty()) << c.what;
      continue;
    }
    // This has to be an ASSERT, because the next line reads the first call.
    ASSERT_EQ(libs.calls.size(), 1u) << c.what;
    const Call& call = libs.calls[0];
    EXPECT_EQ(call.command, c.command) << c.what;
    if (c.command == 4) {
      ForexKLineRequest r = ReadForexKLineRequest(call.block.data());
      EXPECT_EQ(r.code, 1414u);
      EXPECT_EQ(r.period, (uint32_t)c.cycle - 1) << c.what;
      EXPECT_EQ(r.count, 255u);
      EXPECT_EQ(r.startTime, c.start) << c.what;
    } else {
      FuturesKLineRequest r = ReadFuturesKLineRequest(call.block.data());
      EXPECT_STREQ(r.code, "cu0601");
      EXPECT_EQ(r.period, (uint32_t)c.cycle - 1) << c.what;
      EXPECT_EQ(r.count, 255u);
      EXPECT_EQ(r.startTime, c.start) << c.what;
    }
  }
}

TEST_F(FeedAdapterTest, TicksAndMinutesOnlyWhileNoneAreHeld) {
  CSecurity fx;
  fx.SetCode(kMarketJZWH, "1414");
  CSecurity qh;
  qh.SetCode(kMarketDLQH, "m0601abc");
  adapter.RequestTicks(fx);
  adapter.RequestMinutes(qh);
  ASSERT_EQ(libs.calls.size(), 2u);
  EXPECT_EQ(libs.calls[0].command, 2);
  EXPECT_EQ(feedwire::GetU16(libs.calls[0].block.data(), 0), 1414u);
  EXPECT_EQ(libs.calls[1].command, 128);
  EXPECT_EQ(0, std::memcmp(libs.calls[1].block.data(), "m0601abc", 8));  // all eight bytes, no terminator

  TickRecord t = {};
  fx.GetTickArray().Add(t);
  MinuteRecord m = {};
  qh.GetMinuteArray().Add(m);
  qh.GetMinuteArray().Add(m);
  libs.calls.clear();
  // Neither request sends anything now, but the answers differ: one tick held gives 0, two minutes
  // held give 2.
  EXPECT_EQ(adapter.RequestTicks(fx), 0);
  EXPECT_EQ(adapter.RequestMinutes(qh), 2);  // the minutes already held
  EXPECT_TRUE(libs.calls.empty());
}

// The settings' 1 becomes the libraries' 4, and 2 to 4 each move down by one. A number outside 1
// to 4, an empty text and null all give 0, no proxy.
TEST_F(FeedAdapterTest, ProxyKindsFollowTheLibrariesNumbering) {
  struct Case {
    const char* use;
    uint8_t kind;
  } cases[] = {{"0", 0}, {"1", 4}, {"2", 1}, {"3", 2}, {"4", 3}, {"7", 0}, {"", 0}, {nullptr, 0}};
  for (const Case& c : cases) EXPECT_EQ(ProxyKindFromUse(c.use), c.kind) << (c.use ? c.use : "null");
}

TEST_F(FeedAdapterTest, ConnectForexFillsTheRecordFromTheProxySettings) {
  CFixedProxy proxy;
  adapter.SetProxySource(&proxy);
  ASSERT_EQ(adapter.ConnectForex(0x1234, "127.0.0.1", 7001), 1);
  ASSERT_EQ(libs.calls.size(), 1u);
  ConnectFields c = ReadConnectBlock(libs.calls[0].block.data());
  EXPECT_STREQ(c.serverHost, "127.0.0.1");
  EXPECT_EQ(c.serverPort, 7001);
  EXPECT_STREQ(c.proxyHost, "proxy.local");
  EXPECT_EQ(c.proxyPort, 1080);
  EXPECT_EQ(c.proxyKind, 1u);  // "2" is SOCKS4
  EXPECT_EQ(c.proxyAuth, 1u);
  EXPECT_STREQ(c.proxyUser, "user");
  EXPECT_STREQ(c.proxyPass, "secret");
  EXPECT_EQ(c.window, 0x1234u);
}

// A text longer than its field is never cut: nothing connects, and the check says
// which text it was. The proxy's texts matter only when they are used.
TEST_F(FeedAdapterTest, TextsThatDoNotFitTheirFieldsConnectNothing) {
  // Each pair lies on both sides of a limit: 63 characters fit a host field and 64 do not; 99 fit
  // a user or password field and 100 do not.
  std::string h63(63, 'h'), h64(64, 'h'), u99(99, 'u'), u100(100, 'u');
  struct Case {
    const char* what;
    const char *host, *address, *use, *confirm, *user, *pass;
    ConnectFieldFit fit;
  } cases[] = {
      {"all at their longest", h63.c_str(), h63.c_str(), "1", "1", u99.c_str(), u99.c_str(), kConnectFieldsFit},
      {"server host", h64.c_str(), "p", "1", "0", "u", "p", kServerHostTooLong},
      {"proxy host", "h", h64.c_str(), "3", "0", "u", "p", kProxyHostTooLong},
      {"proxy user", "h", "p", "4", "1", u100.c_str(), "p", kProxyUserTooLong},
      {"proxy password", "h", "p", "2", "1", "u", u100.c_str(), kProxyPassTooLong},
      {"long proxy texts, no proxy", "h", h64.c_str(), "0", "1", u100.c_str(), u100.c_str(), kConnectFieldsFit},
      {"long user, no authentication", "h", "p", "1", "0", u100.c_str(), u100.c_str(), kConnectFieldsFit},
  };
  for (const Case& c : cases) {
    // The adapter must be given this round's object, as the one from the round before no longer
    // exists.
    CFixedProxy proxy;
    proxy.settings = ProxySettings{c.address, "1080", c.use, c.confirm, c.user, c.pass};
    adapter.SetProxySource(&proxy);
    // This also drops what the Disconnect at the end of the previous round sent.
    libs.calls.clear();
    EXPECT_EQ(adapter.CheckFields(c.host), c.fit) << c.what;
    int expected = c.fit == kConnectFieldsFit ? 1 : -1;
    EXPECT_EQ(adapter.ConnectForex(1, c.host, 7001), expected) << c.what;
    adapter.ConnectFutures(1, c.host, 7002);
    // One forex connect and four futures commands make 5. A text that does not fit has to stop
    // both connects, not just the forex one.
    EXPECT_EQ(libs.calls.size(), c.fit == kConnectFieldsFit ? 5u : 0u) << c.what;
    if (c.fit == kConnectFieldsFit) {
      ConnectFields f = ReadConnectBlock(adapter.GetFuturesRecord());
      EXPECT_EQ(std::string(f.serverHost), c.host) << c.what;
    }
    adapter.Disconnect();
  }
}

TEST_F(FeedAdapterTest, OneForexConnectAtATime) {
  libs.keepInFlight = true;
  EXPECT_EQ(adapter.ConnectForex(1, "a", 1), 1);
  EXPECT_EQ(adapter.ConnectForex(1, "b", 2), 0);
  // The cast works because the server host is the first field of the record.
  EXPECT_STREQ((const char*)adapter.GetForexRecord(), "a") << "the record of the running connect is left alone";
}

TEST_F(FeedAdapterTest, FuturesConnectIssuesItsFourCommandsInOrderAndDisconnectAddressesBoth) {
  adapter.ConnectFutures(5, "127.0.0.1", 7002);
  adapter.Disconnect();
  std::vector<std::pair<char, int>> got;
  for (const Call& c : libs.calls) got.push_back({c.library, c.command});
  // The forex library is told to disconnect first, even though only the futures link was
  // connected.
  std::vector<std::pair<char, int>> want = {{'Q', 120}, {'Q', 123}, {'Q', 124}, {'Q', 125}, {'F', 0xFFFF}, {'Q', 121}};
  EXPECT_EQ(got, want);
}

TEST_F(FeedAdapterTest, LinksAreOpenFromTheirConnectUntilTheDisconnect) {
  EXPECT_FALSE(adapter.IsForexOpen() || adapter.IsFuturesOpen());
  adapter.ConnectFutures(5, "127.0.0.1", 7002);
  EXPECT_TRUE(adapter.IsFuturesOpen());
  EXPECT_FALSE(adapter.IsForexOpen());
  libs.keepInFlight = true;
  adapter.ConnectForex(5, "127.0.0.1", 7001);
  // This closes both links for the adapter, but the recorder's connect stays in flight. The next
  // ConnectForex therefore starts nothing and returns 0, and yet the link must count as open
  // again.
  adapter.Disconnect();
  EXPECT_FALSE(adapter.IsForexOpen() || adapter.IsFuturesOpen());
  EXPECT_EQ(adapter.ConnectForex(5, "127.0.0.1", 7001), 0) << "the first connect still runs";
  EXPECT_TRUE(adapter.IsForexOpen()) << "and belongs to the link asked for again";
}

TEST_F(FeedAdapterTest, InformationRequests) {
  adapter.RequestInfoList("114", 1, 2005101812u);
  adapter.RequestInfoFile("9999", 5, 0x12345678u);
  ASSERT_EQ(libs.calls.size(), 2u);
  ForexInfoRequest a = ReadForexInfoRequest(libs.calls[0].block.data());
  EXPECT_EQ(libs.calls[0].command, 16);
  EXPECT_EQ(a.code, 114u);
  EXPECT_EQ(a.kind, 1u);
  EXPECT_EQ(a.value, 5101812u);  // modulo 100000000
  ForexInfoRequest b = ReadForexInfoRequest(libs.calls[1].block.data());
  EXPECT_EQ(libs.calls[1].command, 17);
  EXPECT_EQ(b.code, 9999u);
  EXPECT_EQ(b.value, 0x5678u);  // the low 16 bits of the id
}
