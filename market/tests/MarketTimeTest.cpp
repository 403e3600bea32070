/*
 * Checks the conversions between 32-bit times and the forms built on them: calendar dates, packed
 * minutes, trading minutes, formatted text and spans. Inputs and expected times come from
 * ChinaTime, so the tests assume that the code under test works in that local time. Many cases sit
 * on a boundary, such as the session edges, the packed value passing 2^31, or times of zero and
 * below.
 */
#include <gtest/gtest.h>

#include <string>

#include "market/MarketTime.h"
#include "market/tests/ChinaTime.h"

TEST(MarketTag, ValuesAndByteOrder) {
  // These tags hold their letters from the high byte down: 0x53, 0x48, 0x51, 0x48 are S, H, Q, H.
  // The stock-exchange tags below are laid out the other way round, so on a little-endian machine
  // their bytes in memory spell the name.
  EXPECT_EQ(kMarketSHQH, 0x53485148u);
  EXPECT_EQ(kMarketDLQH, 0x444C5148u);
  EXPECT_EQ(kMarketZZQH, 0x5A5A5148u);
  // Stock-exchange tags read as text in memory.
  MarketTag shse = kMarketSHSE;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&shse), 4), "SHSE");
  MarketTag chna = kMarketCHNA;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&chna), 4), "CHNA");
  EXPECT_TRUE(IsForexMarket(kMarketJZWH));
  EXPECT_TRUE(IsForexMarket(kMarketGCWH));
  EXPECT_FALSE(IsForexMarket(kMarketSHQH));
}

