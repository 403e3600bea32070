// The extended indicators at the edges a user meets: first computable bars,
// zero divisors, flat and one-sided series, parameter fallback, parameter
// copies, caches and the overlay request.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "indicators/Indicator36BIAS.h"
#include "indicators/IndicatorARBR.h"
#include "indicators/IndicatorASI.h"
#include "indicators/IndicatorATR.h"
#include "indicators/IndicatorCDP.h"
#include "indicators/IndicatorCR.h"
#include "indicators/IndicatorCV.h"
#include "indicators/IndicatorDJ.h"
#include "indicators/IndicatorDMKI.h"
#include "indicators/IndicatorDPO.h"
#include "indicators/IndicatorHLC.h"
#include "indicators/IndicatorINTEREST.h"
#include "indicators/IndicatorKST.h"
#include "indicators/IndicatorMAOSC.h"
#include "indicators/IndicatorMIKE.h"
#include "indicators/IndicatorMTM.h"
#include "indicators/IndicatorPCNT.h"
#include "indicators/IndicatorPSY.h"
#include "indicators/IndicatorPV.h"
#include "indicators/IndicatorPriceRange.h"
#include "indicators/IndicatorREI.h"
#include "indicators/IndicatorSAR.h"
#include "indicators/IndicatorUOS.h"
#include "indicators/IndicatorVOLUME.h"
#include "indicators/OverlayRecord.h"
#include "indicators/tests/ExtReference.h"
#include "indicators/tests/ExtSeries.h"

