// The yardstick of the indicators that no outside library computes the same
// way: each formula at its default parameters written as one plain pass over
// the bars, with running sums where a window is summed, the way one would
// write it for a whole series at once. Each fills its lines (NaN where a bar
// has no value) and returns a checksum of its first line.
#pragma once

#include <cmath>
#include <vector>

#include "market/KLineSeries.h"

namespace plain {

// Size resets every line to NaN, also in an object used before, so a loop only writes the bars
// that have a value and leaves the others alone.
struct Lines {
  std::vector<double> line[6];
  void Size(int bars) {
    for (auto& l : line) l.assign(static_cast<size_t>(bars), NAN);
  }
};

// The sum of the last n values pushed.
class Window {
 public:
  explicit Window(int n) : m_ring(static_cast<size_t>(n), 0.0), m_n(n) {}
  void Push(double v) {
    // The slot at m_at holds the oldest value, so one subtraction and one addition keep the sum.
    // With n = 3, after 1, 2, 3 the sum is 6, and pushing 4 gives 6 + 4 - 1 = 9. The ring starts
    // as zeros, so the first n pushes subtract nothing.
    m_sum += v - m_ring[m_at];
    m_ring[m_at] = v;
    m_at = m_at + 1 == m_n ? 0 : m_at + 1;
    if (m_count < m_n) ++m_count;
  }
  bool Full() const { return m_count == m_n; }
  double Sum() const { return m_sum; }
  // Divides by n, not by the number of values pushed, so it is a mean only once Full() is true.
  double Mean() const { return m_sum / m_n; }
  // The value pushed `back` pushes ago (0: the last).
  double Back(int back) const { return m_ring[(m_at - 1 - back + 2 * m_n) % m_n]; }

 private:
  std::vector<double> m_ring;
  // m_at is the slot the next push overwrites; m_count stops growing at m_n.
  int m_n, m_at = 0, m_count = 0;
  double m_sum = 0;
};

// The highest of the last n values, scanned again only when it leaves.
class Highest {
 public:
  Highest(const std::vector<double>& v, int n) : m_v(v), m_n(n) {}
  // Call with i rising by one from at least n - 1: between rescans only bar i is compared, so a
  // skipped bar would be missed. On a tie the later bar wins, which keeps the index inside the
  // window longer and saves rescans. With n = 9 and the highest at bar 0, the call for bar 9
  // rescans bars 1 to 9.
  double At(int i) {
    if (m_index <= i - m_n || m_index < 0) {
      m_index = i - m_n + 1;
      for (int j = m_index + 1; j <= i; ++j)
        if (m_v[j] >= m_v[m_index]) m_index = j;
    } else if (m_v[i] >= m_v[m_index]) {
      m_index = i;
    }
    return m_v[m_index];
  }

