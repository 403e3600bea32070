#include "indicators/IndicatorUOS.h"

#include <cmath>

#include "indicators/WindowSum.h"
#include "market/KLineSeries.h"

CIndicatorUOS::CIndicatorUOS() : CIndicatorUOS(nullptr) {}

CIndicatorUOS::CIndicatorUOS(CKLineSeries* series) : CIndicator(series) { SetDefaultParameters(); }

void CIndicatorUOS::SetDefaultParameters() {
  m_nPeriod1 = 7;
  m_nPeriod2 = 14;
  m_nPeriod3 = 28;
  m_nAverageDays = 6;
  m_nBullish = 10;
  m_nBearish = -10;
}

BOOL CIndicatorUOS::IsValidParameters() {
  return IsValidFourPeriods(m_nPeriod1, m_nPeriod2, m_nPeriod3, m_nAverageDays, m_nBullish,
                            m_nBearish);
}

void CIndicatorUOS::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod1 << m_nPeriod2 << m_nPeriod3 << m_nAverageDays << m_nBullish << m_nBearish;
  else
    ar >> m_nPeriod1 >> m_nPeriod2 >> m_nPeriod3 >> m_nAverageDays >> m_nBullish >> m_nBearish;
}

void CIndicatorUOS::CopyParams(const CIndicatorUOS& other) {
  m_nPeriod1 = other.m_nPeriod1;
  m_nPeriod2 = other.m_nPeriod2;
  m_nPeriod3 = other.m_nPeriod3;
  m_nAverageDays = other.m_nAverageDays;
  m_nBullish = other.m_nBullish;
  m_nBearish = other.m_nBearish;
}

BOOL CIndicatorUOS::Calculate1(double* value, int index, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  return ReadRun<1>(index, value);
}

// The mean of three OSC ratios (the price over its average of N bars), each
// failing below 0.0001 as OSC does. p/a1 + p/a2 + p/a3 is taken as
// p (a1 a2 + a1 a3 + a2 a3) / (a1 a2 a3): one division a bar in place of
// three. Every term is positive where the bar succeeds, so nothing cancels
// and the value is off the sum of the three quotients by a few units in its
// last place at most.
void CIndicatorUOS::ComputeRun(int first, int last, RunOutput& out) {
  const KLineBar* bars = Bars();
  // The price's field chosen once, not at every one of the windows' reads.
  float KLineBar::*const field = PriceIsOpen() ? &KLineBar::open : &KLineBar::close;
  auto price = [bars, field](int j) { return static_cast<double>(bars[j].*field); };
  struct Window {
    int n, limit, steps;
    double sum, peak, guard, byBars;
  };
  auto window = [](int n) {
    // Taken from the window again as often as a CWindowSum would be.
    return Window{n, 64 + 2 * n, 0, 0.0, 0.0, 0.0001 * n, 1.0 / n};
  };
  // Three windows apart rather than an array, so that they stay in registers.
  Window w1 = window(m_nPeriod1), w2 = window(m_nPeriod2), w3 = window(m_nPeriod3);
  int start = w1.n - 1;
  if (w2.n - 1 > start) start = w2.n - 1;
  if (w3.n - 1 > start) start = w3.n - 1;
  if (first < start) first = start;
  // The window ending at bar i summed price by price, newest first.
  auto anchor = [price](Window& w, int i) {
    double sum = 0;
    for (int j = i; j > i - w.n; --j) sum += price(j);
    w.sum = sum;
    w.peak = std::fabs(sum);
    w.steps = 0;
  };
  // The window moved to end at bar i, and its average: the series' own
  // where the sum lies so near the 0.0001 guard that the drift since the
  // last anchor could decide it; elsewhere the product by the reciprocal
  // falls on the same side of the guard as the quotient.
  auto move = [&](Window& w, int i, double p) {
    if (i == first || ++w.steps >= w.limit) {
      anchor(w, i);
    } else {
      w.sum += p - price(i - w.n);
      w.peak = Larger(w.peak, std::fabs(w.sum));
    }
    double a = w.sum * w.byBars;
    if (std::fabs(w.sum - w.guard) <= 1e-9 * (w.peak + w.guard))
      m_pSeries->Average(&a, i, w.n, 0);
    return a;
  };
  double* const values = out.line[0] - out.base;
  unsigned char* const flags = out.flags - out.base;
  for (int i = first; i <= last; ++i) {
    const double p = price(i);
    const double a1 = move(w1, i, p), a2 = move(w2, i, p), a3 = move(w3, i, p);
    if (a1 < 0.0001 || a2 < 0.0001 || a3 < 0.0001) continue;
    const double pairs = a1 * (a2 + a3) + a2 * a3;
    values[i] = p * pairs / (3 * a1 * a2 * a3);
    flags[i] |= 1;
  }
}

BOOL CIndicatorUOS::Calculate2(double* value, double* average, int index, BOOL usePrevious) {
  return CalculateWithMA(value, average, index, usePrevious, m_nAverageDays);
}

BOOL CIndicatorUOS::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMaxInfo2Lines(first, last, minimum, maximum);
}

int CIndicatorUOS::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  SelfHeal();
  int longest = m_nPeriod1;
  if (m_nPeriod2 > longest) longest = m_nPeriod2;
  if (m_nPeriod3 > longest) longest = m_nPeriod3;
  double low, high, uos, average;
  if (!GetRangeLevels(index, reason, longest + m_nAverageDays, 120, &low, &high, 0.4, 0.6))
    return 0;
  if (!Calculate2(&uos, &average, index, FALSE)) return 0;
  int crossReason = kReasonNone;
  const int cross = GetTwoLineCrossSignal(index, m_nBullish, m_nBearish, &crossReason);
  if (uos < low && crossReason == kReasonGoldenCross) {
    if (reason) *reason = kReasonGoldenCross;
    return cross;
  }
  if (uos > high && crossReason == kReasonDeadCross) {
    if (reason) *reason = kReasonDeadCross;
    return cross;
  }
  return 0;
}

int CIndicatorUOS::RangePass(int lines, int first, int last, double* const* out,
                             unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
