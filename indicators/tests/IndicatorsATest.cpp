// The edges of MA, DMI, MACD, CCI, BIAS, KDJ, ROC, RSI, WR, OSC, BOLL and BBI
// that the sweep of the independent check does not pin down by itself.
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "indicators/IndicatorSet.h"
#include "indicators/tests/TestSeries.h"
#include "market/KLineSeries.h"

namespace {

using indicator_test::MakeBar;

// Gives a series with one bar per listed close, so the index in the vector is the bar number the
// tests ask for. Each bar reaches 1 above and 1 below its close, and its quantities are the same
// on every bar.
CKLineSeries Closes(const std::vector<float>& closes) {
  CKLineSeries s;
  for (size_t i = 0; i < closes.size(); ++i) {
    float c = closes[i];
    // The low stops at 0, so a close of 0 still gives a bar without a negative price: the
    // arguments are 0, 1, 0, 0.
    s.Add(MakeBar(static_cast<int>(i), c, c + 1, c - 1 > 0 ? c - 1 : 0, c, 100, 100));
  }
  return s;
}

CKLineSeries Walk(int bars) {
  CKLineSeries s;
  indicator_test::FillRandomWalk(&s, bars, 99);
  return s;
}

CKLineSeries Flat(int bars) {
  CKLineSeries s;
  indicator_test::FillFlat(&s, bars);
  return s;
}

// An N-day average needs bar N - 1 at least, because the bar asked for counts as one of the N. Ten
// days therefore fail at bar 8 and succeed at bar 9. The exponential type keeps the same limit
// although its recursion could start earlier.
TEST(IndicatorMA, TooFewBarsFailForBothAverageTypes) {
  CKLineSeries s = Walk(30);
  for (int type : {CIndicatorMA::kSimple, CIndicatorMA::kExponential}) {
    CIndicatorMA ma(&s);
    ma.m_nAverageType = type;
    double v = 0;
    EXPECT_FALSE(ma.CalculateByDays(&v, 8, 10, FALSE)) << type;
    EXPECT_TRUE(ma.CalculateByDays(&v, 9, 10, FALSE)) << type;
    // A day count of 0 is refused even at a bar with enough history.
    EXPECT_FALSE(ma.CalculateByDays(&v, 9, 0, FALSE)) << type;
  }
  CIndicatorMA ma(&s);
  ma.m_nAverageType = CIndicatorMA::kExponential;
  double v = 0;
  // With one day the exponential weight 2 / (1 + 1) is 1, so nothing of an earlier value remains
  // and the result must be the price itself, exactly.
  ASSERT_TRUE(ma.CalculateByDays(&v, 0, 1, FALSE));
  EXPECT_EQ(v, s.GetValue(0, 0));
}

// The exponential line advanced bar by bar is the same number as the line
// computed from bar 0 for every bar.
TEST(IndicatorMA, ChainedExponentialEqualsFromScratch) {
  CKLineSeries s = Walk(500);
  // Two instances are used so that nothing one of them keeps can answer for the other.
  CIndicatorMA chained(&s), scratch(&s);
  chained.m_nAverageType = scratch.m_nAverageType = CIndicatorMA::kExponential;
  double v = 0;
  BOOL any = FALSE;
  for (int i = 0; i < s.GetSize(); ++i) {
    double fresh = 0;
    // The flag turns TRUE after the first success. Before that v holds no earlier average, and
    // continuing from it would chain the line to the initial 0. After that v is both the previous
    // value read and the new value written.
    BOOL ok = chained.CalculateByDays(&v, i, 12, any);
    ASSERT_EQ(ok, scratch.CalculateByDays(&fresh, i, 12, FALSE)) << i;
    if (!ok) continue;
    any = TRUE;
    ASSERT_EQ(v, fresh) << i;
  }
}

TEST(IndicatorMA, RangeCoversEveryDayCount) {
  CKLineSeries s = Closes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  CIndicatorMA ma(&s);
  ma.m_days.RemoveAll();
  ma.m_days.Add(1);
  ma.m_days.Add(4);
  double lo = 0, hi = 0;
  // Bar 2 has a 1-day value (3) but no 4-day value yet, and the range goes on instead of failing.
  // The first 4-day value is (1 + 2 + 3 + 4) / 4 = 2.5, below that 3, so the low shows that both
  // day counts were scanned.
  ASSERT_TRUE(ma.GetMinMaxInfo(2, 9, &lo, &hi));
  EXPECT_EQ(lo, 2.5);  // the 4-day line at bar 3
  EXPECT_EQ(hi, 10);   // the 1-day line at bar 9
}

TEST(IndicatorMA, CrossSignalOfTheShortLines) {
  // Twenty bars at 10, a dip, then a jump: the 5-day line crosses the 10-day
  // line upward at the last bar while the 20-day line is not falling.
  std::vector<float> closes(20, 10.0f);
  // The run of nines is longer than ten bars, so both short lines stand at 9 before the jump. The
  // 14 lifts the 5-day line to (4 * 9 + 14) / 5 = 10 and the 10-day line to (9 * 9 + 14) / 10 =
  // 9.5. The 20-day line rises because the 14 replaces a 10.
  for (float c : {9.0f, 9.0f, 9.0f, 9.0f, 9.0f, 9.0f, 9.0f, 9.0f, 9.0f, 9.0f, 9.0f, 9.0f, 14.0f})
    closes.push_back(c);
  CKLineSeries s = Closes(closes);
  CIndicatorMA ma(&s);
  int reason = 0;
  const int last = s.GetSize() - 1;
  double s5, l10, s5p, l10p, m20, m20p;
  ASSERT_TRUE(ma.CalculateByDays(&s5, last, 5, FALSE));
  ASSERT_TRUE(ma.CalculateByDays(&l10, last, 10, FALSE));
  ASSERT_TRUE(ma.CalculateByDays(&s5p, last - 1, 5, FALSE));
  ASSERT_TRUE(ma.CalculateByDays(&l10p, last - 1, 10, FALSE));
  ASSERT_TRUE(ma.CalculateByDays(&m20, last, 20, FALSE));
  ASSERT_TRUE(ma.CalculateByDays(&m20p, last - 1, 20, FALSE));
  // Checks the setup of the cross before the signal is asked, so a failure here points at the
  // averages or the data and a failure below points at the signal. The lines being equal on the
  // bar before still counts as not yet crossed.
  ASSERT_TRUE(s5p <= l10p && s5 > l10 && m20 >= m20p) << s5p << " " << l10p << " " << s5 << " " << l10;
  EXPECT_EQ(ma.GetSignal(last, &reason), 15);
  EXPECT_EQ(reason, kReasonGoldenCross);
}

// The sums run over changes between neighbouring bars, so seven of them need eight bars, 0 to 7.
// Bar 6 is one short.
TEST(IndicatorDMI, MinimumBarsAndFirstSums) {
  CKLineSeries s = Walk(40);
  CIndicatorDMI dmi(&s);
  double pdi = 0, mdi = 0, adx = 0, adxr = 0;
  EXPECT_FALSE(dmi.Calculate4(&pdi, &mdi, &adx, &adxr, 6, FALSE));
  ASSERT_TRUE(dmi.Calculate4(&pdi, &mdi, &adx, &adxr, 7, FALSE));
  double sp = 0, st = 0;
  for (int i = 1; i <= 7; ++i) {
    const KLineBar& b = *s.GetAt(i);
    const KLineBar& p = *s.GetAt(i - 1);
    // The prices are widened to double before the subtraction, so the difference is not rounded to
    // float.
    double up = double(b.high) - p.high;
    sp += up >= 0 ? up : 0;
    st += std::max({std::fabs(double(b.close) - b.low), std::fabs(double(b.high) - p.close),
                    std::fabs(double(b.low) - p.close)});
  }
  EXPECT_NEAR(pdi, sp * 100 / st, 1e-9);
  // From scratch at bar 10 with N = 7: bar 3 never had an ADX.
  ASSERT_TRUE(dmi.Calculate4(&pdi, &mdi, &adx, &adxr, 10, FALSE));
  // The ADXR looks seven bars back for an ADX. From bar 10 that is bar 3, before the first ADX at
  // bar 7, so the call succeeds and leaves this one line at 0.
  EXPECT_EQ(adxr, 0);
  // Bar 14 is the first whose seventh bar back, bar 7, has an ADX to average with.
  ASSERT_TRUE(dmi.Calculate4(&pdi, &mdi, &adx, &adxr, 14, FALSE));
  EXPECT_NE(adxr, 0);
}

// Having enough bars does not help here: bars that repeat the same high and low fail at every
// index. One variable can serve for all four outputs because no value is read.
TEST(IndicatorDMI, RepeatedHighsAndLowsFail) {
  CKLineSeries s = Flat(30);
  CIndicatorDMI dmi(&s);
  double v;
  for (int i = 0; i < 30; ++i) EXPECT_FALSE(dmi.Calculate4(&v, &v, &v, &v, i, FALSE)) << i;
}

// A period changed without a Clear (as the painters' parameter copy does)
// starts the ADX history again with the new number of slots.
TEST(IndicatorDMI, HistoryFollowsAChangedPeriod) {
  CKLineSeries s = Walk(200);
  CIndicatorDMI a(&s), b(&s);
  double v[4];
  BOOL any = FALSE;
  // The call must stand on the left of the ||. The other way round, the first success would
  // short-circuit every later call and the pass would stop after one bar.
  for (int i = 0; i < 100; ++i) any = a.Calculate4(&v[0], &v[1], &v[2], &v[3], i, any) || any;
  // The period is assigned directly, without a Clear, so the instance still carries what the
  // period-7 pass left behind. Instance b starts without such a past and gives the reference.
  a.m_nPeriod = 14;
  b.m_nPeriod = 14;
  a.ClearLastIntensity();
  double x[4], y[4];
  // The cache still holds period-7 bars up to 99; compare fresh bars.
  ASSERT_TRUE(a.Calculate4(&x[0], &x[1], &x[2], &x[3], 150, FALSE));
  ASSERT_TRUE(b.Calculate4(&y[0], &y[1], &y[2], &y[3], 150, FALSE));
  for (int k = 0; k < 4; ++k) EXPECT_EQ(x[k], y[k]) << k;
  // Continues from bar 150: x and y hand in the values of that bar and receive those of bar 151.
  // Equal results show that the history built at bar 150 has the new length too, not just the
  // values returned there.
  ASSERT_TRUE(a.Calculate4(&x[0], &x[1], &x[2], &x[3], 151, TRUE));
  ASSERT_TRUE(b.Calculate4(&y[0], &y[1], &y[2], &y[3], 151, TRUE));
  for (int k = 0; k < 4; ++k) EXPECT_EQ(x[k], y[k]) << k;
}

TEST(IndicatorMACD, RangeWithFirstAfterLast) {
  CKLineSeries s = Walk(100);
  CIndicatorMACD macd(&s);
  // Starting at 5 makes the zeros below prove that the call wrote the bounds.
  double lo = 5, hi = 5;
  EXPECT_TRUE(macd.GetMinMaxInfo(60, 50, &lo, &hi));
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);
  // Bar 100 is one past the last of 100 bars, and the whole range is refused rather than cut at
  // the end.
  EXPECT_FALSE(macd.GetMinMaxInfo(0, 100, &lo, &hi));
  ASSERT_TRUE(macd.GetMinMaxInfo(30, 99, &lo, &hi));
  double se, le, dif, dea;
  for (int i = 30; i <= 99; ++i) {
    ASSERT_TRUE(macd.Calculate4(&se, &le, &dif, &dea, i, FALSE));
    // The third value, twice the difference, can lie outside the two lines: with dif 1 and dea -1
    // it is 4. Bounds taken from the lines alone would be too narrow.
    for (double x : {dif, dea, 2 * (dif - dea)}) {
      EXPECT_LE(lo, x);
      EXPECT_GE(hi, x);
    }
  }
}