 private:
  // Held by reference, so the vector must outlive this object and keep its values.
  const std::vector<double>& m_v;
  int m_n, m_index = -1;
};

inline std::vector<double> Negated(const std::vector<double>& v) {
  std::vector<double> out(v.size());
  for (size_t i = 0; i < v.size(); ++i) out[i] = -v[i];
  return out;
}

// Returned as double, so differences and ratios of prices in these loops are computed in double.
inline double Price(const KLineBar& b) { return b.close; }

// Value line 1 and its average of `days` over the bars where line 1 exists.
inline void AverageOfLine1(Lines& out, int bars, int days) {
  Window w(days);
  for (int i = 0; i < bars; ++i) {
    const double v = out.line[0][i];
    if (std::isnan(v)) continue;
    w.Push(v);
    if (w.Full()) out.line[1][i] = w.Mean();
  }
}

// A single NaN would turn the whole sum into NaN, hence the test.
inline double Checksum(const Lines& out) {
  double s = 0;
  for (double v : out.line[0])
    if (!std::isnan(v)) s += v;
  return s;
}

// Running sums over 7 bars of the rises of the high, the falls of the low and the true range. Bar
// 0 has no predecessor, so the windows fill at bar 7. A bar that widens both ways counts in both
// the up and the down sum.
inline double Dmi(const KLineBar* b, int bars, Lines& out) {
  const int n = 7;
  Window p(n), m(n), t(n);
  double adx = 0;
  bool any = false;
  std::vector<double> adxs(static_cast<size_t>(bars), NAN);
  for (int i = 1; i < bars; ++i) {
    const double up = (double)b[i].high - b[i - 1].high, down = (double)b[i - 1].low - b[i].low;
    p.Push(up > 0 ? up : 0);
    m.Push(down > 0 ? down : 0);
    t.Push(std::fmax(std::fabs((double)b[i].close - b[i].low),
                     std::fmax(std::fabs((double)b[i].high - b[i - 1].close),
                               std::fabs((double)b[i].low - b[i - 1].close))));
    // Guards the two divisions below. A skipped bar leaves adx as it was, and smoothing resumes
    // from there.
    if (!t.Full() || t.Sum() < 0.0001 || p.Sum() + m.Sum() < 0.0001) continue;
    const double pdi = p.Sum() * 100 / t.Sum(), mdi = m.Sum() * 100 / t.Sum();
    const double dx = std::fabs(pdi - mdi) * 100 / (pdi + mdi);
    // The first dx enters as dx / n, as if the average before it were 0. Two values of 70 in a row
    // give 10 and then (6 * 10 + 70) / 7 = 18.57.
    adx = any ? ((n - 1) * adx + dx) / n : dx / n;
    any = true;
    adxs[i] = adx;
    out.line[0][i] = pdi;
    out.line[1][i] = mdi;
    out.line[2][i] = adx;
    // The mean of adx now and n bars ago, or 0 where that earlier bar has none.
    out.line[3][i] = i >= n && !std::isnan(adxs[i - n]) ? (adx + adxs[i - n]) / 2 : 0;
  }
  return Checksum(out);
}

// Reads bar 0 to seed both averages, so at least one bar is needed.
inline double Macd(const KLineBar* b, int bars, Lines& out) {
  const int s = 12, l = 26, m = 9;
  double es = Price(b[0]), el = es, dea = 0;
  for (int i = 0; i < bars; ++i) {
    const double p = Price(b[i]);
    // The new price weighs 2 / (s + 1): for s = 12 that is 2/13, against 11/13 for the old
    // average.
    es = (2 * p + (s - 1) * es) / (s + 1);
    el = (2 * p + (l - 1) * el) / (l + 1);
    const double dif = es - el;
    dea = ((m - 1) * dea + 2 * dif) / (m + 1);
    // The averages run from bar 0, but values are only written from bar 25, the 26th bar.
    if (i + 1 < l) continue;
    out.line[0][i] = es;
    out.line[1][i] = el;
    out.line[2][i] = dif;
    out.line[3][i] = dea;
  }
  return Checksum(out);
}

inline double Bias(const KLineBar* b, int bars, Lines& out) {
  Window w(10);
  for (int i = 0; i < bars; ++i) {
    w.Push(Price(b[i]));
    if (!w.Full()) continue;
    const double ma = w.Mean();
    // The distance from the mean in percent of the mean: a close of 11 over a mean of 10 gives 10.
    // A mean too small to divide by gives 0, not a gap.
    out.line[0][i] = ma > 0.0001 ? (Price(b[i]) - ma) * 100 / ma : 0;
  }
  return Checksum(out);
}

// Places the close within the range of the last 9 bars, then smooths twice. Both averages start at
// 50: a first rsv of 80 gives k = 60, d = 53.33 and a third line of 180 - 106.67 = 73.33.
inline double Kdj(const KLineBar* b, int bars, Lines& out) {
  const int n = 9, m1 = 3, m2 = 3;
  std::vector<double> high(static_cast<size_t>(bars)), low(static_cast<size_t>(bars));
  for (int i = 0; i < bars; ++i) {
    high[i] = b[i].high;
    // Lows are stored negated so that Highest finds the lowest; the result is negated back below.
    low[i] = -b[i].low;
  }
  Highest hn(high, n), ln(low, n);
  double k = 50, d = 50;
  for (int i = n - 1; i < bars; ++i) {
    const double h = hn.At(i), lo = -ln.At(i), range = h - lo;
    // A flat range would divide by zero and counts as 100.
    const double rsv = range >= 0.0001 ? (b[i].close - lo) * 100 / range : 100;
    k = (m1 - 1) * k / m1 + rsv / m1;
    d = (m2 - 1) * d / m2 + k / m2;
    out.line[0][i] = k;
    out.line[1][i] = d;
    out.line[2][i] = 3 * k - 2 * d;
  }
  return Checksum(out);
}

// The rise and fall sums of each day count, one line per day count.
inline double Rsi(const KLineBar* b, int bars, Lines& out) {
  const int days[2] = {10, 20};
  for (int k = 0; k < 2; ++k) {
    Window up(days[k]), down(days[k]);
    for (int i = 1; i < bars; ++i) {
      const double change = Price(b[i]) - Price(b[i - 1]);
      up.Push(change > 0 ? change : 0);
      // An unchanged close adds zero to both sums. Rises of 6 and falls of 2 in the window give
      // 75, and a window without any movement gives 100.
      down.Push(change > 0 ? 0 : -change);
      if (!up.Full()) continue;
      const double sum = up.Sum() + down.Sum();
      out.line[k][i] = sum >= 0.0001 ? up.Sum() * 100 / sum : 100;
    }
  }
  return Checksum(out);
}

inline double Osc(const KLineBar* b, int bars, Lines& out) {
  Window w(10);
  for (int i = 0; i < bars; ++i) {
    w.Push(Price(b[i]));
    // A mean too near zero leaves a gap, which the average of this line then skips.
    if (w.Full() && w.Mean() >= 0.0001) out.line[0][i] = Price(b[i]) / w.Mean();
  }
  AverageOfLine1(out, bars, 6);
  return Checksum(out);
}

inline double Bbi(const KLineBar* b, int bars, Lines& out) {
  Window a(3), c(6), d(12), e(24);
  for (int i = 0; i < bars; ++i) {
    const double p = Price(b[i]);
    a.Push(p);
    c.Push(p);
    d.Push(p);
    e.Push(p);
    // All four windows are pushed together, so once the longest is full the shorter ones are too.
    if (e.Full()) out.line[0][i] = (a.Mean() + c.Mean() + d.Mean() + e.Mean()) / 4;
  }
  return Checksum(out);
}

// Averages of a bar quantity, one line per day count (5 and 10).
inline double Quantity(const KLineBar* b, int bars, float KLineBar::*field, Lines& out) {
  const int days[2] = {5, 10};
  for (int k = 0; k < 2; ++k) {
    Window w(days[k]);
    for (int i = 0; i < bars; ++i) {
      // The member pointer picks the field, so one loop serves whichever float quantity the caller
      // names.
      w.Push(b[i].*field);
      if (w.Full()) out.line[k][i] = w.Mean();
    }
  }
  return Checksum(out);
}

// Measures how far each bar reaches above and below the mean of the previous bar's four prices, as
// a ratio of two 26-bar sums in percent.
inline double Cr(const KLineBar* b, int bars, Lines& out) {
  const int n = 26, days[4] = {10, 20, 40, 62};
  Window up(n), down(n);
  Window a0(days[0]), a1(days[1]), a2(days[2]), a3(days[3]);
  for (int i = 1; i < bars; ++i) {
    const double mean = ((double)b[i - 1].close + b[i - 1].open + b[i - 1].low + b[i - 1].high) / 4;
    up.Push(b[i].high - mean > 0 ? b[i].high - mean : 0);
    down.Push(mean - b[i].low > 0 ? mean - b[i].low : 0);
    // Pushing starts at bar 1, so the windows are full at bar 26. A skipped bar adds nothing to
    // the averages below either.
    if (i < n || down.Sum() < 0.0001) continue;
    const double cr = up.Sum() * 100 / down.Sum();
    out.line[0][i] = cr;
    a0.Push(cr);
    a1.Push(cr);
    a2.Push(cr);
    a3.Push(cr);
    // The four averages start together, once the longest has 62 values; with no bar skipped that
    // is bar 87.
    if (!a3.Full()) continue;
    out.line[1][i] = a0.Mean();
    out.line[2][i] = a1.Mean();
    out.line[3][i] = a2.Mean();
    out.line[4][i] = a3.Mean();
  }
  return Checksum(out);
}

inline double Arbr(const KLineBar* b, int bars, Lines& out) {
  const int n = 26;
  Window au(n), ad(n), bu(n), bd(n);
  for (int i = 1; i < bars; ++i) {
    const double cp = b[i - 1].close;
    au.Push((double)b[i].high - b[i].open);
    ad.Push((double)b[i].open - b[i].low);
    bu.Push(b[i].high - cp > 0 ? b[i].high - cp : 0);
    bd.Push(cp - b[i].low > 0 ? cp - b[i].low : 0);
    // Either divisor near zero drops both lines for the bar, so the two have values on the same
    // bars.
    if (i < n || ad.Sum() < 0.0001 || bd.Sum() < 0.0001) continue;
    out.line[0][i] = au.Sum() * 100 / ad.Sum();
    out.line[1][i] = bu.Sum() * 100 / bd.Sum();
  }
  return Checksum(out);
}

// A small state machine: each bar either starts a new run or moves the stop of the current one. A
// bar that crosses the stop only sets pending, still reports the old stop, and the next bar starts
// the opposite run.
inline double Sar(const KLineBar* b, int bars, Lines& out) {
  const int n = 4;
  const double step = 0.02, top = 0.2;
  bool rising = true, pending = false;
  double af = step, eh = 0, el = 0, sar = 0;
  // Takes the extremes of the n bars ending at i and returns the one opposite to the direction:
  // the low when rising, the high when falling.
  auto start = [&](int i) {
    eh = b[i].high;
    el = b[i].low;
    for (int j = i - n + 1; j < i; ++j) {
      eh = std::fmax(eh, b[j].high);
      el = std::fmin(el, b[j].low);
    }
    // pending tells a reversal from the very first start, which is taken as rising, so it must be
    // read before it is cleared below.
    rising = pending ? !rising : true;
    af = step;
    pending = false;
    return rising ? el : eh;
  };
  for (int i = n - 1; i < bars; ++i) {
    if (i == n - 1 || pending) {
      sar = start(i);
    } else if (rising) {
      // The factor from before the update moves this bar's stop; a new extreme only speeds up the
      // next one. Each new extreme adds 0.02 up to 0.2.
      const double a = af;
      if (b[i - 1].high > eh) {
        eh = b[i - 1].high;
        af = std::fmin(a + step, top);
      }
      // Moves the stop towards the previous bar's high: from 10, with a high of 12 and a factor of
      // 0.02, to 10.04.
      sar += a * (b[i - 1].high - sar);
      pending = b[i].low < sar;
    } else {
      const double a = af;
      if (b[i - 1].low < el) {
        el = b[i - 1].low;
        af = std::fmin(a + step, top);
      }
      sar -= (sar - b[i - 1].low) * a;
      pending = b[i].high > sar;
    }
    out.line[0][i] = sar;
  }
  return Checksum(out);
}

inline double Mike(const KLineBar* b, int bars, Lines& out) {
  const int n = 12;
  std::vector<double> high(static_cast<size_t>(bars)), low(static_cast<size_t>(bars));
  for (int i = 0; i < bars; ++i) {
    high[i] = b[i].high;
    low[i] = -b[i].low;
  }
  Highest hn(high, n), ln(low, n), h2(high, 2 * n), l2(low, 2 * n);
  // Starts where the windows of 2 * n bars are first complete, bar 23.
  for (int i = 2 * n - 1; i < bars; ++i) {
    // This sum is rounded to float before the rest is done in double; widening it earlier would
    // change the last digits of all six lines.
    const float closeLow = b[i].close + b[i].low;
    const double t = ((double)closeLow + b[i].high) / 3;
    const double h = hn.At(i), l = -ln.At(i), hh = h2.At(i), ll = -l2.At(i);
    out.line[0][i] = t + (t - l);
    out.line[1][i] = t + (h - l);
    out.line[2][i] = t + (hh - l);
    out.line[3][i] = t - (h - t);
    out.line[4][i] = t - (h - l);
    out.line[5][i] = t - (h - ll);
  }
  return Checksum(out);
}

inline double Psy(const KLineBar* b, int bars, Lines& out) {
  Window w(12);
  for (int i = 1; i < bars; ++i) {
    // An unchanged close counts as no rise. Nine rises among 12 changes give 75.
    w.Push(Price(b[i]) > Price(b[i - 1]) ? 1 : 0);
    if (i >= 12) out.line[0][i] = w.Sum() * 100.0 / 12;
  }
  return Checksum(out);
}

inline double Mtm(const KLineBar* b, int bars, Lines& out) {
  for (int i = 10; i < bars; ++i) {
    const double base = Price(b[i - 10]);
    // A base that is not positive leaves a gap instead of a division.
    if (base > 0) out.line[0][i] = Price(b[i]) * 100.0 / base;
  }
  AverageOfLine1(out, bars, 10);
  return Checksum(out);
}

inline double Cv(const KLineBar* b, int bars, Lines& out) {
  const int n = 10, m = 10;
  Window w(n);
  std::vector<double> sums(static_cast<size_t>(bars), NAN);
  for (int i = 0; i < bars; ++i) {
    w.Push((double)b[i].high - b[i].low);
    if (!w.Full()) continue;
    sums[i] = w.Sum();
    // With m = 10 this is nine bars back. The first sum is at bar 9, so the first value comes at
    // bar 18.
    const int lagged = i - m + 1;
    if (lagged < 0 || std::isnan(sums[lagged])) continue;
    const double a2 = sums[lagged] / n;
    if (std::fabs(a2) >= 0.0001) out.line[0][i] = (w.Sum() / n - a2) * 100 / a2;
  }
  return Checksum(out);
}

inline double Uos(const KLineBar* b, int bars, Lines& out) {
  Window a(7), c(14), d(28);
  for (int i = 0; i < bars; ++i) {
    const double p = Price(b[i]);
    a.Push(p);
    c.Push(p);
    d.Push(p);
    // The 28-bar window fills last, so its test covers the other two.
    if (d.Full() && a.Mean() >= 0.0001 && c.Mean() >= 0.0001 && d.Mean() >= 0.0001)
      out.line[0][i] = (p / a.Mean() + p / c.Mean() + p / d.Mean()) / 3;
  }
  AverageOfLine1(out, bars, 6);
  return Checksum(out);
}

inline double Maosc(const KLineBar* b, int bars, Lines& out) {
  Window a(6), c(12);
  for (int i = 0; i < bars; ++i) {
    a.Push(Price(b[i]));
    c.Push(Price(b[i]));
    if (c.Full()) out.line[0][i] = a.Mean() - c.Mean();
  }
  AverageOfLine1(out, bars, 6);
  return Checksum(out);
}

inline double Bias36(const KLineBar* b, int bars, Lines& out) {
  Window a(3), c(6);
  for (int i = 0; i < bars; ++i) {
    a.Push(Price(b[i]));
    c.Push(Price(b[i]));
    if (c.Full()) out.line[0][i] = a.Mean() - c.Mean();
  }
  return Checksum(out);
}

inline double Dpo(const KLineBar* b, int bars, Lines& out) {
  const int n = 10;
  Window w(2 * n);
  for (int i = 0; i < bars; ++i) {
    // The window of 20 closes ends nine bars before bar i. It is full when centre reaches 19, at
    // bar 28, which is the 3 * n - 2 tested below.
    const int centre = i - n + 1;
    if (centre >= 0) w.Push(Price(b[centre]));
    if (i >= 3 * n - 2) out.line[0][i] = Price(b[i]) - w.Mean();
  }
  AverageOfLine1(out, bars, 6);
  return Checksum(out);
}

inline double Kst(const KLineBar* b, int bars, Lines& out) {
  const int days[4] = {9, 12, 18, 24};
  for (int i = 24; i < bars; ++i) {
    const double now = Price(b[i]);
    double weighted = 0;
    bool ok = now > 0;
    for (int k = 0; k < 4 && ok; ++k) {
      const double base = Price(b[i - days[k]]);
      ok = base > 0;
      // The weights 1 to 4 add up to the 10 divided by below, so a change of 5 percent over all
      // four spans gives 5.
      if (ok) weighted += (k + 1) * ((now - base) * 100 / base);
    }
    if (ok) out.line[0][i] = weighted / 10;
  }
  AverageOfLine1(out, bars, 6);
  return Checksum(out);
}

inline double Rei(const KLineBar* b, int bars, Lines& out) {
  const int n = 8;
  Window s(n), a(n);
  for (int j = 8; j < bars; ++j) {
    const double dh = (double)b[j].high - b[j - 2].high, dl = (double)b[j].low - b[j - 2].low;
    // up and down are 0 or 1. A bar failing either adds 0 to the upper sum, while its movement
    // still counts in the lower one and pulls the ratio towards 0.
    const int up = b[j - 2].high >= b[j - 7].close || b[j - 2].high >= b[j - 8].close ||
                   b[j].high >= b[j - 5].low || b[j].high >= b[j - 6].low;
    const int down = b[j - 2].low <= b[j - 7].close || b[j - 2].low <= b[j - 8].close ||
                     b[j].low <= b[j - 5].high || b[j].low <= b[j - 6].high;
    s.Push((dh + dl) * up * down);
    a.Push(std::fabs(dh) + std::fabs(dl));
    // The first push is at bar 8, so the eighth is at bar 15.
    if (j >= n + 7 && std::fabs(a.Sum()) >= 0.0001) out.line[0][j] = s.Sum() / a.Sum();
  }
  return Checksum(out);
}

inline double Dmki(const KLineBar* b, int bars, Lines& out) {
  const int n = 13;
  Window u(n), d(n);
  for (int i = 1; i < bars; ++i) {
    const double rise = (double)b[i].high - b[i - 1].high, fall = (double)b[i - 1].low - b[i].low;
    u.Push(rise > 0 ? rise : 0);
    d.Push(fall > 0 ? fall : 0);
    // The share of upward movement, from 0 to 1; a window without movement either way leaves a
    // gap.
    if (i >= n && std::fabs(u.Sum() + d.Sum()) >= 0.0001) out.line[0][i] = u.Sum() / (u.Sum() + d.Sum());
  }
  return Checksum(out);
}

inline double Pcnt(const KLineBar* b, int bars, Lines& out) {
  for (int i = 1; i < bars; ++i) {
    const double before = Price(b[i - 1]), now = Price(b[i]);
    // Both closes must be positive, or the bar has no value and the average passes over it.
    if (before > 0 && now > 0) out.line[0][i] = (now - before) * 100 / before;
  }
  AverageOfLine1(out, bars, 6);
  return Checksum(out);
}

inline double Hlc(const KLineBar* b, int bars, Lines& out) {
  Window w(12);
  for (int i = 0; i < bars; ++i) {
    // The close counts twice, hence the division by 4.
    w.Push((2 * (double)b[i].close + b[i].low + b[i].high) / 4);
    if (w.Full()) out.line[0][i] = w.Mean();
  }
  AverageOfLine1(out, bars, 6);
  return Checksum(out);
}

inline double Asi(const KLineBar* b, int bars, Lines& out) {
  const int n = 6;
  Window w(n);
  for (int j = 1; j < bars; ++j) {
    const KLineBar &bar = b[j], &prev = b[j - 1];
    const double a = std::fabs((double)bar.high - prev.close), bb = std::fabs((double)bar.low - prev.close);
    const double x = std::fabs((double)bar.high - prev.low), d = (double)prev.close - prev.open;
    const double e = (double)bar.close - prev.close, f = (double)bar.close - bar.open;
    // These four are divisors or lead to one. A bar failing the test pushes nothing, so the window
    // can reach further back than six bars.
    if (a >= 0.0001 && bb >= 0.0001 && std::fabs(d) >= 0.0001 && std::fabs(f) >= 0.0001) {
      // The largest of the three distances decides the form. For a = 2, bb = 1, x = 1.5 and d =
      // 0.5, r is 2 + 0.5 + 0.5 = 3.
      const double r = a >= bb && a >= x   ? a + 1 / (2 * bb) + 1 / (4 * std::fabs(d))
                       : bb >= a && bb >= x ? bb + 1 / (2 * a) + 1 / (4 * std::fabs(d))
                                            : x + 1 / (4 * std::fabs(d));
      if (std::fabs(r) >= 0.0001) w.Push(50 * (e + 1 / (2 * f) + d) * (a > bb ? a : bb) / (3 * r));
    }
    // Also written on bars that pushed nothing, which repeats the previous sum.
    if (j >= n && w.Full()) out.line[0][j] = w.Sum();
  }
  return Checksum(out);
}

inline double Atr(const KLineBar* b, int bars, Lines& out) {
  Window w(14);
  for (int i = 1; i < bars; ++i) {
    w.Push(std::fmax(std::fabs((double)b[i].high - b[i].low),
                     std::fmax(std::fabs((double)b[i - 1].close - b[i].high),
                               std::fabs((double)b[i - 1].close - b[i - 1].low))));
    // The first push is at bar 1, so the 14 values are complete at bar 14.
    if (i >= 14) out.line[0][i] = w.Mean();
  }
  return Checksum(out);
}

inline double Cdp(const KLineBar* b, int bars, Lines& out) {
  for (int i = 1; i < bars; ++i) {
    // Only the previous bar is used. With a high of 12, a low of 8 and a close of 10, cdp is 10
    // and the lines are 14, 12, 6 and 8.
    const double h = b[i - 1].high, l = b[i - 1].low, cdp = (2 * (double)b[i - 1].close + h + l) / 4;
    out.line[0][i] = cdp + (h - l);
    out.line[1][i] = 2 * cdp - l;
    out.line[2][i] = cdp - (h - l);
    out.line[3][i] = 2 * cdp - h;
  }
  return Checksum(out);
}

}  // namespace plain
