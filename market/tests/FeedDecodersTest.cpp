// The decoders of the quote libraries' messages, fed with blocks built by the same
// writers the quote server uses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "market/FeedDecoders.h"
#include "market/MarketTime.h"
#include "platform/quotefeed/FeedPayload.h"
#include "platform/quotefeed/FeedWire.h"

using namespace feedpayload;

namespace {

// It falls on a whole minute, which the minute tests rely on: kT0 + 120 starts a minute and kT0 +
// 130 lies within it.
const int32_t kT0 = 1129615200;  // 2005-10-18 14:00 China time

// The short name is made from the code, so 114 gives "S114". snprintf cuts a long text and still
// ends it with a zero inside the field.
ForexCodeEntry FxEntry(uint32_t code, const char* name) {
  ForexCodeEntry e = {};
  e.code = code;
  std::snprintf(e.shortName, sizeof e.shortName, "S%u", code);
  std::snprintf(e.name, sizeof e.name, "%s", name);
  return e;
}

// The last price also serves as the previous settlement, which is what the test of the code lists
// finds again as prevClose. The exchange letter decides the market: 'A' gives kMarketSHQH, 'C'
// kMarketDLQH, and 'Z' is unknown.
FuturesCodeEntry QhEntry(const char* code, char exchange, uint32_t last) {
  FuturesCodeEntry e = {};
  std::snprintf(e.code, sizeof e.code, "%s", code);
  e.exchange = exchange;
  e.last = last;
  e.prevSettlement = last;
  e.volume = 1000;
  e.openInterest = 500;
  return e;
}

// A master list holding 114 (base), 103 (cross), 1414 and the futures cu0601, m0601.
class FeedDecodersTest : public ::testing::Test {
 protected:
  // A failed ASSERT in Fill leaves only Fill. Called from here it keeps the test body from
  // running, but a test that calls Fill in its own loop goes on with a half-filled list.
  void SetUp() override { Fill(); }

  // A fresh master list, as after a log-in.
  void Fill() {
    list.Clear();
    // Fresh flags make the forex code list start from an empty list. The futures list that follows
    // is then added to it, so the forex list has to be decoded first.
    flags = FeedLinkFlags();
    Bytes fx = BuildForexCodeList(kT0, {FxEntry(114, "欧元/美元"), FxEntry(103, "欧元/日元"), FxEntry(1414, "x")});
    ASSERT_EQ(DecodeForexCodeList(list, fx, flags), 0);
    std::vector<NameTableEntry> names = {{"cu", "铜"}, {"m", "豆粕"}};
    Bytes table = BuildNameTable(names);
    // The names must be stored before the futures code list is decoded, because they are looked up
    // during that decoding and the table is emptied after it.
    StoreFuturesNameTable(nameTable, table, (int32_t)table.size());
    Bytes qh = BuildFuturesCodeList({QhEntry("cu0601", 'A', 38000), QhEntry("m0601", 'C', 2200)});
    // The number of entries travels in a block of its own and has to match the two entries built
    // above.
    Bytes param = BuildFuturesCodeListParam(2);
    ASSERT_EQ(DecodeFuturesCodeList(list, qh, param, nameTable, flags), 1);
  }

  // Returns null for a code that is not in the list. Fill rebuilds the list, so look a record up
  // again after it instead of keeping the old pointer.
  CSecurity* Rec(const char* code) {
    int i = -1;
    return list.Lookup(code, nullptr, &i) ? list.GetRecordAt(i) : nullptr;
  }

  CSecurityList list;
  FeedLinkFlags flags;
  FuturesNameTable nameTable;
};

// Builds n bars in rising time order, the last one a step before kT0. With n = 3 and a step of
// 86400 they lie three, two and one days before kT0. The first opens at 12000, which the decoder
// turns into 1.2, so a test can tell that the oldest bar came first.
std::vector<ForexKLineEntry> FxBars(uint32_t n, int32_t step) {
  std::vector<ForexKLineEntry> bars;
  for (uint32_t i = 0; i < n; ++i)
    bars.push_back({kT0 - (int32_t)(n - i) * step, 12000 + (int32_t)i, 12010, 12020 + (int32_t)i, 11990});
  return bars;
}

}  // namespace

