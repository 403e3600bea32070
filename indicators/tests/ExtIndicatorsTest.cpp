// Every extended indicator against the plain reference of ExtReference.cpp,
// over every bar of the three test series, at the defaults and at edited
// parameters: values to float rounding, success flags exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "indicators/Indicator36BIAS.h"
#include "indicators/IndicatorARBR.h"
#include "indicators/IndicatorASI.h"
#include "indicators/IndicatorATR.h"
#include "indicators/IndicatorCDP.h"
#include "indicators/IndicatorCR.h"
#include "indicators/IndicatorCV.h"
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
#include "indicators/IndicatorREI.h"
#include "indicators/IndicatorSAR.h"
#include "indicators/IndicatorUOS.h"
#include "indicators/IndicatorVOLUME.h"
#include "indicators/tests/ExtReference.h"
#include "indicators/tests/ExtSeries.h"

namespace {

using ext_test::AllSeries;
using ext_test::NamedSeries;

// Tolerance grows with the larger magnitude and adds a small absolute part. At 2000 it is about
// 2e-6, while near zero the 1e-11 term takes over, since a purely relative bound would reject tiny
// rounding residue. A NaN on either side makes the comparison false, so it counts as a difference.
bool Near(double a, double b) {
  return std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b)) + 1e-11;
}

// Calls the operation under test at one bar; v receives up to six lines.
using CalcFn = std::function<int(CIndicator&, int index, double* v, int usePrevious)>;
using RefFn = std::function<ref::Rows(const ref::Bars&)>;
using SigFn = std::function<ref::Sigs(const ref::Bars&)>;
using MakeFn = std::function<std::unique_ptr<CIndicator>()>;

// The adapters give differently shaped calculation methods one signature. Results go straight into
// v, so on entry v also carries the previous bar's values when p is 1.
CalcFn Calc1() {
  return [](CIndicator& ind, int i, double* v, int p) { return ind.Calculate1(&v[0], i, p); };
}
CalcFn Calc2() {
  return
      [](CIndicator& ind, int i, double* v, int p) { return ind.Calculate2(&v[0], &v[1], i, p); };
}
CalcFn Calc4() {
  return [](CIndicator& ind, int i, double* v, int p) {
    return ind.Calculate4(&v[0], &v[1], &v[2], &v[3], i, p);
  };
}
CalcFn Calc5() {
  return [](CIndicator& ind, int i, double* v, int p) {
    return ind.Calculate5(&v[0], &v[1], &v[2], &v[3], &v[4], i, p);
  };
}
// The day count travels as an argument rather than as an edited field, so one default object can
// be asked for averages over different day counts.
CalcFn ByDays(int days) {
  return [days](CIndicator& ind, int i, double* v, int p) {
    return ind.CalculateByDays(&v[0], i, days, p);
  };
}
// The cast is unchecked, so this adapter may be paired only with Make<CIndicatorMIKE>. It ignores
// the usePrevious argument, which makes the chained pass the same as the forward one for these
// cases.
CalcFn Calc6() {
  return [](CIndicator& ind, int i, double* v, int) {
    return static_cast<CIndicatorMIKE&>(ind).Calculate6(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                                                        i);
  };
}

// One row of the table. Rows are built by position with brace lists, so reordering or inserting a
// field here shifts the meaning of the initializers in Cases().
struct Case {
  std::string name;
  // Called anew for each pass, range window and signal run, so no indicator state carries over
  // from one check to the next.
  MakeFn make;
  CalcFn calc;
  // How many leading entries of v are compared. It must not exceed 6, the size of the buffers in
  // Compare, and the reference rows must fill at least that many.
  int lines;
  // Must be built with the same parameters that make puts into the indicator. Nothing links the
  // two, so an edit to one has to be repeated in the other by hand.
  RefFn reference;
  // Lines the range covers: 0 no range check, -1 the fixed 0..100 range.
  int rangeLines;
  SigFn signals;  // empty: no signal check for this case
};

// Returns a factory, not an object. The edit is stored by value and runs on each new instance
// before a series is attached. The default nullptr becomes an empty std::function, which the test
// on edit skips, leaving the constructor's parameters in place.
template <class T>
MakeFn Make(std::function<void(T&)> edit = nullptr) {
  return [edit]() {
    std::unique_ptr<T> ind(new T);
    if (edit) edit(*ind);
    return std::unique_ptr<CIndicator>(std::move(ind));
  };
}

// Seventeen significant digits are enough to tell any two doubles apart, so a mismatch just past
// the tolerance still prints as two different numbers.
std::string Describe(const std::string& what, int i, int line, double want, double got) {
  std::ostringstream s;
  s.precision(17);
  s << what << " bar " << i << " line " << line << ": want " << want << " got " << got;
  return s.str();
}

