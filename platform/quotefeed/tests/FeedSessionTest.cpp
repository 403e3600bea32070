/*
 * Drives a FeedSession as a client link would, without a socket or a real clock: frames go in
 * through OnFrame, elapsed milliseconds through OnTimer, and the frames each call returns are
 * searched and decoded. The time is passed in as kNow, so close times and time stamps can be
 * checked exactly. A session serves either forex ("MOBR") or futures ("TUVA"), and it has to
 * receive the matching hello before it answers requests. Forex data comes with the log-in, while
 * futures data has to be asked for with commands 123 to 125.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "platform/quotefeed/FeedPayload.h"
#include "platform/quotefeed/FeedWire.h"
#include "platform/quotefeed/server/FeedSession.h"

using namespace feedproto;
using namespace feedpayload;
using quotesim::FeedSession;
using quotesim::SessionOptions;

namespace {

const time_t kNow = 1135000000;  // 2005-12-19 21:46 China time, a Monday

// The product name travels as exactly four bytes without a terminator, so product must point to at
// least four characters.
Frame Hello(const char* product) {
  Frame f;
  f.type = kHello;
  f.code = kVersion;
  f.w.assign(product, product + 4);
  return f;
}

Frame Request(uint32_t command, const Bytes& block = Bytes()) {
  Frame f;
  f.type = kRequest;
  f.code = command;
  f.w = block;
  return f;
}

// The result points into frames, so the caller has to keep that vector alive and unchanged while
// it uses the frame. This is why the tests store the output of OnFrame in a variable before
// searching it.
const Frame* Find(const std::vector<Frame>& frames, uint32_t msg) {
  for (const Frame& f : frames)
    if (f.type == kMessage && f.code == msg) return &f;
  return nullptr;
}

Bytes ForexBars(uint32_t code, uint32_t period, int32_t start) {
  Bytes b(kForexKLineRequestSize);
  WriteForexKLineRequest(b.data(), ForexKLineRequest{code, period, 255, start});
  return b;
}

// The structure is zeroed first, so the bytes after a short code are zero on the wire. The code
// and its terminator have to fit in r.code, because strcpy does not check.
Bytes FuturesBars(const char* code, uint32_t period, int32_t start) {
  Bytes b(kFuturesKLineRequestSize);
  FuturesKLineRequest r = {};
  std::strcpy(r.code, code);
  r.period = period;
  r.count = 255;
  r.startTime = start;
  WriteFuturesKLineRequest(b.data(), r);
  return b;
}

}  // namespace

TEST(FeedSession, ForexLogInSendsCodeListWithBaseAndCrossRatesAndNews) {
  FeedSession s(1, true, SessionOptions(), kNow);
  std::vector<Frame> out = s.OnFrame(Hello("MOBR"), kNow);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out[0].type, (uint32_t)kWelcome);
  const Frame* list = Find(out, kMsgForexCodeList);
  ASSERT_NE(list, nullptr);
  ASSERT_GE(list->l.size(), kForexCodeListHeaderSize);
  ForexCodeListHeader h = ReadForexCodeListHeader(list->l.data());
  EXPECT_EQ(h.feedTime, (uint32_t)kNow);
  // The exact size is asserted before the loop, so a wrong count cannot make it read entries past
  // the end of the frame.
  ASSERT_EQ(list->l.size(), kForexCodeListHeaderSize + h.count * kForexCodeEntrySize);
  std::set<uint32_t> codes;
  // A pair code holds two currency numbers of two digits each. 114 splits into 1 and 14 and counts
  // as a base rate, because one half is 14; 102 would split into 1 and 2 and count as a cross
  // rate.
  int base = 0, cross = 0;
  for (uint32_t i = 0; i < h.count; ++i) {
    ForexCodeEntry e = ReadForexCodeEntry(list->l.data() + kForexCodeListHeaderSize + i * kForexCodeEntrySize);
    codes.insert(e.code);
    (e.code / 100 == 14 || e.code % 100 == 14 ? base : cross)++;
  }
  EXPECT_TRUE(codes.count(1414));  // the dollar index
  EXPECT_GT(base, 3);
  EXPECT_GT(cross, 3);
  EXPECT_NE(Find(out, kMsgNewsTitles), nullptr);
}

TEST(FeedSession, RefusedLogInAndWrongProduct) {
  SessionOptions refuse;
  refuse.refuseLogin = true;
  FeedSession s(1, true, refuse, kNow);
  std::vector<Frame> out = s.OnFrame(Hello("MOBR"), kNow);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].type, (uint32_t)kRefused);
  EXPECT_TRUE(s.WantsClose(kNow));

  // A forex session that is offered the futures product sends no refusal frame; asking for the
  // close is its only reaction.
  FeedSession wrong(1, true, SessionOptions(), kNow);
  EXPECT_TRUE(wrong.OnFrame(Hello("TUVA"), kNow).empty());
  EXPECT_TRUE(wrong.WantsClose(kNow));
}

// A mute link takes the log-in and then says nothing, for either product.
TEST(FeedSession, MuteLinkWelcomesTheLogInAndThenSendsNothing) {
  SessionOptions mute;
  mute.muteAfterLogin = true;
  for (bool forex : {true, false}) {
    FeedSession s(1, forex, mute, kNow);
    std::vector<Frame> out = s.OnFrame(Hello(forex ? "MOBR" : "TUVA"), kNow);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, (uint32_t)kWelcome);
    for (uint32_t command : {1u, 123u, 124u, 125u}) EXPECT_TRUE(s.OnFrame(Request(command), kNow).empty());
    // A minute later the timer still yields nothing and the session does not ask to be closed, so
    // silence is the only sign the client gets.
    EXPECT_TRUE(s.OnTimer(60000, kNow + 60).empty());
    EXPECT_FALSE(s.WantsClose(kNow + 60));
  }
}

TEST(FeedSession, RequestsBeforeTheLogInAreIgnored) {
  FeedSession s(1, true, SessionOptions(), kNow);
  EXPECT_TRUE(s.OnFrame(Request(1), kNow).empty());
}

TEST(FeedSession, DropAfterSeconds) {
  SessionOptions o;
  o.dropAfterSeconds = 5;
  FeedSession s(1, false, o, kNow);
  s.OnFrame(Hello("TUVA"), kNow);
  // The limit is inclusive: with 5 seconds set, the link is kept at second 4 and closed at second
  // 5.
  EXPECT_FALSE(s.WantsClose(kNow + 4));
  EXPECT_TRUE(s.WantsClose(kNow + 5));
}

// Pages of 255 bars walk back until the history ends with a short page.
TEST(FeedSession, HistoryPagesEndWithAShortPage) {
  for (bool forex : {true, false}) {
    for (uint32_t period = 0; period <= 8; ++period) {
      FeedSession s(3, forex, SessionOptions(), kNow);
      s.OnFrame(Hello(forex ? "MOBR" : "TUVA"), kNow);
      // The first page is asked for with -1, each later one with the oldest time received so far.
      int32_t start = -1;
      std::vector<uint32_t> sizes;
      // The largest int32 lets the first page pass the overlap check, as there is no earlier page
      // to compare with.
      int32_t lastOldest = 0x7FFFFFFF;
      // Five pages are the limit, so the history must end within them: four full pages and a short
      // one make at most 4 * 255 + 254 = 1274 bars.
      for (int page = 0; page < 5; ++page) {
        std::vector<Frame> out = s.OnFrame(
            Request(forex ? 4 : 129, forex ? ForexBars(1414, period, start) : FuturesBars("cu0601", period, start)),
            kNow);
        const Frame* f = Find(out, forex ? (uint32_t)kMsgForexKLines : (uint32_t)kMsgFuturesKLines);
        ASSERT_NE(f, nullptr);
        uint32_t n;
        int32_t oldest, newest;
        if (forex) {
          n = feedwire::GetU32(f->w.data(), 0);
          ASSERT_EQ(f->w.size(), kForexKLinesHeaderSize + n * kForexKLineEntrySize);
          // An empty page is not recorded. A history of exactly 510 bars would therefore leave 255
          // as the last size and fail the short-page check below.
          if (!n) break;
          // The entries start after the 4-byte count and run from oldest to newest, so the first
          // and the last one bound the page.
          oldest = ReadForexKLineEntry(f->w.data() + 4).time;
          newest = ReadForexKLineEntry(f->w.data() + 4 + (n - 1) * 20).time;
          for (uint32_t i = 0; i < n; ++i) {
            ForexKLineEntry e = ReadForexKLineEntry(f->w.data() + 4 + i * 20);
            ASSERT_GT(e.low, 0);
            ASSERT_LE(e.low, std::min(e.open, e.close));
            ASSERT_GE(e.high, std::max(e.open, e.close));
          }
        } else {
          FuturesKLineParam p = ReadFuturesKLineParam(f->l.data());
          n = p.count;
          EXPECT_EQ(p.period, period);
          ASSERT_EQ(f->w.size(), n * kFuturesKLineEntrySize);
          if (!n) break;
          oldest = (int32_t)ReadFuturesKLineEntry(f->w.data()).time;
          newest = (int32_t)ReadFuturesKLineEntry(f->w.data() + (n - 1) * 24).time;
          for (uint32_t i = 0; i < n; ++i) {
            FuturesKLineEntry e = ReadFuturesKLineEntry(f->w.data() + i * 24);
            ASSERT_GT(e.low, 0u);
            ASSERT_LE(e.high, 65535u);
            ASSERT_LE(e.low, std::min(e.open, e.close));
          }
        }
        // Strictly less, because the start time of a request is the oldest bar already received
        // and must not come back in the next page.
        EXPECT_LT(newest, lastOldest) << "pages must not overlap";
        EXPECT_LE(oldest, newest);
        lastOldest = oldest;
        sizes.push_back(n);
        start = oldest;
        if (n < 255) break;
      }
      ASSERT_GE(sizes.size(), 2u) << forex << " " << period;
      for (size_t i = 0; i + 1 < sizes.size(); ++i) EXPECT_EQ(sizes[i], 255u);
      EXPECT_LT(sizes.back(), 255u);
    }
  }
}

TEST(FeedSession, FuturesCommandsAnswerNameTablesCodeListAndStream) {
  FeedSession s(5, false, SessionOptions(), kNow);
  ASSERT_EQ(s.OnFrame(Hello("TUVA"), kNow).size(), 1u);  // futures data waits for 123..125
  std::vector<Frame> t = s.OnFrame(Request(123), kNow);
  const Frame* names = Find(t, kMsgFuturesNameTable2);
  ASSERT_NE(names, nullptr);
  // For the name table lValue is the size of the w part in bytes; for the realtime message further
  // down it is the number of entries.
  EXPECT_EQ((size_t)names->lValue, names->w.size());
  ASSERT_EQ(names->w.size() % kNameTableEntrySize, 0u);
  NameTableEntry cu = ReadNameTableEntry(names->w.data());
  EXPECT_STREQ(cu.prefix, "cu");
  EXPECT_STREQ(cu.name, "铜");

  std::vector<Frame> c = s.OnFrame(Request(124), kNow);
  const Frame* list = Find(c, kMsgFuturesCodeList);
  ASSERT_NE(list, nullptr);
  // The entry count sits at offset 4 of the l part, while the entries themselves fill the w part.
  uint32_t n = feedwire::GetU32(list->l.data(), 4);
  ASSERT_EQ(list->w.size(), n * kFuturesCodeEntrySize);
  std::set<char> exchanges;
  for (uint32_t i = 0; i < n; ++i) exchanges.insert(ReadFuturesCodeEntry(list->w.data() + i * 57).exchange);
  EXPECT_EQ(exchanges, (std::set<char>{'A', 'B', 'C'}));

  EXPECT_TRUE(s.OnTimer(0, kNow).empty());  // no stream before 125
  s.OnFrame(Request(125), kNow);
  s.OnTimer(0, kNow);
  bool streamed = false;
  for (int64_t ms = 500; ms <= 5000 && !streamed; ms += 500) {
    for (const Frame& f : s.OnTimer(ms, kNow)) {
      if (f.code != kMsgFuturesRealtime) continue;
      streamed = true;
      // At least one entry has to be present before the first one is read below.
      ASSERT_GT(f.lValue, 0);
      ASSERT_EQ(f.w.size(), (size_t)f.lValue * kFuturesRealtimeEntrySize);
      FuturesRealtimeEntry e = ReadFuturesRealtimeEntry(f.w.data());
      EXPECT_EQ(e.time, (uint32_t)kNow);
      EXPECT_GT(e.last, 0u);
    }
  }
  EXPECT_TRUE(streamed);
}

TEST(FeedSession, ForexTicksMinutesInfoAndF10) {
  FeedSession s(9, true, SessionOptions(), kNow);
  s.OnFrame(Hello("MOBR"), kNow);
  // f points into out, so each new assignment to out makes it stale; it is looked up again after
  // every request.
  const Frame* f;
  std::vector<Frame> out = s.OnFrame(Request(2, BuildForexCodeBlock(114)), kNow);
  ASSERT_NE(f = Find(out, kMsgForexTicks), nullptr);
  uint32_t n = feedwire::GetU32(f->w.data(), 0);
  EXPECT_GT(n, 0u);
  // A 4-byte count is followed by 8 bytes for each tick.
  EXPECT_EQ(f->w.size(), 4 + 8 * n);
  EXPECT_EQ(feedwire::GetU16(f->l.data(), 0), 114u);

  out = s.OnFrame(Request(3, BuildForexCodeBlock(114)), kNow);
  ASSERT_NE(f = Find(out, kMsgForexMinutes), nullptr);
  // Here the count is a 16-bit value at offset 4, which makes a 6-byte header before the 4-byte
  // entries.
  n = feedwire::GetU16(f->w.data(), 4);
  EXPECT_GT(n, 0u);
  EXPECT_EQ(f->w.size(), 6 + 4 * n);

  Bytes info(kForexInfoRequestSize);
  WriteForexInfoRequest(info.data(), ForexInfoRequest{114, 4, 0});
  out = s.OnFrame(Request(17, info), kNow);
  ASSERT_NE(f = Find(out, kMsgInfoContent), nullptr);
  InfoContentParam p = ReadInfoContentParam(f->l.data());
  EXPECT_EQ(p.kind, 4u);
  EXPECT_EQ(p.length, f->w.size());

  WriteForexInfoRequest(info.data(), ForexInfoRequest{114, 2, 0xFFFF});
  out = s.OnFrame(Request(16, info), kNow);
  ASSERT_NE(f = Find(out, kMsgInfoTitles), nullptr);
  InfoTitlesParam t = ReadInfoTitlesParam(f->l.data());
  EXPECT_GT(t.count, 0u);
  EXPECT_EQ(f->w.size(), kInfoTitleKind2Offset + t.count * kInfoTitleKind2EntrySize);
}

TEST(FeedSession, AStreamCountEndsTheLiveStreamOfEachLink) {
  for (bool forex : {true, false}) {
    SessionOptions o;
    o.streamIntervalMs = 100;
    o.streamCount = 3;
    o.commentaryIntervalSeconds = 0;
    FeedSession s(7, forex, o, kNow);
    s.OnFrame(Hello(forex ? "MOBR" : "TUVA"), kNow);
    // The forex stream starts with the log-in, the futures stream only after command 125.
    if (!forex) s.OnFrame(Request(125), kNow);
    const uint32_t live = forex ? (uint32_t)kMsgForexRealtime : (uint32_t)kMsgFuturesRealtime;
    int messages = 0;
    int64_t lastMs = -1;
    // The clock moves in steps of half the stream interval. Five seconds would leave room for
    // about fifty messages at 100 ms, so a total of three shows that the count ended the stream
    // and not the test.
    for (int64_t ms = 0; ms <= 5000; ms += 50) {
      for (const Frame& f : s.OnTimer(ms, kNow)) {
        if (f.code != live) continue;
        ++messages;
        lastMs = ms;
      }
    }
    EXPECT_EQ(messages, 3) << forex;
    EXPECT_LT(lastMs, 1000) << "the three come at the stream's pace, then none";
    EXPECT_FALSE(s.WantsClose(kNow)) << "the link stays open after its stream";
    // The caller sleeps for the returned time, so zero here would make it spin on an idle link.
    EXPECT_GT(s.NextTimerMs(6000), 0) << "no busy wait once the stream has ended";
  }
}
