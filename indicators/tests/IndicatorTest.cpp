// The base class: cache, self-heal, range and signal operations, on a small
// scripted indicator whose values and signals each test sets bar by bar.
#include <map>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "indicators/Indicator.h"
#include "indicators/tests/TestSeries.h"
#include "market/KLineSeries.h"

namespace {

using indicator_test::MakeBar;

// Lets a test dictate the results of the virtual methods, so that the base class operations can be
// checked alone. Calculate1 goes through the base class cache and counts its computations.
// Calculate2, CalculateByDays and GetSignal read their maps directly, so a changed map entry takes
// effect at once, while a changed m_values entry needs Clear if that bar is already cached.
class CScriptedIndicator : public CIndicator {
 public:
  explicit CScriptedIndicator(CKLineSeries* series) : CIndicator(series) {}

  BOOL IsValidParameters() override { return m_valid; }
  // Making the parameters valid again lets self-heal succeed, and the counter shows how often it
  // ran.
  void SetDefaultParameters() override {
    m_valid = TRUE;
    ++m_defaultsCalls;
  }
  BOOL Calculate1(double* value, int index, BOOL) override {
    // BeginCalculate must come first: it refuses the call when no series is bound, and the lambda
    // below does not check that.
    if (!BeginCalculate(index)) return FALSE;
    return CalculateThroughCache(index, 1, value, nullptr, nullptr, nullptr, nullptr,
                                 [&](double* v) {
      // Counted before the value is looked up, so failed attempts count as well. A cache hit does
      // not reach this line.
      ++m_computed;
      if (index >= static_cast<int>(m_values.size()) || !m_values[index]) return FALSE;
      v[0] = *m_values[index];
      return TRUE;
    });
  }
  BOOL Calculate2(double* a, double* b, int index, BOOL) override {
    auto it = m_pairs.find(index);
    if (it == m_pairs.end()) return FALSE;
    // Either output may be null when a caller wants one line only.
    if (a) *a = it->second.first;
    if (b) *b = it->second.second;
    return TRUE;
  }
  BOOL CalculateByDays(double* value, int index, int days, BOOL) override {
    auto it = m_byDays.find({days, index});
    if (it == m_byDays.end()) return FALSE;
    if (value) *value = it->second;
    return TRUE;
  }
  BOOL GetMinMaxInfo(int first, int last, double* minimum, double* maximum) override {
    return GetMinMax1(first, last, minimum, maximum);
  }
  // A bar without an entry gives 0 and kReasonNone. Every scripted signal reports kReasonOversold
  // whatever its sign, so the tests can see that the reason travels with the signal.
  int GetSignal(int index, int* reason) override {
    auto it = m_signals.find(index);
    if (it == m_signals.end()) {
      if (reason) *reason = kReasonNone;
      return 0;
    }
    if (reason) *reason = kReasonOversold;
    return it->second;
  }