// One pass over every bar in the given order; reports the first few differences.
void Compare(const Case& c, const NamedSeries& s, const ref::Rows& want, const std::string& order) {
  std::unique_ptr<CIndicator> ind = c.make();
  ind->AttachSeries(const_cast<CKLineSeries*>(&s.series));
  // The reference sets the bar count, so its rows have to line up one to one with the bars of the
  // attached series.
  const int n = (int)want.size();
  const std::string what = c.name + " on " + s.name + " (" + order + ")";
  int failures = 0;
  // Agreement on failing bars proves nothing: on the random walk most bars
  // must compute.
  if (s.name == "walk") {
    const int computed = (int)std::count_if(want.begin(), want.end(),
                                            [](const ref::Row& r) { return r.ok; });
    EXPECT_GT(computed, n / 2) << what << ": too few bars compute";
  }
  // Holds the output of the last bar that computed. A failing bar leaves it as it was, because the
  // copy below is reached only after success.
  double previous[6] = {0, 0, 0, 0, 0, 0};
  bool havePrevious = false;
  // The limit is tested between bars, not between lines. One bar with several wrong lines can
  // therefore push the count past 5 before the loop stops.
  for (int k = 0; k < n && failures < 5; ++k) {
    // Any order other than "backward" walks upwards. Going down asks for the last bar first, so a
    // result that depended on earlier bars having been requested would show up here.
    const int i = order == "backward" ? n - 1 - k : k;
    double v[6] = {0, 0, 0, 0, 0, 0};
    int usePrevious = 0;
    // The first successful bar of a chained pass has nothing to build on and is computed with
    // usePrevious 0. Later calls find the earlier output in v, which the method reads and then
    // overwrites with the new values.
    if (order == "chained" && havePrevious) {
      std::copy(previous, previous + 6, v);
      usePrevious = 1;
    }
    const int ok = c.calc(*ind, i, v, usePrevious);
    // Success is compared before any value, because a failing bar has no values worth comparing. A
    // calculation that succeeds where the reference fails is as much an error as the reverse.
    if ((ok != 0) != want[i].ok) {
      ADD_FAILURE() << what << " bar " << i << ": success " << ok << ", reference " << want[i].ok;
      ++failures;
      continue;
    }
    // Both sides agree that this bar fails, so there is nothing more to check on it.
    if (!ok) continue;
    std::copy(v, v + 6, previous);
    havePrevious = true;
    for (int l = 0; l < c.lines; ++l) {
      if (!Near(want[i].v[l], v[l])) {
        ADD_FAILURE() << Describe(what, i, l + 1, want[i].v[l], v[l]);
        ++failures;
      }
    }
    // A second request is a cache hit (or a plain recomputation) and must agree.
    double again[6] = {0, 0, 0, 0, 0, 0};
    if (!c.calc(*ind, i, again, 0)) {
      ADD_FAILURE() << what << " bar " << i << ": fails when asked again";
      ++failures;
      continue;
    }
    for (int l = 0; l < c.lines; ++l) {
      // Exact comparison, unlike the tolerance used against the reference: the same object asked
      // twice for one bar must return the same doubles.
      if (again[l] != v[l]) {
        ADD_FAILURE() << Describe(what + " asked again", i, l + 1, v[l], again[l]);
        ++failures;
      }
    }
  }
}

// Checks the minimum and maximum over six windows: the whole series, its last 120 bars, an inner
// stretch, the first four bars, a single bar, and the empty window 40..39. Each window gets a new
// indicator, so an earlier range request cannot influence a later one.
void CompareRanges(const Case& c, const NamedSeries& s, const ref::Rows& want) {
  const int n = (int)want.size();
  const int windows[][2] = {{0, n - 1}, {n - 120, n - 1}, {10, 60},
                            {0, 3},     {n / 2, n / 2},   {40, 39}};
  for (const auto& w : windows) {
    std::unique_ptr<CIndicator> ind = c.make();
    ind->AttachSeries(const_cast<CKLineSeries*>(&s.series));
    // Both bounds start at -7, outside the fixed 0..100 range, so for those cases a call that
    // leaves them untouched is noticed.
    double lo = -7, hi = -7;
    const int got = ind->GetMinMaxInfo(w[0], w[1], &lo, &hi);
    // These starting values are the complete expectation for rangeLines -1: bounds 0 and 100, and
    // success for every window, the empty one included. For positive rangeLines the reference
    // recomputes them from that many lines.
    double wantLo = 0, wantHi = 100;
    bool wantOk = true;
    if (c.rangeLines > 0)
      wantOk = ref::LinesRange(want, c.rangeLines, w[0], w[1], &wantLo, &wantHi);
    const std::string what =
        c.name + " range on " + s.name + " " + std::to_string(w[0]) + ".." + std::to_string(w[1]);
    EXPECT_EQ(got != 0, wantOk) << what;
    // An empty window returns before touching the bounds.
    if (w[0] <= w[1]) {
      EXPECT_TRUE(Near(wantLo, lo)) << what << " low " << wantLo << " " << lo;
      EXPECT_TRUE(Near(wantHi, hi)) << what << " high " << wantHi << " " << hi;
    }
  }
}

// Compares intensity and reason code exactly on each bar, in ascending order, against the case's
// own signal rule. Both must match, so the right direction given for the wrong reason still fails.
void CompareSignals(const Case& c, const NamedSeries& s) {
  const ref::Sigs want = c.signals(s.bars);
  std::unique_ptr<CIndicator> ind = c.make();
  ind->AttachSeries(const_cast<CKLineSeries*>(&s.series));
  int failures = 0, fired = 0;
  for (int i = 0; i < (int)want.size() && failures < 5; ++i) {
    int reason = -1;
    const int got = ind->GetSignal(i, &reason);
    if (got != want[i].intensity || reason != want[i].reason) {
      ADD_FAILURE() << c.name << " signal on " << s.name << " bar " << i << ": want "
                    << want[i].intensity << "/" << want[i].reason << " got " << got << "/"
                    << reason;
      ++failures;
    }
    // Counts what the indicator itself returned, not what the reference expects. Any nonzero
    // intensity counts, bullish or bearish.
    if (got) ++fired;
  }
  // Each signal rule must really fire somewhere on the random walk, or the
  // comparison proves little.
  if (s.name == "walk") {
    EXPECT_GT(fired, 0) << c.name << " never signals on the walk";
  }
}