TEST_F(FeedDecodersTest, CodeListsOfBothLinksEndUpInOneList) {
  EXPECT_EQ(list.GetSize(), 5);
  EXPECT_EQ(Rec("114")->GetMarket(), kMarketJZWH);
  EXPECT_EQ(Rec("103")->GetMarket(), kMarketGCWH);
  // The entry was sent with the name "x", so this name comes from the decoder. 114, in contrast,
  // keeps the name that was sent.
  EXPECT_STREQ(Rec("1414")->GetName(), "美元指数");
  EXPECT_STREQ(Rec("114")->GetName(), "欧元/美元");
  EXPECT_EQ(Rec("cu0601")->GetMarket(), kMarketSHQH);
  // The name joins the table's text for the letters before the first digit with the rest of the
  // code: "cu" is found and "0601" is appended.
  EXPECT_STREQ(Rec("cu0601")->GetName(), "铜0601");
  EXPECT_STREQ(Rec("m0601")->GetName(), "豆粕0601");
  EXPECT_EQ(Rec("m0601")->GetMarket(), kMarketDLQH);
  EXPECT_FLOAT_EQ(Rec("cu0601")->GetQuote().prevClose, 38000);
  EXPECT_EQ(nameTable.count, 0) << "the name tables are discarded after the code list";
  // The date comes from kT0, the time sent with the forex code list.
  EXPECT_EQ(list.GetTradeDate(), 20051018);
}

TEST_F(FeedDecodersTest, ASecondFuturesCodeListNoLongerFindsNamesAndKeepsForex) {
  // SetUp has already used up the name table, so cu0602 enters the list with an empty name
  // although "cu" was known before. A new name table would have to be stored ahead of a second
  // list.
  Bytes qh = BuildFuturesCodeList({QhEntry("cu0602", 'A', 38100), QhEntry("zz9", 'Z', 5)});
  Bytes param = BuildFuturesCodeListParam(2);
  DecodeFuturesCodeList(list, qh, param, nameTable, flags);
  ASSERT_NE(Rec("cu0602"), nullptr);
  EXPECT_STREQ(Rec("cu0602")->GetName(), "");
  EXPECT_EQ(Rec("zz9")->GetMarket(), kMarketUKNW);
  EXPECT_NE(Rec("114"), nullptr);
}

TEST_F(FeedDecodersTest, ForexCodeListBeforeFuturesEmptiesTheList) {
  // The flags of the fixture have already seen both code lists; new ones put the decoder back to
  // the state of a link that has just started. The five records then give way to the single new
  // one.
  FeedLinkFlags fresh;
  Bytes fx = BuildForexCodeList(kT0, {FxEntry(214, "英镑/美元")});
  DecodeForexCodeList(list, fx, fresh);
  EXPECT_EQ(list.GetSize(), 1);
  EXPECT_EQ(Rec("cu0601"), nullptr);
}

// The answer -1 means that the block was refused. It is kept apart from 0, which later tests get
// for a readable block that stored nothing. The counts 5 and 3 passed along with a null block must
// not lead to a read.
TEST_F(FeedDecodersTest, NullBlocksAreIgnored) {
  EXPECT_EQ(DecodeForexCodeList(list, Part(), flags), -1);
  EXPECT_EQ(DecodeForexSnapshot(list, Part()), -1);
  EXPECT_EQ(DecodeForexRealtime(list, Part(), 5), -1);
  EXPECT_EQ(DecodeForexTicks(list, Part(), Part()), -1);
  EXPECT_EQ(DecodeForexMinutes(list, Part(), Part()), -1);
  EXPECT_EQ(DecodeForexKLines(list, Part(), Part()), -1);
  EXPECT_EQ(DecodeInfoTitles(list, Part(), Part()), -1);
  EXPECT_EQ(DecodeNewsTitles(list, Part(), Part()), -1);
  EXPECT_FALSE(DecodeInfoContent(list, Part(), Part()).valid);
  PushedMessage pm;
  EXPECT_FALSE(DecodePushedMessage(Part(), Part(), pm));
  EXPECT_EQ(DecodeFuturesCodeList(list, Part(), Part(), nameTable, flags), -1);
  EXPECT_EQ(DecodeFuturesTicks(list, Part(), Part()), -1);
  EXPECT_EQ(DecodeFuturesMinutes(list, Part(), Part()), -1);
  EXPECT_EQ(DecodeFuturesKLines(list, Part(), Part()), -1);
  EXPECT_EQ(DecodeFuturesRealtime(list, Part(), 3), -1);
  EXPECT_EQ(list.GetSize(), 5);
}