namespace {

// Pins down how the extended indicators behave at their limits, checking return codes, values and
// signals against numbers worked by hand or against the ref functions. Shaped and Rising turn a
// price rule into bars, and Series keeps those bars twice: for the reference and as the
// CKLineSeries an indicator is attached to. A typical test sets parameters, calls AttachSeries and
// asks for a bar, where the Calculate methods return 1 for a value and 0 for none. Computed bars
// are cached, so the order of calls, Clear and CopyParams matters, and several tests share the
// series from ext_test::AllSeries.
struct B {
  float o, h, l, c, v, oi;
};

// A series from explicit bars.
struct Series {
  // The parameter hides the member of the same name, hence this->bars. The series is filled once,
  // here: a test that edits bars afterwards has to call Fill again, or the indicator still sees
  // the old prices.
  explicit Series(const std::vector<B>& bars) {
    for (const B& b : bars) this->bars.push_back(ref::Bar{b.o, b.h, b.l, b.c, b.v, b.oi});
    ext_test::Fill(&series, this->bars);
  }
  ref::Bars bars;
  CKLineSeries series;
};

// n bars whose prices follow f(i): open = close = f(i), high/low spread around it.
Series Shaped(int n, std::function<float(int)> f, float spread = 0.5f) {
  // f runs four times for one bar, so it must give the same price for the same i. With a spread of
  // 0 the four prices of a bar are equal.
  std::vector<B> bars;
  for (int i = 0; i < n; ++i) bars.push_back({f(i), f(i) + spread, f(i) - spread, f(i), 100, 100});
  return Series(bars);
}

Series Rising(int n) {
  std::vector<B> bars;
  for (int i = 0; i < n; ++i) {
    float p = 10.0f + i;
    bars.push_back({p - 0.2f, p + 0.5f, p - 0.5f, p, 100, 100});
  }
  return Series(bars);
}

// A failed call gives -12345 whatever it wrote to v, so a comparison with a real value cannot pass
// by accident. Callers that need the return code itself pass ok.
double Value1(CIndicator& ind, int i, int* ok = nullptr) {
  double v = -12345;
  int r = ind.Calculate1(&v, i, 0);
  if (ok) *ok = r;
  return r ? v : -12345;
}

// ---- first computable bars ---------------------------------------------------

TEST(ExtendedEdges, FirstComputableBarWithTheDefaults) {
  Series s = Shaped(200, [](int i) { return 50.0f + (float)std::sin(i * 0.3) * 5 + i * 0.01f; });
  // Each calc builds a new indicator, so no bar cached by an earlier call can answer a later one.
  // The output pointers are null throughout, which also shows that a caller may ask just whether a
  // bar computes.
  struct Case {
    const char* name;
    std::function<int(CKLineSeries*, int)> calc;
    // The index follows from the default periods. CR looks back 26 bars and so starts at bar 26;
    // its longest average needs 62 such values, bars 26 to 87. ATR needs 14 bars that have a
    // previous close, bars 1 to 14, while HLC needs no previous bar and starts at 11 with its
    // period of 12. A changed default moves these numbers.
    int firstBar;
  } cases[] = {
      {"CR lines",
       [](CKLineSeries* k, int i) {
         CIndicatorCR x;
         x.AttachSeries(k);
         return x.Calculate5(0, 0, 0, 0, 0, i, 0);
       },
       87},
      {"MIKE",
       [](CKLineSeries* k, int i) {
         CIndicatorMIKE x;
         x.AttachSeries(k);
         return x.Calculate6(0, 0, 0, 0, 0, 0, i);
       },
       23},
      {"CDP",
       [](CKLineSeries* k, int i) {
         CIndicatorCDP x;
         x.AttachSeries(k);
         return x.Calculate4(0, 0, 0, 0, i, 0);
       },
       1},
      {"SAR",
       [](CKLineSeries* k, int i) {
         CIndicatorSAR x;
         x.AttachSeries(k);
         return x.Calculate1(0, i, 0);
       },
       3},
      {"CV",
       [](CKLineSeries* k, int i) {
         CIndicatorCV x;
         x.AttachSeries(k);
         return x.Calculate1(0, i, 0);
       },
       18},
      {"UOS",
       [](CKLineSeries* k, int i) {
         CIndicatorUOS x;
         x.AttachSeries(k);
         return x.Calculate1(0, i, 0);
       },
       27},
      {"3-6BIAS",
       [](CKLineSeries* k, int i) {
         CIndicator36BIAS x;
         x.AttachSeries(k);
         return x.Calculate1(0, i, 0);
       },
       5},
      {"DPO",
       [](CKLineSeries* k, int i) {
         CIndicatorDPO x;
         x.AttachSeries(k);
         return x.Calculate1(0, i, 0);
       },
       28},
      {"KST",
       [](CKLineSeries* k, int i) {
         CIndicatorKST x;
         x.AttachSeries(k);
         return x.Calculate1(0, i, 0);
       },
       24},
      {"REI",
       [](CKLineSeries* k, int i) {
         CIndicatorREI x;
         x.AttachSeries(k);
         return x.Calculate1(0, i, 0);
       },
       15},
      {"PCNT",
       [](CKLineSeries* k, int i) {
         CIndicatorPCNT x;
         x.AttachSeries(k);
         return x.Calculate1(0, i, 0);
       },
       1},
      {"HLC",
       [](CKLineSeries* k, int i) {
         CIndicatorHLC x;
         x.AttachSeries(k);
         return x.Calculate1(0, i, 0);
       },
       11},
      {"ATR",
       [](CKLineSeries* k, int i) {
         CIndicatorATR x;
         x.AttachSeries(k);
         return x.Calculate1(0, i, 0);
       },
       14},
      {"PSY",
       [](CKLineSeries* k, int i) {
         CIndicatorPSY x;
         x.AttachSeries(k);
         return x.Calculate1(0, i, 0);
       },
       12},
      {"MTM",
       [](CKLineSeries* k, int i) {
         CIndicatorMTM x;
         x.AttachSeries(k);
         return x.Calculate1(0, i, 0);
       },
       10},
      {"DMKI",
       [](CKLineSeries* k, int i) {
         CIndicatorDMKI x;
         x.AttachSeries(k);
         return x.Calculate1(0, i, 0);
       },
       13},
  };
  for (const Case& c : cases) {
    // The pair of checks pins the boundary from both sides. Indexes -1 and 200 lie just outside
    // the 200 bars, and the last check attaches no series at all; these have to return 0 rather
    // than read a bar.
    EXPECT_EQ(0, c.calc(&s.series, c.firstBar - 1)) << c.name;
    EXPECT_EQ(1, c.calc(&s.series, c.firstBar)) << c.name;
    EXPECT_EQ(0, c.calc(&s.series, -1)) << c.name;
    EXPECT_EQ(0, c.calc(&s.series, 200)) << c.name;
    EXPECT_EQ(0, c.calc(nullptr, c.firstBar)) << c.name << " unbound";
  }
}

TEST(ExtendedEdges, CrLinesHoldAllFourAverages) {
  Series s = Shaped(120, [](int i) { return 50.0f + (float)std::sin(i * 0.4) * 5; });
  CIndicatorCR cr;
  cr.AttachSeries(&s.series);
  double v[5] = {0, 0, 0, 0, 0};
  // 87 is the earliest bar at which the 62-bar average exists, so its window reaches back to the
  // very first CR value at bar 26. An off-by-one in any of the four windows would show against the
  // reference.
  ASSERT_EQ(1, cr.Calculate5(&v[0], &v[1], &v[2], &v[3], &v[4], 87, 0));
  const int days[4] = {10, 20, 40, 62};
  ref::Rows want = ref::Cr5(s.bars, 26, days);
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(want[87].v[k], v[k], 1e-9) << k;
}

// ---- zero divisors and one-sided series -----------------------------------------

// A bar whose own CR does not compute has no CR line and no averages, even
// when enough earlier bars computed to fill them.
TEST(ExtendedEdges, CrLinesFailWhereCrItselfFails) {
  std::vector<B> bars;
  for (int i = 0; i < 30; ++i) bars.push_back({10, 11, 9, 10, 1, 1});
  // Two bars whose lows stay above the previous bar's mean price: D is 0.
  bars.push_back({20, 21, 20, 21, 1, 1});
  // With a period of 2, bar 31 looks at bars 31 and 30. Their lows are 22 and 20, while the bars
  // before them span 20 to 21 and 9 to 11, so no mean price lies above the low that follows it and
  // both terms of D are 0.
  bars.push_back({22, 23, 22, 23, 1, 1});
  Series s(bars);
  CIndicatorCR cr;
  // Short periods let a few bars decide the result: three earlier CR values, at bars 28, 29 and
  // 30, would already fill each average for bar 31.
  cr.m_nPeriod = 2;
  for (int k = 0; k < 4; ++k) cr.m_nAverageDays[k] = 3;
  cr.AttachSeries(&s.series);
  double v[5];
  ASSERT_EQ(1, cr.Calculate5(&v[0], &v[1], &v[2], &v[3], &v[4], 29, 0));
  EXPECT_EQ(0, cr.Calculate1(&v[0], 31, 0));
  EXPECT_EQ(0, cr.Calculate5(&v[0], &v[1], &v[2], &v[3], &v[4], 31, 0));
  // Bar 30 still has a low below bar 28's mean: it computes, from bars 30, 29, 28.
  ASSERT_EQ(1, cr.Calculate5(&v[0], &v[1], &v[2], &v[3], &v[4], 30, 0));
}

TEST(ExtendedEdges, ZeroDivisorsFailTheBar) {
  // Every low sits at the previous bar's mean price or above: CR's D is 0.
  Series risingLows = Rising(60);
  // Each low becomes the close p, while the bar before it reaches no higher than p - 0.5, so its
  // mean price stays below p. The constructor has already filled the series with the old lows,
  // which is why Fill runs again.
  for (ref::Bar& b : risingLows.bars) b.low = b.close;
  ext_test::Fill(&risingLows.series, risingLows.bars);
  CIndicatorCR cr;
  cr.AttachSeries(&risingLows.series);
  EXPECT_EQ(0, cr.Calculate1(0, 40, 0));

  // Open equal to low: AR's denominator is 0.
  std::vector<B> openAtLow;
  // The highs stay 2 above the open, so the numerator is not 0 and the failure comes from the
  // divisor alone.
  for (int i = 0; i < 40; ++i)
    openAtLow.push_back({10.0f + i % 3, 12.0f + i % 3, 10.0f + i % 3, 11, 1, 1});
  Series arbr(openAtLow);
  CIndicatorARBR ab;
  ab.AttachSeries(&arbr.series);
  EXPECT_EQ(0, ab.Calculate2(0, 0, 30, 0));

  // The lagged window of CV has no range at all.
  std::vector<B> cvBars;
  // Bars 0 to 19 have high equal to low and later ones span 2. The two bars asked for differ in
  // where the lagged window falls: wholly inside the flat stretch, or reaching into the bars after
  // it.
  for (int i = 0; i < 40; ++i) cvBars.push_back(i < 20 ? B{5, 5, 5, 5, 1, 1} : B{5, 6, 4, 5, 1, 1});
  Series cv(cvBars);
  CIndicatorCV c;
  c.AttachSeries(&cv.series);
  EXPECT_EQ(0, c.Calculate1(0, 25, 0));  // lag window 6..15 is flat
  EXPECT_EQ(1, c.Calculate1(0, 35, 0));  // lag window 17..26 is not

  // REI on bars whose highs and lows never change.
  Series flat = Shaped(40, [](int) { return 7.0f; });
  CIndicatorREI rei;
  rei.AttachSeries(&flat.series);
  EXPECT_EQ(0, rei.Calculate1(0, 30, 0));

  // ASI when every open equals its close: every bar is skipped.
  Series openIsClose = Shaped(40, [](int i) { return 20.0f + i % 5; });
  CIndicatorASI asi;
  asi.AttachSeries(&openIsClose.series);
  EXPECT_EQ(0, asi.Calculate1(0, 30, 0));

  // PCNT after a price of 0.
  Series withZero = Shaped(
      10, [](int i) { return i == 4 ? 0.0f : 3.0f; }, 0);
  CIndicatorPCNT pcnt;
  pcnt.AttachSeries(&withZero.series);
  EXPECT_EQ(0, pcnt.Calculate1(0, 0, 0));
  EXPECT_EQ(0, pcnt.Calculate1(0, 4, 0));
  EXPECT_EQ(0, pcnt.Calculate1(0, 5, 0));
  EXPECT_EQ(1, pcnt.Calculate1(0, 6, 0));
}

TEST(ExtendedEdges, OneSidedSeries) {
  Series up = Rising(60);
  Series flat = Shaped(60, [](int) { return 9.0f; });

  CIndicatorPSY psyUp, psyFlat;
  psyUp.AttachSeries(&up.series);
  psyFlat.AttachSeries(&flat.series);
  // Twelve rises out of twelve closes give 100. An unchanged close is not counted as a rise, so
  // the flat series gives 0 rather than a middle value.
  EXPECT_DOUBLE_EQ(100, Value1(psyUp, 40));
  EXPECT_DOUBLE_EQ(0, Value1(psyFlat, 40));

  CIndicatorMTM mtm;
  mtm.AttachSeries(&flat.series);
  // An unchanged price gives 100 because MTM is a ratio in percent, 9 / 9 x 100, and not a
  // difference, which would be 0 here.
  EXPECT_DOUBLE_EQ(100, Value1(mtm, 40));

  CIndicatorDMKI dmki;
  dmki.AttachSeries(&up.series);
  // DMKI is a share from 0 to 1, not a percentage: with highs and lows that just rise, the upward
  // part is the whole.
  EXPECT_DOUBLE_EQ(1, Value1(dmki, 40));
}

TEST(ExtendedEdges, AtrTakesTheGapTerm) {
  // The last bar opens far above the previous close: |Cp - H| is the range.
  std::vector<B> bars;
  for (int i = 0; i < 20; ++i) bars.push_back({10, 10.5f, 9.5f, 10, 1, 1});
  bars.push_back({14, 14.5f, 13.5f, 14, 1, 1});
  Series s(bars);
  CIndicatorATR atr;
  // A period of 2 leaves bars 19 and 20 in the average, so the expected value is (1 + 4.5) / 2 =
  // 2.75. With the bar's own range in place of the gap it would be 1.
  atr.m_nPeriod = 2;
  atr.AttachSeries(&s.series);
  // Bar 19: range 1, |Cp - H| 0.5, |Cp - Lp| 0.5; bar 20: range 1, |Cp - H| 4.5.
  EXPECT_DOUBLE_EQ((1 + 4.5) / 2, Value1(atr, 20));
}

// ---- SAR -------------------------------------------------------------------------

TEST(ExtendedEdges, SarStartsAtTheExtremeOfTheFirstBars) {
  Series s = Shaped(30, [](int i) { return 20.0f + (i % 4); });
  CIndicatorSAR sar;
  sar.AttachSeries(&s.series);
  // ok starts at 1, so the check proves that the call itself reported the failure. Bar 2 fails
  // because the start needs the four bars 0 to 3.
  int ok = 1;
  Value1(sar, 2, &ok);
  EXPECT_EQ(0, ok);
  // Rising: the lowest low of bars 0..3.
  EXPECT_FLOAT_EQ(19.5f, (float)Value1(sar, 3));
  CIndicatorSAR falling;
  // Direction 0 starts the indicator falling, and the stop then begins above the prices: the
  // closes 20 to 23 with a spread of 0.5 have their highest high at 23.5.
  falling.m_nInitialDirection = 0;
  falling.AttachSeries(&s.series);
  EXPECT_FLOAT_EQ(23.5f, (float)Value1(falling, 3));
}

TEST(ExtendedEdges, SarFromScratchIgnoresWhatWasComputedBetween) {
  CKLineSeries& walk = ext_test::AllSeries()[0].series;
  CIndicatorSAR sar;
  sar.AttachSeries(&walk);
  const double first = Value1(sar, 900);
  // The calls between the two Clears leave the indicator at bars 1500 and 1501. SAR is built up
  // from bar to bar, so anything that survived Clear would shift the second value for bar 900; the
  // comparison is exact, with no tolerance.
  sar.Clear();
  Value1(sar, 1500);
  double v = 0;
  sar.Calculate1(&v, 1501, 1);
  sar.Clear();
  EXPECT_EQ(first, Value1(sar, 900));
}

TEST(ExtendedEdges, SarAccelerationStopsAtTheMaximumStep) {
  Series up = Rising(80);
  CIndicatorSAR sar;
  sar.AttachSeries(&up.series);
  double previous = Value1(sar, 3);
  double acceleration = 0;
  for (int i = 4; i < 80; ++i) {
    const double v = Value1(sar, i);
    const double prevHigh = up.bars[i - 1].high;
    // This solves the SAR step for its factor: the new value is the previous one plus factor x
    // (highest high - previous). In a rising series the high of the bar before is the highest so
    // far, which is why the bars have to be visited in order.
    acceleration = (v - previous) / (prevHigh - previous);
    EXPECT_LE(acceleration, 0.2 + 1e-9) << i;
    previous = v;
  }
  // The upper bound in the loop would also hold for a factor that stayed small, so the last one
  // must have reached the maximum itself.
  EXPECT_NEAR(0.2, acceleration, 1e-9);
}

TEST(ExtendedEdges, SarSignalOnAReversal) {
  // Rising, then a fall that crosses the stop.
  std::vector<B> bars;
  for (int i = 0; i < 15; ++i) bars.push_back({10.0f + i, 10.5f + i, 9.5f + i, 10.0f + i, 1, 1});
  // The stop starts at 9.5, the lowest low of bars 0 to 3, and climbs with the rise. A low of 5 is
  // under its starting point, so bar 15 crosses it whatever level it has reached, while bar 14
  // must still report no signal.
  bars.push_back({15, 15.5f, 5, 6, 1, 1});
  Series s(bars);
  CIndicatorSAR sar;
  sar.AttachSeries(&s.series);
  int reason = 0;
  EXPECT_EQ(0, sar.GetSignal(14, &reason));
  EXPECT_EQ(1, reason);
  EXPECT_EQ(-10, sar.GetSignal(15, &reason));
  EXPECT_EQ(7, reason);
}

// ---- levels, ranges and placeholders ------------------------------------------------

TEST(ExtendedEdges, PriceRangeSpans) {
  struct Case {
    float low, high;
    // A range that is too narrow is widened upwards from its low: 100.00 to 100.02 becomes 3 wide,
    // 1.2000 to 1.2001 becomes 0.03 wide. The expected highs add a double to the float low, so
    // they carry the rounding of the stored float and can be compared tightly.
    double wantLow, wantHigh;
  } cases[] = {
      {100.00f, 100.02f, 100.00f, 100.00f + 3.0},
      {1.2000f, 1.2001f, 1.2000f, 1.2000f + 0.03},
      {99.99f, 100.0f, 99.99f, 100.0f},  // a maximum of exactly 100 is left alone
      {-1.0f, 50.0f, 0, 50.0f},          // no negative floor
      {0, 0.01f, 0, 0.03},
  };
  for (const Case& c : cases) {
    Series s(
        std::vector<B>{{c.low, c.high, c.low, c.high, 1, 1}, {c.low, c.low, c.low, c.low, 1, 1}});
    CIndicatorPriceRange range(&s.series);
    double lo = -1, hi = -1;
    ASSERT_EQ(1, range.GetMinMaxInfo(0, 1, &lo, &hi)) << c.low;
    EXPECT_DOUBLE_EQ(c.wantLow, lo) << c.low << ".." << c.high;
    EXPECT_DOUBLE_EQ(c.wantHigh, hi) << c.low << ".." << c.high;
  }
  Series two(std::vector<B>{{5, 6, 4, 5, 1, 1}, {5, 6, 4, 5, 1, 1}});
  CIndicatorPriceRange range(&two.series);
  double lo = -1, hi = -1;
  // A reversed span is not an error: it returns 1 with the stand-by range 0 to 1. An index outside
  // the two bars, either 2 or -1, does fail.
  EXPECT_EQ(1, range.GetMinMaxInfo(1, 0, &lo, &hi));
  EXPECT_EQ(0, lo);
  EXPECT_EQ(1, hi);
  EXPECT_EQ(0, range.GetMinMaxInfo(0, 2, &lo, &hi));
  EXPECT_EQ(0, range.GetMinMaxInfo(-1, 1, &lo, &hi));
}

TEST(ExtendedEdges, VolumeScale) {
  std::vector<B> none(5, B{1, 1, 1, 1, 0, 0});
  std::vector<B> some = none;
  some[2].v = 1000;
  some[3].oi = 250;
  Series zero(none), thousand(some);
  CIndicatorVOLUME volume;
  CIndicatorINTEREST interest;
  double lo = -1, hi = -1;
  volume.AttachSeries(&zero.series);
  ASSERT_EQ(1, volume.GetMinMaxInfo(0, 4, &lo, &hi));
  EXPECT_EQ(0, lo);
  // The top of the scale is the largest volume plus 1, so 1000 gives 1001 and an open interest of
  // 250 gives 251. When the window holds nothing but zeros the top is 3, which keeps the scale
  // from collapsing.
  EXPECT_EQ(3, hi);
  // The same instance moves to another series without a Clear, so the scale must not be remembered
  // from the first one.
  volume.AttachSeries(&thousand.series);
  ASSERT_EQ(1, volume.GetMinMaxInfo(0, 4, &lo, &hi));
  EXPECT_EQ(1001, hi);
  EXPECT_EQ(0, volume.GetMinMaxInfo(0, 5, &lo, &hi));
  interest.AttachSeries(&thousand.series);
  ASSERT_EQ(1, interest.GetMinMaxInfo(0, 4, &lo, &hi));
  EXPECT_EQ(251, hi);
  // Against the reference over the random walk's windows.
  for (const auto& s : ext_test::AllSeries()) {
    for (int oi = 0; oi < 2; ++oi) {
      // Both kinds are used through the VOLUME pointer, so the INTEREST case also checks that the
      // call reaches the derived class and reads open interest instead of volume.
      std::unique_ptr<CIndicatorVOLUME> ind(oi ? new CIndicatorINTEREST : new CIndicatorVOLUME);
      ind->AttachSeries(const_cast<CKLineSeries*>(&s.series));
      // Windows are 50 bars long, both ends included. The last covers bars 350 to 399, so a series
      // added to AllSeries needs at least 400 bars for this test.
      for (int first : {0, 100, 350}) {
        double wl, wh;
        ASSERT_TRUE(ref::VolumeRange(s.bars, first, first + 49, oi != 0, &wl, &wh));
        ASSERT_EQ(1, ind->GetMinMaxInfo(first, first + 49, &lo, &hi));
        EXPECT_EQ(wl, lo);
        EXPECT_EQ(wh, hi) << s.name << " " << first;
      }
    }
  }
}

TEST(ExtendedEdges, PlaceholdersComputeNothing) {
  CKLineSeries& walk = ext_test::AllSeries()[0].series;
  CIndicatorPV pv;
  pv.AttachSeries(&walk);
  double lo, hi;
  for (int i : {0, 1, 50, 1999}) EXPECT_EQ(0, pv.Calculate1(&lo, i, 0)) << i;
  EXPECT_EQ(0, pv.GetMinMaxInfo(0, 1999, &lo, &hi));
  CIndicatorMIKE mike;
  mike.AttachSeries(&walk);
  // MIKE and DJ have work of their own, in Calculate6 and SetOverlay; it is their value range that
  // is not supplied, and callers must be ready for a 0 here.
  EXPECT_EQ(0, mike.GetMinMaxInfo(0, 1999, &lo, &hi));
  CIndicatorDJ dj;
  dj.AttachSeries(&walk);
  EXPECT_EQ(0, dj.GetMinMaxInfo(0, 1999, &lo, &hi));
}

TEST(ExtendedEdges, ArbrOversoldWithoutACross) {
  // AR near 40: highs 2 above the open, lows 5 below it; no cross happens.
  std::vector<B> bars;
  for (int i = 0; i < 40; ++i) {
    // The open alternates between 100 and 101, but the distances stay the same, so any window
    // gives AR = 2 / 5 x 100 = 40. The signal then comes from the level alone.
    const float o = 100.0f + (i % 2);
    bars.push_back({o, o + 2, o - 5, o, 1, 1});
  }
  Series s(bars);
  CIndicatorARBR arbr;
  arbr.AttachSeries(&s.series);
  double ar = 0, br = 0;
  ASSERT_EQ(1, arbr.Calculate2(&ar, &br, 35, 0));
  EXPECT_DOUBLE_EQ(40, ar);
  int reason = 0;
  EXPECT_EQ(10, arbr.GetSignal(35, &reason));
  EXPECT_EQ(9, reason);
}

TEST(ExtendedEdges, HlcSignalWaitsForItsLevelWindow) {
  CKLineSeries& walk = ext_test::AllSeries()[0].series;
  const ref::Rows lines = ref::WithAverage(ref::Hlc(ext_test::AllSeries()[0].bars, 12), 6);
  CIndicatorHLC hlc;
  hlc.AttachSeries(&walk);
  int crossesBefore = 0;
  // The bound adds the period 12, the average 6 and a level window of 360 bars, so the loop covers
  // bars 1 to 377. The reference lines are built with the same 12 and 6.
  for (int i = 1; i < 12 + 6 + 360; ++i) {
    crossesBefore += ref::Cross(lines, i) != 0;
    int reason = 0;
    EXPECT_EQ(0, hlc.GetSignal(i, &reason)) << i;
  }
  // Without this check the test would also pass on lines that had no cross to suppress.
  EXPECT_GT(crossesBefore, 0);  // the lines did cross in that stretch
}

// ---- parameters ---------------------------------------------------------------------------

// An invalid parameter brings back every default at the next computation.
TEST(ExtendedEdges, InvalidParametersFallBackToTheDefaults) {
  CKLineSeries& walk = ext_test::AllSeries()[0].series;
  struct Case {
    const char* name;
    // Each function breaks one parameter, triggers a computation and then reads the fields back.
    // Where a second field is set as well, it holds a valid value other than the default, such as
    // period 9 for CR: it must be reset too, which shows that the set is restored as a whole and
    // not field by field.
    std::function<bool()> healed;
  } cases[] = {
      {"VOLUME empty list",
       [&] {
         CIndicatorVOLUME x;
         x.m_days.RemoveAll();
         x.m_nTopDivergence = 3;
         x.AttachSeries(&walk);
         x.CalculateByDays(0, 50, 5, 0);
         return x.m_days.GetSize() == 2 && x.m_days[1] == 10 && x.m_nTopDivergence == -15;
       }},
      {"VOLUME day 1025",
       [&] {
         CIndicatorVOLUME x;
         x.m_days.Add(1025);
         x.AttachSeries(&walk);
         x.CalculateByDays(0, 50, 5, 0);
         return x.m_days.GetSize() == 2;
       }},
      {"CR average 0",
       [&] {
         CIndicatorCR x;
         x.m_nAverageDays[3] = 0;
         x.m_nPeriod = 9;
         x.AttachSeries(&walk);
         x.Calculate1(0, 100, 0);
         return x.m_nAverageDays[3] == 62 && x.m_nPeriod == 26;
       }},
      {"ARBR intensity 16",
       [&] {
         CIndicatorARBR x;
         x.m_nOverbought = 16;
         x.m_nPeriod = 5;
         x.AttachSeries(&walk);
         x.Calculate2(0, 0, 100, 0);
         return x.m_nOverbought == -10 && x.m_nPeriod == 26;
       }},
      {"SAR step 0",
       [&] {
         CIndicatorSAR x;
         x.m_dStep = 0;
         x.m_nPeriod = 9;
         x.AttachSeries(&walk);
         x.Calculate1(0, 100, 0);
         return x.m_dStep == 0.02 && x.m_nPeriod == 4;
       }},
      {"SAR direction -1",
       [&] {
         CIndicatorSAR x;
         x.m_nInitialDirection = -1;
         x.AttachSeries(&walk);
         x.Calculate1(0, 100, 0);
         return x.m_nInitialDirection == 1;
       }},
      {"MIKE period 0",
       [&] {
         CIndicatorMIKE x;
         x.m_nPeriod = 0;
         x.AttachSeries(&walk);
         x.Calculate6(0, 0, 0, 0, 0, 0, 100);
         return x.m_nPeriod == 12;
       }},
      {"DJ empty code",
       [&] {
         CIndicatorDJ x;
         x.m_strCode = "";
         // DJ computes no bar in this test; its parameter is checked when the overlay is
         // requested, so SetOverlay takes the place of a Calculate call.
         x.SetOverlay();
         return x.m_strCode == "1414";
       }},
      {"PSY period 2000",
       [&] {
         CIndicatorPSY x;
         x.m_nPeriod = 2000;
         x.AttachSeries(&walk);
         x.Calculate1(0, 100, 0);
         return x.m_nPeriod == 12;
       }},
      {"MTM average 0",
       [&] {
         CIndicatorMTM x;
         x.m_nAverageDays = 0;
         x.m_nPeriod = 3;
         x.AttachSeries(&walk);
         x.Calculate2(0, 0, 100, 0);
         return x.m_nAverageDays == 10 && x.m_nPeriod == 10;
       }},
      {"CV lag 0",
       [&] {
         CIndicatorCV x;
         x.m_nLagPeriod = 0;
         x.AttachSeries(&walk);
         x.Calculate1(0, 100, 0);
         return x.m_nLagPeriod == 10;
       }},
      {"UOS period -3",
       [&] {
         CIndicatorUOS x;
         x.m_nPeriod2 = -3;
         x.m_nAverageDays = 2;
         x.AttachSeries(&walk);
         x.Calculate1(0, 100, 0);
         return x.m_nPeriod2 == 14 && x.m_nAverageDays == 6;
       }},
      {"MAOSC bearish -16",
       [&] {
         CIndicatorMAOSC x;
         x.m_nBearish = -16;
         x.m_nPeriod1 = 2;
         x.AttachSeries(&walk);
         x.Calculate1(0, 100, 0);
         return x.m_nBearish == -10 && x.m_nPeriod1 == 6;
       }},
      {"3-6BIAS oversold 99",
       [&] {
         CIndicator36BIAS x;
         x.m_nOversold = 99;
         x.AttachSeries(&walk);
         x.Calculate1(0, 100, 0);
         return x.m_nOversold == 10;
       }},
      {"DPO period 0",
       [&] {
         CIndicatorDPO x;
         x.m_nPeriod = 0;
         x.AttachSeries(&walk);
         x.Calculate1(0, 100, 0);
         return x.m_nPeriod == 10;
       }},
      {"KST empty list",
       [&] {
         CIndicatorKST x;
         x.m_days.RemoveAll();
         x.AttachSeries(&walk);
         x.Calculate1(0, 100, 0);
         return x.m_days.GetSize() == 4 && x.m_days[3] == 24;
       }},
      {"KST average 0",
       [&] {
         CIndicatorKST x;
         x.m_nAverageDays = 0;
         x.AttachSeries(&walk);
         x.Calculate1(0, 100, 0);
         return x.m_nAverageDays == 6;
       }},
      {"REI period 0",
       [&] {
         CIndicatorREI x;
         x.m_nPeriod = 0;
         x.AttachSeries(&walk);
         x.Calculate1(0, 100, 0);
         return x.m_nPeriod == 8;
       }},
      {"DMKI period 1025",
       [&] {
         CIndicatorDMKI x;
         x.m_nPeriod = 1025;
         x.AttachSeries(&walk);
         x.Calculate1(0, 100, 0);
         return x.m_nPeriod == 13;
       }},
      {"PCNT average 0",
       [&] {
         CIndicatorPCNT x;
         x.m_nAverageDays = 0;
         x.AttachSeries(&walk);
         x.Calculate1(0, 100, 0);
         return x.m_nAverageDays == 6;
       }},
      {"HLC period 0",
       [&] {
         CIndicatorHLC x;
         x.m_nPeriod = 0;
         x.AttachSeries(&walk);
         x.Calculate1(0, 100, 0);
         return x.m_nPeriod == 12;
       }},
      {"ASI intensity 20",
       [&] {
         CIndicatorASI x;
         x.m_nBottomDivergence = 20;
         x.AttachSeries(&walk);
         x.Calculate1(0, 100, 0);
         return x.m_nBottomDivergence == 10;
       }},
      {"ATR period 0",
       [&] {
         CIndicatorATR x;
         x.m_nPeriod = 0;
         x.AttachSeries(&walk);
         x.Calculate1(0, 100, 0);
         return x.m_nPeriod == 14;
       }},
  };
  for (const Case& c : cases) EXPECT_TRUE(c.healed()) << c.name;

  // The healed instance computes what the defaults compute.
  CIndicatorUOS healed, fresh;
  healed.m_nPeriod3 = 0;
  healed.AttachSeries(&walk);
  fresh.AttachSeries(&walk);
  // The results start out different, 0 against 1, so two calls that left their outputs untouched
  // could not pass as equal.
  double a = 0, b = 1, avgA = 0, avgB = 1;
  ASSERT_EQ(1, healed.Calculate2(&a, &avgA, 700, 0));
  ASSERT_EQ(1, fresh.Calculate2(&b, &avgB, 700, 0));
  EXPECT_EQ(b, a);
  EXPECT_EQ(avgB, avgA);
}

TEST(ExtendedEdges, CopyParamsCopiesEveryParameterAndNothingElse) {
  CKLineSeries& walk = ext_test::AllSeries()[0].series;
  CIndicatorMTM mtm;
  // The four values differ from each other and from what a new instance holds, so a field that was
  // missed or swapped shows up below.
  mtm.m_nPeriod = 20;
  mtm.m_nAverageDays = 5;
  mtm.m_nBullish = 3;
  mtm.m_nBearish = -4;
  CIndicatorMTM copy;
  copy.AttachSeries(&walk);
  double before = 0;
  // This puts bar 300 into the cache under the default periods before the copy. mtm has no series
  // attached, so the later call on copy also shows that CopyParams leaves the target's own series
  // in place.
  ASSERT_EQ(1, copy.Calculate1(&before, 300, 0));
  copy.CopyParams(mtm);
  EXPECT_EQ(20, copy.m_nPeriod);
  EXPECT_EQ(5, copy.m_nAverageDays);
  EXPECT_EQ(3, copy.m_nBullish);
  EXPECT_EQ(-4, copy.m_nBearish);
  // The cache is not part of the copy: bar 300 still holds the old value.
  double after = 0;
  ASSERT_EQ(1, copy.Calculate1(&after, 300, 0));
  EXPECT_EQ(before, after);

  CIndicatorSAR sar, sarCopy;
  sar.m_nPeriod = 6;
  sar.m_nInitialDirection = 0;
  sar.m_dStep = 0.03;
  sar.m_dMaximumStep = 0.25;
  sar.m_nBullish = 1;
  sar.m_nBearish = -2;
  sarCopy.CopyParams(sar);
  EXPECT_EQ(6, sarCopy.m_nPeriod);
  EXPECT_EQ(0, sarCopy.m_nInitialDirection);
  EXPECT_EQ(0.03, sarCopy.m_dStep);
  EXPECT_EQ(0.25, sarCopy.m_dMaximumStep);
  EXPECT_EQ(1, sarCopy.m_nBullish);
  EXPECT_EQ(-2, sarCopy.m_nBearish);

  CIndicatorKST kst, kstCopy;
  // The list goes from the default four periods to one. The copy must replace the target's list:
  // appending to it would leave five entries.
  kst.m_days.RemoveAll();
  kst.m_days.Add(3);
  kst.m_nAverageDays = 2;
  kstCopy.CopyParams(kst);
  ASSERT_EQ(1, kstCopy.m_days.GetSize());
  EXPECT_EQ(3u, kstCopy.m_days[0]);
  EXPECT_EQ(2, kstCopy.m_nAverageDays);

  CIndicatorCR cr, crCopy;
  cr.m_nPeriod = 5;
  // The averages become 2, 3, 4 and 5, so the copy has to take over the array element by element
  // and in order.
  for (int k = 0; k < 4; ++k) cr.m_nAverageDays[k] = k + 2;
  cr.m_nOversold = 1;
  cr.m_nOverbought = -1;
  crCopy.CopyParams(cr);
  EXPECT_EQ(5, crCopy.m_nPeriod);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(k + 2, crCopy.m_nAverageDays[k]);
  EXPECT_EQ(1, crCopy.m_nOversold);
  EXPECT_EQ(-1, crCopy.m_nOverbought);

  CIndicatorDJ dj, djCopy;
  dj.m_strCode = "1501";
  djCopy.SetCode(dj);
  EXPECT_EQ(CString("1501"), djCopy.m_strCode);
}

// ---- caches --------------------------------------------------------------------------------

TEST(ExtendedEdges, ACacheHitReturnsWhatWasComputed) {
  // This test alters its bars, so it builds a series of its own; changing one from AllSeries would
  // upset the other tests that read it.
  ext_test::NamedSeries s;
  s.bars = ext_test::RandomWalk(300, 5);
  ext_test::Fill(&s.series, s.bars);
  CIndicatorATR atr;
  CIndicatorKST kst;
  CIndicatorCDP cdp;
  atr.AttachSeries(&s.series);
  kst.AttachSeries(&s.series);
  cdp.AttachSeries(&s.series);
  double atrBefore = 0, kstBefore = 0, kstAverage = 0, cdpBefore[4];
  ASSERT_EQ(1, atr.Calculate1(&atrBefore, 200, 0));
  ASSERT_EQ(1, kst.Calculate2(&kstBefore, &kstAverage, 200, 0));
  ASSERT_EQ(1, cdp.Calculate4(&cdpBefore[0], &cdpBefore[1], &cdpBefore[2], &cdpBefore[3], 200, 0));
  // Change the bars under the caches: the cached bars keep their values,
  // a bar never computed sees the new data.
  for (int i = 0; i < s.series.GetSize(); ++i) {
    // The edit goes to the series alone. s.bars keeps the old prices, so the reference computed
    // from it below still describes the data before the change.
    s.series.GetAt(i)->high += 5;
    s.series.GetAt(i)->close *= 2;
  }
  double v = 0, a = 0, c[4];
  ASSERT_EQ(1, atr.Calculate1(&v, 200, 0));
  EXPECT_EQ(atrBefore, v);
  ASSERT_EQ(1, kst.Calculate2(&v, &a, 200, 0));
  EXPECT_EQ(kstBefore, v);
  EXPECT_EQ(kstAverage, a);
  ASSERT_EQ(1, cdp.Calculate4(&c[0], &c[1], &c[2], &c[3], 200, 0));
  for (int k = 0; k < 4; ++k) EXPECT_EQ(cdpBefore[k], c[k]);
  // Bar 201 was not asked for before the edit, so it has to differ from the reference on the old
  // bars. Caching goes bar by bar: a hit on 200 says nothing about its neighbour.
  ASSERT_EQ(1, atr.Calculate1(&v, 201, 0));
  EXPECT_NE(ref::Atr(s.bars, 14)[201].v[0], v);
  // Clear empties the cache.
  atr.Clear();
  ASSERT_EQ(1, atr.Calculate1(&v, 200, 0));
  EXPECT_NE(atrBefore, v);
}

// UOS and KST keep their inner OSC and ROC lines; those must follow a new
// series and changed periods.
TEST(ExtendedEdges, InnerLinesFollowTheSeriesAndThePeriods) {
  const auto& all = ext_test::AllSeries();
  CIndicatorUOS uos;
  CIndicatorKST kst;
  uos.AttachSeries(const_cast<CKLineSeries*>(&all[0].series));
  kst.AttachSeries(const_cast<CKLineSeries*>(&all[0].series));
  double v = 0;
  // This fills the outer caches and those of the inner lines with values of the first series. Bar
  // 500 is among them, so a stale entry at any level would surface after the switch, where
  // AttachSeries has to be enough without a Clear.
  for (int i = 0; i < 600; ++i) {
    uos.Calculate1(&v, i, 0);
    kst.Calculate1(&v, i, 0);
  }
  // Another series.
  uos.AttachSeries(const_cast<CKLineSeries*>(&all[2].series));
  kst.AttachSeries(const_cast<CKLineSeries*>(&all[2].series));
  ASSERT_EQ(1, uos.Calculate1(&v, 500, 0));
  EXPECT_NEAR(ref::Uos(all[2].bars, 7, 14, 28)[500].v[0], v, 1e-12);
  ASSERT_EQ(1, kst.Calculate1(&v, 500, 0));
  EXPECT_NEAR(ref::Kst(all[2].bars, {9, 12, 18, 24})[500].v[0], v, 1e-9);
  // Changed periods without a Clear: uncached bars use the new periods.
  CIndicatorUOS edited;
  edited.m_nPeriod1 = 3;
  edited.m_nPeriod2 = 5;
  edited.m_nPeriod3 = 8;
  uos.CopyParams(edited);
  // Bar 1500 is taken because it has not been computed on this series yet. Bar 500 is already
  // cached and would still return the value for the old periods.
  ASSERT_EQ(1, uos.Calculate1(&v, 1500, 0));
  EXPECT_NEAR(ref::Uos(all[2].bars, 3, 5, 8)[1500].v[0], v, 1e-12);
  CIndicatorKST kstEdited;
  kstEdited.m_days.RemoveAll();
  // Five unsorted periods, one more than the default four, force KST to add an inner line and to
  // keep the order of the list. The later cut to a single period checks the other direction, where
  // lines left over must not enter the sum; it uses bar 1600 since 1500 is cached by then.
  kstEdited.m_days.Add(12);
  kstEdited.m_days.Add(3);
  kstEdited.m_days.Add(7);
  kstEdited.m_days.Add(30);
  kstEdited.m_days.Add(2);
  kst.CopyParams(kstEdited);
  ASSERT_EQ(1, kst.Calculate1(&v, 1500, 0));
  EXPECT_NEAR(ref::Kst(all[2].bars, {12, 3, 7, 30, 2})[1500].v[0], v, 1e-9);
  kstEdited.m_days.SetSize(1);
  kst.CopyParams(kstEdited);
  ASSERT_EQ(1, kst.Calculate1(&v, 1600, 0));
  EXPECT_NEAR(ref::Kst(all[2].bars, {12})[1600].v[0], v, 1e-9);
}

// ---- the overlay request --------------------------------------------------------------------

class FakeOverlay : public IOverlayRecord {
 public:
  int SetCode(DWORD market, const CString& code) override {
    calls.push_back("code " + std::to_string(market) + " " + std::string((const char*)code));
    return 1;
  }
  int RequestKLineIfEmpty(int cycle, int history, int force) override {
    calls.push_back("request " + std::to_string(cycle) + " " + std::to_string(history) + " " +
                    std::to_string(force));
    return 1;
  }
  std::vector<std::string> calls;
};

TEST(ExtendedEdges, OverlayPointsTheRecordAtTheCodeAndAsksForDayBars) {
  CIndicatorDJ dj;
  // The installed record is shared state, so it is cleared first in case an earlier test left one
  // behind.
  SetOverlayRecord(nullptr);
  EXPECT_EQ(1, dj.SetOverlay());  // no record installed: nothing to do
  FakeOverlay record;
  SetOverlayRecord(&record);
  dj.m_strCode = "1501";
  EXPECT_EQ(1, dj.SetOverlay());
  // The pointer is withdrawn before the assertions, since a failing ASSERT returns at once and
  // would leave it pointing at a local object that is gone.
  SetOverlayRecord(nullptr);
  ASSERT_EQ(2u, record.calls.size());
  EXPECT_EQ("code " + std::to_string(0x4A5A5748) + " 1501", record.calls[0]);
  // The fields are cycle, history and force, in that order. The code has to be set first, as the
  // request names no code of its own.
  EXPECT_EQ("request 7 -1 0", record.calls[1]);
}

}  // namespace