// ---- reference signal rules of the simpler classes -------------------------

ref::Sigs Thresholds(const ref::Rows& r, double below, int belowReason, int belowIntensity,
                     double above, int aboveReason, int aboveIntensity) {
  // Entries start out default-constructed and stay so on bars without a signal. Both limits are
  // strict: with 40 and 300, a value of 39.9 signals below, 300.1 signals above, and exactly 40 or
  // 300 gives nothing. The parameters list reason before intensity, whereas the Sig braces take
  // intensity first.
  ref::Sigs s(r.size());
  for (size_t i = 0; i < r.size(); ++i) {
    if (!r[i].ok) continue;
    if (r[i].v[0] < below)
      s[i] = {belowIntensity, belowReason};
    else if (r[i].v[0] > above)
      s[i] = {aboveIntensity, aboveReason};
  }
  return s;
}

// Like Thresholds, but the limits are recomputed for each bar by ref::Levels from the first line,
// with minBars, window and the two fractions passed on. A bar where the levels cannot be formed,
// or whose own value failed, gets no signal. The check order set by aboveFirst can change the
// result only if lo exceeds hi, since otherwise no value lies beyond both.
ref::Sigs LevelThresholds(const ref::Rows& r, int minBars, int window, double loF, double hiF,
                          int belowReason, int belowIntensity, int aboveReason, int aboveIntensity,
                          bool aboveFirst) {
  ref::Sigs s(r.size());
  for (int i = 0; i < (int)r.size(); ++i) {
    double lo, hi;
    if (!ref::Levels(r, 1, i, minBars, window, loF, hiF, &lo, &hi) || !r[i].ok) continue;
    const double v = r[i].v[0];
    if (aboveFirst) {
      if (v > hi)
        s[i] = {aboveIntensity, aboveReason};
      else if (v < lo)
        s[i] = {belowIntensity, belowReason};
    } else {
      if (v < lo)
        s[i] = {belowIntensity, belowReason};
      else if (v > hi)
        s[i] = {aboveIntensity, aboveReason};
    }
  }
  return s;
}

// A level alone is not enough; the line must also have stopped moving outwards. A value of 25
// after 20 or after 25 is oversold, but 25 after 33 is still falling and gives nothing. The
// overbought side mirrors this above 70. Bar 0 has no predecessor, so the loop starts at 1.
ref::Sigs PsySignals(const ref::Bars& b, int n, int oversold, int overbought) {
  ref::Rows r = ref::Psy(b, n);
  ref::Sigs s(r.size());
  for (size_t i = 1; i < r.size(); ++i) {
    if (!r[i].ok || !r[i - 1].ok) continue;
    double x = r[i].v[0], xp = r[i - 1].v[0];
    if (x < 30 && x >= xp)
      s[i] = {oversold, 9};
    else if (x > 70 && x <= xp)
      s[i] = {overbought, 8};
  }
  return s;
}

// Looks for a turn at the middle of three computed bars that all lie on one side of zero. With -3,
// -5, -4 the middle is the low, so the third bar reports oversold; 3, 5, 4 reports overbought. A
// flat approach such as -5, -5, -4 still counts, a flat exit such as -3, -5, -5 does not.
ref::Sigs CvSignals(const ref::Bars& b, int n, int m, int oversold, int overbought) {
  ref::Rows r = ref::Cv(b, n, m);
  ref::Sigs s(r.size());
  for (size_t i = 2; i < r.size(); ++i) {
    if (!r[i].ok || !r[i - 1].ok || !r[i - 2].ok) continue;
    double a = r[i - 2].v[0], bb = r[i - 1].v[0], c = r[i].v[0];
    if (a < 0 && bb < 0 && c < 0 && bb <= a && bb < c)
      s[i] = {oversold, 9};
    else if (a > 0 && bb > 0 && c > 0 && a <= bb && bb > c)
      s[i] = {overbought, 8};
  }
  return s;
}

ref::Sigs ReiSignals(const ref::Bars& b, int n, int bullish, int bearish) {
  ref::Rows r = ref::Rei(b, n);
  ref::Sigs s(r.size());
  for (size_t i = 1; i < r.size(); ++i) {
    if (!r[i].ok || !r[i - 1].ok) continue;
    double x = r[i].v[0], xp = r[i - 1].v[0];
    if (xp < -0.6 && x > -0.6)
      s[i] = {bullish, 6};
    else if (xp > 0.6 && x < 0.6)
      s[i] = {bearish, 7};
  }
  return s;
}

// Crossings are tested before plain levels, so a bar that meets both reports the crossing. Either
// line may qualify a crossing, but the level rules look at ar alone. With ar 190 and br 250, a
// downward cross gives crossBear because 190 exceeds 180; without a cross the bar stays silent, as
// 190 is not above 200.
ref::Sigs ArbrSignals(const ref::Bars& b, int n, int crossBull, int crossBear, int oversold,
                      int overbought) {
  ref::Rows r = ref::Arbr(b, n);
  ref::Sigs s(r.size());
  for (size_t i = 0; i < r.size(); ++i) {
    if (!r[i].ok) continue;
    const double ar = r[i].v[0], br = r[i].v[1];
    const int x = ref::Cross(r, (int)i);
    if ((ar < 50 || br < 50) && x == 1)
      s[i] = {crossBull, 4};
    else if ((ar > 180 || br > 300) && x == -1)
      s[i] = {crossBear, 5};
    else if (ar < 50)
      s[i] = {oversold, 9};
    else if (ar > 200)
      s[i] = {overbought, 8};
  }
  return s;
}