  // An empty optional, like an index past the end, stands for a bar whose computation fails.
  std::vector<std::optional<double>> m_values;
  std::map<int, std::pair<double, double>> m_pairs;
  // The key is the day count first and the bar index second.
  std::map<std::pair<int, int>, double> m_byDays;
  std::map<int, int> m_signals;
  BOOL m_valid = TRUE;
  int m_defaultsCalls = 0;
  int m_computed = 0;
};

struct SeriesFixture {
  // The bars have identical prices, so nothing in a result comes from price movement; every close
  // is 10.
  explicit SeriesFixture(int bars) {
    for (int i = 0; i < bars; ++i) series.Add(MakeBar(i, 10, 11, 9, 10, 100, 100));
  }
  CKLineSeries series;
};

// A day list that lives as long as the full expression that uses it.
struct Days {
  Days(std::initializer_list<DWORD> values) {
    for (DWORD d : values) list.Add(d);
  }
  // MFC collections cannot be copied, so the conversion hands out a reference to the list held
  // here.
  operator const CDWordArray&() const { return list; }
  CDWordArray list;
};

TEST(IndicatorBase, UnboundInstanceComputesNothing) {
  CScriptedIndicator x(nullptr);
  x.m_values = {1.0, 2.0};
  // The outputs start at 7 so that a write by a failing call would show in the last check.
  double v = 7, lo = 7, hi = 7;
  EXPECT_FALSE(x.Calculate1(&v, 0, FALSE));
  EXPECT_FALSE(x.CalculateMA(&v, &lo, 0, FALSE, 1));
  EXPECT_FALSE(x.PrepareCache(0, -1, FALSE));
  EXPECT_FALSE(x.GetMinMaxInfo(0, 1, &lo, &hi));
  EXPECT_FALSE(x.SetCached(0, &v));
  EXPECT_EQ(v, 7);
}

TEST(IndicatorBase, CacheHitReturnsWhatWasComputed) {
  SeriesFixture f(5);
  CScriptedIndicator x(&f.series);
  x.m_values = {1.5, 2.5, std::nullopt, 4.5, 5.5};
  double v = 0;
  ASSERT_TRUE(x.Calculate1(&v, 3, FALSE));
  EXPECT_EQ(v, 4.5);
  // The cache is sized for the whole series at the first computation, so it counts 5 although one
  // bar has been computed.
  EXPECT_EQ(x.GetCacheCount(), 5);
  x.m_values[3] = 99;  // a hit must not compute again
  ASSERT_TRUE(x.Calculate1(&v, 3, FALSE));
  EXPECT_EQ(v, 4.5);
  EXPECT_EQ(x.m_computed, 1);
  // A failed bar is not cached and is tried again.
  EXPECT_FALSE(x.Calculate1(&v, 2, FALSE));
  EXPECT_FALSE(x.Calculate1(&v, 2, FALSE));
  // One computation for bar 3 plus two failed attempts at bar 2.
  EXPECT_EQ(x.m_computed, 3);
  // Only the lines asked for must be present.
  double other = 0;
  EXPECT_TRUE(x.GetCached(3, &v));
  // Bar 3 holds a first line but no second one, so asking for both must fail.
  EXPECT_FALSE(x.GetCached(3, &v, &other));
  EXPECT_FALSE(x.GetCached(-1, &v));
  EXPECT_FALSE(x.GetCached(5, &v));
}

TEST(IndicatorBase, BarsAddedAfterTheCacheWasSizedAreNeverCached) {
  SeriesFixture f(3);
  CScriptedIndicator x(&f.series);
  x.m_values = {1, 2, 3, 4};
  double v;
  // This first request sizes the cache to the three bars present and counts as computation 1; the
  // two requests for the new bar bring the count to 3.
  ASSERT_TRUE(x.Calculate1(&v, 0, FALSE));
  f.series.Add(MakeBar(3, 10, 11, 9, 10, 100, 100));
  ASSERT_TRUE(x.Calculate1(&v, 3, FALSE));
  ASSERT_TRUE(x.Calculate1(&v, 3, FALSE));
  EXPECT_EQ(v, 4);
  EXPECT_EQ(x.m_computed, 3) << "the new bar is computed on every request";
  x.Clear();
  ASSERT_TRUE(x.Calculate1(&v, 3, FALSE));
  ASSERT_TRUE(x.Calculate1(&v, 3, FALSE));
  EXPECT_EQ(x.m_computed, 4) << "after Clear the cache covers the new bar";
  EXPECT_EQ(x.GetCacheCount(), 4);
}

TEST(IndicatorBase, AttachSeriesClearsTheCache) {
  SeriesFixture f(3), g(6);
  CScriptedIndicator x(&f.series);
  x.m_values = {1, 2, 3};
  double v;
  ASSERT_TRUE(x.Calculate1(&v, 1, FALSE));
  x.AttachSeries(&g.series);
  // The count stays 0 until the next computation sizes the cache for the new series.
  EXPECT_EQ(x.GetCacheCount(), 0);
  EXPECT_FALSE(x.GetCached(1, &v));
}

TEST(IndicatorBase, PrepareCacheRange) {
  SeriesFixture f(6);
  CScriptedIndicator x(&f.series);
  x.m_values = {1, 2, 3, 4, 5, 6};
  // The three rejected ranges are reversed, start before bar 0 and end past bar 5. They must be
  // refused before any bar is computed, which the zero count confirms.
  EXPECT_FALSE(x.PrepareCache(4, 2, FALSE));
  EXPECT_FALSE(x.PrepareCache(-1, 2, FALSE));
  EXPECT_FALSE(x.PrepareCache(0, 6, FALSE));
  EXPECT_EQ(x.m_computed, 0);
  EXPECT_TRUE(x.PrepareCache(0, -1, FALSE));
  double v;
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(x.GetCached(i, &v)) << i;
  // With reset, bars 2 to 5 are computed again and bars 0 and 1 stay empty.
  EXPECT_TRUE(x.PrepareCache(2, -1, TRUE));
  EXPECT_FALSE(x.GetCached(1, &v)) << "reset empties the cache first";
  EXPECT_TRUE(x.GetCached(5, &v));
}

TEST(IndicatorBase, SelfHealAtTheNextComputation) {
  SeriesFixture f(3);
  CScriptedIndicator x(&f.series);
  x.m_values = {1, 2, 3};
  x.m_valid = FALSE;
  double v;
  // Calculate1 does not look at m_valid itself, so the repair has to come from the base class
  // helpers it calls.
  ASSERT_TRUE(x.Calculate1(&v, 0, FALSE));
  EXPECT_TRUE(x.m_valid);
  EXPECT_EQ(x.m_defaultsCalls, 1);
}

TEST(IndicatorBase, CalculateMASkipsFailedBarsAndReachesFurtherBack) {
  SeriesFixture f(6);
  CScriptedIndicator x(&f.series);
  x.m_values = {10, 20, 30, 40, std::nullopt, 60};
  double v = 0, a = 0;
  // Bar 4 fails, so the three values come from bars 5, 3 and 2, giving 130 / 3.
  ASSERT_TRUE(x.CalculateMA(&v, &a, 5, FALSE, 3));
  EXPECT_EQ(v, 60);
  EXPECT_DOUBLE_EQ(a, (60 + 40 + 30) / 3.0);
  EXPECT_FALSE(x.CalculateMA(&v, &a, 1, FALSE, 3)) << "days > index + 1";
  x.m_values = {std::nullopt, 20, 30, 40, std::nullopt, 60};
  // The bars computed above are still cached with the old script, so the cache has to be emptied
  // first.
  x.Clear();
  // Four days fit at bar 3 by count alone, but bar 0 fails and only 40, 30 and 20 can be
  // collected.
  EXPECT_FALSE(x.CalculateMA(&v, &a, 3, FALSE, 4)) << "the walk runs out before bar 0";
}

// A bar whose own value fails must fail, not come back as a value of 0 with
// an average, and must leave nothing in the cache.
TEST(IndicatorBase, CalculateMAFailsWhenTheBarItselfFails) {
  SeriesFixture f(6);
  CScriptedIndicator x(&f.series);
  x.m_values = {10, 20, 30, 40, 50, std::nullopt};
  double v = -1, a = -1;
  EXPECT_FALSE(x.CalculateMA(&v, &a, 5, FALSE, 3));
  EXPECT_EQ(v, -1);
  EXPECT_EQ(a, -1);
  double cached;
  EXPECT_FALSE(x.GetCached(5, &cached));
  // A null first argument asks for the second line alone, where a leftover average would show up.
  EXPECT_FALSE(x.GetCached(5, nullptr, &cached));
}

TEST(IndicatorBase, MinMaxOverBarsThatAllFail) {
  SeriesFixture f(4);
  CScriptedIndicator x(&f.series);
  x.m_values = {std::nullopt, std::nullopt, std::nullopt, std::nullopt};
  double lo = 5, hi = 5;
  EXPECT_FALSE(x.GetMinMax1(0, 3, &lo, &hi));
  // Although the call fails, both outputs are set to 0 rather than left at 5.
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);
  // No Clear is needed here, because failed bars were not cached and are computed again from the
  // new script.
  x.m_values = {std::nullopt, 3, -2, 7};
  EXPECT_TRUE(x.GetMinMax1(0, 3, &lo, &hi));
  EXPECT_EQ(lo, -2);
  EXPECT_EQ(hi, 7);
  EXPECT_FALSE(x.GetMinMax1(3, 2, &lo, &hi));
  EXPECT_FALSE(x.GetMinMaxByDays(0, 3, &lo, &hi, CDWordArray()));
}