TEST(MarketTime, PackedFormsOfLocalTime) {
  struct Case {
    int32_t t;
    int32_t date;
    // The packed minute is (year - 1990) * 10^8 + month * 10^6 + day * 10^4 + hour * 100 + minute,
    // with seconds dropped: 14:05:59 ends in 1405. From 2012 it passes 2^31 and needs unsigned
    // comparison; for 2033 the sum 4301010000 no longer fits and wraps modulo 2^32. Time 0 packs
    // to 0, and negative times give -1 and 0xFFFFFFFF.
    uint32_t packed;
  } cases[] = {
      {ChinaTime(2005, 10, 18, 14, 5, 59), 20051018, 1510181405u},
      {ChinaTime(2005, 10, 18, 0, 0), 20051018, 1510180000u},
      {ChinaTime(2005, 10, 17, 23, 59), 20051017, 1510172359u},
      {ChinaTime(1990, 1, 1, 9, 30), 19900101, 1010930u},
      {ChinaTime(2012, 3, 4, 5, 6), 20120304, 2203040506u},  // beyond 2^31
      {ChinaTime(2033, 1, 1, 0, 0), 20330101, static_cast<uint32_t>(4301010000ull % 4294967296ull)},
      {0, 0, 0u},
      {-1, -1, 0xFFFFFFFFu},
      {-100000, -1, 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    CMarketTime t(c.t);
    EXPECT_EQ(t.GetDate(), c.date) << c.t;
    EXPECT_EQ(t.GetPackedMinute(), c.packed) << c.t;
  }
  // 2012 must order after all of 2011 as an unsigned number.
  EXPECT_GT(CMarketTime(ChinaTime(2012, 1, 1)).GetPackedMinute(),
            CMarketTime(ChinaTime(2011, 12, 31, 23, 59)).GetPackedMinute());
}

TEST(MarketTime, SetFromDateAndPacked) {
  struct Case {
    uint32_t value;
    // Chooses how value is read: 1 for a yyyymmdd date, 0 for a packed minute.
    int isDate;
    // Replaces the year held in a packed value; -1 keeps it. With 2006, the value 1510181405
    // becomes 2006-10-18 14:05.
    int year;
    int ok;
    int32_t expected;
  } cases[] = {
      {20051018, 1, -1, 1, ChinaTime(2005, 10, 18)},
      {20050231, 1, -1, 1, ChinaTime(2005, 3, 3)},  // normalised by mktime
      {20051300, 1, -1, 0, 0},                      // month 13
      {20051000, 1, -1, 0, 0},                      // day 0
      {20051032, 1, -1, 0, 0},                      // day 32
      {18991231, 1, -1, 0, 0},                      // before 1900
      {19600101, 1, -1, 0, 0},                      // before 1970: not a 32-bit time here
      {1510181405, 0, -1, 1, ChinaTime(2005, 10, 18, 14, 5)},
      {1510181405, 0, 2006, 1, ChinaTime(2006, 10, 18, 14, 5)},
      {112312460, 0, -1, 1, ChinaTime(1992, 1, 1, 1, 0)},  // 1991-12-31 24:60 normalised
      {1511001405, 0, -1, 0, 0},                            // day 0
      {1513181405, 0, -1, 0, 0},                            // month 13
      {2203040506u, 0, -1, 1, ChinaTime(2012, 3, 4, 5, 6)},
  };
  for (const Case& c : cases) {
    // Starts from a recognisable time, because a refused value must leave the object unchanged.
    CMarketTime t(12345);
    EXPECT_EQ(t.SetDateOrPacked(c.value, c.isDate, c.year), c.ok) << c.value;
    EXPECT_EQ(t.GetTime(), c.ok ? c.expected : 12345) << c.value;
  }
}

TEST(MarketTime, SetDateTimeFallsBackToNow) {
  CMarketTime t(5);
  t.SetDateTime(2005, 10, 18, 14, 5, 0);
  EXPECT_EQ(t.GetTime(), ChinaTime(2005, 10, 18, 14, 5));
  // Year 1800 is not representable, so the object takes the current time. Reading the clock before
  // and after brackets the result without depending on the moment of the run.
  int32_t before = CMarketTime::Now().GetTime();
  t.SetDateTime(1800, 1, 1, 0, 0, 0);
  EXPECT_GE(t.GetTime(), before);
  EXPECT_LE(t.GetTime(), CMarketTime::Now().GetTime());
}

TEST(MarketTime, TradingMinuteBoundaries) {
  struct Case {
    MarketTag tag;
    int h, m, s;
    // Forex minutes count from 6:00 and run through midnight: 0:00 is 18 * 60 = 1080 and 5:59 is
    // 1439. The other markets count from 9:00, stand at 150 from 11:30 to 13:30, and reach 240 at
    // 15:00. Before the open and after the close they give 0.
    int minute;
  } cases[] = {
      {kMarketJZWH, 5, 59, 0, 1439}, {kMarketJZWH, 6, 0, 0, 0},    {kMarketJZWH, 6, 0, 59, 0},
      {kMarketGCWH, 6, 1, 0, 1},     {kMarketGCWH, 0, 0, 0, 1080}, {kMarketJZWH, 23, 59, 59, 1079},
      {kMarketSHQH, 8, 59, 0, 0},    {kMarketSHQH, 9, 0, 0, 0},    {kMarketSHQH, 9, 1, 30, 1},
      {kMarketSHQH, 11, 30, 0, 150}, {kMarketDLQH, 11, 31, 0, 150}, {kMarketDLQH, 12, 0, 0, 150},
      {kMarketZZQH, 13, 29, 0, 150}, {kMarketZZQH, 13, 30, 0, 150}, {kMarketZZQH, 13, 31, 0, 151},
      {kMarketSHQH, 15, 0, 0, 240},  {kMarketSHQH, 15, 1, 0, 0},    {kMarketUKNW, 10, 0, 0, 60},
  };
  for (const Case& c : cases) {
    CMarketTime t(ChinaTime(2005, 10, 18, c.h, c.m, c.s));
    EXPECT_EQ(t.GetTradingMinute(c.tag), c.minute) << std::hex << c.tag << std::dec << " " << c.h << ":" << c.m;
  }
  // Times of zero and below give minute 0 instead of being converted.
  EXPECT_EQ(CMarketTime(0).GetTradingMinute(kMarketJZWH), 0);
  EXPECT_EQ(CMarketTime(-1).GetTradingMinute(kMarketSHQH), 0);
  // The session lengths match the minute counts above: 1440 * 60 = 86400 and 240 * 60 = 14400.
  EXPECT_EQ(GetMarketSessionSeconds(kMarketJZWH), 86400);
  EXPECT_EQ(GetMarketSessionSeconds(kMarketZZQH), 14400);
}

TEST(MarketTime, FormatAndSpans) {
  CMarketTime t(ChinaTime(2005, 10, 18, 14, 5, 9));
  char buf[128];
  ASSERT_TRUE(t.FormatTo("%y-%m-%d %H:%M:%S", buf, sizeof buf));
  EXPECT_STREQ(buf, "05-10-18 14:05:09");
  std::string longFormat(64, 'x');
  // The result would be 128 characters and needs a 129th byte for the terminator, one more than
  // buf holds. This is the smallest overflow, and it must leave an empty string rather than a cut
  // one.
  longFormat += "%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y";  // 64 + 64 characters
  EXPECT_FALSE(t.FormatTo(longFormat.c_str(), buf, sizeof buf));
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(std::string(t.Format("%H:%M")), "14:05");
  EXPECT_EQ(std::string(t.Format(longFormat.c_str())), "");
  // A negative time has no local form and formats as empty text.
  EXPECT_EQ(std::string(CMarketTime(-1).Format("%H")), "");

  EXPECT_EQ(CMarketTimeSpan(1, 2, 3, 4).GetTotalSeconds(), 86400 + 7200 + 180 + 4);
  // Span parts may be negative: minus 30 minutes carries across the hour, from 14:05:09 to
  // 13:35:09.
  EXPECT_EQ((t + CMarketTimeSpan(0, 0, -30, 0)).GetTime(), ChinaTime(2005, 10, 18, 13, 35, 9));
  EXPECT_EQ((t - CMarketTime(ChinaTime(2005, 10, 18))).GetTotalSeconds(), 14 * 3600 + 5 * 60 + 9);
  EXPECT_TRUE(CMarketTime(1) < CMarketTime(2));

  struct tm out;
  // The caller supplies the storage, and success returns that same pointer.
  ASSERT_EQ(t.GetLocalTm(&out), &out);
  EXPECT_EQ(out.tm_hour, 14);
  EXPECT_EQ(t.GetYear(), 2005);
  EXPECT_EQ(t.GetMonth(), 10);
}