// Sar fills pending and rising alongside its rows, one entry per bar. A signal needs a computed
// bar with pending set, and it points against the current direction: rising gives the bearish
// code, otherwise the bullish one.
ref::Sigs SarSignals(const ref::Bars& b, int n, int dir, double step, double maxStep, int bullish,
                     int bearish) {
  std::vector<int> pending, rising;
  ref::Rows r = ref::Sar(b, n, dir, step, maxStep, &pending, &rising);
  ref::Sigs s(r.size());
  for (size_t i = 0; i < r.size(); ++i) {
    if (!r[i].ok || !pending[i]) continue;
    s[i] = rising[i] ? ref::Sig{bearish, 7} : ref::Sig{bullish, 6};
  }
  return s;
}

// The price is the lowest (highest) of the last n bars and its previous
// extreme lies 5 to 30 bars back.
bool TurningPoint(const ref::Bars& b, int i, bool rising, int n) {
  // With i at least n - 1, the oldest bar read is i - n + 1, which is not negative. For n = 115
  // the first bar that can qualify is 114. Requiring n above 2 leaves at least two earlier bars to
  // search.
  if (i < n - 1 || n <= 2) return false;
  float c = b[i].close;
  int at = -1;
  float ext = 0;
  for (int j = i - 1; j > i - n; --j) {
    float v = b[j].close;
    // Only a strictly more extreme earlier close disqualifies the bar; an equal one is allowed.
    if (rising ? v > c : v < c) return false;
    // Going backwards with a strict comparison keeps the most recent bar among equal extremes.
    // That bar is the one whose distance is tested below.
    if (at < 0 || (rising ? v > ext : v < ext)) ext = v, at = j;
  }
  // For bar 200, an earlier extreme at 190 passes, while one at 197 is too near and one at 160 too
  // far back.
  return at >= i - 30 && at <= i - 5;
}

// The line makes the same kind of extreme over the window (all of it computed).
bool NewExtreme(const ref::Rows& r, int i, bool high, int window) {
  if (i < window - 1) return false;
  // The whole window is checked before any value is read, since a failed row holds no usable
  // number. The result is then false, which AsiSignals treats the same as a line that made no new
  // extreme.
  for (int j = i - window + 1; j <= i; ++j)
    if (!r[j].ok) return false;
  int at = -1;
  double ext = 0, c = r[i].v[0];
  for (int j = i - 1; j > i - window; --j) {
    double v = r[j].v[0];
    if (high ? v > c : v < c) return false;
    if (at < 0 || (high ? v > ext : v < ext)) ext = v, at = j;
  }
  return at >= i - 30 && at <= i - 5;
}

// Reports a divergence: the price reaches a new extreme over 115 bars and the line does not follow
// with one of its own. A price low without a matching line low is a bottom with reason 2, a price
// high without a matching line high is a top with reason 3.
ref::Sigs AsiSignals(const ref::Bars& b, int n, int bottom, int top) {
  ref::Rows r = ref::Asi(b, n);
  ref::Sigs s(r.size());
  for (int i = 0; i < (int)r.size(); ++i) {
    double lo, hi;
    // Used as a gate only: a bar for which the levels cannot be formed is skipped, and lo and hi
    // themselves are not read afterwards.
    if (!ref::Levels(r, 1, i, n, 120, 0.3, 0.7, &lo, &hi)) continue;
    if (TurningPoint(b, i, false, 115) && !NewExtreme(r, i, false, 115))
      s[i] = {bottom, 2};
    else if (TurningPoint(b, i, true, 115) && !NewExtreme(r, i, true, 115))
      s[i] = {top, 3};
  }
  return s;
}

// Arrangement of the average lines, confirmed by a turning price.
ref::Sigs VolumeSignals(const ref::Bars& b, const std::vector<int>& days, bool oi, int bottom,
                        int top, int bull, int bear) {
  std::vector<ref::Rows> lines;
  for (int d : days) lines.push_back(ref::Volume(b, d, oi));
  ref::Sigs s(b.size());
  for (int i = 1; i < (int)b.size(); ++i) {
    // With fewer than two lines there is no pair to judge. Without this test the inner loop would
    // not run, allBull would stay true, and every bar would be reported as bullish.
    if (days.size() < 2) continue;
    bool allBull = true, allBear = true, failed = false;
    for (size_t k = 1; k < days.size() && !failed; ++k) {
      // Orders each neighbouring pair by day count, so sl is the shorter average even if the day
      // list is not ascending.
      const ref::Rows& sl = days[k - 1] <= days[k] ? lines[k - 1] : lines[k];
      const ref::Rows& ll = days[k - 1] <= days[k] ? lines[k] : lines[k - 1];
      if (!sl[i].ok || !ll[i].ok || !sl[i - 1].ok || !ll[i - 1].ok) {
        failed = true;
        break;
      }
      double S = sl[i].v[0], L = ll[i].v[0], Sp = sl[i - 1].v[0], Lp = ll[i - 1].v[0];
      // Bullish means both averages are not falling, the shorter is above the longer, and the gap
      // has not narrowed. From 110 over 100 to 120 over 105 the gap grows from 10 to 15, which
      // qualifies.
      bool bu = allBull && S >= Sp && L >= Lp && S > L && S - L >= Sp - Lp;
      // The mirrored case keeps the signed gap: 90 under 100 moving to 80 under 95 goes from -10
      // to -15, and -10 >= -15 holds.
      bool be = allBear && S <= Sp && L <= Lp && S < L && Sp - Lp >= S - L;
      // S > L and S < L exclude each other, so after the first pair at most one flag is left.
      // Later pairs must continue in that same direction or the bar is dropped.
      if (!bu && !be) failed = true;
      allBull = bu;
      allBear = be;
    }
    if (failed) continue;
    // The arrangement picks the direction and the price can only sharpen it. A bullish arrangement
    // at a price low becomes a bottom, one at a price high stays plain bull. Before bar 114
    // TurningPoint is false, so only the plain codes occur there.
    if (allBull)
      s[i] = TurningPoint(b, i, false, 115) ? ref::Sig{bottom, 2} : ref::Sig{bull, 6};
    else if (allBear)
      s[i] = TurningPoint(b, i, true, 115) ? ref::Sig{top, 3} : ref::Sig{bear, 7};
  }
  return s;
}