TEST(IndicatorBase, IntensityDecaysTowardOne) {
  SeriesFixture f(10);
  CScriptedIndicator x(&f.series);
  x.m_signals[2] = 4;
  int reason = 0;
  // The bars are queried in ascending order from the signal on: 4 at bar 2, then 3, 2 and 1, and
  // it stays at 1 from there instead of reaching 0.
  EXPECT_EQ(x.GetIntensity(2, &reason, FALSE), 4);
  EXPECT_EQ(reason, kReasonOversold);
  EXPECT_EQ(x.GetIntensity(3, &reason, FALSE), 3);
  EXPECT_EQ(x.GetIntensity(4, &reason, FALSE), 2);
  EXPECT_EQ(x.GetIntensity(5, &reason, FALSE), 1);
  EXPECT_EQ(x.GetIntensity(6, &reason, FALSE), 1);
  // Clear drops the remembered signal. The same query at bar 6 then gives 0, which shows that
  // without traceback the decay depends on earlier queries.
  x.Clear();
  EXPECT_EQ(x.GetIntensity(6, &reason, FALSE), 0);
  EXPECT_EQ(reason, kReasonNone);
  // With traceback the last signal before the bar comes back, decayed.
  EXPECT_EQ(x.GetIntensity(4, &reason, TRUE), 2);
  EXPECT_EQ(reason, kReasonOversold);
}