// Bar replies: the page size decides whether more history is asked for; the last
// bar of a 5..240-minute reply is still forming and is not stored.
TEST_F(FeedDecodersTest, ForexBarRepliesByCountAndPeriod) {
  // Period 4 drops the newest bar, so 10 become 9, while period 0 and those from 6 up keep all.
  // Only a full page of 255 leaves moreHistory at 1; 254 means that the server had no more. An
  // empty forex reply is accepted and ends the history too.
  struct Case {
    uint32_t period, count;
    int stored;
    int moreHistory;
  } cases[] = {
      {6, 0, 0, 0}, {6, 1, 1, 0}, {6, 254, 254, 0}, {6, 255, 255, 1},
      {4, 10, 9, 0},  // 60 minutes: 10 bars store 9
      {0, 10, 10, 0},  // 1 minute: all 10
      {8, 255, 255, 1},
  };
  for (const Case& c : cases) {
    // Without a fresh list the bars and the history mark of the previous row would still be in the
    // series.
    Fill();
    // No month is longer than 31 days, so no two bars share a month or a day. Even 255 such steps,
    // 682992000 seconds, keep the oldest bar after 1970.
    Bytes w = BuildForexKLines(FxBars(c.count, c.period >= 6 ? 86400 * 31 : 3600));
    Bytes l = BuildForexKLineParam(114, c.period);
    ASSERT_EQ(DecodeForexKLines(list, w, l), 1);
    // The cycle is the period plus one, the reverse of what the adapter does for a request: period
    // 6 is stored under cycle 7.
    const CKLineSeries& s = Rec("114")->GetKLine((int)c.period + 1);
    EXPECT_EQ(s.GetSize(), c.stored) << c.period << "/" << c.count;
    EXPECT_EQ(s.GetMoreHistory(), c.moreHistory) << c.period << "/" << c.count;
    if (c.stored) {
      EXPECT_FLOAT_EQ(s.GetAt(0)->open, 1.2f);
      uint32_t key = s.GetAt(0)->dateKey;
      CMarketTime t(s.GetAt(0)->time);
      // Bars of a day or longer are keyed by their date, shorter ones by the packed minute,
      // because several of them share a date.
      EXPECT_EQ(key, c.period >= 6 ? (uint32_t)t.GetDate() : t.GetPackedMinute());
    }
  }
}

TEST_F(FeedDecodersTest, BarsWithAMissingPriceAreSkippedAndBadPeriodsDropped) {
  std::vector<ForexKLineEntry> bars = FxBars(3, 86400);
  bars[1].low = 0;
  Bytes w = BuildForexKLines(bars);
  Bytes l = BuildForexKLineParam(114, 6);
  DecodeForexKLines(list, w, l);
  EXPECT_EQ(Rec("114")->GetKLine(kCycleDay).GetSize(), 2);

  // The bars are the same as above and two of them could be stored, so only the period can be the
  // reason for the refusal. The day series of 103 is still empty, which makes a bar put there by
  // mistake visible.
  Bytes bad = BuildForexKLineParam(103, 9);
  EXPECT_EQ(DecodeForexKLines(list, w, bad), -1);
  EXPECT_EQ(Rec("103")->GetKLine(kCycleDay).GetSize(), 0) << "period 9 must not land in the day series";

  uint8_t qp[kFuturesKLineParamSize];
  FuturesKLineParam p = {};
  std::strcpy(p.code, "cu0601");
  // A period far outside the range must be refused before it is used to pick a series. The reply
  // is otherwise in order, with one bar and a count of 1.
  p.period = 200;
  p.count = 1;
  WriteFuturesKLineParam(qp, p);
  Bytes qw = BuildFuturesKLines({{(uint32_t)kT0, 1, 1, 1, 1, 0, 0, 0}});
  EXPECT_EQ(DecodeFuturesKLines(list, qw, Part(qp, sizeof qp)), -1);
  EXPECT_EQ(Rec("cu0601")->GetKLine(kCycleDay).GetSize(), 0);
}

