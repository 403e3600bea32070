/*
 * Checks a single security record: its identity, its classification, and the quote, tick, minute,
 * bar and info data it owns. SetCode decides whether held data survives, a copy must not share
 * arrays with its source, and a move hands the buffers over. Bar requests go to a process-wide
 * feed pointer, which FeedScope sets to a RecordingFeed for the length of a test.
 * BuildIntradayBars merges the tick array into minute series, and the tests repeat it to show that
 * no tick is counted twice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "market/FeedRequests.h"
#include "market/MarketTime.h"
#include "market/Security.h"
#include "market/tests/ChinaTime.h"

namespace {

class RecordingFeed : public IFeedRequests {
 public:
  struct KLineCall {
    std::string code;
    MarketTag market;
    int cycle;
    int bars;
    int force;
  };
  std::vector<KLineCall> klines;
  int ticks = 0, minutes = 0;

  int RequestKLines(const char* code, MarketTag market, int cycle, const CKLineSeries& series, int force) override {
    // The series arrives by reference, so its size is noted now, before the test can add more
    // bars.
    klines.push_back({code, market, cycle, series.GetSize(), force});
    return 1;
  }
  int RequestTicks(const CSecurity&) override { return ++ticks; }
  int RequestMinutes(const CSecurity&) override { return ++minutes; }
  int RequestInfoList(const char*, int, uint32_t) override { return 0; }
};

// Declare the scope after the feed it registers: locals are destroyed in reverse order, so the
// global pointer is reset before the feed goes away. The destructor sets null and does not restore
// an earlier feed, so scopes must not be nested.
class FeedScope {
 public:
  explicit FeedScope(IFeedRequests* feed) { SetFeedRequests(feed); }
  ~FeedScope() { SetFeedRequests(nullptr); }
};

// The volume is a running total, not the size of one trade. Bars are built from differences:
// totals of 10, 15 and 18 mean trades of 10, 5 and 3.
TickRecord Tick(int32_t time, float last, float cumulativeVolume) {
  TickRecord t = {};
  t.time = time;
  t.last = last;
  t.volume = cumulativeVolume;
  return t;
}

// Holds only the bar fields these tests compare. Exact float equality is fine here because the
// expected values are small whole numbers, which a float represents exactly.
struct BarDigest {
  int32_t time;
  float open, high, low, close, volume;
  bool operator==(const BarDigest& o) const {
    return time == o.time && open == o.open && high == o.high && low == o.low && close == o.close &&
           volume == o.volume;
  }
};

std::vector<BarDigest> Digest(const CKLineSeries& s) {
  std::vector<BarDigest> out;
  for (int i = 0; i < s.GetSize(); ++i) {
    const KLineBar* b = s.GetAt(i);
    out.push_back({b->time, b->open, b->high, b->low, b->close, b->volume});
  }
  return out;
}

}  // namespace

TEST(Security, ResetState) {
  CSecurity s;
  EXPECT_EQ(s.GetMarket(), kMarketUKNW);
  EXPECT_FALSE(s.HasCode());
  EXPECT_STREQ(s.GetName(), "");
  for (int cycle = 1; cycle <= 12; ++cycle) {
    // Each series has to know its own cycle from the start, before it holds any bar.
    EXPECT_EQ(s.GetKLine(cycle).GetCycle(), cycle);
    EXPECT_EQ(s.GetKLine(cycle).GetSize(), 0);
  }
  // A cycle outside 1 to 12 falls back to the day series instead of failing, so a wrong number
  // reads or changes day bars.
  EXPECT_EQ(&s.GetKLine(0), &s.GetKLine(kCycleDay));
  EXPECT_EQ(&s.GetKLine(13), &s.GetKLine(kCycleDay));
  EXPECT_NE(&s.GetKLine(10), &s.GetKLine(kCycleDay));
  EXPECT_EQ(&s.GetInfoArray(2), &s.GetInfoArray(2));
  EXPECT_NE(&s.GetInfoArray(2), &s.GetInfoArray(1));
  // An unknown info array number falls back in the same way, to array 1.
  EXPECT_EQ(&s.GetInfoArray(1), &s.GetInfoArray(5));
}

// The return value tells whether the record was started afresh: 1 means that the code or market
// changed and the quote and bars were dropped, 0 that everything was kept. Repeating the same code
// is therefore harmless to loaded data.
TEST(Security, SetCodeKeepsOrReinitialises) {
  CSecurity s;
  EXPECT_EQ(s.SetCode(kMarketJZWH, "1414"), 1);
  s.GetQuote().last = 7.8f;
  s.GetKLine(kCycleDay).Add(KLineBar{});
  EXPECT_EQ(s.SetCode(kMarketJZWH, "1414"), 0);
  EXPECT_EQ(s.GetQuote().last, 7.8f);
  EXPECT_EQ(s.GetKLine(kCycleDay).GetSize(), 1);
  EXPECT_EQ(s.SetCode(kMarketUKNW, "1414"), 0);  // an unknown market keeps the stored one
  EXPECT_EQ(s.GetMarket(), kMarketJZWH);
  EXPECT_EQ(s.SetCode(kMarketJZWH, "1415"), 1);
  EXPECT_EQ(s.GetQuote().last, 0.0f);
  EXPECT_EQ(s.GetKLine(kCycleDay).GetSize(), 0);
  // A null code counts as a change to no code, so it resets the record too.
  EXPECT_EQ(s.SetCode(kMarketJZWH, nullptr), 1);
  EXPECT_FALSE(s.HasCode());

  // Futures codes may use all eight characters; a longer code keeps eight.
  EXPECT_EQ(s.SetCode(kMarketZZQH, "ABCDEFGH"), 1);
  EXPECT_STREQ(s.GetCode(), "ABCDEFGH");
  // The code is cut to eight characters before the comparison; ABCDEFGHIJ then equals the stored
  // ABCDEFGH and nothing is reset.
  EXPECT_EQ(s.SetCode(kMarketZZQH, "ABCDEFGHIJ"), 0);
  EXPECT_STREQ(s.GetCode(), "ABCDEFGH");

  s.SetName("a name that is far longer than twenty-three");
  // Names are cut to 23 characters and short names to 15, without an error.
  EXPECT_EQ(std::string(s.GetName()), std::string("a name that is far long"));
  s.SetShortName("0123456789abcdefgh");
  EXPECT_STREQ(s.GetShortName(), "0123456789abcde");
  s.SetShortName(nullptr);
  EXPECT_STREQ(s.GetShortName(), "");
}

TEST(Security, ClassifyByCodeFirstMatchWins) {
  // The order of the prefix tests decides. In Shanghai 000001 must meet the 0000 rule (16) before
  // the 00 rule (19), and in Shenzhen 002001 gives 40 although 000001 and 008001 give 33. The
  // three futures markets are classified by market alone, even for an empty code.
  struct Case {
    MarketTag market;
    const char* code;
    int classification;
  } cases[] = {
      {kMarketSHQH, "cu0512", 49}, {kMarketDLQH, "a0601", 50},  {kMarketZZQH, "", 51},
      {kMarketSHSE, "000001", 16}, {kMarketSHSE, "990001", 16}, {kMarketSHSE, "000101", 19},  // "00" but not "0000"
      {kMarketSHSE, "600000", 17}, {kMarketSHSE, "510050", 17}, {kMarketSHSE, "900901", 18},
      {kMarketSHSE, "100001", 19}, {kMarketSHSE, "700001", 19}, {kMarketSHSE, "A00001", 0},
      {kMarketSZSE, "399001", 32}, {kMarketSZSE, "399700", 0},  // 3997 is no index
      {kMarketSZSE, "888001", 32}, {kMarketSZSE, "000001", 33}, {kMarketSZSE, "002001", 40},
      {kMarketSZSE, "008001", 33}, {kMarketSZSE, "170001", 33}, {kMarketSZSE, "200001", 34},
      {kMarketSZSE, "500001", 35}, {kMarketSZSE, "120001", 35}, {kMarketSZSE, "130001", 0},
      {kMarketSZSE, "300001", 0},  {kMarketJZWH, "1414", 0},    {kMarketUKNW, "600000", 0},
      {kMarketCHNA, "600000", 0},
  };
  for (const Case& c : cases) {
    CSecurity s;
    // The stored code is a dummy: the result must come from the stored market and the code passed
    // in.
    s.SetCode(c.market, "x");
    EXPECT_EQ(s.ClassifyByCode(c.code), c.classification) << c.code;
  }
  CSecurity s;
  EXPECT_EQ(s.ClassifyByCode(nullptr), 0);
}

TEST(Security, TypeFlagsAndExchanges) {
  CSecurity s;
  s.SetTypeFlags(17);
  EXPECT_EQ(s.GetMarket(), kMarketSHSE);
  CSecurity z;
  z.SetTypeFlags(33);
  EXPECT_EQ(z.GetMarket(), kMarketSZSE);
  CSecurity f;
  f.SetCode(kMarketSHQH, "cu0512");
  EXPECT_EQ(f.GetClassification(), 49);
  // Both answers are true for a future: 49 is 0x31 and contains 0x10, as the Shanghai values 16 to
  // 19 do, as well as 0x20, as the Shenzhen values do. Code that must tell futures from shares has
  // to look at the market.
  EXPECT_TRUE(f.IsShanghai());
  EXPECT_TRUE(f.IsShenzhen());
  EXPECT_EQ(f.GetMarket(), kMarketSHQH);
  CSecurity idx;
  idx.SetCode(kMarketSHSE, "000001");
  EXPECT_TRUE(idx.IsIndex());
  EXPECT_TRUE(idx.IsShanghai());
  EXPECT_FALSE(idx.IsShenzhen());
}

TEST(Security, IsSameSecurity) {
  // The market is matched loosely but the code must still agree. kMarketCHNA on either side stands
  // for the mainland stock markets but not for kMarketJZWH, and a given market of kMarketUKNW or 0
  // matches the stored one.
  struct Case {
    MarketTag stored;
    MarketTag given;
    const char* code;
    bool same;
  } cases[] = {
      {kMarketCHNA, kMarketSZSE, "000001", true}, {kMarketSHSE, kMarketSZSE, "000001", false},
      {kMarketSHSE, kMarketCHNA, "000001", true}, {kMarketCYSE, kMarketCHNA, "000001", true},
      {kMarketCHNA, kMarketJZWH, "000001", false}, {kMarketJZWH, kMarketUKNW, "000001", true},
      {kMarketJZWH, 0, "000001", true},           {kMarketJZWH, kMarketGCWH, "000001", false},
      {kMarketJZWH, kMarketJZWH, "000002", false}, {kMarketJZWH, kMarketJZWH, nullptr, false},
  };
  for (const Case& c : cases) {
    CSecurity s;
    s.SetCode(c.stored, "000001");
    EXPECT_EQ(s.IsSameSecurity(c.given, c.code), c.same) << std::hex << c.stored << " " << c.given;
  }
}

TEST(Security, CopiesAreDeepAndSelfCopyKeepsContents) {
  CSecurity a;
  a.SetCode(kMarketSHQH, "cu0512");
  a.SetName("铜0512");
  a.GetQuote().last = 40000;
  a.GetTickArray().Add(Tick(100, 1, 1));
  a.GetMinuteArray().Add(MinuteRecord{1, 60, 0, 0, 2.0f, 3.0f, 0});
  a.GetKLine(kCycle5Min).Add(KLineBar{});
  a.GetInfoArray(2).Add(InfoRecord{});
  CSecurity b(a);
  EXPECT_STREQ(b.GetName(), "铜0512");
  EXPECT_EQ(b.GetQuote().last, 40000.0f);
  EXPECT_EQ(b.GetTickArray().GetSize(), 1);
  EXPECT_EQ(b.GetMinuteArray().GetSize(), 1);
  EXPECT_EQ(b.GetKLine(kCycle5Min).GetSize(), 1);
  EXPECT_EQ(b.GetKLine(kCycle5Min).GetCycle(), kCycle5Min);
  EXPECT_EQ(b.GetInfoArray(2).GetSize(), 1);
  // Growing the copy must not change the source, which shared storage would do.
  b.GetTickArray().Add(Tick(200, 1, 1));
  EXPECT_EQ(a.GetTickArray().GetSize(), 1);
  a.CopyFrom(a);
  CSecurity& alias = a;
  // Assigning through the alias is still a self-assignment; clearing the target before copying
  // would lose the arrays.
  a = alias;
  EXPECT_STREQ(a.GetCode(), "cu0512");
  EXPECT_EQ(a.GetTickArray().GetSize(), 1);
  EXPECT_EQ(a.GetKLine(kCycle5Min).GetSize(), 1);
}

TEST(Security, KLineRequestsGoThroughTheFeed) {
  CSecurity s;
  s.SetCode(kMarketDLQH, "a0601");
  EXPECT_EQ(s.RequestKLine(kCycleDay, 0), 1);  // no feed registered: nothing happens
  RecordingFeed feed;
  FeedScope scope(&feed);
  EXPECT_EQ(s.RequestKLine(kCycleWeek, 1), 1);
  ASSERT_EQ(feed.klines.size(), 1u);
  EXPECT_EQ(feed.klines[0].code, "a0601");
  EXPECT_EQ(feed.klines[0].market, kMarketDLQH);
  EXPECT_EQ(feed.klines[0].cycle, kCycleWeek);
  EXPECT_EQ(feed.klines[0].force, 1);
  s.GetKLine(kCycleDay).Add(KLineBar{});
  s.RequestKLineIfEmpty(kCycleDay, 0, 0);  // holds bars: no request
  EXPECT_EQ(feed.klines.size(), 1u);
  // With these arguments the request goes out although the series holds a bar, and the feed is
  // handed that series.
  s.RequestKLineIfEmpty(kCycleDay, 1, 1);
  ASSERT_EQ(feed.klines.size(), 2u);
  EXPECT_EQ(feed.klines[1].bars, 1);
  s.RequestKLineIfEmpty(kCycle1Min, 0, 0);
  EXPECT_EQ(feed.klines.size(), 3u);
}

TEST(Security, IntradayBarsFromTicksAreIdempotent) {
  CSecurity s;
  s.SetCode(kMarketSHQH, "cu0512");
  // The clock stands at 10:00:05, so the ticks fall at 10:00:05, 10:00:35 and 10:01:15, and the
  // bars start at t - 5 (10:00) and t + 55 (10:01).
  const int32_t t = ChinaTime(2005, 10, 18, 10, 0, 5);
  CTickArray& ticks = s.GetTickArray();
  ticks.Add(Tick(t, 100, 10));
  ticks.Add(Tick(t + 30, 102, 15));
  ticks.Add(Tick(t + 70, 99, 18));

  // Ticks feed the minute series only; the day series stays empty.
  s.BuildIntradayBars(kCycleDay);
  EXPECT_EQ(s.GetKLine(kCycleDay).GetSize(), 0);

  s.BuildIntradayBars(kCycle1Min);  // empty series: every tick is merged
  std::vector<BarDigest> first = Digest(s.GetKLine(kCycle1Min));
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0], (BarDigest{t - 5, 100, 102, 100, 102, 15}));
  // The volume is 18 - 15 = 3, and the bar opens at its own first tick, not at the previous close
  // of 102.
  EXPECT_EQ(first[1], (BarDigest{t + 55, 99, 99, 99, 99, 3}));

  s.BuildIntradayBars(kCycle1Min);  // a second paint changes nothing
  EXPECT_EQ(Digest(s.GetKLine(kCycle1Min)), first);

  ticks.Add(Tick(t + 80, 101, 20));  // a new trade in the last bar's minute
  s.BuildIntradayBars(kCycle1Min);
  s.BuildIntradayBars(kCycle1Min);
  std::vector<BarDigest> second = Digest(s.GetKLine(kCycle1Min));
  ASSERT_EQ(second.size(), 2u);
  // The added tick raises the minute's volume to 20 - 15 = 5; the repeated build must not add its
  // 2 again.
  EXPECT_EQ(second[1], (BarDigest{t + 55, 99, 101, 99, 101, 5}));

  // A copy carries the mark: painting the copy merges nothing twice either.
  CSecurity copy(s);
  copy.BuildIntradayBars(kCycle1Min);
  EXPECT_EQ(Digest(copy.GetKLine(kCycle1Min)), second);

  // The 5-minute series folds the same ticks into one bar.
  s.BuildIntradayBars(kCycle5Min);
  s.BuildIntradayBars(kCycle5Min);
  std::vector<BarDigest> five = Digest(s.GetKLine(kCycle5Min));
  ASSERT_EQ(five.size(), 1u);
  EXPECT_EQ(five[0], (BarDigest{t - 5, 100, 102, 99, 101, 20}));
}

TEST(Security, IntradayBarsStartAfterTheFeedsBars) {
  CSecurity s;
  s.SetCode(kMarketJZWH, "1414");
  const int32_t t = ChinaTime(2005, 10, 18, 10, 0);
  KLineBar feedBar = {1510181000u, t, 1, 2, 1, 2, 7, 0, 0, 0};
  s.GetKLine(kCycle1Min).Add(feedBar);
  s.GetTickArray().Add(Tick(t, 5, 10));       // at the bar's time: the feed's bar holds it
  s.GetTickArray().Add(Tick(t + 20, 3, 12));  // later: folded into that bar
  // The tick at t is not merged, or the high would be 5, but its total still serves as the base
  // for the next one: 12 - 10 = 2, and 7 + 2 = 9.
  s.BuildIntradayBars(kCycle1Min);
  ASSERT_EQ(s.GetKLine(kCycle1Min).GetSize(), 1);
  const KLineBar* b = s.GetKLine(kCycle1Min).GetAt(0);
  EXPECT_EQ(b->close, 3.0f);
  EXPECT_EQ(b->high, 3.0f);
  EXPECT_EQ(b->volume, 9.0f);

  // The day's ticks are replaced (asked again): the ticks already merged are not merged again.
  s.GetTickArray().RemoveAll();
  s.GetTickArray().Add(Tick(t, 5, 10));
  s.GetTickArray().Add(Tick(t + 20, 3, 12));
  s.GetTickArray().Add(Tick(t + 40, 4, 13));
  // Emptying the tick array does not reset the merge mark, so only the tick at t + 40 is new: 13 -
  // 12 = 1 brings the volume from 9 to 10.
  s.BuildIntradayBars(kCycle1Min);
  // The assignment inside the macro fetches the bar again, so the checks below do not use a
  // pointer taken before the second build.
  EXPECT_EQ(b = s.GetKLine(kCycle1Min).GetAt(0), s.GetKLine(kCycle1Min).GetAt(0));
  EXPECT_EQ(b->close, 4.0f);
  EXPECT_EQ(b->volume, 10.0f);
}

TEST(Security, MovingHandsTheDataOver) {
  CSecurity a;
  a.SetCode(kMarketSHQH, "cu0512");
  a.GetTickArray().Add(Tick(100, 1, 1));
  a.GetKLine(kCycle5Min).Add(KLineBar{});
  a.GetInfoArray(1).Add(InfoRecord{});
  const TickRecord* ticks = a.GetTickArray().GetData();
  CSecurity b(std::move(a));
  EXPECT_STREQ(b.GetCode(), "cu0512");
  EXPECT_EQ(b.GetTickArray().GetData(), ticks);  // the buffer itself, not a copy
  EXPECT_EQ(b.GetKLine(kCycle5Min).GetSize(), 1);
  EXPECT_EQ(b.GetKLine(kCycle5Min).GetCycle(), kCycle5Min);
  EXPECT_EQ(b.GetInfoArray(1).GetSize(), 1);
  EXPECT_FALSE(a.HasCode());  // NOLINT: the source is left reset
  EXPECT_EQ(a.GetTickArray().GetSize(), 0);
  // A moved-from record stays usable: its series are empty but keep their cycle numbers.
  EXPECT_EQ(a.GetKLine(kCycle5Min).GetCycle(), kCycle5Min);
}