TEST(IndicatorBase, TracebackDecaysTheLastSignal) {
  SeriesFixture f(10);
  CScriptedIndicator x(&f.series);
  x.m_signals[5] = -5;
  int reason = 0;
  // The signal of -5 moves one step toward zero per bar: two bars later it is -3, four bars later
  // -1. Bar 4 lies before the signal and gives 0.
  EXPECT_EQ(x.GetIntensityTraceback(7, &reason), -3);
  EXPECT_EQ(reason, kReasonOversold);
  EXPECT_EQ(x.GetIntensityTraceback(9, &reason), -1);
  EXPECT_EQ(x.GetIntensityTraceback(4, &reason), 0);
  EXPECT_EQ(reason, kReasonNone);
  EXPECT_EQ(x.GetIntensityTraceback(-1, &reason), 0);
}

// A new high at bar 40 whose previous high lies `back` bars before it.
TEST(IndicatorBase, NewExtremeWindowOfFiveToThirtyBars) {
  // The cases sit on both edges of the allowed distance and one bar beyond each.
  struct Case { int back; BOOL expected; } cases[] = {{5, TRUE}, {30, TRUE}, {4, FALSE}, {31, FALSE}};
  for (const Case& c : cases) {
    SeriesFixture f(41);
    CScriptedIndicator x(&f.series);
    x.m_values.assign(41, 1.0);
    x.m_values[40] = 10;
    x.m_values[40 - c.back] = 9;
    ASSERT_TRUE(x.PrepareCache(0, -1, FALSE));
    EXPECT_EQ(x.IsNewExtreme(40, TRUE, 35, 1, 0), c.expected) << c.back;
    // With equal earlier highs the most recent one counts.
    x.Clear();
    // An equal high is added two bars further back. For a distance of 4 it lies 6 bars back and
    // would pass if it were the one counted; for 30 it lies 32 back and would fail. The unchanged
    // expectations prove that the nearer one decides.
    x.m_values[40 - c.back - 2] = 9;
    ASSERT_TRUE(x.PrepareCache(0, -1, FALSE));
    EXPECT_EQ(x.IsNewExtreme(40, TRUE, 35, 1, 0), c.expected) << c.back;
  }
  SeriesFixture f(41);
  CScriptedIndicator x(&f.series);
  x.m_values.assign(41, 1.0);
  // Its distance of 10 bars would be acceptable, so the rejection comes from the height alone.
  x.m_values[30] = 20;  // higher than the bar tested
  x.m_values[40] = 10;
  ASSERT_TRUE(x.PrepareCache(0, -1, FALSE));
  EXPECT_FALSE(x.IsNewExtreme(40, TRUE, 35, 1, 0));
  EXPECT_FALSE(x.IsNewExtreme(40, TRUE, 2, 1, 0)) << "window too small";
  EXPECT_FALSE(x.IsNewExtreme(40, TRUE, 35, 0, 0)) << "no line";
  EXPECT_FALSE(x.IsNewExtreme(40, TRUE, 35, 1, 2)) << "line 2 never computed";
}

