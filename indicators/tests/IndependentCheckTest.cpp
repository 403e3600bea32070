// The independent check: each formula is written a second time here, as plainly
// as possible and from the formulas alone (nothing is shared with the
// indicator classes), and both are run over every bar of three series, at the
// defaults and at edited parameters, from scratch and chained bar to bar.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "indicators/IndicatorBBI.h"
#include "indicators/IndicatorBIAS.h"
#include "indicators/IndicatorBOLL.h"
#include "indicators/IndicatorCCI.h"
#include "indicators/IndicatorDMI.h"
#include "indicators/IndicatorKDJ.h"
#include "indicators/IndicatorMA.h"
#include "indicators/IndicatorMACD.h"
#include "indicators/IndicatorOSC.h"
#include "indicators/IndicatorROC.h"
#include "indicators/IndicatorRSI.h"
#include "indicators/IndicatorWR.h"
#include "indicators/tests/TestSeries.h"
#include "market/KLineSeries.h"

namespace {

using Values = std::vector<double>;
using Bar = std::optional<Values>;  // the lines at one bar, none when it fails
using Sweep = std::vector<Bar>;

// ---------------------------------------------------------------------------
// The reference: plain loops over plain arrays.

struct Bars {
  std::vector<double> o, h, l, c;
  // The four arrays grow together in ReadBars, so the count of closes also bounds the indexes into
  // o, h and l.
  int size() const { return static_cast<int>(c.size()); }
  double p(int i) const { return c[i]; }  // reference price: the close
};

// Copies the prices out bar by bar, keeping the order, so index i means the same bar here as in
// the series handed to the real classes.
Bars ReadBars(const CKLineSeries& series) {
  Bars b;
  for (int i = 0; i < series.GetSize(); ++i) {
    const KLineBar* bar = series.GetAt(i);
    b.o.push_back(bar->open);
    b.h.push_back(bar->high);
    b.l.push_back(bar->low);
    b.c.push_back(bar->close);
  }
  return b;
}

// Fails unless n bars end at i, so callers get their warm-up rule from here. With n = 5 the first
// mean is at bar 4, because 4 + 1 < 5 is false. A zero or negative n fails before it can reach the
// division.
std::optional<double> Mean(const Bars& b, int i, int n) {
  if (n <= 0 || i < 0 || i + 1 < n) return std::nullopt;
  double s = 0;
  for (int j = i; j > i - n; --j) s += b.p(j);
  return s / n;
}

// The largest t for which r^t is still at least 0.001, that is, how many bars back a smoothed
// value has to start. For r = 2/3, r^17 is about 0.00102 and r^18 about 0.00068, so the result is
// 17. For r = 0 it is 0. The ratio must stay below 1: at r = 1 the power never falls and the loop
// would not end.
int Steps(double r) {
  int t = 0;
  while (std::pow(r, t + 1) >= 0.001) ++t;
  return t;
}

// A one-value formula over every bar.
Sweep Each(const Bars& b, const std::function<std::optional<double>(int)>& f) {
  Sweep out;
  for (int i = 0; i < b.size(); ++i) {
    std::optional<double> v = f(i);
    out.push_back(v ? Bar(Values{*v}) : std::nullopt);
  }
  return out;
}

// Value and the mean of its last `days` successes (the value at i must succeed).
Sweep WithAverage(const Sweep& values, int days) {
  Sweep out;
  for (int i = 0; i < static_cast<int>(values.size()); ++i) {
    // With fewer than `days` bars up to i there cannot be `days` successes, so the walk back is
    // not started.
    if (!values[i] || days > i + 1) {
      out.push_back(std::nullopt);
      continue;
    }
    double s = 0;
    int got = 0;
    // Failed bars are stepped over, not counted, so the window may reach back more than `days`
    // bars. Without gaps, a CCI of 14 first succeeds at bar 13 and its 10-value average at bar 22.
    for (int j = i; j >= 0 && got < days; --j) {
      if (!values[j]) continue;
      s += (*values[j])[0];
      ++got;
    }
    out.push_back(got == days ? Bar(Values{(*values[i])[0], s / days}) : std::nullopt);
  }
  return out;
}

Sweep RefSimpleMA(const Bars& b, int days) {
  return Each(b, [&](int i) { return Mean(b, i, days); });
}

// The recursion is seeded with the first close and runs from bar 0 even while results are
// withheld, so the value first shown at bar days - 1 already carries all earlier closes. For days
// = 3 and closes 10 and 12, e becomes (24 + 20) / 4 = 11. There is no chained variant, so the same
// numbers are expected in both modes.
Sweep RefExponentialMA(const Bars& b, int days) {
  Sweep out;
  double e = 0;
  for (int i = 0; i < b.size(); ++i) {
    e = i == 0 ? b.p(0) : (2 * b.p(i) + (days - 1) * e) / (days + 1);
    out.push_back(i + 1 >= days ? Bar(Values{e}) : std::nullopt);
  }
  return out;
}

struct DmiSums {
  double pdi, mdi, dx;
};

// The sums behind one DMI bar, taken over the n bars ending at i with no smoothing. Each bar is
// compared with the one before it, so bar n is the first that can succeed.
std::optional<DmiSums> RefDmiSums(const Bars& b, int i, int n) {
  if (i < n || i - n + 1 < 1) return std::nullopt;
  double sp = 0, sm = 0, st = 0;
  for (int j = i - n + 1; j <= i; ++j) {
    double up = b.h[j] - b.h[j - 1];
    double down = b.l[j - 1] - b.l[j];
    // A move against the direction counts as 0, and the two sides are judged separately: a bar
    // with both a higher high and a lower low adds to both sums.
    sp += up >= 0 ? up : 0;
    sm += down >= 0 ? down : 0;
    st += std::max({std::fabs(b.c[j] - b.l[j]), std::fabs(b.h[j] - b.c[j - 1]),
                    std::fabs(b.l[j] - b.c[j - 1])});
  }
  // Both are divisors: st directly, and sp + sm through pdi + mdi in the last step. A window
  // without movement fails here instead of dividing by zero.
  if (std::fabs(st) < 0.0001 || std::fabs(sp + sm) < 0.0001) return std::nullopt;
  DmiSums s;
  // With sp = 3, sm = 1 and st = 8, pdi is 37.5, mdi is 12.5 and dx is 25 * 100 / 50 = 50.
  s.pdi = sp * 100 / st;
  s.mdi = sm * 100 / st;
  s.dx = std::fabs(s.pdi - s.mdi) * 100 / (s.pdi + s.mdi);
  return s;
}

// DMI keeps the ADX of the last N bars it computed; chained bars read ADXR
// from there, bars from scratch from their own walk.
Sweep RefDMI(const Bars& b, int n, bool chained) {
  Sweep out;
  std::vector<std::pair<int, double>> history;  // (bar, ADX), oldest first, at most n
  // Adds the newest ADX and drops the oldest once more than n are held. Only the chained branch
  // reads this list back.
  auto remember = [&](int bar, double adx) {
    history.push_back({bar, adx});
    if (static_cast<int>(history.size()) > n) history.erase(history.begin());
  };
  bool havePrevious = false;
  double previousAdx = 0;
  for (int i = 0; i < b.size(); ++i) {
    std::optional<DmiSums> s = RefDmiSums(b, i, n);
    // A failed bar leaves previousAdx and the history as they were, so the chain goes on from the
    // last bar that succeeded.
    if (!s) {
      out.push_back(std::nullopt);
      continue;
    }
    double adx = 0, adxr = 0;
    if (chained && havePrevious) {
      // The new dx has a weight of 1/n. With n = 7, a previous ADX of 20 and dx = 34, the result
      // is (120 + 34) / 7 = 22.
      adx = ((n - 1) * previousAdx + s->dx) / n;
      // The lookup must come before remember: over consecutive bars the list holds i - n to i - 1,
      // and adding bar i first would push out the very entry needed. If bar i - n has no entry,
      // ADXR stays 0.
      for (auto& h : history)
        if (h.first == i - n) adxr = (adx + h.second) / 2;
      remember(i, adx);
    } else {
      // The walk starts from an ADX of 0, far enough back for the start to fade to about a
      // thousandth. For n = 7 that is 44 bars before i. For n = 1 it is bar i itself, so the ADX
      // equals dx.
      int start = std::max(0, i - Steps((n - 1.0) / n));
      std::optional<double> old;
      for (int d = start; d <= i; ++d) {
        std::optional<DmiSums> sd = RefDmiSums(b, d, n);
        if (!sd) continue;
        adx = ((n - 1) * adx + sd->dx) / n;
        remember(d, adx);
        // The ADX as this same walk had it n bars ago. With n = 1 the walk never visits bar i - 1,
        // so ADXR is 0 from scratch, while the chained branch can find that bar in its history.
        if (d == i - n) old = adx;
      }
      // ADXR stays 0 when bar i - n failed or lies before the start. With n = 7 no bar before 14
      // can have one, since bar 7 is the first with an ADX.
      if (old) adxr = (*old + adx) / 2;
    }
    havePrevious = true;
    previousAdx = adx;
    out.push_back(Values{s->pdi, s->mdi, adx, adxr});
  }
  return out;
}

Sweep RefMACD(const Bars& b, int s, int l, int m, bool chained) {
  Sweep out;
  bool havePrevious = false;
  double es = 0, el = 0, dea = 0, dif = 0;
  // Moves all four values on by one bar. The order matters: dif needs both new averages, and dea
  // needs the new dif.
  auto step = [&](int i) {
    es = (2 * b.p(i) + (s - 1) * es) / (s + 1);
    el = (2 * b.p(i) + (l - 1) * el) / (l + 1);
    dif = es - el;
    dea = ((m - 1) * dea + 2 * dif) / (m + 1);
  };
  for (int i = 0; i < b.size(); ++i) {
    // All three periods must be covered, whichever is longest: 12/26/9 starts at bar 25 and
    // 26/12/30 at bar 29. Once one bar passes, every later one does too, so a chain has no gaps.
    if (i + 1 < s || i + 1 < l || i + 1 < m) {
      out.push_back(std::nullopt);
      continue;
    }
    if (chained && havePrevious) {
      step(i);
    } else {
      // The slower of the two averages sets the reach; the signal period has no part in it. For 12
      // and 26 the reaches are 41 and 89, so the walk begins 89 bars back, or at bar 0 when there
      // are fewer.
      int start = std::max(0, i - std::max(Steps((s - 1.0) / (s + 1)), Steps((l - 1.0) / (l + 1))));
      // Seeding both averages with the starting close means the first step leaves them at that
      // price, with dif and dea at 0. Chained bars go on from the first walk instead, so the modes
      // can differ once the walk no longer starts at bar 0.
      es = el = b.p(start);
      dea = 0;
      for (int j = start; j <= i; ++j) step(j);
    }
    havePrevious = true;
    out.push_back(Values{es, el, dif, dea});
  }
  return out;
}

Sweep RefCCI(const Bars& b, int n, double factor) {
  // The close counts twice, hence the division by 4.
  auto typical = [&](int i) { return (2 * b.c[i] + b.l[i] + b.h[i]) / 4; };
  return Each(b, [&](int i) -> std::optional<double> {
    if (i + 1 < n) return std::nullopt;
    double s = 0;
    for (int j = i - n + 1; j <= i; ++j) s += typical(j);
    double a = s / n;
    double md = 0;
    for (int j = i - n + 1; j <= i; ++j) md += std::fabs(typical(j) - a);
    md /= n;
    // The mean deviation is a divisor, so a window of nearly equal prices fails. For typical
    // prices 10 and 12 with n = 2, a is 11 and md is 1, which gives 1 / factor.
    if (std::fabs(md) < 0.0001) return std::nullopt;
    return (typical(i) - a) / (factor * md);
  });
}

Sweep RefBIAS(const Bars& b, int n) {
  return Each(b, [&](int i) -> std::optional<double> {
    std::optional<double> ma = Mean(b, i, n);
    if (!ma) return std::nullopt;
    // A mean too small to divide by gives 0 and still counts as a success, unlike OSC, which fails
    // there. A close of 11 over a mean of 10 gives 10.
    return *ma > 0.0001 ? (b.p(i) - *ma) * 100 / *ma : 0.0;
  });
}

// Where the close lies in the n-bar range, from 0 at the low to 100 at the high: low 10, high 12
// and close 11.5 give 75. A range under 0.0001 yields 100 instead of failing.
std::optional<double> RefRSV(const Bars& b, int i, int n) {
  if (i + 1 < n) return std::nullopt;
  double hn = b.h[i], ln = b.l[i];
  for (int j = i - n + 1; j <= i; ++j) {
    hn = std::max(hn, b.h[j]);
    ln = std::min(ln, b.l[j]);
  }
  return hn - ln >= 0.0001 ? (b.c[i] - ln) * 100 / (hn - ln) : 100.0;
}

Sweep RefKDJ(const Bars& b, int n, int m1, int m2, int jMode, bool chained) {
  Sweep out;
  bool havePrevious = false;
  double k = 50, d = 50;
  auto step = [&](int i) {
    std::optional<double> rsv = RefRSV(b, i, n);
    // A walk can begin on bars that do not yet have n bars behind them. They leave k and d
    // untouched, so the first computed bar still starts from 50.
    if (!rsv) return;
    k = (m1 - 1) * k / m1 + *rsv / m1;
    // D smooths the K just computed, so K must be updated first. With both smoothings at 3, a
    // start of 50 and a raw value of 80, K becomes 60 and D about 53.3.
    d = (m2 - 1) * d / m2 + k / m2;
  };
  for (int i = 0; i < b.size(); ++i) {
    if (i + 1 < n) {
      out.push_back(std::nullopt);
      continue;
    }
    if (chained && havePrevious) {
      step(i);
    } else {
      // The slower smoothing decides how far back to start: 17 bars for 3 and 3, 51 bars for 1 and
      // 8.
      int start = std::max(0, i - std::max(Steps((m1 - 1.0) / m1), Steps((m2 - 1.0) / m2)));
      k = d = 50;
      for (int j = start; j <= i; ++j) step(j);
    }
    havePrevious = true;
    // Only mode 1 puts the weight on K; any other number takes the second form. For K = 60 and D =
    // 50 the results are 80 and 30.
    double j = jMode == 1 ? 3 * k - 2 * d : 3 * d - 2 * k;
    out.push_back(Values{k, d, j});
  }
  return out;
}

Sweep RefROC(const Bars& b, int n) {
  return Each(b, [&](int i) -> std::optional<double> {
    // Writing the tests as !(x > 0) rejects zero, negative and NaN prices alike. A rise from 10 to
    // 11 gives 10.
    if (i < n || !(b.p(i - n) > 0) || !(b.p(i) > 0)) return std::nullopt;
    return (b.p(i) - b.p(i - n)) * 100 / b.p(i - n);
  });
}

Sweep RefRSI(const Bars& b, int n) {
  return Each(b, [&](int i) -> std::optional<double> {
    // The oldest change in the window needs the close n bars back, so the first result is at bar
    // n, not n - 1.
    if (n <= 0 || i < n) return std::nullopt;
    double up = 0, down = 0;
    for (int j = i; j > i - n; --j) {
      if (b.p(j) > b.p(j - 1))
        up += b.p(j) - b.p(j - 1);
      else
        down += b.p(j - 1) - b.p(j);
    }
    // Plain sums of rises and falls, without smoothing: rises of 3 and falls of 1 give 75. A
    // window with almost no change gives 100 and does not fail.
    return up + down >= 0.0001 ? up * 100 / (up + down) : 100.0;
  });
}

Sweep RefWR(const Bars& b, int n) {
  return Each(b, [&](int i) -> std::optional<double> {
    if (i + 1 < n) return std::nullopt;
    double hn = b.h[i], ln = b.l[i];
    for (int j = i - n + 1; j <= i; ++j) {
      hn = std::max(hn, b.h[j]);
      ln = std::min(ln, b.l[j]);
    }
    // Measured down from the high, so it is 100 minus the raw stochastic value when there is a
    // range. Under the guard both give 100, and that relation no longer holds.
    return hn - ln >= 0.0001 ? (hn - b.c[i]) * 100 / (hn - ln) : 100.0;
  });
}

Sweep RefOSC(const Bars& b, int n) {
  return Each(b, [&](int i) -> std::optional<double> {
    std::optional<double> ma = Mean(b, i, n);
    // A mean below 0.0001 is a failure here. The result is a plain ratio, not a percentage: a
    // close of 11 over a mean of 10 gives 1.1.
    if (!ma || *ma < 0.0001) return std::nullopt;
    return b.p(i) / *ma;
  });
}

Sweep RefBOLL(const Bars& b, int n, double up, double down) {
  Sweep out;
  for (int i = 0; i < b.size(); ++i) {
    // The deviation divides by n - 1, so a period of 1 has to fail on every bar.
    std::optional<double> mid = n > 1 ? Mean(b, i, n) : std::nullopt;
    if (!mid) {
      out.push_back(std::nullopt);
      continue;
    }
    double sq = 0;
    for (int j = i - n + 1; j <= i; ++j) sq += (b.p(j) - *mid) * (b.p(j) - *mid);
    // Closes of 10 and 12 give a middle of 11, a squared sum of 2 and s of about 1.414. Widths 0.5
    // and 3 then put the bands near 11.71 and 6.76.
    double s = std::sqrt(sq / (n - 1));
    out.push_back(Values{*mid, *mid + s * up, *mid - s * down});
  }
  return out;
}

Sweep RefBBI(const Bars& b, int n1, int n2, int n3, int n4) {
  return Each(b, [&](int i) -> std::optional<double> {
    double s = 0;
    // All four means must exist, so the longest period decides the first bar, wherever it stands
    // in the list: 3/6/12/24 starts at bar 23 and 40/1/1/1 at bar 39.
    for (int n : {n1, n2, n3, n4}) {
      std::optional<double> a = Mean(b, i, n);
      if (!a) return std::nullopt;
      s += *a;
    }
    return s / 4;
  });
}

// ---------------------------------------------------------------------------
// Running the real classes the way the painters and range scans do.

// calc(outputs, bar, usePrevious) for one Calculate operation with `lines` lines.
using Calc = std::function<BOOL(double*, int, BOOL)>;

// From scratch: use previous 0 on every bar. Chained: 0 until one bar has
// succeeded, then 1 with the outputs still holding the last successful values.
Sweep RunReal(int bars, int lines, bool chained, const Calc& calc) {
  Sweep out;
  // Declared outside the loop because a chained call reads its previous values from the same array
  // it writes. Nothing here saves or restores it, so after a failed bar the next call sees
  // whatever that call left behind.
  double v[5] = {};
  bool any = false;
  for (int i = 0; i < bars; ++i) {
    if (!calc(v, i, chained && any)) {
      out.push_back(std::nullopt);
      continue;
    }
    // Never reset, so a failed bar in mid-series does not send the chain back to a fresh start.
    any = true;
    out.push_back(Values(v, v + lines));
  }
  return out;
}

// This and the adapters below hold the indicator by reference, so the returned Calc must not
// outlive it.
Calc Calc1(CIndicator& x) {
  return [&x](double* v, int i, BOOL p) { return x.Calculate1(&v[0], i, p); };
}
Calc Calc2(CIndicator& x) {
  return [&x](double* v, int i, BOOL p) { return x.Calculate2(&v[0], &v[1], i, p); };
}
Calc Calc3(CIndicator& x) {
  return [&x](double* v, int i, BOOL p) { return x.Calculate3(&v[0], &v[1], &v[2], i, p); };
}
Calc Calc4(CIndicator& x) {
  return [&x](double* v, int i, BOOL p) {
    return x.Calculate4(&v[0], &v[1], &v[2], &v[3], i, p);
  };
}
// The averaging length goes with the call instead of being read from the indicator's settings; it
// is captured by value.
Calc CalcDays(CIndicator& x, int days) {
  return [&x, days](double* v, int i, BOOL p) { return x.CalculateByDays(&v[0], i, days, p); };
}

void ExpectSame(const Sweep& real, const Sweep& ref, const std::string& what) {
  ASSERT_EQ(real.size(), ref.size()) << what;
  int successes = 0;
  for (size_t i = 0; i < real.size(); ++i) {
    // Comparing the flags first is also what makes it valid to read ref[i] below once real[i] is
    // known to hold values.
    ASSERT_EQ(real[i].has_value(), ref[i].has_value()) << what << " success flag at bar " << i;
    if (!real[i]) continue;
    ++successes;
    ASSERT_EQ(real[i]->size(), ref[i]->size()) << what;
    for (size_t k = 0; k < real[i]->size(); ++k) {
      const double a = (*real[i])[k], b = (*ref[i])[k];
      // The tolerance is absolute for values up to 1 and relative above that: at 2000 it is 2e-6.
      // A NaN on either side fails the check, as comparisons with NaN are false.
      const double scale = std::max({1.0, std::fabs(a), std::fabs(b)});
      ASSERT_LE(std::fabs(a - b), 1e-9 * scale)
          << what << " line " << k + 1 << " at bar " << i << ": " << a << " vs " << b;
    }
  }
  ::testing::Test::RecordProperty(what, successes);
}

enum SeriesKind { kWalk, kFlat, kForex };

struct Fixture {
  CKLineSeries series;
  Bars bars;
  std::string name;
};

std::vector<Fixture*> MakeFixtures() {
  static Fixture walk, flat, forex;
  // The statics are filled on the first call only; the walk's size serves as the flag for all
  // three. The pointers stay valid for the whole run, and callers rely on the order walk, flat,
  // forex.
  if (walk.series.GetSize() == 0) {
    indicator_test::FillRandomWalk(&walk.series, 2000, 20261218);
    indicator_test::FillFlat(&flat.series, 300);
    indicator_test::FillForex(&forex.series, 1000, 7);
    walk.name = "walk";
    flat.name = "flat";
    forex.name = "forex";
    for (Fixture* f : {&walk, &flat, &forex}) f->bars = ReadBars(f->series);
  }
  return {&walk, &flat, &forex};
}

// One case: configure a fresh instance, then compare a sweep of one of its
// Calculate operations with the reference, from scratch and chained.
template <class Indicator>
void Check(const std::string& name, const std::function<void(Indicator&)>& configure,
           const std::function<Calc(Indicator&)>& calc, int lines,
           const std::function<Sweep(const Bars&, bool chained)>& reference,
           bool computesOnTheWalk = true) {
  for (Fixture* f : MakeFixtures()) {
    for (bool chained : {false, true}) {
      // A new instance for every series and mode keeps values stored in one run from answering
      // another.
      Indicator x(&f->series);
      configure(x);
      ASSERT_TRUE(x.IsValidParameters()) << name;
      const std::string what = name + (chained ? " chained " : " from scratch ") + f->name;
      Sweep real = RunReal(f->series.GetSize(), lines, chained, calc(x));
      // A fatal failure in ExpectSame returns only from that function, so the checks below still
      // run.
      ExpectSame(real, reference(f->bars, chained), what);
      // Agreement on failing bars proves nothing: on the random walk most
      // bars must compute.
      if (f->name == "walk") {
        const long computed =
            std::count_if(real.begin(), real.end(), [](const Bar& b) { return b.has_value(); });
        if (computesOnTheWalk)
          EXPECT_GT(computed, static_cast<long>(real.size() / 2)) << what << ": too few bars compute";
        else
          EXPECT_EQ(computed, 0) << what;
      }
      // A second pass over the same instance reads the cache (or, for the
      // operations that do not cache, computes again) and must agree exactly.
      Sweep again = RunReal(f->series.GetSize(), lines, false, calc(x));
      // The second pass asks for use previous 0 even after a chained first pass. Where the modes
      // differ, as in MACD, exact equality then requires the values of the first pass to be given
      // back.
      ASSERT_EQ(again.size(), real.size());
      for (size_t i = 0; i < real.size(); ++i) ASSERT_EQ(again[i], real[i]) << what << " bar " << i;
    }
  }
}

template <class T>
std::function<void(T&)> Defaults() {
  return [](T&) {};
}

TEST(IndependentCheck, MA) {
  for (int days : {5, 10, 20})
    Check<CIndicatorMA>("MA simple " + std::to_string(days), Defaults<CIndicatorMA>(),
                        [days](CIndicatorMA& x) { return CalcDays(x, days); }, 1,
                        [days](const Bars& b, bool) { return RefSimpleMA(b, days); });
  for (int days : {1, 3, 12, 60})
    Check<CIndicatorMA>("MA exponential " + std::to_string(days),
                        [](CIndicatorMA& x) {
                          x.m_nAverageType = CIndicatorMA::kExponential;
                          // Only 3 is in the list, so 1, 12 and 60 test lengths the instance was
                          // not set up with.
                          x.m_days.RemoveAll();
                          x.m_days.Add(3);
                        },
                        [days](CIndicatorMA& x) { return CalcDays(x, days); }, 1,
                        [days](const Bars& b, bool) { return RefExponentialMA(b, days); });
  for (int days : {1, 7, 30})
    Check<CIndicatorMA>("MA simple edited " + std::to_string(days),
                        [](CIndicatorMA& x) {
                          x.m_days.RemoveAll();
                          x.m_days.Add(7);
                          x.m_days.Add(30);
                        },
                        [days](CIndicatorMA& x) { return CalcDays(x, days); }, 1,
                        [days](const Bars& b, bool) { return RefSimpleMA(b, days); });
}

TEST(IndependentCheck, DMI) {
  // A period of 1 is the edge case: nothing is smoothed and the ADX equals dx.
  for (int n : {7, 14, 1, 3}) {
    Check<CIndicatorDMI>("DMI " + std::to_string(n),
                         [n](CIndicatorDMI& x) { x.m_nPeriod = n; },
                         [](CIndicatorDMI& x) { return Calc4(x); }, 4,
                         [n](const Bars& b, bool chained) { return RefDMI(b, n, chained); });
  }
}

TEST(IndependentCheck, MACD) {
  // 26/12/30 has the short period above the long one and the signal period longest of all. With
  // 1/1/1 both averages equal the close, so dif and dea are 0.
  struct P { int s, l, m; } cases[] = {{12, 26, 9}, {5, 35, 5}, {26, 12, 30}, {1, 1, 1}};
  for (P p : cases) {
    Check<CIndicatorMACD>(
        "MACD " + std::to_string(p.s) + "/" + std::to_string(p.l) + "/" + std::to_string(p.m),
        [p](CIndicatorMACD& x) {
          x.m_nShortPeriod = p.s;
          x.m_nLongPeriod = p.l;
          x.m_nSignalPeriod = p.m;
        },
        [](CIndicatorMACD& x) { return Calc4(x); }, 4,
        [p](const Bars& b, bool chained) { return RefMACD(b, p.s, p.l, p.m, chained); });
  }
}

TEST(IndependentCheck, CCI) {
  // The last case averages over one day, so its second line must repeat the first.
  struct P { int n; double factor; int days; } cases[] = {{14, 0.015, 10}, {20, 0.02, 5}, {2, 1.0, 1}};
  for (P p : cases) {
    auto configure = [p](CIndicatorCCI& x) {
      x.m_nPeriod = p.n;
      x.m_dFactor = p.factor;
      x.m_nAverageDays = p.days;
    };
    const std::string name = "CCI " + std::to_string(p.n) + "/" + std::to_string(p.days);
    Check<CIndicatorCCI>(name, configure, [](CIndicatorCCI& x) { return Calc1(x); }, 1,
                         [p](const Bars& b, bool) { return RefCCI(b, p.n, p.factor); });
    Check<CIndicatorCCI>(name + " with MA", configure, [](CIndicatorCCI& x) { return Calc2(x); }, 2,
                         [p](const Bars& b, bool) { return WithAverage(RefCCI(b, p.n, p.factor), p.days); });
  }
}

TEST(IndependentCheck, BIAS) {
  for (int n : {10, 6, 1})
    Check<CIndicatorBIAS>("BIAS " + std::to_string(n), [n](CIndicatorBIAS& x) { x.m_nPeriod = n; },
                          [](CIndicatorBIAS& x) { return Calc1(x); }, 1,
                          [n](const Bars& b, bool) { return RefBIAS(b, n); });
}

TEST(IndependentCheck, KDJ) {
  // Modes 2 and 5 both go through the "not 1" branch. A K smoothing of 1 makes K equal to the raw
  // value.
  struct P { int n, m1, m2, j; } cases[] = {{9, 3, 3, 1}, {14, 5, 2, 2}, {5, 1, 8, 5}};
  for (P p : cases)
    Check<CIndicatorKDJ>(
        "KDJ " + std::to_string(p.n) + "/" + std::to_string(p.m1) + "/" + std::to_string(p.m2) +
            " J" + std::to_string(p.j),
        [p](CIndicatorKDJ& x) {
          x.m_nPeriod = p.n;
          x.m_nKSmoothing = p.m1;
          x.m_nDSmoothing = p.m2;
          x.m_nJMode = p.j;
        },
        [](CIndicatorKDJ& x) { return Calc3(x); }, 3,
        [p](const Bars& b, bool chained) { return RefKDJ(b, p.n, p.m1, p.m2, p.j, chained); });
}

TEST(IndependentCheck, ROC) {
  struct P { int n, days; } cases[] = {{10, 10}, {12, 6}, {1, 1}};
  for (P p : cases) {
    auto configure = [p](CIndicatorROC& x) {
      x.m_nPeriod = p.n;
      x.m_nAverageDays = p.days;
    };
    const std::string name = "ROC " + std::to_string(p.n) + "/" + std::to_string(p.days);
    Check<CIndicatorROC>(name, configure, [](CIndicatorROC& x) { return Calc1(x); }, 1,
                         [p](const Bars& b, bool) { return RefROC(b, p.n); });
    Check<CIndicatorROC>(name + " with MA", configure, [](CIndicatorROC& x) { return Calc2(x); }, 2,
                         [p](const Bars& b, bool) { return WithAverage(RefROC(b, p.n), p.days); });
    Check<CIndicatorROC>(name + " uncached", configure,
                         [](CIndicatorROC& x) -> Calc {
                           // This operation takes no use previous argument, so the flag is dropped
                           // and both modes make identical calls.
                           return [&x](double* v, int i, BOOL) { return x.CalculateUncached(&v[0], i); };
                         },
                         1, [p](const Bars& b, bool) { return RefROC(b, p.n); });
  }
}

TEST(IndependentCheck, RSI) {
  for (int days : {10, 20, 6, 1})
    Check<CIndicatorRSI>("RSI " + std::to_string(days), Defaults<CIndicatorRSI>(),
                         [days](CIndicatorRSI& x) { return CalcDays(x, days); }, 1,
                         [days](const Bars& b, bool) { return RefRSI(b, days); });
}

TEST(IndependentCheck, WR) {
  for (int n : {20, 9, 1})
    Check<CIndicatorWR>("WR " + std::to_string(n), [n](CIndicatorWR& x) { x.m_nPeriod = n; },
                        [](CIndicatorWR& x) { return Calc1(x); }, 1,
                        [n](const Bars& b, bool) { return RefWR(b, n); });
}

TEST(IndependentCheck, OSC) {
  struct P { int n, days; } cases[] = {{10, 6}, {20, 12}, {1, 3}};
  for (P p : cases) {
    auto configure = [p](CIndicatorOSC& x) {
      x.m_nPeriod = p.n;
      x.m_nAverageDays = p.days;
    };
    const std::string name = "OSC " + std::to_string(p.n) + "/" + std::to_string(p.days);
    Check<CIndicatorOSC>(name, configure, [](CIndicatorOSC& x) { return Calc1(x); }, 1,
                         [p](const Bars& b, bool) { return RefOSC(b, p.n); });
    Check<CIndicatorOSC>(name + " with MA", configure, [](CIndicatorOSC& x) { return Calc2(x); }, 2,
                         [p](const Bars& b, bool) { return WithAverage(RefOSC(b, p.n), p.days); });
    Check<CIndicatorOSC>(name + " uncached", configure,
                         [](CIndicatorOSC& x) -> Calc {
                           return [&x](double* v, int i, BOOL) { return x.CalculateUncached(&v[0], i); };
                         },
                         1, [p](const Bars& b, bool) { return RefOSC(b, p.n); });
  }
}

TEST(IndependentCheck, BOLL) {
  // Unequal widths would reveal an upper and a lower width that had been swapped, which 2.0 and
  // 2.0 cannot.
  struct P { int n; double up, down; } cases[] = {{20, 2.0, 2.0}, {26, 2.5, 1.0}, {1, 2.0, 2.0}, {2, 0.5, 3}};
  for (P p : cases)
    Check<CIndicatorBOLL>("BOLL " + std::to_string(p.n),
                          [p](CIndicatorBOLL& x) {
                            x.m_nPeriod = p.n;
                            x.m_dUpperWidth = p.up;
                            x.m_dLowerWidth = p.down;
                          },
                          [](CIndicatorBOLL& x) { return Calc3(x); }, 3,
                          [p](const Bars& b, bool) { return RefBOLL(b, p.n, p.up, p.down); },
                          p.n > 1);  // a period of 1 is valid but never computes
}

TEST(IndependentCheck, BBI) {
  // The last case puts the longest period first, so taking the fourth as the longest would show up
  // as wrong success flags.
  struct P { int a, b, c, d; } cases[] = {{3, 6, 12, 24}, {2, 5, 10, 30}, {40, 1, 1, 1}};
  for (P p : cases)
    Check<CIndicatorBBI>("BBI " + std::to_string(p.a) + "/" + std::to_string(p.d),
                         [p](CIndicatorBBI& x) {
                           x.m_nPeriod1 = p.a;
                           x.m_nPeriod2 = p.b;
                           x.m_nPeriod3 = p.c;
                           x.m_nPeriod4 = p.d;
                         },
                         [](CIndicatorBBI& x) { return Calc1(x); }, 1,
                         [p](const Bars& b, bool) { return RefBBI(b, p.a, p.b, p.c, p.d); });
}

// The fixtures must reach the edges the guards test, or the check above proves
// little: the flat series fails DMI and CCI everywhere, the one-pip series
// sits on the 0.0001 guard of WR and the raw stochastic value.
TEST(IndependentCheck, FixturesReachTheGuards) {
  std::vector<Fixture*> f = MakeFixtures();
  // One mode is enough, because success depends on the sums alone and not on chaining.
  Sweep flatDmi = RefDMI(f[1]->bars, 7, false);
  EXPECT_TRUE(std::none_of(flatDmi.begin(), flatDmi.end(), [](const Bar& b) { return b.has_value(); }));
  Sweep flatCci = RefCCI(f[1]->bars, 14, 0.015);
  EXPECT_TRUE(std::none_of(flatCci.begin(), flatCci.end(), [](const Bar& b) { return b.has_value(); }));
  Sweep forexWr = RefWR(f[2]->bars, 1);
  // Counts values other than 100. Each one proves a bar whose range reached 0.0001, since a range
  // under the guard gives exactly 100.
  int atGuard = 0;
  for (const Bar& b : forexWr)
    if (b && (*b)[0] != 100) ++atGuard;
  EXPECT_GT(atGuard, 0) << "one-pip ranges pass the guard at least sometimes";
  Sweep walkDmi = RefDMI(f[0]->bars, 7, false);
  EXPECT_GT(std::count_if(walkDmi.begin(), walkDmi.end(), [](const Bar& b) { return b.has_value(); }), 1900);
}

}  // namespace
