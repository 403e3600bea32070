/*
 * Measures by how many percent the average high-low range of a window differs from that of an
 * earlier window. ComputeRun moves both windows along a stretch of bars together, and Calculate1
 * reads one value from the run. GetSignal asks for three neighbouring values and looks for a turn
 * on one side of zero.
 */
#include "indicators/IndicatorCV.h"

#include <cmath>

#include "indicators/WindowSum.h"
#include "market/KLineSeries.h"

CIndicatorCV::CIndicatorCV() { SetDefaultParameters(); }

CIndicatorCV::CIndicatorCV(CKLineSeries* series) : CIndicator(series) { SetDefaultParameters(); }

void CIndicatorCV::SetDefaultParameters() {
  m_nPeriod = 10;
  m_nLagPeriod = 10;
  m_nOversold = 10;
  m_nOverbought = -10;
}

BOOL CIndicatorCV::IsValidParameters() {
  return IsValidTwoPeriods(m_nPeriod, m_nLagPeriod, m_nOversold, m_nOverbought);
}

void CIndicatorCV::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod << m_nLagPeriod << m_nOversold << m_nOverbought;
  else
    ar >> m_nPeriod >> m_nLagPeriod >> m_nOversold >> m_nOverbought;
}

void CIndicatorCV::CopyParams(const CIndicatorCV& other) {
  m_nPeriod = other.m_nPeriod;
  m_nLagPeriod = other.m_nLagPeriod;
  m_nOversold = other.m_nOversold;
  m_nOverbought = other.m_nOverbought;
}

// Sum of high minus low over the period bars ending at bar last.
double CIndicatorCV::RangeSum(int last) const {
  // Adds the window up from scratch, so the result carries no rounding from earlier windows. The
  // caller must make sure the window starts at bar 0 or later.
  double sum = 0;
  for (int j = last - m_nPeriod + 1; j <= last; ++j) {
    const KLineBar& bar = Bar(j);
    sum += (double)bar.high - bar.low;
  }
  return sum;
}

BOOL CIndicatorCV::Calculate1(double* value, int index, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  // The lagged window must be full too. With both settings at 10 the first value is at bar 18,
  // where the lagged window covers bars 0 to 9.
  if (index + 2 < m_nPeriod + m_nLagPeriod) return FALSE;
  return ReadRun<1>(index, value);
}

void CIndicatorCV::ComputeRun(int first, int last, RunOutput& out) {
  const KLineBar* bars = Bars();
  // The lag is one less than the setting: a setting of 10 compares with the window ending 9 bars
  // earlier.
  const int n = m_nPeriod, lag = m_nLagPeriod - 1;
  auto range = [bars](int j) { return (double)bars[j].high - bars[j].low; };
  auto now = MakeWindowSum(range, n, false);
  auto lagged = MakeWindowSum(range, n, false);
  double* const values = out.line[0] - out.base;
  unsigned char* const flags = out.flags - out.base;
  // The average of the lagged window, and whether the bar has a value.
  auto baseAt = [&](int i, double average, double* base) {
    *base = average;
    // The guard applies to the average, so for the sum its edge lies at 0.0001 * n. Both signs are
    // tested because the guard takes the absolute value.
    if (lagged.Near(0.0001 * n) || lagged.Near(-0.0001 * n)) *base = RangeSum(i - lag) / n;
    return !(std::fabs(*base) < 0.0001);
  };
  const int start = n + m_nLagPeriod - 2;
  int i = first > start ? first : start, previous = -2;
#if defined(__SSE2__)
  // Two bars at a time, each division of both in one instruction and each
  // lane rounded as alone.
  const __m128d byBars = _mm_set1_pd(n), hundred = _mm_set1_pd(100);
  for (; i < last; previous = i + 1, i += 2) {
    now.MoveTo(i, previous);
    // The previous position is shifted by the same lag, so both windows see the same step.
    lagged.MoveTo(i - lag, previous - lag);
    // The lagged average sits in the low lane, where _mm_cvtsd_f64 can fetch it. The current one
    // sits in the high lane, where _mm_unpackhi_pd later gathers it for both bars.
    const __m128d averages0 = _mm_div_pd(_mm_set_pd(now.Sum(), lagged.Sum()), byBars);
    double base0;
    const bool good0 = baseAt(i, _mm_cvtsd_f64(averages0), &base0);
    now.Advance(i + 1);
    lagged.Advance(i + 1 - lag);
    const __m128d averages1 = _mm_div_pd(_mm_set_pd(now.Sum(), lagged.Sum()), byBars);
    double base1;
    const bool good1 = baseAt(i + 1, _mm_cvtsd_f64(averages1), &base1);
    const __m128d base = _mm_set_pd(base1, base0);
    // A current average of 6 against a base of 5 gives (6 - 5) * 100 / 5 = 20.
    const __m128d r = _mm_div_pd(
        _mm_mul_pd(_mm_sub_pd(_mm_unpackhi_pd(averages0, averages1), base), hundred), base);
    // Bit 0 stands for bar i and bit 1 for bar i + 1, matching the lanes of r.
    StorePair(values, flags, i, r, (good0 ? 1 : 0) | (good1 ? 2 : 0));
  }
#endif
  for (; i <= last; previous = i++) {
    now.MoveTo(i, previous);
    lagged.MoveTo(i - lag, previous - lag);
    double base;
    if (!baseAt(i, lagged.Sum() / n, &base)) continue;
    values[i] = (now.Sum() / n - base) * 100 / base;
    flags[i] |= 1;
  }
}

BOOL CIndicatorCV::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMaxInfo1Line(first, last, minimum, maximum);
}

int CIndicatorCV::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  // Three values are needed, so the two bars before index must exist.
  if (index <= 1) return 0;
  double a, b, c;
  if (!Calculate1(&a, index - 2, 0) || !Calculate1(&b, index - 1, 0) || !Calculate1(&c, index, 0))
    return 0;
  // A low turning up below zero, such as -5, -8, -6. The first two may be equal, but the last must
  // be strictly higher.
  if (a < 0 && b < 0 && c < 0 && b <= a && b < c) {
    if (reason) *reason = kReasonOversold;
    return m_nOversold;
  }
  // The mirror case above zero, such as 5, 8, 6.
  if (a > 0 && b > 0 && c > 0 && a <= b && b > c) {
    if (reason) *reason = kReasonOverbought;
    return m_nOverbought;
  }
  return 0;
}

int CIndicatorCV::RangePass(int lines, int first, int last, double* const* out,
                            unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
