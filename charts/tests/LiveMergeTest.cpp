// The live quote folded into day, week and month series.
#include <gtest/gtest.h>

#include "charts/LiveMerge.h"
#include "charts/tests/ChartTestSupport.h"

namespace {

using charttest::DayBar;

// Open interest is fixed at 42 while the stored bars in these tests carry 7, so a check can tell
// which side a merged value came from. The time is moved ten hours past the day bar's own; dateKey
// stays the plain date.
KLineBar Live(uint32_t date, float open, float high, float low, float last, float volume) {
  KLineBar bar = DayBar(date, open, high, low, last, volume, 42);
  bar.time += 10 * 3600;
  return bar;
}

TEST(LiveMerge, WeekdaysAndSpans) {
  EXPECT_EQ(WeekdayOfDate(20240105), 5);  // a Friday
  EXPECT_EQ(WeekdayOfDate(20240107), 0);  // Sunday first
  EXPECT_EQ(WeekdayOfDate(20240108), 1);
  EXPECT_EQ(DaysBetweenDates(20240105, 20240112), 7);
  EXPECT_EQ(DaysBetweenDates(20231229, 20240102), 4);
  // The span is signed, and 2024 is a leap year: from 1 March back to 29 February is one day, so
  // -1.
  EXPECT_EQ(DaysBetweenDates(20240301, 20240229), -1);
}

// The week rows need both the weekday and the span. Friday 5 to Monday 8 January is only 3 days,
// but the weekday drops from 5 to 1. Wednesday 3 to Friday 12 has a rising weekday, 3 to 5, and
// only the 9 days show that a week has passed.
TEST(LiveMerge, ByCycle) {
  struct Case {
    const char* what;
    int cycle;
    uint32_t lastBar;  // 0: an empty series
    uint32_t live;
    LiveMergeResult result;
    // Size after the merge: an append adds one to the bars stored before, while a replace, a fold
    // or an ignored quote leaves the size alone.
    int bars;
  } cases[] = {
      {"day: yesterday's last bar, a new bar", kCycleDay, 20240104, 20240105, kLiveAppended, 2},
      {"day: today's bar is replaced", kCycleDay, 20240105, 20240105, kLiveReplaced, 1},
      {"day: a quote before the last bar adds nothing", kCycleDay, 20240105, 20240104, kLiveUnchanged, 1},
      {"empty series: the live bar", kCycleWeek, 0, 20240105, kLiveAppended, 1},
      {"week: Friday to the next Friday starts a bar", kCycleWeek, 20240105, 20240112, kLiveAppended, 2},
      {"week: Friday to Monday starts a bar", kCycleWeek, 20240105, 20240108, kLiveAppended, 2},
      {"week: Monday to Friday folds", kCycleWeek, 20240101, 20240105, kLiveFolded, 1},
      {"week: the same day folds", kCycleWeek, 20240103, 20240103, kLiveFolded, 1},
      {"week: a quote before the last bar adds nothing", kCycleWeek, 20240105, 20240102, kLiveUnchanged, 1},
      {"week: Friday to Saturday folds", kCycleWeek, 20240105, 20240106, kLiveFolded, 1},
      {"week: a gap of 9 days starts a bar", kCycleWeek, 20240103, 20240112, kLiveAppended, 2},
      {"month: the same month folds", kCycleMonth, 20240102, 20240131, kLiveFolded, 1},
      {"month: the next month starts a bar", kCycleMonth, 20240131, 20240201, kLiveAppended, 2},
      {"month: the same month a year on starts a bar", kCycleMonth, 20230115, 20240115, kLiveAppended, 2},
      {"year: not the same date, a bar", kCycleYear, 20231229, 20240105, kLiveAppended, 2},
      {"quarter: the same date, replaced", kCycleQuarter, 20240105, 20240105, kLiveReplaced, 1},
      {"intraday series are not merged", kCycle5Min, 20240104, 20240105, kLiveUnchanged, 1},
  };
  for (const Case& c : cases) {
    CKLineSeries series;
    if (c.lastBar != 0) series.Add(DayBar(c.lastBar, 10, 12, 9, 11, 500, 7));
    // A fresh fold base for each row, so no volume remembered from one case reaches the next.
    LiveFoldBase fold;
    EXPECT_EQ(MergeLiveBar(series, c.cycle, Live(c.live, 11, 15, 8, 14, 300), &fold), c.result) << c.what;
    EXPECT_EQ(series.GetSize(), c.bars) << c.what;
  }
}

TEST(LiveMerge, FoldKeepsTheOpenAndAddsTheDayOnceHoweverOftenItRuns) {
  CKLineSeries series;
  series.Add(DayBar(20240101, 10, 12, 9, 11, 500, 7));
  LiveFoldBase fold;
  const KLineBar live = Live(20240103, 11, 15, 8, 14, 300);
  // The same fold base goes into every call. It lets a repeated merge start again from the 500
  // stored before the day, giving 500 + 300 = 800 rather than 300 more per paint.
  for (int paint = 0; paint < 100; ++paint) MergeLiveBar(series, kCycleWeek, live, &fold);
  ASSERT_EQ(series.GetSize(), 1);
  const KLineBar& week = *series.GetAt(0);
  EXPECT_FLOAT_EQ(week.open, 10);
  EXPECT_FLOAT_EQ(week.close, 14);
  EXPECT_FLOAT_EQ(week.high, 15);
  EXPECT_FLOAT_EQ(week.low, 8);
  EXPECT_FLOAT_EQ(week.volume, 800);
  // Open interest is a level, not a flow: the live 42 takes the place of 7 and is not added to it.
  EXPECT_FLOAT_EQ(week.openInterest, 42);
  EXPECT_EQ(week.dateKey, 20240101u);
  // The day's volume grows: the bar follows, still counting it once.
  MergeLiveBar(series, kCycleWeek, Live(20240103, 11, 15, 8, 14, 450), &fold);
  // 500 + 450: the earlier 300 of the same day is superseded, not kept.
  EXPECT_FLOAT_EQ(series.GetAt(0)->volume, 950);
  // The next day of the week: yesterday's volume stays in the bar.
  MergeLiveBar(series, kCycleWeek, Live(20240104, 14, 16, 13, 15, 100), &fold);
  // With a new date the base moves up to the 950 reached so far, and 950 + 100 = 1050.
  EXPECT_FLOAT_EQ(series.GetAt(0)->volume, 1050);
  EXPECT_FLOAT_EQ(series.GetAt(0)->high, 16);
}

TEST(LiveMerge, ABarStartedTodayHoldsTheDayOnce) {
  CKLineSeries series;
  series.Add(DayBar(20240105, 10, 12, 9, 11, 500, 7));
  LiveFoldBase fold;
  // The first call appends the February bar; the other 99 fold the same day into a bar that
  // already consists of it, so the volume must stay 300.
  for (int paint = 0; paint < 100; ++paint) MergeLiveBar(series, kCycleMonth, Live(20240201, 11, 15, 8, 14, 300), &fold);
  ASSERT_EQ(series.GetSize(), 2);
  EXPECT_FLOAT_EQ(series.GetAt(1)->volume, 300);
  EXPECT_FLOAT_EQ(series.GetAt(1)->close, 14);
  // Day bars are replaced, a hundred paints or one.
  CKLineSeries days;
  days.Add(DayBar(20240104, 10, 12, 9, 11, 500, 7));
  // Day bars are replaced whole, so no fold base is needed and null is passed. The first call
  // appends, the rest find the same date.
  for (int paint = 0; paint < 100; ++paint) MergeLiveBar(days, kCycleDay, Live(20240105, 11, 15, 8, 14, 300), nullptr);
  ASSERT_EQ(days.GetSize(), 2);
  EXPECT_FLOAT_EQ(days.GetAt(1)->volume, 300);
}

TEST(LiveMerge, ValidLiveBars) {
  CSecurity security;
  security.SetCode(kMarketSHQH, "cu0501");
  // A reference into the security: later writes through q are what BuildLiveBar reads.
  QuoteFields& q = security.GetQuote();
  q.open = 100;
  q.high = 110;
  q.low = 95;
  q.last = 105;
  q.volume = 20;
  q.openInterest = 3;
  const int32_t time = ChinaTime(2024, 1, 5, 10, 0);
  KLineBar bar = BuildLiveBar(security, time);
  EXPECT_EQ(bar.dateKey, 20240105u);
  EXPECT_EQ(bar.time, time);
  EXPECT_FLOAT_EQ(bar.close, 105);
  EXPECT_FLOAT_EQ(bar.amount, 0);
  EXPECT_FLOAT_EQ(bar.openInterest, 3);
  EXPECT_TRUE(IsLiveBarValid(bar, false));

  // Each row after the first departs from the valid futures quote in one respect, except the
  // foreign exchange row, which pairs zero volume with the forex flag to show that the flag lifts
  // the volume rule.
  struct Case {
    const char* what;
    float open, low, last, volume;
    int32_t time;
    bool forex, valid;
  } cases[] = {
      {"a futures quote", 100, 95, 105, 20, time, false, true},
      {"no trade yet: a zero low", 100, 0, 105, 20, time, false, false},
      {"no open", 0, 95, 105, 20, time, false, false},
      {"no last price", 100, 95, 0, 20, time, false, false},
      {"futures without volume", 100, 95, 105, 0, time, false, false},
      {"foreign exchange carries no volume", 100, 95, 105, 0, time, true, true},
      {"no feed time yet", 100, 95, 105, 20, 0, false, false},
  };
  // High and open interest are not reset here; they keep the 110 and 3 set above.
  for (const Case& c : cases) {
    q.open = c.open;
    q.low = c.low;
    q.last = c.last;
    q.volume = c.volume;
    EXPECT_EQ(IsLiveBarValid(BuildLiveBar(security, c.time), c.forex), c.valid) << c.what;
  }
}

}  // namespace