// From scratch the exponential lines start 89 bars back (12 and 26) at the
// price of that bar.
TEST(IndicatorMACD, FromScratchStartsAtTheWeightLimit) {
  CKLineSeries s = Walk(300);
  CIndicatorMACD macd(&s);
  double se, le, dif, dea;
  ASSERT_TRUE(macd.Calculate4(&se, &le, &dif, &dea, 200, FALSE));
  // Both averages start from the same price, which makes their first difference practically 0, in
  // line with d starting at 0.
  double es = s.GetValue(111, 0), el = es, d = 0;
  for (int i = 111; i <= 200; ++i) {
    const double p = s.GetValue(i, 0);
    // The results are compared exactly, so the form of these three steps matters. An algebraically
    // equal form such as es + (p - es) * 2 / 13 may round differently and break the test in the
    // last bit.
    es = (2 * p + 11 * es) / 13;
    el = (2 * p + 25 * el) / 27;
    d = (8 * d + 2 * (es - el)) / 10;
  }
  EXPECT_EQ(se, es);
  EXPECT_EQ(le, el);
  EXPECT_EQ(dea, d);
  // The longer line covers 26 bars, so bar 25 is the first with a value even when computed from
  // scratch.
  EXPECT_FALSE(macd.Calculate4(&se, &le, &dif, &dea, 24, FALSE));
  EXPECT_TRUE(macd.Calculate4(&se, &le, &dif, &dea, 25, FALSE));
}

