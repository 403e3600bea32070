/*
 * Computes price and volume indicator lines for a whole bar list, then derives chart ranges,
 * levels and cross signals from them. Each line function starts from Empty, so a row stays not ok
 * where history is too short or a divisor too small. Cr5 builds on Cr, and Bias36 on Maosc. A
 * one-line result can pass through WithAverage to gain its average as second line; CrossSignals
 * then compares the two through Cross, against thresholds that Levels takes from LinesRange. No
 * state survives between calls, so results depend on the arguments alone.
 */
#include "indicators/tests/ExtReference.h"

#include <algorithm>
#include <cmath>

namespace ref {
namespace {

double P(const Bars& b, int i) { return b[i].close; }
double H(const Bars& b, int i) { return b[i].high; }
double L(const Bars& b, int i) { return b[i].low; }
double O(const Bars& b, int i) { return b[i].open; }
double C(const Bars& b, int i) { return b[i].close; }

// Mean of the n prices ending at bar i, summed from bar i backwards.
bool Mean(const Bars& b, int i, int n, double* out) {
  // The test i + 1 < n rejects windows that would begin before bar 0. On false *out stays
  // unwritten, so callers must skip the bar.
  if (n <= 0 || i < 0 || i + 1 < n || i >= (int)b.size()) return false;
  double s = 0;
  // Floating-point sums depend on the order of their terms, so turning this loop round can change
  // the last bits of the mean.
  for (int k = 0; k < n; ++k) s += P(b, i - k);
  *out = s / n;
  return true;
}

// Default rows have ok == false and zero lines; a plain continue in the callers therefore marks a
// bar as not computable.
Rows Empty(const Bars& b) { return Rows(b.size()); }

}  // namespace

Rows Volume(const Bars& b, int days, bool oi) {
  Rows r = Empty(b);
  for (int i = 0; i < (int)b.size(); ++i) {
    // With days = 5 the first computed bar is 4. A zero or negative count leaves all rows empty
    // and never reaches the division.
    if (days <= 0 || i + 1 < days) continue;
    double s = 0;
    for (int j = i - days + 1; j <= i; ++j) s += oi ? b[j].openInterest : b[j].volume;
    r[i].ok = true;
    r[i].v[0] = s / days;
  }
  return r;
}

Rows Cr(const Bars& b, int n) {
  Rows r = Empty(b);
  for (int i = 0; i < (int)b.size(); ++i) {
    // The window reads the bar before each of its n bars, down to bar i - n, so the first result
    // is at bar n and not n - 1.
    if (i < n || i <= 0) continue;
    double u = 0, d = 0;
    for (int j = i; j >= i - n + 1; --j) {
      // The reference is the previous bar's four-price mean. Previous prices 10, 12, 9 and 11 give
      // 10.5; a bar with high 12 and low 10 then adds 1.5 to u and 0.5 to d, which alone would
      // yield 300.
      double m = (C(b, j - 1) + O(b, j - 1) + L(b, j - 1) + H(b, j - 1)) / 4;
      u += std::max(H(b, j) - m, 0.0);
      d += std::max(m - L(b, j), 0.0);
    }
    if (d < 0.0001) continue;
    r[i].ok = true;
    r[i].v[0] = u * 100 / d;
  }
  return r;
}

Rows Cr5(const Bars& b, int n, const int days[4]) {
  Rows cr = Cr(b, n);
  Rows r = Empty(b);
  int dmax = std::max(std::max(days[0], days[1]), std::max(days[2], days[3]));
  for (int i = 0; i < (int)b.size(); ++i) {
    // Cr first computes at bar n, so dmax values exist from bar n + dmax - 1 at the earliest: n =
    // 26 and dmax = 60 give bar 85.
    if (i + 1 < n + dmax || !cr[i].ok) continue;
    std::vector<double> recent;
    // Collected newest first and skipping bars without a value, so the averages run over
    // computable values and may reach back further than dmax bars.
    for (int j = i; j >= n && (int)recent.size() < dmax; --j)
      if (cr[j].ok) recent.push_back(cr[j].v[0]);
    if ((int)recent.size() < dmax) continue;
    r[i].ok = true;
    r[i].v[0] = cr[i].v[0];
    for (int k = 0; k < 4; ++k) {
      double s = 0;
      // Safe to index because days[k] never exceeds dmax, the size of recent. Each days[k] must be
      // positive, since it also divides.
      for (int t = 0; t < days[k]; ++t) s += recent[t];
      r[i].v[k + 1] = s / days[k];
    }
  }
  return r;
}

Rows Arbr(const Bars& b, int n) {
  Rows r = Empty(b);
  for (int i = 0; i < (int)b.size(); ++i) {
    if (i < n || i <= 0) continue;
    double an = 0, ad = 0, bn = 0, bd = 0;
    for (int j = i; j >= i - n + 1; --j) {
      double cp = C(b, j - 1);
      an += H(b, j) - O(b, j);
      ad += O(b, j) - L(b, j);
      // The clamp matters here because a gap can put the whole bar on one side of the previous
      // close: close 10 followed by low 11 must add 0 to bd, not -1.
      bn += std::max(H(b, j) - cp, 0.0);
      bd += std::max(cp - L(b, j), 0.0);
    }
    // The two lines share one ok flag, so a tiny divisor in either drops both.
    if (ad < 0.0001 || bd < 0.0001) continue;
    r[i].ok = true;
    r[i].v[0] = an * 100 / ad;
    r[i].v[1] = bn * 100 / bd;
  }
  return r;
}

// One forward pass: every from-scratch computation replays exactly this.
Rows Sar(const Bars& b, int n, int initialDirection, double step, double maxStep,
         std::vector<int>* pendingOut, std::vector<int>* risingOut) {
  Rows r = Empty(b);
  // Bars before n - 1 are never visited below and keep these zeros.
  if (pendingOut) pendingOut->assign(b.size(), 0);
  if (risingOut) risingOut->assign(b.size(), 0);
  int rising = initialDirection, pending = 0;
  double af = step, eh = -1, el = -1, sar = 0;
  for (int i = n - 1; i < (int)b.size(); ++i) {
    if (i < 0) continue;
    // A run starts on the first full window and again on the bar after a break. Extremes are
    // retaken from the last n bars, the step returns to its start, and sar begins at the low when
    // rising or at the high when falling.
    if (i == n - 1 || pending) {
      eh = H(b, i);
      el = L(b, i);
      for (int j = i - n + 1; j <= i; ++j) {
        eh = std::max(eh, H(b, j));
        el = std::min(el, L(b, j));
      }
      // Must read pending before it is cleared below: a break flips the direction, while the very
      // first run takes the given one.
      rising = pending ? !rising : initialDirection;
      af = step;
      pending = 0;
      sar = rising ? el : eh;
    } else if (rising) {
      // The old factor is kept for this bar, so a new extreme speeds up the next bar only. With
      // step 0.02, a first new high raises af to 0.04 while sar still moves by 0.02 here.
      double a = af;
      if (H(b, i - 1) > eh) {
        eh = H(b, i - 1);
        af = std::min(a + step, maxStep);
      }
      sar = sar + a * (H(b, i - 1) - sar);
      // The break is only noted. This bar keeps its old direction and sar, and the reversal
      // happens on the next bar.
      if (L(b, i) < sar) pending = 1;
    } else {
      double a = af;
      if (L(b, i - 1) < el) {
        el = L(b, i - 1);
        af = std::min(a + step, maxStep);
      }
      sar = sar - (sar - L(b, i - 1)) * a;
      if (H(b, i) > sar) pending = 1;
    }
    r[i].ok = true;
    r[i].v[0] = sar;
    if (pendingOut) (*pendingOut)[i] = pending;
    if (risingOut) (*risingOut)[i] = rising;
  }
  return r;
}

Rows Mike(const Bars& b, int n) {
  Rows r = Empty(b);
  for (int i = 0; i < (int)b.size(); ++i) {
    if (i + 1 < 2 * n) continue;
    // The sum is rounded to float before the high is added in double; making cl a double can
    // change the last bits of t.
    float cl = b[i].close + b[i].low;
    double t = (cl + H(b, i)) / 3;
    double hn = -1e300, ln = 1e300, h2 = -1e300, l2 = 1e300;
    for (int j = i; j > i - n; --j) hn = std::max(hn, H(b, j)), ln = std::min(ln, L(b, j));
    for (int j = i; j > i - 2 * n; --j) h2 = std::max(h2, H(b, j)), l2 = std::min(l2, L(b, j));
    r[i].ok = true;
    double* v = r[i].v;
    // With t = 10, hn = 12, ln = 9, h2 = 13 and l2 = 8 the six lines are 11, 13, 14, 8, 7 and 6:
    // three above t moving outwards, then three below.
    v[0] = t + (t - ln);
    v[1] = t + (hn - ln);
    v[2] = t + (h2 - ln);
    v[3] = t - (hn - t);
    v[4] = t - (hn - ln);
    v[5] = t - (hn - l2);
  }
  return r;
}

Rows Cdp(const Bars& b) {
  Rows r = Empty(b);
  for (int i = 1; i < (int)b.size(); ++i) {
    double h = H(b, i - 1), l = L(b, i - 1), c = C(b, i - 1);
    double cdp = (2 * c + h + l) / 4;
    r[i].ok = true;
    r[i].v[0] = cdp + (h - l);
    r[i].v[1] = 2 * cdp - l;
    r[i].v[2] = cdp - (h - l);
    r[i].v[3] = 2 * cdp - h;
  }
  return r;
}

Rows Psy(const Bars& b, int n) {
  Rows r = Empty(b);
  for (int i = n; i < (int)b.size(); ++i) {
    int up = 0;
    // Each strict rise adds 1; an unchanged price adds nothing. Four rises in ten bars give 40.
    for (int j = i - n + 1; j <= i; ++j) up += P(b, j) > P(b, j - 1);
    r[i].ok = true;
    r[i].v[0] = up * 100.0 / n;
  }
  return r;
}

Rows Mtm(const Bars& b, int n) {
  Rows r = Empty(b);
  for (int i = n; i < (int)b.size(); ++i) {
    // A base price of zero or less would make the ratio meaningless or divide by zero. An
    // unchanged price yields 100.
    if (!(P(b, i - n) > 0)) continue;
    r[i].ok = true;
    r[i].v[0] = P(b, i) * 100 / P(b, i - n);
  }
  return r;
}

Rows Cv(const Bars& b, int n, int m) {
  Rows r = Empty(b);
  auto rangeSum = [&](int last) {
    double s = 0;
    for (int j = last - n + 1; j <= last; ++j) s += H(b, j) - L(b, j);
    return s;
  };
  for (int i = 0; i < (int)b.size(); ++i) {
    // The earlier window ends at bar i - m + 1 and needs n bars itself. With n = m = 10 the first
    // result is at bar 18, comparing bars 9..18 with bars 0..9.
    if (i + 2 < n + m) continue;
    double a2 = rangeSum(i - m + 1) / n;
    if (std::fabs(a2) < 0.0001) continue;
    r[i].ok = true;
    r[i].v[0] = (rangeSum(i) / n - a2) * 100 / a2;
  }
  return r;
}

Rows Uos(const Bars& b, int n1, int n2, int n3) {
  Rows r = Empty(b);
  auto osc = [&](int i, int n, double* out) {
    double ma;
    // Mean must succeed before ma is read; the short-circuit guarantees that order. All three
    // ratios have to compute, so the longest period decides the first row.
    if (!Mean(b, i, n, &ma) || ma < 0.0001) return false;
    *out = P(b, i) / ma;
    return true;
  };
  for (int i = 0; i < (int)b.size(); ++i) {
    double a, c, d;
    if (!osc(i, n1, &a) || !osc(i, n2, &c) || !osc(i, n3, &d)) continue;
    r[i].ok = true;
    r[i].v[0] = (a + c + d) / 3;
  }
  return r;
}

Rows Maosc(const Bars& b, int n1, int n2) {
  Rows r = Empty(b);
  for (int i = 0; i < (int)b.size(); ++i) {
    double s, l;
    if (!Mean(b, i, n1, &s) || !Mean(b, i, n2, &l)) continue;
    r[i].ok = true;
    r[i].v[0] = s - l;
  }
  return r;
}

Rows Bias36(const Bars& b) { return Maosc(b, 3, 6); }

Rows Dpo(const Bars& b, int n) {
  Rows r = Empty(b);
  // The mean covers 2n bars ending n - 1 bars back. For n = 10 the first result is at bar 28,
  // against the mean of bars 0..19.
  for (int i = 3 * n - 2; i < (int)b.size(); ++i) {
    double m;
    if (!Mean(b, i - n + 1, 2 * n, &m)) continue;
    r[i].ok = true;
    r[i].v[0] = P(b, i) - m;
  }
  return r;
}

Rows Kst(const Bars& b, const std::vector<int>& days) {
  Rows r = Empty(b);
  // The list must not be empty, because the iterator is dereferenced unchecked.
  int longest = *std::max_element(days.begin(), days.end());
  for (int i = longest; i < (int)b.size(); ++i) {
    double sw = 0, s = 0;
    bool ok = true;
    for (size_t k = 0; k < days.size() && ok; ++k) {
      double p0 = P(b, i - days[k]), p = P(b, i);
      if (!(p0 > 0 && p > 0))
        ok = false;
      else {
        // The weight is the position in the list, not the length of the period, so order matters:
        // changes of 2 and 5 percent give (2 + 10) / 3 = 4.
        s += (k + 1) * ((p - p0) * 100 / p0);
        sw += k + 1;
      }
    }
    if (!ok) continue;
    r[i].ok = true;
    r[i].v[0] = s / sw;
  }
  return r;
}

Rows Rei(const Bars& b, int n) {
  Rows r = Empty(b);
  // The deepest read is bar j - 8 with j = i - n + 1, which is bar 0 when i = n + 7.
  for (int i = n + 7; i < (int)b.size(); ++i) {
    double s = 0, a = 0;
    for (int j = i; j > i - n; --j) {
      double dh = H(b, j) - H(b, j - 2), dl = L(b, j) - L(b, j - 2);
      int u = H(b, j - 2) >= C(b, j - 7) || H(b, j - 2) >= C(b, j - 8) || H(b, j) >= L(b, j - 5) ||
              H(b, j) >= L(b, j - 6);
      int w = L(b, j - 2) <= C(b, j - 7) || L(b, j - 2) <= C(b, j - 8) || L(b, j) <= H(b, j - 5) ||
              L(b, j) <= H(b, j - 6);
      // A bar counts in the numerator only when both conditions hold, yet its moves are added to a
      // regardless, which keeps the result within -1..1.
      s += (dh + dl) * u * w;
      a += std::fabs(dh) + std::fabs(dl);
    }
    if (std::fabs(a) < 0.0001) continue;
    r[i].ok = true;
    r[i].v[0] = s / a;
  }
  return r;
}

Rows Dmki(const Bars& b, int n) {
  Rows r = Empty(b);
  for (int i = n; i < (int)b.size(); ++i) {
    double u = 0, d = 0;
    for (int j = i; j > i - n; --j) {
      if (H(b, j) - H(b, j - 1) > 0) u += H(b, j) - H(b, j - 1);
      if (L(b, j) < L(b, j - 1)) d += L(b, j - 1) - L(b, j);
    }
    if (std::fabs(u + d) < 0.0001) continue;
    r[i].ok = true;
    r[i].v[0] = u / (u + d);
  }
  return r;
}

Rows Pcnt(const Bars& b) {
  Rows r = Empty(b);
  for (int i = 1; i < (int)b.size(); ++i) {
    if (!(P(b, i - 1) > 0 && P(b, i) > 0)) continue;
    r[i].ok = true;
    r[i].v[0] = (P(b, i) - P(b, i - 1)) * 100 / P(b, i - 1);
  }
  return r;
}

Rows Hlc(const Bars& b, int n) {
  Rows r = Empty(b);
  for (int i = n - 1; i < (int)b.size(); ++i) {
    double s = 0;
    for (int j = i - n + 1; j <= i; ++j) s += (2 * C(b, j) + L(b, j) + H(b, j)) / 4;
    r[i].ok = true;
    r[i].v[0] = s / n;
  }
  return r;
}

Rows Asi(const Bars& b, int n) {
  Rows r = Empty(b);
  for (int i = n; i < (int)b.size(); ++i) {
    double sum = 0;
    int got = 0;
    // Bars rejected below do not count towards n, so the walk goes on further back and the sum can
    // span more than n bars.
    for (int j = i; j >= 1 && got < n; --j) {
      double a = std::fabs(H(b, j) - C(b, j - 1));
      double bb = std::fabs(L(b, j) - C(b, j - 1));
      double x = std::fabs(H(b, j) - L(b, j - 1));
      double d = C(b, j - 1) - O(b, j - 1);
      double e = C(b, j) - C(b, j - 1);
      double f = C(b, j) - O(b, j);
      // These distances serve as divisors in the formulas below; a near-zero one would blow the
      // sum up.
      if (a < 0.0001 || bb < 0.0001 || std::fabs(d) < 0.0001 || std::fabs(f) < 0.0001) continue;
      double rr;
      if (a >= bb && a >= x)
        rr = a + 1 / (2 * bb) + 1 / (4 * std::fabs(d));
      else if (bb >= a && bb >= x)
        rr = bb + 1 / (2 * a) + 1 / (4 * std::fabs(d));
      else
        rr = x + 1 / (4 * std::fabs(d));
      if (std::fabs(rr) < 0.0001) continue;
      sum += 50 * (e + 1 / (2 * f) + d) * std::max(a, bb) / (3 * rr);
      ++got;
    }
    if (got < n) continue;
    r[i].ok = true;
    r[i].v[0] = sum;
  }
  return r;
}

Rows Atr(const Bars& b, int n) {
  Rows r = Empty(b);
  for (int i = n; i < (int)b.size(); ++i) {
    double s = 0;
    for (int j = i; j > i - n; --j) {
      double cp = C(b, j - 1);
      s += std::max(std::fabs(H(b, j) - L(b, j)),
                    std::max(std::fabs(cp - H(b, j)), std::fabs(cp - L(b, j - 1))));
    }
    r[i].ok = true;
    r[i].v[0] = s / n;
  }
  return r;
}

Rows WithAverage(const Rows& value, int days) {
  Rows r(value.size());
  for (int i = 0; i < (int)value.size(); ++i) {
    if (!value[i].ok || days > i + 1) continue;
    double s = 0;
    int got = 0;
    // Reaches past bars without a value until enough are found.
    for (int j = i; j >= 0 && got < days; --j)
      if (value[j].ok) s += value[j].v[0], ++got;
    if (got < days) continue;
    r[i].ok = true;
    r[i].v[0] = value[i].v[0];
    r[i].v[1] = s / days;
  }
  return r;
}

bool PriceRange(const Bars& b, int first, int last, double* lo, double* hi) {
  int n = (int)b.size();
  if (first < 0 || first >= n || last < 0 || last >= n) return false;
  // A reversed range still succeeds with a 0..1 scale, though both indices must already be valid.
  if (last < first) {
    *lo = 0;
    *hi = 1;
    return true;
  }
  double mn = L(b, first), mx = H(b, first);
  for (int j = first; j <= last; ++j) mn = std::min(mn, L(b, j)), mx = std::max(mx, H(b, j));
  if (mn <= 0) mn = 0;
  // Only the top is raised: 200..201 becomes 200..203. Below 100 the minimum span is 0.03 instead.
  if (mx - mn < 3 && mx > 100) mx = mn + 3;
  if (mx - mn < 0.03 && mx < 100) mx = mn + 0.03;
  *lo = mn;
  *hi = mx;
  return true;
}

bool VolumeRange(const Bars& b, int first, int last, bool oi, double* lo, double* hi) {
  int n = (int)b.size();
  if (first < 0 || first >= n || last < 0 || last >= n) return false;
  double v = 1;
  for (int j = first; j <= last; ++j)
    v = std::max(v, (double)(oi ? b[j].openInterest : b[j].volume));
  *lo = 0;
  *hi = std::max(3.0, v + 1);
  return true;
}

bool LinesRange(const Rows& r, int lines, int first, int last, double* lo, double* hi) {
  bool any = false;
  double mn = 0, mx = 0;
  for (int i = std::max(first, 0); i <= last && i < (int)r.size(); ++i) {
    if (!r[i].ok) continue;
    for (int k = 0; k < lines; ++k) {
      // The first value seeds both ends, so the initial zeros never widen the range.
      if (!any) mn = mx = r[i].v[k], any = true;
      mn = std::min(mn, r[i].v[k]);
      mx = std::max(mx, r[i].v[k]);
    }
  }
  *lo = mn;
  *hi = mx;
  return any;
}

bool Levels(const Rows& r, int lines, int i, int minBars, int window, double loFrac, double hiFrac,
            double* lo, double* hi) {
  // With minBars = 20 and window = 60 the first levels are at bar 80. A range of 20..120 with
  // fractions 0.2 and 0.8 then gives 40 and 100.
  if (i < minBars + window || i - window + 1 < 0) return false;
  double mn, mx;
  if (!LinesRange(r, lines, i - window + 1, i, &mn, &mx)) return false;
  *lo = mn + (mx - mn) * loFrac;
  *hi = mn + (mx - mn) * hiFrac;
  return true;
}

int Cross(const Rows& r, int i) {
  if (i <= 0 || !r[i].ok || !r[i - 1].ok) return 0;
  double ap = r[i - 1].v[0], bp = r[i - 1].v[1], a = r[i].v[0], b = r[i].v[1];
  // Touching lines may start a cross but not end one, and neither line may move against it. From
  // (1, 2) to (3, 2.5) gives 1; from (1, 2) to (1.8, 1.5) gives 0, as the second line fell.
  if (ap <= bp && a > b && a >= ap && b >= bp) return 1;
  if (ap >= bp && a < b && a <= ap && b <= bp) return -1;
  return 0;
}

Sigs CrossSignals(const Rows& r, int minBars, int window, double loFrac, double hiFrac, int bullish,
                  int bearish, CrossRule rule, int firstIndex) {
  Sigs s(r.size());
  for (int i = firstIndex; i < (int)r.size(); ++i) {
    double lo, hi;
    // Levels must exist under every rule, including kLevelsOnly, which ignores their values.
    // Skipped bars keep intensity 0 and reason 1.
    if (!Levels(r, 2, i, minBars, window, loFrac, hiFrac, &lo, &hi) || !r[i].ok) continue;
    int x = Cross(r, i);
    double v = r[i].v[0], a = r[i].v[1];
    bool up = false, down = false;
    switch (rule) {
      case kBelowLevelGolden:
        up = v < lo && x == 1;
        down = v > hi && x == -1;
        break;
      case kBothBelowLevelCrossUp:
        up = v < lo && a < lo && x == 1;
        down = v > hi && a > hi && x == -1;
        break;
      case kLevelsOnly:
        up = x == 1;
        down = x == -1;
        break;
    }
    if (up)
      s[i] = {bullish, 4};
    else if (down)
      s[i] = {bearish, 5};
  }
  return s;
}

}  // namespace ref