TEST_F(FeedDecodersTest, FuturesBarRepliesByCount) {
  struct Case {
    uint32_t count;
    // A futures reply without bars is refused with -1 and leaves the history mark at 1, whereas an
    // empty forex reply is accepted and sets it to 0. From one bar on the page size decides as it
    // does for forex.
    int result, stored, moreHistory;
  } cases[] = {{0, -1, 0, 1}, {1, 1, 1, 0}, {254, 1, 254, 0}, {255, 1, 255, 1}};
  for (const Case& c : cases) {
    Fill();
    std::vector<FuturesKLineEntry> bars;
    for (uint32_t i = 0; i < c.count; ++i)
      bars.push_back({(uint32_t)(kT0 - (int32_t)(c.count - i) * 86400), 38000, 38100, 38200, 37900, 10 + i, 20, 30});
    Bytes w = BuildFuturesKLines(bars);
    uint8_t l[kFuturesKLineParamSize];
    FuturesKLineParam p = {};
    std::strcpy(p.code, "cu0601");
    p.period = 6;
    p.count = c.count;
    WriteFuturesKLineParam(l, p);
    EXPECT_EQ(DecodeFuturesKLines(list, w, Part(l, sizeof l)), c.result) << c.count;
    const CKLineSeries& s = Rec("cu0601")->GetKLine(kCycleDay);
    EXPECT_EQ(s.GetSize(), c.stored) << c.count;
    EXPECT_EQ(s.GetMoreHistory(), c.moreHistory) << c.count;
    if (c.stored) {
      // Volumes run upwards from 10, so 10 shows that the oldest bar is first.
      EXPECT_FLOAT_EQ(s.GetAt(0)->volume, 10);
    }
  }
}

TEST_F(FeedDecodersTest, ForexSnapshotAndRealtime) {
  Bytes snap = BuildForexSnapshot({{114, {12000, 12050, 12100, 11950, 12040, 12060}}, {9999, {1, 1, 1, 1, 1, 1}}});
  EXPECT_EQ(DecodeForexSnapshot(list, snap), 1) << "the unknown code drops its data";
  // The reference stays bound to the record, so the checks after the realtime block read the
  // updated quote through it.
  QuoteFields& q = Rec("114")->GetQuote();
  EXPECT_FLOAT_EQ(q.open, 1.2f);
  EXPECT_FLOAT_EQ(q.prevClose, 1.2f);
  EXPECT_FLOAT_EQ(q.last, 1.205f);
  EXPECT_FLOAT_EQ(q.high, 1.21f);

  Bytes rt = BuildForexRealtime(kT0 + 5, {{114, 12200, 12210}, {103, 1400000, 1400100}, {4444, 1, 1}});
  // The result counts the entries that were stored: 114 and 103 are known and 4444 is not, so
  // three entries give 2.
  EXPECT_EQ(DecodeForexRealtime(list, rt, 3), 2);
  // The last price is the middle of the two prices sent: 12200 and 12210 give 12205, scaled to
  // 1.2205. That is above the snapshot's high of 1.21 and so becomes the new high.
  EXPECT_FLOAT_EQ(q.last, 1.2205f);
  EXPECT_FLOAT_EQ(q.high, 1.2205f);
  EXPECT_EQ(Rec("114")->GetFeedTime(), kT0 + 5);
  EXPECT_FLOAT_EQ(Rec("103")->GetQuote().low, 0) << "a low of 0 before the first snapshot stays 0";
  EXPECT_EQ(Rec("114")->GetTickArray().GetSize(), 0) << "no tick before the history was received";
  EXPECT_EQ(DecodeForexRealtime(list, rt, 0), 0) << "a count of 0 stores nothing but still notifies";
}

TEST_F(FeedDecodersTest, ForexTicksAndMinutesThenLiveExtension) {
  Bytes ticks = BuildForexTicks({{(uint32_t)kT0, 12000}, {(uint32_t)kT0 + 30, 12010}});
  Bytes code = BuildForexCodeBlock(114);
  DecodeForexTicks(list, ticks, code);
  EXPECT_EQ(Rec("114")->GetTickArray().GetSize(), 2);
  // Only the first time is sent and each price stands for one minute more: kT0, kT0 + 60 and kT0 +
  // 120. The second has price 0 and is dropped, so index 1 holds kT0 + 120.
  Bytes minutes = BuildForexMinutes((uint32_t)kT0, {12000, 0, 12020});
  DecodeForexMinutes(list, minutes, code);
  const CMinuteArray& m = Rec("114")->GetMinuteArray();
  ASSERT_EQ(m.GetSize(), 2) << "the minute without a price is cleaned away";
  EXPECT_EQ(m.ElementAt(1)->time, kT0 + 120);

  // With ticks already held, the live price is appended as a third one. Its time lies in the
  // minute that began at kT0 + 120, so that minute takes the new price, the middle of 12030 and
  // 12050, and none is added.
  Bytes rt = BuildForexRealtime(kT0 + 130, {{114, 12030, 12050}});
  DecodeForexRealtime(list, rt, 1);
  EXPECT_EQ(Rec("114")->GetTickArray().GetSize(), 3);
  ASSERT_EQ(m.GetSize(), 2) << "a time in the last minute updates that minute";
  EXPECT_FLOAT_EQ(m.ElementAt(1)->price, 1.204f);
}