TEST(IndicatorOscillators, EdgeValues) {
  CKLineSeries flat = Flat(40);
  double v = -1, a = -1;
  CIndicatorCCI cci(&flat);
  EXPECT_FALSE(cci.Calculate1(&v, 30, FALSE)) << "equal typical values: no deviation";
  CIndicatorWR wr(&flat);
  // On bars that do not move, WR and the RSV below both read 100 and report success, while the CCI
  // above fails. A caller cannot expect one common answer to a flat market.
  ASSERT_TRUE(wr.Calculate1(&v, 30, FALSE));
  EXPECT_EQ(v, 100);
  CIndicatorKDJ kdj(&flat);
  ASSERT_TRUE(kdj.CalculateRSV(&v, 30));
  EXPECT_EQ(v, 100);
  EXPECT_FALSE(kdj.CalculateRSV(&v, 7));
  CIndicatorRSI rsi(&flat);
  // RSI counts changes, so ten days need eleven bars and the first value is at bar 10. A 10-day
  // moving average already has one at bar 9.
  EXPECT_FALSE(rsi.CalculateByDays(&v, 9, 10, FALSE));
  ASSERT_TRUE(rsi.CalculateByDays(&v, 10, 10, FALSE));
  EXPECT_EQ(v, 100) << "no change at all";
  CIndicatorOSC osc(&flat);
  ASSERT_TRUE(osc.Calculate1(&v, 30, FALSE));
  // A price level with its average reads 1 here, not 0, and the average of those ones is 1 again.
  EXPECT_EQ(v, 1);
  ASSERT_TRUE(osc.Calculate2(&v, &a, 30, FALSE));
  EXPECT_EQ(a, 1);

  CKLineSeries zeros = Closes(std::vector<float>(20, 0.0f));
  CIndicatorBIAS bias(&zeros);
  // Reset to -1 so that the 0 expected below must have been written by the call. On the same zero
  // prices BIAS succeeds with 0 while OSC fails.
  v = -1;
  ASSERT_TRUE(bias.Calculate1(&v, 15, FALSE)) << "no prices yet is not a failure";
  EXPECT_EQ(v, 0);
  CIndicatorOSC oscZero(&zeros);
  EXPECT_FALSE(oscZero.Calculate1(&v, 15, FALSE));

  // Each close equals its bar number. Bar 10 would divide by the 0 of bar 0, while bar 11 divides
  // by the 1 of bar 1 and gives 1000.
  CKLineSeries gap = Closes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  CIndicatorROC roc(&gap);
  EXPECT_FALSE(roc.Calculate1(&v, 10, FALSE)) << "the price 10 bars back is 0";
  ASSERT_TRUE(roc.Calculate1(&v, 11, FALSE));
  EXPECT_DOUBLE_EQ(v, (11.0 - 1) * 100 / 1);
}