// ---- the table --------------------------------------------------------------

std::vector<Case> Cases() {
  using namespace ref;
  // Most indicators appear at their defaults and again with edited fields. The numbers in the
  // reference lambdas restate the indicator's parameters, so a changed default in an indicator
  // class has to be changed here as well.
  std::vector<Case> t;
  // Captured by copy in the lambda below, because the table outlives this function and a reference
  // to a local array would dangle.
  const int crDefault[4] = {10, 20, 40, 62};

  // VOLUME and INTEREST share the same rules; oi only selects the class and the flag passed to the
  // reference. It is captured by value because the lambdas run long after the loop has ended.
  for (int oi = 0; oi < 2; ++oi) {
    const std::string name = oi ? "INTEREST" : "VOLUME";
    MakeFn defaults = oi ? Make<CIndicatorINTEREST>() : Make<CIndicatorVOLUME>();
    MakeFn edited = oi ? Make<CIndicatorINTEREST>([](CIndicatorINTEREST& x) {
      // Clears the list first so that 3, 7, 30 replace the default days instead of following them.
      x.m_days.RemoveAll();
      x.m_days.Add(3);
      x.m_days.Add(7);
      x.m_days.Add(30);
    })
                       : Make<CIndicatorVOLUME>([](CIndicatorVOLUME& x) {
                           x.m_days.RemoveAll();
                           x.m_days.Add(3);
                           x.m_days.Add(7);
                           x.m_days.Add(30);
                         });
    // Days 3 and 30 are not among the 5 and 10 that the default signal row expects, so the day
    // argument must work independently of the configured list.
    for (int d : {5, 10, 3, 30}) {
      t.push_back({name + " days " + std::to_string(d), defaults, ByDays(d), 1,
                   [d, oi](const Bars& b) { return Volume(b, d, oi != 0); }, 0, nullptr});
    }
    t.push_back({name + " signal", defaults, ByDays(5), 1,
                 [oi](const Bars& b) { return Volume(b, 5, oi != 0); }, 0,
                 [oi](const Bars& b) {
                   return VolumeSignals(b, {5, 10}, oi != 0, 15, -15, 10, -10);
                 }});
    t.push_back({name + " edited signal", edited, ByDays(7), 1,
                 [oi](const Bars& b) { return Volume(b, 7, oi != 0); }, 0,
                 [oi](const Bars& b) {
                   return VolumeSignals(b, {3, 7, 30}, oi != 0, 15, -15, 10, -10);
                 }});
  }

  t.push_back({"CR", Make<CIndicatorCR>(), Calc1(), 1, [](const Bars& b) { return Cr(b, 26); }, 0,
               [](const Bars& b) { return Thresholds(Cr(b, 26), 40, 9, 10, 300, 8, -10); }});
  t.push_back({"CR lines", Make<CIndicatorCR>(), Calc5(), 5,
               [crDefault](const Bars& b) { return Cr5(b, 26, crDefault); }, 5, nullptr});
  // The average days are not ascending, and the reference receives them in the same order, so line
  // k must belong to entry k. The edited oversold value 7 returns as the expected intensity in the
  // signal lambda.
  auto crEdit = [](CIndicatorCR& x) {
    x.m_nPeriod = 9;
    x.m_nAverageDays[0] = 5;
    x.m_nAverageDays[1] = 13;
    x.m_nAverageDays[2] = 3;
    x.m_nAverageDays[3] = 8;
    x.m_nOversold = 7;
  };
  const int crEdited[4] = {5, 13, 3, 8};
  t.push_back({"CR edited", Make<CIndicatorCR>(crEdit), Calc5(), 5,
               [crEdited](const Bars& b) { return Cr5(b, 9, crEdited); }, 5,
               [](const Bars& b) { return Thresholds(Cr(b, 9), 40, 9, 7, 300, 8, -10); }});

  t.push_back({"ARBR", Make<CIndicatorARBR>(), Calc2(), 2,
               [](const Bars& b) { return Arbr(b, 26); }, 2,
               [](const Bars& b) { return ArbrSignals(b, 26, 15, -15, 10, -10); }});
  t.push_back({"ARBR edited", Make<CIndicatorARBR>([](CIndicatorARBR& x) {
                 x.m_nPeriod = 4;
                 x.m_nCrossBullish = 12;
                 x.m_nOverbought = -3;
               }),
               Calc2(), 2, [](const Bars& b) { return Arbr(b, 4); }, 2,
               [](const Bars& b) { return ArbrSignals(b, 4, 12, -15, 10, -3); }});

  t.push_back({"SAR", Make<CIndicatorSAR>(), Calc1(), 1,
               [](const Bars& b) { return Sar(b, 4, 1, 0.02, 0.2); }, 1,
               [](const Bars& b) { return SarSignals(b, 4, 1, 0.02, 0.2, 10, -10); }});
  t.push_back({"SAR edited", Make<CIndicatorSAR>([](CIndicatorSAR& x) {
                 x.m_nPeriod = 7;
                 // Passed to the reference as its direction argument, where the default row passes
                 // 1.
                 x.m_nInitialDirection = 0;
                 x.m_dStep = 0.05;
                 x.m_dMaximumStep = 0.3;
                 x.m_nBullish = 4;
               }),
               Calc1(), 1, [](const Bars& b) { return Sar(b, 7, 0, 0.05, 0.3); }, 1,
               [](const Bars& b) { return SarSignals(b, 7, 0, 0.05, 0.3, 4, -10); }});

  // A range entry of 0 together with an empty signal function means that only the value test uses
  // this row.
  t.push_back({"MIKE", Make<CIndicatorMIKE>(), Calc6(), 6,
               [](const Bars& b) { return Mike(b, 12); }, 0, nullptr});
  t.push_back({"MIKE edited", Make<CIndicatorMIKE>([](CIndicatorMIKE& x) { x.m_nPeriod = 3; }),
               Calc6(), 6, [](const Bars& b) { return Mike(b, 3); }, 0, nullptr});
  t.push_back(
      {"CDP", Make<CIndicatorCDP>(), Calc4(), 4, [](const Bars& b) { return Cdp(b); }, 4, nullptr});

  // The -1 selects the fixed 0..100 range, so the bounds are expected to be the same whatever the
  // window contains.
  t.push_back({"PSY", Make<CIndicatorPSY>(), Calc1(), 1, [](const Bars& b) { return Psy(b, 12); },
               -1, [](const Bars& b) { return PsySignals(b, 12, 10, -10); }});
  t.push_back({"PSY edited", Make<CIndicatorPSY>([](CIndicatorPSY& x) {
                 x.m_nPeriod = 5;
                 x.m_nOverbought = -6;
               }),
               Calc1(), 1, [](const Bars& b) { return Psy(b, 5); }, -1,
               [](const Bars& b) { return PsySignals(b, 5, 10, -6); }});

  t.push_back({"MTM", Make<CIndicatorMTM>(), Calc2(), 2,
               [](const Bars& b) { return WithAverage(Mtm(b, 10), 10); }, 2,
               [](const Bars& b) {
                 // The first number after the rows follows the parameters: 10 + 10 = 20 here, and
                 // 4 + 3 = 7 in the edited row. Changing a period or average means recomputing it.
                 return CrossSignals(WithAverage(Mtm(b, 10), 10), 20, 120, 0.3, 0.6, 10, -10,
                                     kBothBelowLevelCrossUp);
               }});
  auto mtmEdit = [](CIndicatorMTM& x) {
    x.m_nPeriod = 4;
    x.m_nAverageDays = 3;
  };
  t.push_back({"MTM edited value", Make<CIndicatorMTM>(mtmEdit), Calc1(), 1,
               [](const Bars& b) { return Mtm(b, 4); }, 0, nullptr});
  t.push_back({"MTM edited", Make<CIndicatorMTM>(mtmEdit), Calc2(), 2,
               [](const Bars& b) { return WithAverage(Mtm(b, 4), 3); }, 2,
               [](const Bars& b) {
                 return CrossSignals(WithAverage(Mtm(b, 4), 3), 7, 120, 0.3, 0.6, 10, -10,
                                     kBothBelowLevelCrossUp);
               }});

  t.push_back({"CV", Make<CIndicatorCV>(), Calc1(), 1, [](const Bars& b) { return Cv(b, 10, 10); },
               1, [](const Bars& b) { return CvSignals(b, 10, 10, 10, -10); }});
  t.push_back({"CV edited", Make<CIndicatorCV>([](CIndicatorCV& x) {
                 x.m_nPeriod = 5;
                 x.m_nLagPeriod = 3;
                 x.m_nOversold = 2;
               }),
               Calc1(), 1, [](const Bars& b) { return Cv(b, 5, 3); }, 1,
               [](const Bars& b) { return CvSignals(b, 5, 3, 2, -10); }});

  t.push_back({"UOS value", Make<CIndicatorUOS>(), Calc1(), 1,
               [](const Bars& b) { return Uos(b, 7, 14, 28); }, 0, nullptr});
  t.push_back({"UOS", Make<CIndicatorUOS>(), Calc2(), 2,
               [](const Bars& b) { return WithAverage(Uos(b, 7, 14, 28), 6); }, 2,
               [](const Bars& b) {
                 return CrossSignals(WithAverage(Uos(b, 7, 14, 28), 6), 34, 120, 0.4, 0.6, 10, -10,
                                     kBelowLevelGolden);
               }});
  // The longest period comes first here. The expected bar count is 20 + 4 = 24, so it follows the
  // largest of the three periods, not the last one; the default row has 28 + 6 = 34.
  t.push_back({"UOS edited", Make<CIndicatorUOS>([](CIndicatorUOS& x) {
                 x.m_nPeriod1 = 20;
                 x.m_nPeriod2 = 3;
                 x.m_nPeriod3 = 9;
                 x.m_nAverageDays = 4;
                 x.m_nBearish = -1;
               }),
               Calc2(), 2, [](const Bars& b) { return WithAverage(Uos(b, 20, 3, 9), 4); }, 2,
               [](const Bars& b) {
                 return CrossSignals(WithAverage(Uos(b, 20, 3, 9), 4), 24, 120, 0.4, 0.6, 10, -1,
                                     kBelowLevelGolden);
               }});

  t.push_back({"MAOSC", Make<CIndicatorMAOSC>(), Calc2(), 2,
               [](const Bars& b) { return WithAverage(Maosc(b, 6, 12), 6); }, 2,
               [](const Bars& b) {
                 return CrossSignals(WithAverage(Maosc(b, 6, 12), 6), 18, 120, 0.4, 0.5, 10, -10,
                                     kBelowLevelGolden);
               }});
  t.push_back({"MAOSC edited", Make<CIndicatorMAOSC>([](CIndicatorMAOSC& x) {
                 x.m_nPeriod1 = 10;
                 x.m_nPeriod2 = 4;
                 x.m_nAverageDays = 3;
               }),
               Calc2(), 2, [](const Bars& b) { return WithAverage(Maosc(b, 10, 4), 3); }, 2,
               [](const Bars& b) {
                 // 13 is 10 + 3: again the larger period counts, although it is the first one here
                 // and the second in the default row.
                 return CrossSignals(WithAverage(Maosc(b, 10, 4), 3), 13, 120, 0.4, 0.5, 10, -10,
                                     kBelowLevelGolden);
               }});

  t.push_back({"3-6BIAS", Make<CIndicator36BIAS>(), Calc1(), 1,
               [](const Bars& b) { return Bias36(b); }, 1,
               [](const Bars& b) {
                 return LevelThresholds(Bias36(b), 6, 40, 0.02, 0.98, 9, 10, 8, -10, false);
               }});
  t.push_back({"3-6BIAS edited",
               Make<CIndicator36BIAS>([](CIndicator36BIAS& x) { x.m_nOversold = 3; }), Calc1(), 1,
               [](const Bars& b) { return Bias36(b); }, 1,
               [](const Bars& b) {
                 return LevelThresholds(Bias36(b), 6, 40, 0.02, 0.98, 9, 3, 8, -10, false);
               }});

  t.push_back({"DPO", Make<CIndicatorDPO>(), Calc2(), 2,
               [](const Bars& b) { return WithAverage(Dpo(b, 10), 6); }, 2,
               [](const Bars& b) {
                 // Both DPO rows fit three times the period plus the average: 3 * 10 + 6 = 36 and
                 // 3 * 4 + 3 = 15.
                 return CrossSignals(WithAverage(Dpo(b, 10), 6), 36, 120, 0.2, 0.7, 10, -10,
                                     kBelowLevelGolden);
               }});
  t.push_back({"DPO edited", Make<CIndicatorDPO>([](CIndicatorDPO& x) {
                 x.m_nPeriod = 4;
                 x.m_nAverageDays = 3;
               }),
               Calc2(), 2, [](const Bars& b) { return WithAverage(Dpo(b, 4), 3); }, 2,
               [](const Bars& b) {
                 return CrossSignals(WithAverage(Dpo(b, 4), 3), 15, 120, 0.2, 0.7, 10, -10,
                                     kBelowLevelGolden);
               }});

  t.push_back({"KST value", Make<CIndicatorKST>(), Calc1(), 1,
               [](const Bars& b) {
                 return Kst(b, {9, 12, 18, 24});
               },
               0, nullptr});
  t.push_back({"KST", Make<CIndicatorKST>(), Calc2(), 2,
               [](const Bars& b) {
                 return WithAverage(Kst(b, {9, 12, 18, 24}), 6);
               },
               2,
               [](const Bars& b) {
                 return CrossSignals(WithAverage(Kst(b, {9, 12, 18, 24}), 6), 30, 120, 0.2, 0.6, 10,
                                     -10, kBelowLevelGolden, 2);
               }});
  // Two descending day counts replace the four ascending defaults. The count 43 is 40 + 3, taken
  // from the largest entry, as 24 + 6 = 30 is in the default row.
  t.push_back({"KST edited", Make<CIndicatorKST>([](CIndicatorKST& x) {
                 x.m_days.RemoveAll();
                 x.m_days.Add(40);
                 x.m_days.Add(5);
                 x.m_nAverageDays = 3;
               }),
               Calc2(), 2,
               [](const Bars& b) {
                 return WithAverage(Kst(b, {40, 5}), 3);
               },
               2,
               [](const Bars& b) {
                 return CrossSignals(WithAverage(Kst(b, {40, 5}), 3), 43, 120, 0.2, 0.6, 10, -10,
                                     kBelowLevelGolden, 2);
               }});

  t.push_back({"REI", Make<CIndicatorREI>(), Calc1(), 1, [](const Bars& b) { return Rei(b, 8); }, 1,
               [](const Bars& b) { return ReiSignals(b, 8, 10, -10); }});
  t.push_back({"REI edited", Make<CIndicatorREI>([](CIndicatorREI& x) { x.m_nPeriod = 3; }),
               Calc1(), 1, [](const Bars& b) { return Rei(b, 3); }, 1,
               [](const Bars& b) { return ReiSignals(b, 3, 10, -10); }});

  t.push_back({"DMKI", Make<CIndicatorDMKI>(), Calc1(), 1,
               [](const Bars& b) { return Dmki(b, 13); }, 1,
               [](const Bars& b) { return Thresholds(Dmki(b, 13), 0.3, 9, 10, 0.7, 8, -10); }});
  t.push_back({"DMKI edited", Make<CIndicatorDMKI>([](CIndicatorDMKI& x) { x.m_nPeriod = 4; }),
               Calc1(), 1, [](const Bars& b) { return Dmki(b, 4); }, 1,
               [](const Bars& b) { return Thresholds(Dmki(b, 4), 0.3, 9, 10, 0.7, 8, -10); }});

  t.push_back({"PCNT", Make<CIndicatorPCNT>(), Calc2(), 2,
               [](const Bars& b) { return WithAverage(Pcnt(b), 6); }, 2,
               [](const Bars& b) {
                 // There is no period here, so the bar count equals the average days alone: 6 by
                 // default and 2 in the edited row.
                 return CrossSignals(WithAverage(Pcnt(b), 6), 6, 120, 0.5, 0.5, 10, -10,
                                     kBelowLevelGolden);
               }});
  t.push_back({"PCNT edited", Make<CIndicatorPCNT>([](CIndicatorPCNT& x) { x.m_nAverageDays = 2; }),
               Calc2(), 2, [](const Bars& b) { return WithAverage(Pcnt(b), 2); }, 2,
               [](const Bars& b) {
                 return CrossSignals(WithAverage(Pcnt(b), 2), 2, 120, 0.5, 0.5, 10, -10,
                                     kBelowLevelGolden);
               }});

  t.push_back({"HLC", Make<CIndicatorHLC>(), Calc2(), 2,
               [](const Bars& b) { return WithAverage(Hlc(b, 12), 6); }, 2,
               [](const Bars& b) {
                 // The second number is 360, where the other CrossSignals rows pass 120. The bar
                 // count is again period plus average, 12 + 6 = 18.
                 return CrossSignals(WithAverage(Hlc(b, 12), 6), 18, 360, 0.4, 0.6, 10, -10,
                                     kLevelsOnly);
               }});
  t.push_back({"HLC edited", Make<CIndicatorHLC>([](CIndicatorHLC& x) {
                 x.m_nPeriod = 2;
                 x.m_nAverageDays = 5;
               }),
               Calc2(), 2, [](const Bars& b) { return WithAverage(Hlc(b, 2), 5); }, 2,
               [](const Bars& b) {
                 return CrossSignals(WithAverage(Hlc(b, 2), 5), 7, 360, 0.4, 0.6, 10, -10,
                                     kLevelsOnly);
               }});

  t.push_back({"ASI", Make<CIndicatorASI>(), Calc1(), 1, [](const Bars& b) { return Asi(b, 6); }, 1,
               [](const Bars& b) { return AsiSignals(b, 6, 10, -10); }});
  t.push_back({"ASI edited", Make<CIndicatorASI>([](CIndicatorASI& x) {
                 x.m_nPeriod = 2;
                 // A negative intensity marks the bearish side; the reference must receive it as
                 // its top argument, after the unchanged bottom value of 10.
                 x.m_nTopDivergence = -4;
               }),
               Calc1(), 1, [](const Bars& b) { return Asi(b, 2); }, 1,
               [](const Bars& b) { return AsiSignals(b, 2, 10, -4); }});

  t.push_back({"ATR", Make<CIndicatorATR>(), Calc1(), 1, [](const Bars& b) { return Atr(b, 14); },
               1,
               [](const Bars& b) {
                 // The codes are the other way round from the 3-6BIAS rows: a value below the low
                 // level gives reason 8 with -10, one above the high level gives reason 9 with 10.
                 // The final true makes the upper level the first one tested.
                 return LevelThresholds(Atr(b, 14), 14, 120, 0.3, 0.7, 8, -10, 9, 10, true);
               }});
  t.push_back({"ATR edited", Make<CIndicatorATR>([](CIndicatorATR& x) { x.m_nPeriod = 3; }),
               Calc1(), 1, [](const Bars& b) { return Atr(b, 3); }, 1,
               [](const Bars& b) {
                 return LevelThresholds(Atr(b, 3), 3, 120, 0.3, 0.7, 8, -10, 9, 10, true);
               }});
  return t;
}