// A minute reply ends as if its records had been appended to those held and the
// whole array then sorted and cleaned, whether it comes in order or not, into an
// empty array or one that already holds minutes.
TEST_F(FeedDecodersTest, MinuteRepliesEndSortedAndCleaned) {
  using Minutes = std::vector<std::pair<int32_t, float>>;  // time, price
  // Each row is run through the decoder and through a plain append, sort and clean on a second
  // array, and the two results are compared. A shortcut in the decoder for replies in order must
  // not change the outcome.
  struct Case {
    const char* what;
    Minutes held;
    Minutes reply;  // futures: any times; forex: 60 s apart from the first
    bool forex;
  } cases[] = {
      {"forex in order into none", {}, {{kT0, 1.2}, {0, 1.3}, {0, 1.25}}, true},
      {"forex with a minute without a price", {}, {{kT0, 1.2}, {0, 0}, {0, 1.25}}, true},
      {"forex whose times pass the largest time", {}, {{0x7fffff80, 1.2}, {0, 1.3}, {0, 1.4}, {0, 1.5}}, true},
      {"forex into held minutes", {{kT0 + 600, 2}, {kT0 + 30, 3}}, {{kT0, 1.2}, {0, 1.3}}, true},
      {"futures in order into none", {}, {{kT0, 38000}, {kT0 + 60, 38010}, {kT0 + 120, 38020}}, false},
      {"futures out of order", {}, {{kT0 + 120, 38020}, {kT0, 38000}, {kT0 + 60, 38010}}, false},
      {"futures repeating a minute", {}, {{kT0, 38000}, {kT0, 38005}, {kT0 + 60, 38010}}, false},
      {"futures with a price of 0", {}, {{kT0, 38000}, {kT0 + 60, 0}, {kT0 + 120, 38020}}, false},
      {"futures with a time before 1970", {}, {{kT0, 38000}, {-60, 38010}}, false},
      {"futures without a time", {}, {{0, 38000}, {kT0, 38010}}, false},
      {"futures into held minutes", {{kT0 + 600, 2}, {kT0 - 600, 0}}, {{kT0, 38000}, {kT0 + 60, 38010}}, false},
      {"futures after held minutes", {{kT0 - 60, 2}}, {{kT0, 38000}, {kT0 + 60, 38010}}, false},
  };
  for (const Case& c : cases) {
    Fill();
    // Looked up after Fill, as the record of the previous row is gone.
    CSecurity* r = Rec(c.forex ? "114" : "cu0601");
    CMinuteArray& minutes = r->GetMinuteArray();
    CMinuteArray expected;
    for (const auto& h : c.held) {
      MinuteRecord m = {1, h.first, 0, 0, h.second, 0, 0};
      minutes.Add(m);
      expected.Add(m);
    }
    if (c.forex) {
      std::vector<uint32_t> prices;
      for (size_t i = 0; i < c.reply.size(); ++i) {
        // A float such as 1.3 is not exact, so a plain cast could lose one unit; lround gives the
        // intended whole number.
        prices.push_back((uint32_t)std::lround(c.reply[i].second * 10000));
        // The sum is formed unsigned so that it can pass the largest time without signed overflow.
        // From 0x7fffff80 the fourth minute is 2147483700, which becomes -2147483596 as a signed
        // time and so sorts to the front. The price is worked out from the integer that was sent,
        // not from the table.
        MinuteRecord m = {1, (int32_t)((uint32_t)c.reply[0].first + 60 * (uint32_t)i), 0, 0, prices.back() * 0.0001f, 0, 0};
        expected.Add(m);
      }
      ASSERT_EQ(DecodeForexMinutes(list, BuildForexMinutes((uint32_t)c.reply[0].first, prices), BuildForexCodeBlock(114)), 1)
          << c.what;
    } else {
      std::vector<FuturesMinuteEntry> entries;
      for (const auto& e : c.reply) {
        entries.push_back({(uint32_t)e.first, (uint32_t)e.second, 100});
        // The decoder skips an entry with time 0, so it is left out here as well. A negative time
        // is not 0 and goes in, to be handled by the sort and the clean.
        if (e.first != 0) expected.Add(MinuteRecord{1, e.first, 0, 0, e.second, 100, 0});
      }
      uint8_t l[kFuturesSeriesParamSize];
      FuturesSeriesParam p = {};
      std::strcpy(p.code, "cu0601");
      p.count = (uint32_t)entries.size();
      WriteFuturesSeriesParam(l, p);
      ASSERT_EQ(DecodeFuturesMinutes(list, BuildFuturesMinutes(entries), Part(l, sizeof l)), 1) << c.what;
    }
    // The order matters for repeated minutes: sorting brings equal times together before Clean
    // sees them.
    expected.SortByTime();
    expected.Clean();
    // The loop below indexes both arrays by the expected size, so a difference has to end the test
    // here.
    ASSERT_EQ(minutes.GetSize(), expected.GetSize()) << c.what;
    for (int i = 0; i < expected.GetSize(); ++i) {
      EXPECT_EQ(minutes.GetAt(i).time, expected.GetAt(i).time) << c.what << ", minute " << i;
      EXPECT_FLOAT_EQ(minutes.GetAt(i).price, expected.GetAt(i).price) << c.what << ", minute " << i;
    }
  }
}