TEST(IndicatorKDJ, JModes) {
  CKLineSeries s = Walk(60);
  // Mode 1 gives 3K - 2D, and both 2 and 5 give 3D - 2K. With K = 60 and D = 50 that is 80 against
  // 30, so a wrong branch is plain to see.
  struct Case { int mode; bool threeK; } cases[] = {{1, true}, {2, false}, {5, false}};
  for (const Case& c : cases) {
    // A new instance for each mode keeps a J computed under one mode from answering for the next.
    CIndicatorKDJ kdj(&s);
    kdj.m_nJMode = c.mode;
    double k, d, j;
    ASSERT_TRUE(kdj.Calculate3(&k, &d, &j, 40, FALSE));
    EXPECT_DOUBLE_EQ(j, c.threeK ? 3 * k - 2 * d : 3 * d - 2 * k) << c.mode;
  }
}

// From scratch at bar 40 with M1 = M2 = 3 the lines start at bar 23 from 50.
TEST(IndicatorKDJ, FromScratchStartsSeventeenBarsBack) {
  CKLineSeries s = Walk(60);
  CIndicatorKDJ kdj(&s);
  double k, d, j;
  ASSERT_TRUE(kdj.Calculate3(&k, &d, &j, 40, FALSE));
  // K and D both start from the neutral 50, and bar 23 is already the first step away from it.
  double kk = 50, dd = 50, rsv;
  for (int i = 23; i <= 40; ++i) {
    ASSERT_TRUE(kdj.CalculateRSV(&rsv, i));
    kk = 2 * kk / 3 + rsv / 3;
    // D is smoothed from the K just computed, so the two steps cannot be swapped. From 50 and 50,
    // an RSV of 80 gives K = 60 and then D = 53.33; with the old K, D would stay at 50.
    dd = 2 * dd / 3 + kk / 3;
  }
  EXPECT_EQ(k, kk);
  EXPECT_EQ(d, dd);
}