TEST(IndicatorBase, CrossNeedsBothLinesMovingTheWay) {
  struct Case { double ap, bp, a, b; BOOL up, down; } cases[] = {
      {1, 2, 3, 2.5, TRUE, FALSE},    // A rises through a rising B
      {1, 2, 3, 1.5, FALSE, FALSE},   // A rises above B while B falls
      {3, 2, 1, 1.5, FALSE, TRUE},    // A falls through a falling B
      {3, 2, 1, 2.5, FALSE, FALSE},   // A falls below B while B rises
      {2, 2, 3, 2, TRUE, FALSE},      // from equal
  };
  for (const Case& c : cases) {
    SeriesFixture f(3);
    CScriptedIndicator x(&f.series);
    // The lines are written straight into the cache and m_values stays empty, so the cross tests
    // must work from the cached values. Bar 0 is left out, which makes a cross at bar 1
    // undecidable.
    ASSERT_TRUE(x.SetCached(1, &c.ap, &c.bp));
    ASSERT_TRUE(x.SetCached(2, &c.a, &c.b));
    EXPECT_EQ(x.IsCrossUp(2, 1, 2), c.up) << c.ap << " " << c.a << " " << c.b;
    EXPECT_EQ(x.IsCrossDown(2, 1, 2), c.down) << c.ap << " " << c.a << " " << c.b;
    EXPECT_FALSE(x.IsCrossUp(1, 1, 2)) << "bar 0 is not computed";
    // Bar 0 has no earlier bar to compare with.
    EXPECT_FALSE(x.IsCrossUp(0, 1, 2));
  }
}

TEST(IndicatorBase, TwoLineCross) {
  SeriesFixture f(4);
  CScriptedIndicator x(&f.series);
  x.m_pairs[1] = {1, 2};
  x.m_pairs[2] = {3, 2.5};
  x.m_pairs[3] = {2, 2.4};
  int reason = 0;
  // A goes from 1 to 3 and B from 2 to 2.5, so A passes a rising B. At bar 3 both fall, with A
  // from 3 to 2 and B from 2.5 to 2.4, which is the opposite cross.
  EXPECT_EQ(x.GetTwoLineCrossSignal(2, 7, -7, &reason), 7);
  EXPECT_EQ(reason, kReasonGoldenCross);
  EXPECT_EQ(x.GetTwoLineCrossSignal(3, 7, -7, &reason), -7);
  EXPECT_EQ(reason, kReasonDeadCross);
  EXPECT_EQ(x.GetTwoLineCrossSignal(1, 7, -7, &reason), 0) << "bar 0 fails";
  EXPECT_EQ(reason, kReasonNone);
  EXPECT_EQ(x.GetTwoLineCrossSignal(0, 7, -7, &reason), 0);
}

// Lines for day counts 5, 10, 20 at bars 0 and 1.
void SetLine(CScriptedIndicator& x, int days, double before, double now) {
  // These values bypass the cache, so a test can replace a line between two calls without Clear.
  x.m_byDays[{days, 0}] = before;
  x.m_byDays[{days, 1}] = now;
}

TEST(IndicatorBase, MultiLineCrossNeedsALongerLineThatAgrees) {
  SeriesFixture f(2);
  CScriptedIndicator x(&f.series);
  Days days({5, 10, 20});
  int reason = 0;
  // The 5-day line passes the 10-day line, 1 to 3 against 2 to 2.5, and the 20-day line decides
  // whether the cross counts.
  SetLine(x, 5, 1, 3);
  SetLine(x, 10, 2, 2.5);
  SetLine(x, 20, 4, 4);  // flat: not falling, confirms
  EXPECT_EQ(x.GetMultiLineCrossSignal(1, days, 15, -15, &reason), 15);
  EXPECT_EQ(reason, kReasonGoldenCross);
  SetLine(x, 20, 4, 3.9);  // falling: no confirmation
  EXPECT_EQ(x.GetMultiLineCrossSignal(1, days, 15, -15, &reason), 0);
  EXPECT_EQ(reason, kReasonNone);
  // The last pair needs no confirmation.
  SetLine(x, 5, 1, 1);
  // Here the 10-day line passes the 20-day line, 2 to 3 against 2.5 to 2.9. No longer line is left
  // to confirm it, and the 5-day line stays below and crosses nothing.
  SetLine(x, 10, 2, 3);
  SetLine(x, 20, 2.5, 2.9);
  EXPECT_EQ(x.GetMultiLineCrossSignal(1, days, 15, -15, &reason), 15);
  // Pairs are ordered short/long whatever the list order.
  EXPECT_EQ(x.GetMultiLineCrossSignal(1, Days({20, 10}), 15, -15, &reason), 15);
  // A single day count forms no pair, so there is nothing to cross.
  EXPECT_EQ(x.GetMultiLineCrossSignal(1, Days({5}), 15, -15, &reason), 0);
  x.m_byDays.erase({20, 0});
  EXPECT_EQ(x.GetMultiLineCrossSignal(1, days, 15, -15, &reason), 0) << "a failed line";
}