TEST_F(FeedDecodersTest, FuturesTicksReplaceAndComputeSignedVolumeChanges) {
  std::vector<FuturesTickEntry> entries = {{(uint32_t)kT0, 1, 2, 38000, 500, 1000, 9},
                                           {(uint32_t)kT0 + 3, 1, 2, 38010, 480, 990, 9}};
  Bytes w = BuildFuturesTicks(entries);
  uint8_t l[kFuturesSeriesParamSize];
  FuturesSeriesParam p = {};
  std::strcpy(p.code, "cu0601");
  p.count = 2;
  WriteFuturesSeriesParam(l, p);
  DecodeFuturesTicks(list, w, Part(l, sizeof l));
  // The same reply is sent twice on purpose: appending would leave four ticks instead of two.
  DecodeFuturesTicks(list, w, Part(l, sizeof l));
  CSecurity* r = Rec("cu0601");
  EXPECT_EQ(r->GetTickArray().GetSize(), 2) << "a tick reply replaces the earlier ticks";
  // The volume falls from 1000 to 990. The fields are unsigned, so subtracting them directly would
  // give 4294967286 instead of -10. The open interest falls from 500 to 480 in the same way.
  EXPECT_FLOAT_EQ(r->GetQuote().lastTradeVolume, -10) << "a falling counter must not wrap";
  EXPECT_FLOAT_EQ(r->GetQuote().openInterestChange, -20);
  // The block still holds two records, but a count of 0 in the parameter is enough to refuse the
  // reply.
  p.count = 0;
  WriteFuturesSeriesParam(l, p);
  EXPECT_EQ(DecodeFuturesTicks(list, w, Part(l, sizeof l)), -1);
}

TEST_F(FeedDecodersTest, FuturesRealtimeCases) {
  // The rows build on each other and cannot be reordered. The first price of 38100 sets open, high
  // and low; then 38200 raises the high but adds no tick, because its time is 0; the last row adds
  // a tick although its price is 0 and leaves the three prices alone.
  struct Case {
    const char* what;
    uint32_t time, last;
    float open, high, low;
    int ticks;
  } cases[] = {
      {"first entry after a code list without open", (uint32_t)kT0, 38100, 38100, 38100, 38100, 1},
      {"time 0 updates the quote only", 0, 38200, 38100, 38200, 38100, 1},
      {"last 0 sets no open, high or low", (uint32_t)kT0 + 10, 0, 38100, 38200, 38100, 2},
  };
  CSecurity* r = Rec("cu0601");
  // Live ticks are kept only once a history is there, so one empty tick stands in for it. It is
  // the extra 1 in the expected tick count.
  TickRecord seed = {};
  r->GetTickArray().Add(seed);  // the history has been received
  for (const Case& c : cases) {
    FuturesRealtimeEntry e = {};
    std::strcpy(e.code, "cu0601");
    e.time = c.time;
    e.last = c.last;
    e.volume = 1200;
    Bytes w = BuildFuturesRealtime({e});
    EXPECT_EQ(DecodeFuturesRealtime(list, w, 1), 1) << c.what;
    QuoteFields& q = r->GetQuote();
    EXPECT_FLOAT_EQ(q.open, c.open) << c.what;
    EXPECT_FLOAT_EQ(q.high, c.high) << c.what;
    EXPECT_FLOAT_EQ(q.low, c.low) << c.what;
    EXPECT_EQ(r->GetTickArray().GetSize(), c.ticks + 1) << c.what;
  }
  // A null block is refused even when the count is 0.
  EXPECT_EQ(DecodeFuturesRealtime(list, Part(), 0), -1);
}

