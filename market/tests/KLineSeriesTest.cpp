/*
 * Builds short series of bars by hand or from trades and checks how CKLineSeries stores, searches,
 * averages and aggregates them. Local helpers make bars, trades and lists of bar times, so a test
 * can compare the order of a whole series in one expectation. Bars come in by three routes: Add
 * appends, AddOrUpdate places by time, and MergeTick finds a trade's bar through the same time
 * rule as GetIntradayBarTime. The last test feeds long random runs through MergeTick and checks
 * that order, keys and volume still hold.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "market/KLineSeries.h"
#include "market/MarketTime.h"
#include "market/tests/ChinaTime.h"

namespace {

// Derives dateKey from time so that the two keys of a bar agree, since FindByTime searches by the
// packed form. Prices left out stay 0.
KLineBar Bar(int32_t time, float close, float open = 0, float high = 0, float low = 0) {
  KLineBar b = {};
  b.time = time;
  b.dateKey = GetPackedMinuteOf(time);
  b.open = open;
  b.high = high;
  b.low = low;
  b.close = close;
  return b;
}

// Bars stand 60 seconds apart from time 1000, so three closes give 1000, 1060 and 1120. Open, high
// and low stay 0, which means a result that varies with the input can come only from the closes.
CKLineSeries SeriesOfCloses(const std::vector<float>& closes) {
  CKLineSeries s;
  for (size_t i = 0; i < closes.size(); ++i) s.Add(Bar(1000 + 60 * static_cast<int32_t>(i), closes[i]));
  return s;
}

// The market tag travels in spare1, because MergeTick takes nothing but the tick and bar
// boundaries differ between markets.
TickRecord Trade(int32_t time, float last, float volume, MarketTag market) {
  TickRecord t = {};
  t.time = time;
  t.spare1 = static_cast<int32_t>(market);
  t.last = last;
  t.volume = volume;
  return t;
}

std::vector<int32_t> BarTimes(const CKLineSeries& s) {
  std::vector<int32_t> times;
  for (int i = 0; i < s.GetSize(); ++i) times.push_back(s.GetAt(i)->time);
  return times;
}

}  // namespace

TEST(KLineSeries, ConstructionAndReset) {
  CKLineSeries s;
  EXPECT_EQ(s.GetCycle(), kCycleDay);
  EXPECT_EQ(s.GetMoreHistory(), 1);
  EXPECT_EQ(s.GetPriceType(), 1);
  s.SetCycle(kCycle5Min);
  s.SetMoreHistory(0);
  s.SetPriceType(2);
  s.Add(Bar(60, 1));
  s.Reset();
  EXPECT_EQ(s.GetSize(), 0);
  EXPECT_EQ(s.GetCycle(), kCycleDay);
  EXPECT_EQ(s.GetMoreHistory(), 1);
  EXPECT_EQ(s.GetPriceType(), 1);
  // Both ends of the range are pinned: cycles 7 and 12 count as a day or longer, their neighbours
  // 6 and 13 do not.
  EXPECT_TRUE(IsDayOrLongerCycle(7) && IsDayOrLongerCycle(12));
  EXPECT_FALSE(IsDayOrLongerCycle(6) || IsDayOrLongerCycle(13));
}

TEST(KLineSeries, CopiesAndSelfAssignment) {
  CKLineSeries s = SeriesOfCloses({1, 2, 3});
  s.SetCycle(kCycle15Min);
  s.SetMoreHistory(0);
  // The copy must take over the settings as well as the bars, so both are moved off their defaults
  // first.
  CKLineSeries copy(s);
  EXPECT_EQ(copy.GetCycle(), kCycle15Min);
  EXPECT_EQ(copy.GetMoreHistory(), 0);
  EXPECT_EQ(BarTimes(copy), BarTimes(s));
  copy.GetAt(0)->close = 9;  // a deep copy
  EXPECT_EQ(s.GetAt(0)->close, 1.0f);
  // Assigning through a reference is still self-assignment. An operator that emptied the target
  // before reading the source would lose the three bars here.
  CKLineSeries& alias = s;
  s = alias;
  EXPECT_EQ(s.GetSize(), 3);
  EXPECT_EQ(s.GetAt(2)->close, 3.0f);
}

TEST(KLineSeries, ValuesAveragesAndRanges) {
  CKLineSeries s;
  s.Add(Bar(60, 10, 11, 12, 9));
  s.Add(Bar(120, 20, 21, 22, 19));
  s.Add(Bar(180, 30, 31, 32, 29));
  // Type 1 reads the close, 3 the open, 4 the high and 5 the low. Type 0 defers to the price type,
  // so bar 0 gives 10 under price type 1 and 11 under 2, while an explicit type ignores that
  // setting. Indexes -1 and 3 lie outside the three bars and give 0.
  struct Case {
    int i, type, priceType;
    double value;
  } cases[] = {
      {-1, 1, 1, 0},  {3, 1, 1, 0},  {0, 4, 1, 12}, {0, 5, 1, 9},  {0, 1, 1, 10},
      {0, 0, 1, 10},  {0, 0, 2, 11}, {0, 1, 2, 10}, {1, 3, 2, 21}, {1, 4, 2, 22},
  };
  for (const Case& c : cases) {
    s.SetPriceType(c.priceType);
    EXPECT_EQ(s.GetValue(c.i, c.type), c.value) << c.i << " " << c.type << " " << c.priceType;
  }
  s.SetPriceType(1);
  double avg = -1;
  // The arguments are the last index, the number of bars and the value type. Three bars ending at
  // index 2 give (10 + 20 + 30) / 3 = 20; one bar of type 4 gives the high, 32.
  EXPECT_EQ(s.Average(&avg, 2, 3, 0), 1);
  EXPECT_DOUBLE_EQ(avg, 20);
  EXPECT_EQ(s.Average(&avg, 2, 1, 4), 1);
  EXPECT_DOUBLE_EQ(avg, 32);
  // Reset to -1 to show that a refused call leaves the output alone. The three calls ask for more
  // bars than precede index 1, for an index past the end, and for zero bars.
  avg = -1;
  EXPECT_EQ(s.Average(&avg, 1, 3, 0), 0);
  EXPECT_EQ(s.Average(&avg, 3, 1, 0), 0);
  EXPECT_EQ(s.Average(&avg, 0, 0, 0), 0);
  EXPECT_EQ(avg, -1);

  float lo = 0, hi = 0;
  // Both indexes are inclusive, and with price type 1 the closes are compared: the answer is 10
  // and 30, not the low 9 and the high 32.
  EXPECT_EQ(s.GetMinMax(0, 2, &lo, &hi), 1);
  EXPECT_EQ(lo, 10.0f);
  EXPECT_EQ(hi, 30.0f);
  // Either bound may be left out by passing null, as the high is here.
  EXPECT_EQ(s.GetMinMax(1, 1, &lo, nullptr), 1);
  EXPECT_EQ(lo, 20.0f);
  // Refused ranges: first after last, last past the end, and a negative first index.
  EXPECT_EQ(s.GetMinMax(2, 1, &lo, &hi), 0);
  EXPECT_EQ(s.GetMinMax(0, 3, &lo, &hi), 0);
  EXPECT_EQ(s.GetMinMax(-1, 1, &lo, &hi), 0);
}

TEST(KLineSeries, TurningPoints) {
  // Bar 25 is a new 20-bar high; the previous high lies `back` bars before it.
  auto seriesWithPreviousHigh = [](int back) {
    // Indexes run from 0 to 25. With back = 5 the earlier high of 15 sits at index 20, and the 16
    // at index 25 tops it.
    std::vector<float> closes(26, 10.0f);
    closes[25 - back] = 15;
    closes[25] = 16;
    return SeriesOfCloses(closes);
  };
  // The second argument selects highs (1) or lows (0), the third is the window in bars. The pair
  // of 4 and 5 bars back fixes the minimum distance to the earlier extreme; 19 back still lies
  // inside a window of 20.
  EXPECT_EQ(seriesWithPreviousHigh(4).IsTurningPoint(25, 1, 20), 0);
  EXPECT_EQ(seriesWithPreviousHigh(5).IsTurningPoint(25, 1, 20), 1);
  EXPECT_EQ(seriesWithPreviousHigh(19).IsTurningPoint(25, 1, 20), 1);
  EXPECT_EQ(seriesWithPreviousHigh(5).IsTurningPoint(25, 0, 20), 0);  // not a low
  // A window of 2 cannot reach the earlier high five bars back.
  EXPECT_EQ(seriesWithPreviousHigh(5).IsTurningPoint(25, 1, 2), 0);
  // Index 26 is one past the last bar.
  EXPECT_EQ(seriesWithPreviousHigh(5).IsTurningPoint(26, 1, 20), 0);
  EXPECT_EQ(seriesWithPreviousHigh(5).IsTurningPoint(10, 1, 20), 0);  // too few bars before
  // Among equal highs the most recent counts: 3 back disqualifies, though 8 back would pass.
  std::vector<float> closes(26, 10.0f);
  closes[17] = 15;
  closes[22] = 15;
  closes[25] = 16;
  EXPECT_EQ(SeriesOfCloses(closes).IsTurningPoint(25, 1, 20), 0);
  // A bar above the current one in the window: not the highest.
  closes[22] = 17;
  EXPECT_EQ(SeriesOfCloses(closes).IsTurningPoint(25, 1, 20), 0);
  // Lows: the mirror case.
  std::vector<float> lows(40, 10.0f);
  // The earlier low is 9 bars back, well inside the window of 30, and 4 undercuts it.
  lows[30] = 5;
  lows[39] = 4;
  EXPECT_EQ(SeriesOfCloses(lows).IsTurningPoint(39, 0, 30), 1);
}

TEST(KLineSeries, AddOrUpdateKeepsTimeOrderAndFindByTimeSearches) {
  CKLineSeries s;
  EXPECT_EQ(s.FindByTime(1), -1);
  // The result is the index where the bar ended up. Inserting 10:01 at index 1 pushes 10:02 to
  // index 2, which is why the second 10:02 reports 2; 9:59 then goes to the front and moves 10:02
  // on to index 3.
  EXPECT_EQ(s.AddOrUpdate(Bar(ChinaTime(2005, 10, 18, 10, 0), 1)), 0);
  EXPECT_EQ(s.AddOrUpdate(Bar(ChinaTime(2005, 10, 18, 10, 2), 2)), 1);
  EXPECT_EQ(s.AddOrUpdate(Bar(ChinaTime(2005, 10, 18, 10, 1), 3)), 1);
  EXPECT_EQ(s.AddOrUpdate(Bar(ChinaTime(2005, 10, 18, 10, 2), 4)), 2);  // same time: overwritten
  EXPECT_EQ(s.AddOrUpdate(Bar(ChinaTime(2005, 10, 18, 9, 59), 5)), 0);
  EXPECT_EQ(s.GetSize(), 4);
  EXPECT_EQ(s.GetAt(3)->close, 4.0f);
  // The search key is the packed minute, with years counted from 1990: 2005-10-18 10:01 is 15, 10,
  // 18, 10, 01, written together as 1510181001.
  EXPECT_EQ(s.FindByTime(1510181001u), 2);
  EXPECT_EQ(s.FindByTime(1510180959u), 0);
  EXPECT_EQ(s.FindByTime(1510181002u), 3);
  EXPECT_EQ(s.FindByTime(1510181003u), -1);  // after the last key
  EXPECT_EQ(s.FindByTime(1510180958u), -1);  // before the first key
  CKLineSeries gap;
  gap.Add(Bar(ChinaTime(2005, 10, 18, 10, 0), 1));
  gap.Add(Bar(ChinaTime(2005, 10, 18, 10, 2), 1));
  EXPECT_EQ(gap.FindByTime(1510181001u), -1);  // inside the range but missing
}

TEST(KLineSeries, IntradayBarTimesForEveryCycle) {
  struct Case {
    int cycle;
    MarketTag market;
    int h, m, s;
    // The expected stamp of the bar. Cycles up to 60 minutes are stamped with the start of the
    // bar, so 10:07:59 gives 10:05 in 5-minute bars. The 240-minute blocks are stamped with their
    // end: 5:59 gives 6:00, while 6:00 already belongs to the block that ends at 10:00.
    int bh, bm;
  } cases[] = {
      {kCycle1Min, kMarketSHQH, 10, 7, 59, 10, 7},
      {kCycle5Min, kMarketSHQH, 10, 7, 59, 10, 5},
      {kCycle5Min, kMarketSHQH, 10, 5, 0, 10, 5},
      {kCycle15Min, kMarketSHQH, 10, 29, 59, 10, 15},
      {kCycle30Min, kMarketSHQH, 10, 59, 0, 10, 30},
      {kCycle30Min, kMarketJZWH, 10, 29, 0, 10, 0},
      {kCycle60Min, kMarketSHQH, 10, 59, 0, 10, 0},
      {kCycle60Min, kMarketSHQH, 12, 10, 0, 11, 30},  // lunch hour joins the 11:30 bar
      {kCycle60Min, kMarketDLQH, 11, 20, 0, 11, 0},
      {kCycle60Min, kMarketZZQH, 13, 45, 0, 13, 0},
      {kCycle60Min, kMarketJZWH, 12, 10, 0, 12, 0},
      {kCycle60Min, kMarketGCWH, 12, 10, 0, 12, 0},
      {kCycle240Min, kMarketSHQH, 7, 0, 0, 10, 0},
      {kCycle240Min, kMarketSHQH, 13, 45, 0, 14, 0},
      {kCycle240Min, kMarketJZWH, 6, 0, 0, 10, 0},
      {kCycle240Min, kMarketJZWH, 5, 59, 0, 6, 0},
      {kCycle240Min, kMarketJZWH, 21, 0, 0, 22, 0},
  };
  for (const Case& c : cases) {
    int32_t t = ChinaTime(2005, 10, 18, c.h, c.m, c.s);
    EXPECT_EQ(CKLineSeries::GetIntradayBarTime(t, c.cycle, c.market), ChinaTime(2005, 10, 18, c.bh, c.bm))
        << "cycle " << c.cycle << " at " << c.h << ":" << c.m;
  }
  // Blocks crossing midnight: 22:00-02:00 is stamped 02:00 of the next day.
  EXPECT_EQ(CKLineSeries::GetIntradayBarTime(ChinaTime(2005, 10, 18, 23, 0), kCycle240Min, kMarketJZWH),
            ChinaTime(2005, 10, 19, 2, 0));
  // A day cycle has no intraday bar time, which is reported as -1.
  EXPECT_EQ(CKLineSeries::GetIntradayBarTime(ChinaTime(2005, 10, 18, 10, 0), kCycleDay, kMarketJZWH), -1);
}

TEST(KLineSeries, MergeTickBuildsBars) {
  CKLineSeries s;
  s.SetCycle(kCycle1Min);
  const int32_t t = ChinaTime(2005, 10, 18, 10, 5, 10);
  // The four trades fall at 10:05:10, :30, :40 and :50, so each one reports bar 0. The first sets
  // the open, the last sets the close, and the volumes add up: 3 + 4 + 1 + 2 = 10.
  EXPECT_EQ(s.MergeTick(Trade(t, 10, 3, kMarketSHQH)), 0);
  EXPECT_EQ(s.MergeTick(Trade(t + 20, 12, 4, kMarketSHQH)), 0);
  EXPECT_EQ(s.MergeTick(Trade(t + 30, 9, 1, kMarketSHQH)), 0);
  EXPECT_EQ(s.MergeTick(Trade(t + 40, 11, 2, kMarketSHQH)), 0);
  ASSERT_EQ(s.GetSize(), 1);
  // The pointer is used only until the next merge, which adds a bar and may move the storage;
  // after that the bars are fetched again.
  const KLineBar* b = s.GetAt(0);
  EXPECT_EQ(b->time, ChinaTime(2005, 10, 18, 10, 5));
  EXPECT_EQ(b->dateKey, 1510181005u);
  EXPECT_EQ(b->open, 10.0f);
  EXPECT_EQ(b->high, 12.0f);
  EXPECT_EQ(b->low, 9.0f);
  EXPECT_EQ(b->close, 11.0f);
  EXPECT_EQ(b->volume, 10.0f);
  // 10:06:10 starts a new bar, whose open and volume come from this trade alone.
  EXPECT_EQ(s.MergeTick(Trade(t + 60, 13, 5, kMarketSHQH)), 1);
  EXPECT_EQ(s.GetAt(1)->open, 13.0f);
  EXPECT_EQ(s.GetAt(1)->volume, 5.0f);
}

TEST(KLineSeries, LateTickNeverBreaksTimeOrder) {
  CKLineSeries s;
  s.SetCycle(kCycle1Min);
  const int32_t t = ChinaTime(2005, 10, 18, 10, 0);
  s.MergeTick(Trade(t, 10, 1, kMarketSHQH));
  // Leaves bars at 10:00 and 10:02 with a hole at 10:01 for the late trades below.
  s.MergeTick(Trade(t + 120, 10, 1, kMarketSHQH));
  // 10:01 has no bar: the late trade is dropped rather than put before 10:02.
  EXPECT_EQ(s.MergeTick(Trade(t + 65, 20, 1, kMarketSHQH)), -1);
  EXPECT_EQ(BarTimes(s), (std::vector<int32_t>{t, t + 120}));
  // 10:00 has a bar: the late trade joins it without moving its close.
  EXPECT_EQ(s.MergeTick(Trade(t + 30, 8, 2, kMarketSHQH)), 0);
  EXPECT_EQ(BarTimes(s), (std::vector<int32_t>{t, t + 120}));
  // The late trade still widens the range to 8 and adds its volume, 1 + 2 = 3.
  EXPECT_EQ(s.GetAt(0)->low, 8.0f);
  EXPECT_EQ(s.GetAt(0)->close, 10.0f);
  EXPECT_EQ(s.GetAt(0)->volume, 3.0f);
}

TEST(KLineSeries, RandomTradesKeepBarsInStrictTimeOrder) {
  std::mt19937 rng(42);
  const int32_t start = ChinaTime(2005, 10, 18, 9, 0);
  // Steps of 0 to 90 seconds make some trades share a minute and others skip one. Over 3000 trades
  // the average of 45 seconds adds up to about 37 hours, so the runs cross midnight.
  std::uniform_int_distribution<int32_t> step(0, 90);
  std::uniform_int_distribution<int32_t> lateness(0, 3 * 3600);
  std::uniform_int_distribution<int> late(0, 9);
  // Relies on the intraday cycle constants being consecutive integers.
  for (int cycle = kCycle1Min; cycle <= kCycle240Min; ++cycle) {
    for (MarketTag market : {kMarketSHQH, kMarketJZWH}) {
      CKLineSeries s;
      s.SetCycle(cycle);
      int32_t t = start;
      double merged = 0;
      for (int i = 0; i < 3000; ++i) {
        t += step(rng);
        // One trade in ten arrives late, up to three hours old.
        int32_t when = late(rng) == 0 ? t - lateness(rng) : t;
        int index = s.MergeTick(Trade(when, 100.0f + static_cast<float>(i % 13), 1, market));
        // A negative index means the trade was dropped. Each trade has volume 1, so counting the
        // accepted ones gives the volume the bars must hold in total.
        if (index >= 0) {
          merged += 1;
          EXPECT_EQ(s.GetAt(index)->time, CKLineSeries::GetIntradayBarTime(when, cycle, market));
        }
      }
      double volume = 0;
      for (int i = 0; i < s.GetSize(); ++i) {
        volume += s.GetAt(i)->volume;
        EXPECT_EQ(s.GetAt(i)->dateKey, GetPackedMinuteOf(s.GetAt(i)->time));
        if (i > 0) {
          EXPECT_LT(s.GetAt(i - 1)->time, s.GetAt(i)->time) << "cycle " << cycle << " bar " << i;
        }
      }
      // Exact comparison is sound here: the sums are whole numbers of at most 3000, which float
      // and double hold without rounding.
      EXPECT_EQ(volume, merged) << "cycle " << cycle;
    }
  }
}