TEST(IndicatorBOLL, BandsAndPeriodOne) {
  CKLineSeries flat = Flat(40);
  CIndicatorBOLL boll(&flat);
  double m, u, l;
  ASSERT_TRUE(boll.Calculate3(&m, &u, &l, 30, FALSE));
  EXPECT_EQ(m, 10);
  EXPECT_EQ(u, 10);
  EXPECT_EQ(l, 10);
  // Bar 30 has been computed with the default period, and the loop below asks for it again. The
  // Clear keeps that result from answering for the new period.
  boll.Clear();
  boll.m_nPeriod = 1;
  EXPECT_TRUE(boll.IsValidParameters());
  // A period of 1 passes validation and still gives no bands at any bar, so valid parameters do
  // not promise a value.
  for (int i = 0; i < 40; ++i) EXPECT_FALSE(boll.Calculate3(&m, &u, &l, i, FALSE)) << i;

  CKLineSeries s = Walk(60);
  CIndicatorBOLL wide(&s);
  wide.m_dLowerWidth = 1.0;
  ASSERT_TRUE(wide.Calculate3(&m, &u, &l, 50, FALSE));
  // Each band has its own width over the same deviation. With the lower width at 1 the upper band
  // lies twice as far from the middle, which also fixes the default upper width at 2.
  EXPECT_NEAR(u - m, 2 * (m - l), 1e-9);
  // Without this, bands of zero width would satisfy the line above as 0 = 0.
  EXPECT_GT(u - m, 0);
}

// The line itself begins at bar 23, once 24 bars exist, but a signal needs far more history. At
// bar 119 the line has a value and the signal is still 0 with no reason.
TEST(IndicatorBBI, LongestPeriodSetsTheMinimum) {
  CKLineSeries s = Walk(200);
  CIndicatorBBI bbi(&s);
  double v;
  EXPECT_FALSE(bbi.Calculate1(&v, 22, FALSE));
  EXPECT_TRUE(bbi.Calculate1(&v, 23, FALSE));
  int reason = 0;
  EXPECT_EQ(bbi.GetSignal(119, &reason), 0) << "the 120-bar price window is not full";
  EXPECT_EQ(reason, kReasonNone);
}

TEST(IndicatorBOLL, SignalTestsTheClose) {
  std::vector<float> closes(30, 10.0f);
  closes[10] = 10.5f;  // some spread
  closes.push_back(30.0f);
  CKLineSeries s = Closes(closes);
  CIndicatorBOLL boll(&s);
  int reason = 0;
  EXPECT_EQ(boll.GetSignal(30, &reason), -10);
  EXPECT_EQ(reason, kReasonPressure);
  // The first series was built from the values as they were, so the changed last close takes
  // effect through a second series and a second indicator. The same bar now falls below the lower
  // band, and the sign of the signal turns from sell to buy.
  closes.back() = 1.0f;
  CKLineSeries t = Closes(closes);
  CIndicatorBOLL low(&t);
  EXPECT_EQ(low.GetSignal(30, &reason), 10);
  EXPECT_EQ(reason, kReasonSupport);
}

TEST(IndicatorBIAS, SignalLevels) {
  std::vector<float> closes(10, 10.0f);
  closes.push_back(8.0f);  // far below the average
  CKLineSeries s = Closes(closes);
  CIndicatorBIAS bias(&s);
  int reason = 0;
  EXPECT_EQ(bias.GetSignal(10, &reason), 10);
  EXPECT_EQ(reason, kReasonOversold);
  // At bar 9 the price equals its average, so there is no signal. The same variable still holds
  // the oversold reason from the call before, which shows that a call without a signal resets it.
  EXPECT_EQ(bias.GetSignal(9, &reason), 0);
  EXPECT_EQ(reason, kReasonNone);
}

// With losses only, every RSI line sits at 0, so no line crosses another and the signal must come
// from the level alone. Bar 0 has no change to measure and gives 0 instead of an error.
TEST(IndicatorRSI, OversoldBeforeAnyCross) {
  std::vector<float> closes;
  for (int i = 0; i < 30; ++i) closes.push_back(100.0f - i);  // falls on every bar
  CKLineSeries s = Closes(closes);
  CIndicatorRSI rsi(&s);
  int reason = 0;
  EXPECT_EQ(rsi.GetSignal(25, &reason), 10);
  EXPECT_EQ(reason, kReasonOversold);
  EXPECT_EQ(rsi.GetSignal(0, &reason), 0);
}