// 255 and the largest counts a block can carry; beyond the accepted maximum the
// block is taken as broken.
TEST_F(FeedDecodersTest, LargeCountsAndUnknownCodes) {
  std::vector<FuturesRealtimeEntry> entries(300);
  for (size_t i = 0; i < entries.size(); ++i) {
    // Odd entries carry a known code and even ones, from "nope0" to "nope298", an unknown one.
    // Half of the 300 are therefore stored, which gives 150.
    std::snprintf(entries[i].code, sizeof entries[i].code, i % 2 ? "cu0601" : "nope%zu", i);
    entries[i].last = 38000 + (uint32_t)i;
  }
  Bytes w = BuildFuturesRealtime(entries);
  EXPECT_EQ(DecodeFuturesRealtime(list, w, 300), 150);
  // The count claims more entries than the block holds, so it has to be refused before the entries
  // are read.
  EXPECT_EQ(DecodeFuturesRealtime(list, w, (int32_t)kMaxFeedEntries + 1), -1);
  EXPECT_EQ(DecodeForexRealtime(list, w, (int32_t)kMaxFeedEntries + 1), -1);
}

TEST_F(FeedDecodersTest, UnterminatedFieldsStayWithinTheirField) {
  // A futures code list entry whose texts fill every byte.
  Bytes w(kFuturesCodeEntrySize, 'x');
  Bytes param = BuildFuturesCodeListParam(1);
  DecodeFuturesCodeList(list, w, param, nameTable, flags);
  // The code fills all eight bytes, so it must end at the width of its field and not run on into
  // the next text, which is also made of x.
  ASSERT_NE(Rec("xxxxxxxx"), nullptr);
  EXPECT_STREQ(Rec("xxxxxxxx")->GetShortName(), "xxxxxxxx");
  // News and info titles of 100 bytes without a zero.
  Bytes news(kNewsTitleEntrySize, 'N');
  Bytes count = BuildU32Block(1);
  ASSERT_EQ(DecodeNewsTitles(list, news, count), 1);
  // One byte of the 100 goes to the terminator, so the last character is cut.
  EXPECT_EQ(std::strlen(list.GetNewsArray().ElementAt(0)->title), 99u);
  // A pushed commentary of 300 bytes keeps its first 255.
  std::string text(300, 'c');
  uint8_t pl[kPushedMessageParamSize];
  // The length of 300 is true, so the block is accepted and only the copy into pm.text is
  // shortened.
  WritePushedMessageParam(pl, PushedMessageParam{(uint32_t)kT0, 300});
  PushedMessage pm;
  ASSERT_TRUE(DecodePushedMessage(Part((const uint8_t*)text.data(), text.size()), Part(pl, sizeof pl), pm));
  EXPECT_EQ(std::strlen(pm.text), 255u);
  EXPECT_EQ(pm.shown, 0);
}

TEST_F(FeedDecodersTest, InfoTitlesOfBothKinds) {
  InfoTitleEntry a = {20051017, 11, "日线标题"};
  InfoTitleEntry b = {10181405, 12, "分时标题"};
  Bytes w1 = BuildInfoTitles(1, {a});
  Bytes w2 = BuildInfoTitles(2, {b});
  uint8_t l[kInfoTitlesParamSize];
  WriteInfoTitlesParam(l, InfoTitlesParam{114, 1, 1});
  DecodeInfoTitles(list, w1, Part(l, sizeof l));
  WriteInfoTitlesParam(l, InfoTitlesParam{114, 2, 1});
  DecodeInfoTitles(list, w2, Part(l, sizeof l));
  // Both replies name code 114, but each kind has its own array, so the second does not push out
  // the first.
  const CInfoArray& k1 = Rec("114")->GetInfoArray(1);
  const CInfoArray& k2 = Rec("114")->GetInfoArray(2);
  ASSERT_EQ(k1.GetSize(), 1);
  ASSERT_EQ(k2.GetSize(), 1);
  EXPECT_EQ(k1.ElementAt(0)->dateValue, 20051017);
  EXPECT_EQ(CMarketTime(k1.ElementAt(0)->time).GetDate(), 20051017);
  EXPECT_EQ(k2.ElementAt(0)->dateValue, 1011405);
  // A kind-2 title is dated by month, day, hour and minute instead of a full date, and 10181405
  // therefore gives hour 14.
  EXPECT_EQ(CMarketTime(k2.ElementAt(0)->time).GetHour(), 14);
  EXPECT_STREQ(k2.ElementAt(0)->title, "分时标题");
}