TEST(IndicatorBase, ArrangementNeedsEveryPairTheSameWay) {
  SeriesFixture f(2);
  CScriptedIndicator x(&f.series);
  Days days({5, 10, 20});
  int reason = 0;
  // At bar 1 the lines stand at 12, 10 and 8.5, shorter above longer, and each has risen since bar
  // 0.
  SetLine(x, 5, 10, 12);
  SetLine(x, 10, 9, 10);
  SetLine(x, 20, 8, 8.5);
  EXPECT_EQ(x.GetArrangementSignal(1, days, 10, -10, &reason), 10);
  EXPECT_EQ(reason, kReasonBullishArrangement);
  // The 5-day line is still above the 10-day line, but 10 is now below 12.5, so the two pairs
  // disagree and no signal results.
  SetLine(x, 20, 13, 12.5);  // second pair bearish
  EXPECT_EQ(x.GetArrangementSignal(1, days, 10, -10, &reason), 0);
  EXPECT_EQ(reason, kReasonNone);
  // The mirror image: 7, 8.5 and 9.5, with every line falling.
  SetLine(x, 5, 8, 7);
  SetLine(x, 10, 9, 8.5);
  SetLine(x, 20, 10, 9.5);
  EXPECT_EQ(x.GetArrangementSignal(1, days, 10, -10, &reason), -10);
  EXPECT_EQ(reason, kReasonBearishArrangement);
}

TEST(IndicatorBase, RangeLevels) {
  SeriesFixture f(130);
  CScriptedIndicator x(&f.series);
  x.m_values.assign(130, 50.0);
  x.m_values[100] = 10;
  x.m_values[125] = 110;
  double lo = 0, hi = 0;
  int reason = 0;
  // The third and fourth arguments together must not exceed the bar index. 0 + 120 is too much for
  // bar 119, 5 + 120 just fits bar 125, and 6 + 120 no longer does.
  EXPECT_FALSE(x.GetRangeLevels(119, &reason, 0, 120, &lo, &hi, 0.3, 0.6));
  ASSERT_TRUE(x.GetRangeLevels(125, &reason, 5, 120, &lo, &hi, 0.3, 0.6));
  // The range runs from 10 at bar 100 to 110 at the tested bar itself, so the levels are 40 and
  // 70.
  EXPECT_DOUBLE_EQ(lo, 10 + 100 * 0.3);
  EXPECT_DOUBLE_EQ(hi, 10 + 100 * 0.6);
  EXPECT_FALSE(x.GetRangeLevels(125, &reason, 6, 120, &lo, &hi, 0.3, 0.6));
  // Over the reference prices: the fixture's closes are all 10.
  ASSERT_TRUE(x.GetPriceRangeLevels(125, &reason, 0, 120, &lo, &hi, 0.4, 0.6));
  // A range of zero width puts both levels on the same price, whatever the two fractions are.
  EXPECT_EQ(lo, 10);
  EXPECT_EQ(hi, 10);
}

TEST(IndicatorBase, WeightStepsOfTheExponentialStarts) {
  // Each expected count is the highest power of the ratio that still lies above 0.001. For 0.5,
  // the 9th power is about 0.00195 and the 10th about 0.00098, hence 9; for 2/3, the 17th is about
  // 0.00101 and the 18th about 0.00068. A ratio of 0 gives no steps.
  struct Case { double ratio; int steps; } cases[] = {
      {25.0 / 27, 89}, {2.0 / 3, 17}, {6.0 / 7, 44}, {0.0, 0}, {0.5, 9}};
  // Deriving from CIndicator gives the test access to GetWeightSteps; the static wrapper needs no
  // instance.
  struct Probe : CIndicator {
    static int Steps(double r) { return GetWeightSteps(r); }
  };
  for (const Case& c : cases) EXPECT_EQ(Probe::Steps(c.ratio), c.steps) << c.ratio;
}

TEST(IndicatorBase, MaxOfDwordArray) {
  // An empty list gives 0, so callers get a usable number without checking the size first.
  EXPECT_EQ(CIndicator::MaxOfDwordArray(CDWordArray()), 0);
  EXPECT_EQ(CIndicator::MaxOfDwordArray(Days({9, 24, 12})), 24);
}

}  // namespace