// Every class replaces invalid parameters by its defaults at its next
// computation, and its parameter copy carries what the user edited.
TEST(IndicatorClasses, SelfHealAndCopyParams) {
  CKLineSeries s = Walk(100);
  // The two functions of a row belong together: breakIt casts to the class that make creates,
  // without a check at run time. A new row must name the same class in both.
  struct Case {
    const char* name;
    std::function<std::unique_ptr<CIndicator>()> make;
    std::function<void(CIndicator&)> breakIt;
  };
  auto days = [](CDWordArray& d) { d.RemoveAll(); };
  Case cases[] = {
      {"MA", [] { return std::make_unique<CIndicatorMA>(); },
       [&](CIndicator& x) { days(static_cast<CIndicatorMA&>(x).m_days); }},
      {"MA type", [] { return std::make_unique<CIndicatorMA>(); },
       [](CIndicator& x) { static_cast<CIndicatorMA&>(x).m_nAverageType = 3; }},
      {"DMI", [] { return std::make_unique<CIndicatorDMI>(); },
       [](CIndicator& x) { static_cast<CIndicatorDMI&>(x).m_nPeriod = 1025; }},
      {"MACD", [] { return std::make_unique<CIndicatorMACD>(); },
       [](CIndicator& x) { static_cast<CIndicatorMACD&>(x).m_nBearish = -16; }},
      {"CCI", [] { return std::make_unique<CIndicatorCCI>(); },
       [](CIndicator& x) { static_cast<CIndicatorCCI&>(x).m_dFactor = 0; }},
      {"CCI NaN", [] { return std::make_unique<CIndicatorCCI>(); },
       [](CIndicator& x) { static_cast<CIndicatorCCI&>(x).m_dFactor = std::nan(""); }},
      {"BIAS", [] { return std::make_unique<CIndicatorBIAS>(); },
       [](CIndicator& x) { static_cast<CIndicatorBIAS&>(x).m_nPeriod = 0; }},
      {"KDJ", [] { return std::make_unique<CIndicatorKDJ>(); },
       [](CIndicator& x) { static_cast<CIndicatorKDJ&>(x).m_nJMode = 0; }},
      {"ROC", [] { return std::make_unique<CIndicatorROC>(); },
       [](CIndicator& x) { static_cast<CIndicatorROC&>(x).m_nAverageDays = -3; }},
      {"RSI", [] { return std::make_unique<CIndicatorRSI>(); },
       [](CIndicator& x) { static_cast<CIndicatorRSI&>(x).m_days.Add(2000); }},
      {"WR", [] { return std::make_unique<CIndicatorWR>(); },
       [](CIndicator& x) { static_cast<CIndicatorWR&>(x).m_nPeriod = 0; }},
      {"OSC", [] { return std::make_unique<CIndicatorOSC>(); },
       [](CIndicator& x) { static_cast<CIndicatorOSC&>(x).m_nBullish = 16; }},
      {"BOLL", [] { return std::make_unique<CIndicatorBOLL>(); },
       [](CIndicator& x) { static_cast<CIndicatorBOLL&>(x).m_dLowerWidth = -1; }},
      {"BBI", [] { return std::make_unique<CIndicatorBBI>(); },
       [](CIndicator& x) { static_cast<CIndicatorBBI&>(x).m_nPeriod4 = 0; }},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CIndicator> x = c.make();
    EXPECT_TRUE(x->IsValidParameters()) << c.name << " defaults are valid";
    x->AttachSeries(&s);
    c.breakIt(*x);
    // Proves that the row really broke something; otherwise the check for healing would pass with
    // nothing to heal.
    EXPECT_FALSE(x->IsValidParameters()) << c.name;
    // Whichever operation the class computes through heals it.
    double v[5];
    // Every operation is tried on every class and the results are ignored, because what counts is
    // the state of the parameters afterwards. The day-count call is included for classes such as
    // MA that compute by days.
    x->Calculate1(&v[0], 60, FALSE);
    x->Calculate2(&v[0], &v[1], 60, FALSE);
    x->Calculate3(&v[0], &v[1], &v[2], 60, FALSE);
    x->Calculate4(&v[0], &v[1], &v[2], &v[3], 60, FALSE);
    x->CalculateByDays(&v[0], 60, 5, FALSE);
    EXPECT_TRUE(x->IsValidParameters()) << c.name << " healed";
  }
}