TEST_F(FeedDecodersTest, InfoContentActions) {
  const char* text = "F10 text";
  uint8_t l[kInfoContentParamSize];
  // The fields are code, kind, id and length, and 8 is the length of the text.
  WriteInfoContentParam(l, InfoContentParam{114, 4, 0, 8});
  InfoContentAction a = DecodeInfoContent(list, Part((const uint8_t*)text, std::strlen(text)), Part(l, sizeof l));
  EXPECT_EQ(a.what, InfoContentAction::kF10);
  EXPECT_STREQ(a.code, "114");
  WriteInfoContentParam(l, InfoContentParam{4321, 4, 0, 8});
  EXPECT_EQ(DecodeInfoContent(list, Part((const uint8_t*)text, std::strlen(text)), Part(l, sizeof l)).what, InfoContentAction::kNone)
      << "a kind-4 text for a code not in the list writes no file";
  // The code 9999 is not in the list either, but a kind-5 text is news and does not need a record.
  WriteInfoContentParam(l, InfoContentParam{9999, 5, 77, 8});
  a = DecodeInfoContent(list, Part((const uint8_t*)text, std::strlen(text)), Part(l, sizeof l));
  EXPECT_TRUE(a.isNews);
  EXPECT_EQ(a.id, 77u);
}

TEST_F(FeedDecodersTest, DataAfterTheRecordsWereEmptied) {
  // The code may still be found while its record is gone, so the decoders have to check the record
  // as well. The blocks are well formed, hence 0 and not the -1 of a refused block.
  list.RemoveAll();  // as after a lost futures link: the code index stays
  Bytes rt = BuildForexRealtime(kT0, {{114, 1, 1}});
  EXPECT_EQ(DecodeForexRealtime(list, rt, 1), 0);
  FuturesRealtimeEntry e = {};
  std::strcpy(e.code, "cu0601");
  e.last = 1;
  Bytes w = BuildFuturesRealtime({e});
  EXPECT_EQ(DecodeFuturesRealtime(list, w, 1), 0);
  Bytes bars = BuildForexKLines(FxBars(3, 86400));
  Bytes l = BuildForexKLineParam(114, 6);
  EXPECT_EQ(DecodeForexKLines(list, bars, l), 0);
}

TEST(FuturesNames, PrefixBeforeTheFirstDigit) {
  EXPECT_EQ(FindFirstDigit("cu0512"), 2);
  EXPECT_EQ(FindFirstDigit("abc"), -1);
  // A table of its own is needed here, since decoding a futures code list empties the one it uses.
  FuturesNameTable t;
  Bytes b = BuildNameTable({{"cu", "铜"}});
  StoreFuturesNameTable(t, b, (int32_t)b.size());
  char name[32];
  FuturesNameFromTable(t, "cu0512", name, sizeof name);
  EXPECT_STREQ(name, "铜0512");
  // The buffer still holds the previous name, so a prefix that is not in the table must write an
  // empty text and not just return.
  FuturesNameFromTable(t, "al0512", name, sizeof name);
  EXPECT_STREQ(name, "");
}

TEST(LiveBlockCodes, ForexCodes) {
  Bytes block = BuildForexRealtime(123, {{1414, 1, 2}, {1001, 3, 4}, {65535, 0, 0}});
  // The codes come back in block order and without a look at any list, so unknown ones are
  // included, up to 65535, the largest a 16-bit code can hold.
  EXPECT_EQ(ReadForexRealtimeCodes(block.data(), 3), (std::vector<CString>{"1414", "1001", "65535"}));
  EXPECT_TRUE(ReadForexRealtimeCodes(nullptr, 3).empty());
  EXPECT_TRUE(ReadForexRealtimeCodes(block.data(), 0).empty());
  EXPECT_TRUE(ReadForexRealtimeCodes(block.data(), -1).empty());
  // The function gets no block length, so the count is all it can check; this one goes far beyond
  // the three entries.
  EXPECT_TRUE(ReadForexRealtimeCodes(block.data(), 70000).empty());
}

TEST(LiveBlockCodes, FuturesCodesStayInsideTheirField) {
  FuturesRealtimeEntry a = {}, b = {};
  strcpy(a.code, "cu0512");
  strcpy(b.code, "ABCDEFGH");  // all eight bytes, no terminator inside the field
  b.time = 0x41414141;         // bytes that must not join the code
  Bytes block = BuildFuturesRealtime({a, b});
  // The second code has to stop after eight characters: each byte of the time is the letter A and
  // would otherwise look like more of the code.
  EXPECT_EQ(ReadFuturesRealtimeCodes(block.data(), 2), (std::vector<CString>{"cu0512", "ABCDEFGH"}));
  EXPECT_TRUE(ReadFuturesRealtimeCodes(block.data(), 0).empty());
}