// The reference is computed once per case and series and shared by the three passes. Each pass
// builds its own indicator, so the passes differ only in bar order and in whether earlier output
// is handed back in.
TEST(ExtendedIndicators, AgreeWithThePlainReferenceOnEveryBar) {
  for (const Case& c : Cases()) {
    for (const NamedSeries& s : AllSeries()) {
      const ref::Rows want = c.reference(s.bars);
      Compare(c, s, want, "forward");
      Compare(c, s, want, "backward");
      Compare(c, s, want, "chained");
    }
  }
}

TEST(ExtendedIndicators, RangesAgreeWithThePlainReference) {
  for (const Case& c : Cases()) {
    // Rows with 0 have no range expectation. The -1 rows must pass through, as CompareRanges
    // handles them with its fixed bounds.
    if (c.rangeLines == 0) continue;
    for (const NamedSeries& s : AllSeries()) CompareRanges(c, s, c.reference(s.bars));
  }
}

TEST(ExtendedIndicators, SignalsAgreeWithThePlainReference) {
  for (const Case& c : Cases()) {
    // An empty std::function converts to false; calling it in CompareSignals would throw
    // std::bad_function_call.
    if (!c.signals) continue;
    for (const NamedSeries& s : AllSeries()) CompareSignals(c, s);
  }
}

}  // namespace
