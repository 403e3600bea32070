// The signal rules of MA, MACD, CCI, BIAS, KDJ, ROC, RSI, OSC, BOLL and BBI,
// written out plainly over the lines the indicators compute and compared with
// GetSignal on every bar of a random walk. Each rule must fire somewhere, or
// the comparison would prove nothing.
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "indicators/IndicatorSet.h"
#include "indicators/tests/TestSeries.h"
#include "market/KLineSeries.h"

namespace {

// A signal as GetSignal reports it: positive intensity on the bullish side, negative on the
// bearish side. The default, 0 with kReasonNone, means no rule applied, so each expected rule
// below starts from it and overwrites both fields together.
struct Signal {
  int intensity = 0;
  int reason = kReasonNone;
  bool operator==(const Signal& o) const { return intensity == o.intensity && reason == o.reason; }
};

using Lines = std::vector<double>;
using Sweep = std::vector<std::optional<Lines>>;

// The one series shared by every test, filled on the first call and left alone after that because
// it is no longer empty. The fixed seed makes the same rules fire at the same bars on each run.
// Indicators and sweeps are built over these bars, so a test must not change them.
CKLineSeries& Walk() {
  static CKLineSeries s;
  if (s.GetSize() == 0) indicator_test::FillRandomWalk(&s, 2000, 424242);
  return s;
}

// The lines of every bar: from scratch (usePrevious 0) or chained like the
// range scans, which is how PrepareCache fills the cache that signals read.
Sweep Compute(int lines, bool chained, const std::function<BOOL(double*, int, BOOL)>& calc) {
  Sweep out;
  double v[5] = {};
  bool any = false;
  for (int i = 0; i < Walk().GetSize(); ++i) {
    // Chaining starts only after a first success, since before it there is no previous result to
    // step from. A later failure does not switch it off again.
    if (calc(v, i, chained && any)) {
      any = true;
      out.push_back(Lines(v, v + lines));
    } else {
      // A failed bar still takes a slot, so that the index into a sweep is the bar number.
      out.push_back(std::nullopt);
    }
  }
  return out;
}

// Lowest and highest of the given lines of the successful bars of a window.
std::optional<std::pair<double, double>> Levels(const Sweep& s, int index, int minimumBars,
                                                int window, double lowFraction, double highFraction,
                                                const std::vector<int>& lines) {
  // The window must lie wholly past the first minimumBars bars: with 16 and 120 the first bar that
  // has levels is 136, whose window runs from 17 to 136.
  if (index < minimumBars + window || index - window + 1 < 0) return std::nullopt;
  bool any = false;
  double lo = 0, hi = 0;
  for (int i = index - window + 1; i <= index; ++i) {
    // Failed bars inside the window are passed over; only a window without a single success gives
    // no levels.
    if (!s[i]) continue;
    for (int k : lines) {
      double v = (*s[i])[k];
      if (!any) lo = hi = v, any = true;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
  if (!any) return std::nullopt;
  // The levels are fractions of the way from lowest to highest: lines ranging from -10 to 30 with
  // fractions 0.3 and 0.6 give 2 and 14.
  return std::make_pair(lo + (hi - lo) * lowFraction, lo + (hi - lo) * highFraction);
}

// Lines that touched on the previous bar may still cross, but a must now be strictly above b and
// neither line may have fallen. From 1 and 2 to 3 and 2.5 is a cross; from 1 and 3 to 2.5 and 2 is
// not, because b fell.
bool CrossUp(double ap, double bp, double a, double b) { return ap <= bp && a > b && a >= ap && b >= bp; }
bool CrossDown(double ap, double bp, double a, double b) { return ap >= bp && a < b && a <= ap && b <= bp; }

// Golden (4) or dead (5) cross of lines 0 and 1 between index - 1 and index.
int Cross(const Sweep& s, int i) {
  if (i <= 0 || !s[i - 1] || !s[i]) return kReasonNone;
  const Lines& p = *s[i - 1];
  const Lines& c = *s[i];
  if (CrossUp(p[0], p[1], c[0], c[1])) return kReasonGoldenCross;
  if (CrossDown(p[0], p[1], c[0], c[1])) return kReasonDeadCross;
  return kReasonNone;
}

// Asks for signals in ascending bar order and stops at the first mismatch. What it counts is
// distinct reasons, not bars: minimumFired of 2 needs two different reasons, however often one of
// them repeats.
void CompareSignals(const std::string& name, CIndicator& x, const std::function<Signal(int)>& expected,
                    int minimumFired = 2) {
  std::map<int, int> fired;
  for (int i = 0; i < Walk().GetSize(); ++i) {
    Signal got;
    got.intensity = x.GetSignal(i, &got.reason);
    Signal want = expected(i);
    ASSERT_EQ(got.intensity, want.intensity) << name << " at bar " << i << " reason " << got.reason;
    ASSERT_EQ(got.reason, want.reason) << name << " at bar " << i;
    if (want.intensity != 0) ++fired[want.reason];
  }
  EXPECT_GE(static_cast<int>(fired.size()), minimumFired) << name << ": too few rules fired";
}

TEST(SignalRules, CCI) {
  // The expected values come from an instance of their own, so nothing that GetSignal leaves in
  // the other one can feed the expectation.
  CIndicatorCCI values(&Walk()), signals(&Walk());
  Sweep cci = Compute(2, false, [&](double* v, int i, BOOL p) { return values.Calculate2(&v[0], &v[1], i, p); });
  CompareSignals("CCI", signals, [&](int i) {
    Signal s;
    double v;
    if (!values.Calculate1(&v, i, FALSE)) return s;
    int cross = Cross(cci, i);
    if (v < -100 && cross == kReasonGoldenCross) s = {10, kReasonGoldenCross};
    else if (v > 100 && cross == kReasonDeadCross) s = {-10, kReasonDeadCross};
    return s;
  });
}

TEST(SignalRules, BIAS) {
  CIndicatorBIAS values(&Walk()), signals(&Walk());
  CompareSignals("BIAS", signals, [&](int i) {
    Signal s;
    double v;
    if (!values.Calculate1(&v, i, FALSE)) return s;
    // The thresholds are not symmetric, and both are strict: a value of exactly -10 or 5 gives no
    // signal.
    if (v < -10) s = {10, kReasonOversold};
    else if (v > 5) s = {-10, kReasonOverbought};
    return s;
  });
}

TEST(SignalRules, OSC) {
  CIndicatorOSC values(&Walk()), signals(&Walk());
  Sweep osc = Compute(2, false, [&](double* v, int i, BOOL p) { return values.Calculate2(&v[0], &v[1], i, p); });
  CompareSignals("OSC", signals, [&](int i) {
    Signal s;
    auto levels = Levels(osc, i, 16, 120, 0.3, 0.6, {0, 1});
    double v;
    if (!levels || !values.Calculate1(&v, i, FALSE)) return s;
    int cross = Cross(osc, i);
    // Only the first line is held against the levels here, although the levels are drawn from both
    // lines.
    if (v < levels->first && cross == kReasonGoldenCross) s = {10, kReasonGoldenCross};
    else if (v > levels->second && cross == kReasonDeadCross) s = {-10, kReasonDeadCross};
    return s;
  });
}

TEST(SignalRules, ROC) {
  CIndicatorROC values(&Walk()), signals(&Walk());
  Sweep roc = Compute(2, false, [&](double* v, int i, BOOL p) { return values.Calculate2(&v[0], &v[1], i, p); });
  CompareSignals("ROC", signals, [&](int i) {
    Signal s;
    auto levels = Levels(roc, i, 20, 120, 0.309, 0.6, {0, 1});
    if (!levels || !roc[i]) return s;
    const double r = (*roc[i])[0], a = (*roc[i])[1];
    int cross = Cross(roc, i);
    // Unlike the OSC rule, both lines must lie beyond the level on the bar of the cross.
    if (r < levels->first && a < levels->first && cross == kReasonGoldenCross) s = {10, kReasonGoldenCross};
    else if (r > levels->second && a > levels->second && cross == kReasonDeadCross) s = {-10, kReasonDeadCross};
    return s;
  });
}

TEST(SignalRules, KDJ) {
  CIndicatorKDJ values(&Walk()), signals(&Walk());
  // These lines are smoothed from bar to bar, so the sweep has to be chained to match the ones the
  // signals read.
  Sweep kdj = Compute(3, true, [&](double* v, int i, BOOL p) { return values.Calculate3(&v[0], &v[1], &v[2], i, p); });
  CompareSignals("KDJ", signals, [&](int i) {
    Signal s;
    if (!kdj[i]) return s;
    const double k = (*kdj[i])[0], d = (*kdj[i])[1];
    int cross = Cross(kdj, i);
    if (k < 25 && d < 25 && cross == kReasonGoldenCross) s = {10, kReasonGoldenCross};
    else if (k > 75 && d > 75 && cross == kReasonDeadCross) s = {-10, kReasonDeadCross};
    return s;
  });
}

TEST(SignalRules, BOLL) {
  CIndicatorBOLL values(&Walk()), signals(&Walk());
  CompareSignals("BOLL", signals, [&](int i) {
    Signal s;
    double m, u, l;
    if (!values.Calculate3(&m, &u, &l, i, FALSE)) return s;
    const double close = Walk().GetAt(i)->close;
    // A close exactly on a band gives no signal.
    if (close < l) s = {10, kReasonSupport};
    else if (close > u) s = {-10, kReasonPressure};
    return s;
  });
}

// The levels here come from the series' own range instead of the indicator's line. One fired
// reason is enough for this test.
TEST(SignalRules, BBI) {
  CIndicatorBBI values(&Walk()), signals(&Walk());
  CompareSignals("BBI", signals, [&](int i) {
    Signal s;
    if (i < 120) return s;
    float lo, hi;
    Walk().GetMinMax(i - 119, i, &lo, &hi);
    // Widening hi first keeps the subtraction in double. A range of 10 to 20 gives the levels 14
    // and 16.
    const double low = lo + (double(hi) - lo) * 0.4, high = lo + (double(hi) - lo) * 0.6;
    double b, bp;
    if (!values.Calculate1(&bp, i - 1, FALSE) || !values.Calculate1(&b, i, FALSE)) return s;
    const KLineBar& bar = *Walk().GetAt(i);
    const KLineBar& prev = *Walk().GetAt(i - 1);
    // The bar's low has to pass from under the line to above it while the close is still in the
    // lower 40% of the range; the bearish rule mirrors this with the highs.
    if (bar.close < low && prev.low < bp && bar.low > b) s = {10, kReasonGoldenCross};
    else if (bar.close > high && prev.high > bp && bar.high < b) s = {-10, kReasonDeadCross};
    return s;
  }, 1);
}

// The cross of a pair of day-count lines, confirmed by the first later line
// that does not move against it; the last pair needs no confirmation.
template <class Line>
Signal MultiLineCross(int i, const std::vector<int>& days, int bullish, int bearish, Line line) {
  if (i <= 0 || days.size() < 2) return {};
  for (size_t k = 1; k < days.size(); ++k) {
    // The shorter period is always the crossing line, whatever the order of the list.
    int sd = std::min(days[k - 1], days[k]), ld = std::max(days[k - 1], days[k]);
    auto s = line(sd, i), l = line(ld, i), sp = line(sd, i - 1), lp = line(ld, i - 1);
    if (!s || !l || !sp || !lp) return {};
    bool golden = CrossUp(*sp, *lp, *s, *l), dead = CrossDown(*sp, *lp, *s, *l);
    if (!golden && !dead) continue;
    if (k == days.size() - 1) return golden ? Signal{bullish, kReasonGoldenCross} : Signal{bearish, kReasonDeadCross};
    // With days 5, 10 and 20, a golden cross of 5 over 10 counts if the 20-day line is level or
    // rising. If no later line confirms, the search goes on with the next pair.
    for (size_t j = k + 1; j < days.size(); ++j) {
      auto v = line(days[j], i), vp = line(days[j], i - 1);
      if (!v || !vp) return {};
      if (golden && *v >= *vp) return {bullish, kReasonGoldenCross};
      if (dead && *v <= *vp) return {bearish, kReasonDeadCross};
    }
  }
  return {};
}

TEST(SignalRules, RSI) {
  CIndicatorRSI values(&Walk()), signals(&Walk());
  auto line = [&](int n, int i) -> std::optional<double> {
    double v;
    if (!values.CalculateByDays(&v, i, n, FALSE)) return std::nullopt;
    return v;
  };
  CompareSignals("RSI", signals, [&](int i) {
    Signal s;
    if (i <= 0) return s;
    // With two periods the only pair is also the last, so its cross needs no confirmation.
    Signal x = MultiLineCross(i, {10, 20}, 15, -15, line);
    for (int n : {10, 20}) {
      auto before = line(n, i - 1), now = line(n, i);
      if (!before || !now) return s;
      // Oversold is tested before the crosses and wins over them for the same line. The 10-day
      // line is tried first: at 45 with a golden cross it decides nothing, and a 20-day line at 38
      // then gives 15.
      if (*now < 20) return Signal{10, kReasonOversold};
      if (*now < 40 && x.intensity == 15) return Signal{15, kReasonGoldenCross};
      if (*now > 60 && x.intensity == -15) return Signal{-15, kReasonDeadCross};
    }
    return s;
  });
}

TEST(SignalRules, MA) {
  CIndicatorMA values(&Walk()), signals(&Walk());
  auto line = [&](int n, int i) -> std::optional<double> {
    double v;
    if (!values.CalculateByDays(&v, i, n, FALSE)) return std::nullopt;
    return v;
  };
  CompareSignals("MA", signals, [&](int i) {
    // A cross takes precedence; the arrangement is looked at only when there is none.
    Signal x = MultiLineCross(i, {5, 10, 20}, 15, -15, line);
    if (x.intensity != 0) return x;
    // Arrangement: every adjacent pair ordered and spreading the same way.
    if (i <= 0) return Signal{};
    bool bull = true, bear = true;
    const int days[3] = {5, 10, 20};
    for (int k = 1; k < 3; ++k) {
      auto s = line(days[k - 1], i), l = line(days[k], i), sp = line(days[k - 1], i - 1), lp = line(days[k], i - 1);
      if (!s || !l || !sp || !lp) return Signal{};
      // The gap may not shrink: a short line going from 10.0 to 10.5 over a long one going from
      // 9.8 to 10.0 widens it from 0.2 to 0.5 and passes. A pair cannot be both bullish and
      // bearish, so after the first pair one flag at most is left and the second must agree with
      // it.
      bool pairBull = bull && *s >= *sp && *l >= *lp && *s > *l && *s - *l >= *sp - *lp;
      bool pairBear = bear && *s <= *sp && *l <= *lp && *s < *l && *sp - *lp >= *s - *l;
      if (!pairBull && !pairBear) return Signal{};
      bull = pairBull;
      bear = pairBear;
    }
    return bull ? Signal{10, kReasonBullishArrangement} : Signal{-10, kReasonBearishArrangement};
  }, 4);
}

// MACD reads the lines that PrepareCache computed chained from the first bar.
TEST(SignalRules, MACD) {
  CIndicatorMACD values(&Walk()), signals(&Walk());
  Sweep macd = Compute(4, true, [&](double* v, int i, BOOL p) {
    return values.Calculate4(&v[0], &v[1], &v[2], &v[3], i, p);
  });
  // The three values of the range: DIF, DEA and the bar 2 x (DIF - DEA).
  Sweep range;
  for (auto& b : macd)
    range.push_back(b ? std::optional<Lines>(Lines{(*b)[2], (*b)[3], 2 * ((*b)[2] - (*b)[3])}) : std::nullopt);
  // The lines' own extreme: a new extreme of the window whose previous one
  // lies 5 to 30 bars back, for both DIF and DEA.
  auto newExtreme = [&](int i, bool high) {
    // The scan reaches back 114 bars, to bar 0 at the earliest. Callers must have checked that bar
    // i itself succeeded, as it is read unchecked below.
    if (i < 114) return false;
    for (int k : {2, 3}) {
      const double c = (*macd[i])[k];
      int pos = -1;
      double best = 0;
      for (int j = i - 1; j >= i - 114; --j) {
        if (!macd[j]) return false;
        double v = (*macd[j])[k];
        if (high ? v > c : v < c) return false;
        // The scan runs backwards and replaces only on a strictly better value, so among equal
        // extremes the latest bar is kept.
        if (pos < 0 || (high ? v > best : v < best)) best = v, pos = j;
      }
      if (pos < i - 30 || pos > i - 5) return false;
    }
    return true;
  };
  // Counted apart from the fired reasons, because the two level rules alone could satisfy the
  // minimum of 2.
  int divergences = 0;
  CompareSignals("MACD", signals, [&](int i) {
    Signal s;
    auto levels = Levels(range, i, 26, 120, 0.309, 0.682, {0, 1, 2});
    if (!levels || !macd[i]) return s;
    const double dif = (*macd[i])[2], dea = (*macd[i])[3];
    // Price turns while DIF and DEA do not both make a matching new extreme. The 115 bars equal
    // the 114 earlier ones scanned by newExtreme plus the bar itself. Divergences come before the
    // level rules and so win over them.
    if (Walk().IsTurningPoint(i, 0, 115) && !newExtreme(i, false)) return ++divergences, Signal{15, kReasonBottomDivergence};
    if (Walk().IsTurningPoint(i, 1, 115) && !newExtreme(i, true)) return ++divergences, Signal{-15, kReasonTopDivergence};
    if (dif < levels->first && dea < levels->first) return Signal{10, kReasonGoldenCross};
    if (dif > levels->second && dea > levels->second) return Signal{-10, kReasonDeadCross};
    return s;
  });
  EXPECT_GT(divergences, 0);
}

}  // namespace