TEST(IndicatorClasses, CopyParamsCopiesParametersOnly) {
  CKLineSeries s = Walk(100);
  CIndicatorMA user, chart(&s);
  user.m_nAverageType = CIndicatorMA::kExponential;
  user.m_days.RemoveAll();
  user.m_days.Add(7);
  user.m_nCrossBullish = 3;
  double v;
  // Computing before the copy gives the chart's instance a past, so the copy is tested on one
  // already in use and not on a new one.
  ASSERT_TRUE(chart.CalculateByDays(&v, 50, 5, FALSE));
  chart.CopyParams(user);
  EXPECT_EQ(chart.m_nAverageType, CIndicatorMA::kExponential);
  ASSERT_EQ(chart.m_days.GetSize(), 1);
  EXPECT_EQ(chart.m_days[0], 7u);
  EXPECT_EQ(chart.m_nCrossBullish, 3);
  // The source has no series attached, so copying more than the parameters would have detached the
  // chart from its bars.
  EXPECT_EQ(chart.GetSeries(), &s);

  CIndicatorCCI userCci, chartCci(&s);
  userCci.m_nPeriod = 20;
  userCci.m_dFactor = 0.5;
  ASSERT_TRUE(chartCci.Calculate1(&v, 50, FALSE));
  chartCci.CopyParams(userCci);
  EXPECT_EQ(chartCci.m_nPeriod, 20);
  EXPECT_EQ(chartCci.m_dFactor, 0.5);
  // The count equals the 100 bars of the chart's series although one bar was asked for, and it
  // survives the copy from an instance without a series.
  EXPECT_EQ(chartCci.GetCacheCount(), 100) << "the cache is the chart's own";
}

}  // namespace

namespace {

// An average line over an invalid number of days (read from an older file,
// say) is computed with the defaults already at the first request, like every
// other line, instead of failing once before the parameters heal.
TEST(IndicatorClasses, FirstAverageAfterInvalidDaysUsesTheDefaults) {
  CKLineSeries s = Walk(200);
  struct Case {
    const char* name;
    std::function<std::unique_ptr<CIndicator>()> make;
    std::function<void(CIndicator&, int)> setDays;
  };
  Case cases[] = {
      {"CCI", [] { return std::make_unique<CIndicatorCCI>(); },
       [](CIndicator& x, int d) { static_cast<CIndicatorCCI&>(x).m_nAverageDays = d; }},
      {"ROC", [] { return std::make_unique<CIndicatorROC>(); },
       [](CIndicator& x, int d) { static_cast<CIndicatorROC&>(x).m_nAverageDays = d; }},
      {"OSC", [] { return std::make_unique<CIndicatorOSC>(); },
       [](CIndicator& x, int d) { static_cast<CIndicatorOSC&>(x).m_nAverageDays = d; }},
      {"MTM", [] { return std::make_unique<CIndicatorMTM>(); },
       [](CIndicator& x, int d) { static_cast<CIndicatorMTM&>(x).m_nAverageDays = d; }},
      {"UOS", [] { return std::make_unique<CIndicatorUOS>(); },
       [](CIndicator& x, int d) { static_cast<CIndicatorUOS&>(x).m_nAverageDays = d; }},
      {"MAOSC", [] { return std::make_unique<CIndicatorMAOSC>(); },
       [](CIndicator& x, int d) { static_cast<CIndicatorMAOSC&>(x).m_nAverageDays = d; }},
      {"DPO", [] { return std::make_unique<CIndicatorDPO>(); },
       [](CIndicator& x, int d) { static_cast<CIndicatorDPO&>(x).m_nAverageDays = d; }},
      {"KST", [] { return std::make_unique<CIndicatorKST>(); },
       [](CIndicator& x, int d) { static_cast<CIndicatorKST&>(x).m_nAverageDays = d; }},
      {"PCNT", [] { return std::make_unique<CIndicatorPCNT>(); },
       [](CIndicator& x, int d) { static_cast<CIndicatorPCNT&>(x).m_nAverageDays = d; }},
      {"HLC", [] { return std::make_unique<CIndicatorHLC>(); },
       [](CIndicator& x, int d) { static_cast<CIndicatorHLC&>(x).m_nAverageDays = d; }},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CIndicator> fresh = c.make();
    fresh->AttachSeries(&s);
    double want[2];
    // An untouched instance gives the reference, so the test does not repeat the default
    // parameters of each class.
    ASSERT_TRUE(fresh->Calculate2(&want[0], &want[1], 150, FALSE)) << c.name;
    // Zero, a count above the upper limit and a negative count are the three ways a day count can
    // be invalid.
    for (int days : {0, 1025, -4}) {
      // The first request heals the instance, so each invalid value needs a new one; a reused
      // instance would already hold the defaults.
      std::unique_ptr<CIndicator> x = c.make();
      x->AttachSeries(&s);
      c.setDays(*x, days);
      // Starting at -1 lets outputs that were left alone show up as a mismatch.
      double got[2] = {-1, -1};
      EXPECT_TRUE(x->Calculate2(&got[0], &got[1], 150, FALSE)) << c.name << " days " << days;
      EXPECT_EQ(got[0], want[0]) << c.name << " days " << days;
      EXPECT_EQ(got[1], want[1]) << c.name << " days " << days;
    }
  }
}

}  // namespace

namespace {

// Signals read their parameters only after healing them: the first signal
// asked of an instance with invalid parameters is that of the defaults, and a
// day list that heals to a shorter one is never read past its end.
TEST(IndicatorClasses, FirstSignalAfterInvalidParametersUsesTheDefaults) {
  CKLineSeries s = Walk(400);
  struct Case {
    const char* name;
    std::function<std::unique_ptr<CIndicator>()> make;
    std::function<void(CIndicator&)> breakIt;
  };
  Case cases[] = {
      {"MA empty list", [] { return std::make_unique<CIndicatorMA>(); },
       [](CIndicator& x) { static_cast<CIndicatorMA&>(x).m_days.RemoveAll(); }},
      {"MA long list", [] { return std::make_unique<CIndicatorMA>(); },
       [](CIndicator& x) {
         CDWordArray& d = static_cast<CIndicatorMA&>(x).m_days;
         d.RemoveAll();
         // Seven entries, of which the 2000 makes the whole list invalid. Healing replaces it by
         // the three default entries, so a signal that took the count or an entry's position
         // before healing would read past the end.
         for (DWORD n : {5u, 10u, 20u, 30u, 40u, 60u, 2000u}) d.Add(n);
       }},
      {"RSI long list", [] { return std::make_unique<CIndicatorRSI>(); },
       [](CIndicator& x) {
         CDWordArray& d = static_cast<CIndicatorRSI&>(x).m_days;
         // These are added behind the default days, so the list begins with valid entries and the
         // fault is at its end.
         for (DWORD n : {30u, 40u, 50u, 2000u}) d.Add(n);
       }},
      {"ROC", [] { return std::make_unique<CIndicatorROC>(); },
       [](CIndicator& x) { static_cast<CIndicatorROC&>(x).m_nPeriod = 5000; }},
      {"OSC", [] { return std::make_unique<CIndicatorOSC>(); },
       [](CIndicator& x) { static_cast<CIndicatorOSC&>(x).m_nPeriod = 5000; }},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CIndicator> fresh = c.make();
    fresh->AttachSeries(&s);
    int fired = 0;
    for (int i = 0; i < s.GetSize(); ++i) {
      int wantReason = -1, gotReason = -1;
      const int want = fresh->GetSignal(i, &wantReason);
      // Bars where the defaults give no signal are passed over, which also avoids building a new
      // instance for each of them.
      if (want == 0) continue;
      ++fired;
      // Asking for a signal heals the parameters, so every bar compared needs its own broken
      // instance for its signal to be the first one.
      std::unique_ptr<CIndicator> x = c.make();
      x->AttachSeries(&s);
      c.breakIt(*x);
      ASSERT_FALSE(x->IsValidParameters()) << c.name;
      EXPECT_EQ(x->GetSignal(i, &gotReason), want) << c.name << " bar " << i;
      EXPECT_EQ(gotReason, wantReason) << c.name << " bar " << i;
    }
    // If the walk gave no signals at all, the loop would compare nothing and still pass.
    EXPECT_GT(fired, 0) << c.name << " never signals on the walk";
  }
}

// The range of the moving averages heals an emptied day list first, like
// every computation, instead of reporting nothing for good.
TEST(IndicatorClasses, MovingAverageRangeHealsAnEmptyDayList) {
  CKLineSeries s = Walk(200);
  CIndicatorMA fresh(&s), emptied(&s);
  emptied.m_days.RemoveAll();
  double wantLo = 0, wantHi = 0, lo = -1, hi = -1;
  ASSERT_TRUE(fresh.GetMinMaxInfo(0, 199, &wantLo, &wantHi));
  // The bounds start at -1, so matching the reference shows they were written from the default
  // lines.
  EXPECT_TRUE(emptied.GetMinMaxInfo(0, 199, &lo, &hi));
  EXPECT_EQ(lo, wantLo);
  EXPECT_EQ(hi, wantHi);
  // The day list itself has been refilled with the three defaults, so later calls find it valid as
  // well.
  EXPECT_EQ(emptied.m_days.GetSize(), 3);
}

}  // namespace
