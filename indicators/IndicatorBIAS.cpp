/*
 * Works out how far the price stands from its moving average, in percent of that average, and
 * signals when the distance passes fixed limits. ComputeRun slides a window sum over the bars, in
 * pairs where SSE2 is available, and flags each value it writes; Calculate1 reads one value back
 * for GetSignal. Both loops must give the same result for a bar.
 */
#include "indicators/IndicatorBIAS.h"

#include "indicators/WindowSum.h"
#include "market/KLineSeries.h"

CIndicatorBIAS::CIndicatorBIAS() : CIndicatorBIAS(nullptr) {}

CIndicatorBIAS::CIndicatorBIAS(CKLineSeries* series) : CIndicator(series) {
  SetDefaultParameters();
}

void CIndicatorBIAS::SetDefaultParameters() {
  m_nPeriod = 10;
  m_nOversold = 10;
  m_nOverbought = -10;
}

void CIndicatorBIAS::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod << m_nOversold << m_nOverbought;
  else
    ar >> m_nPeriod >> m_nOversold >> m_nOverbought;
}

void CIndicatorBIAS::CopyParams(const CIndicatorBIAS& other) {
  m_nPeriod = other.m_nPeriod;
  m_nOversold = other.m_nOversold;
  m_nOverbought = other.m_nOverbought;
}

BOOL CIndicatorBIAS::Calculate1(double* value, int index, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  // The window includes the bar itself, so bar n - 1 is the first with a value.
  if (index + 1 < m_nPeriod) return FALSE;
  return ReadRun<1>(index, value);
}

void CIndicatorBIAS::ComputeRun(int first, int last, RunOutput& out) {
  const KLineBar* bars = Bars();
  float KLineBar::*const field = PriceIsOpen() ? &KLineBar::open : &KLineBar::close;
  auto price = [bars, field](int j) { return static_cast<double>(bars[j].*field); };
  const int n = m_nPeriod;
  auto sum = MakeWindowSum(price, n, true);
  double* const values = out.line[0] - out.base;
  unsigned char* const flags = out.flags - out.base;
  // Without prices yet the bar still succeeds, at 0.
  auto bias = [](double now, double average) {
    // A price of 11 over an average of 10 gives 10; the guard also keeps the division away from
    // zero.
    return average > 0.0001 ? (now - average) * 100 / average : 0;
  };
  int i = first > n - 1 ? first : n - 1, previous = -2;
#if defined(__SSE2__)
  // Two bars at a time, the divisions of both in one instruction each, each
  // lane rounded as alone.
  const __m128d byBars = _mm_set1_pd(n), hundred = _mm_set1_pd(100);
  // Stops while i + 1 is still within the run; an odd last bar goes to the loop below. The sum
  // ends each round at i + 1, hence that value for previous.
  for (; i < last; previous = i + 1, i += 2) {
    sum.MoveTo(i, previous);
    const double sum0 = sum.Sum();
    // Taken before Advance, which moves the sum on to the next bar. The limit is the guard of
    // 0.0001 times n because a sum, not an average, is tested.
    const bool near0 = sum.Near(0.0001 * n);
    sum.Advance(i + 1);
    __m128d average = _mm_div_pd(_mm_set_pd(sum.Sum(), sum0), byBars);
    if (near0 || sum.Near(0.0001 * n)) {
      // The series' own average where the guard's last bits decide.
      double a0 = _mm_cvtsd_f64(average), a1 = _mm_cvtsd_f64(_mm_unpackhi_pd(average, average));
      if (near0) m_pSeries->Average(&a0, i, n, 0);
      if (sum.Near(0.0001 * n)) m_pSeries->Average(&a1, i + 1, n, 0);
      values[i] = bias(price(i), a0);
      values[i + 1] = bias(price(i + 1), a1);
    } else {
      const __m128d now = _mm_set_pd(price(i + 1), price(i));
      const __m128d r =
          _mm_div_pd(_mm_mul_pd(_mm_sub_pd(now, average), hundred), average);
      // Bit 0 stands for bar i and bit 1 for bar i + 1. Both lanes were divided regardless, so the
      // quotient of a lane under the guard is dropped for 0.
      const int above = _mm_movemask_pd(_mm_cmpgt_pd(average, _mm_set1_pd(0.0001)));
      values[i] = above & 1 ? _mm_cvtsd_f64(r) : 0;
      values[i + 1] = above & 2 ? _mm_cvtsd_f64(_mm_unpackhi_pd(r, r)) : 0;
    }
    flags[i] |= 1;
    flags[i + 1] |= 1;
  }
#endif
  // Takes the bar left over from the pairs, or the whole run without SSE2; previous carries on
  // from the last pair.
  for (; i <= last; previous = i++) {
    sum.MoveTo(i, previous);
    values[i] = bias(price(i), GuardedAverage(sum, i, n));
    flags[i] |= 1;
  }
}

int CIndicatorBIAS::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  double bias;
  if (!Calculate1(&bias, index, FALSE)) return 0;
  // The limits are fixed and uneven, -10 and 5, and both are exclusive: a value of exactly 5 gives
  // no signal.
  if (bias < -10) {
    if (reason) *reason = kReasonOversold;
    return m_nOversold;
  }
  if (bias > 5) {
    if (reason) *reason = kReasonOverbought;
    return m_nOverbought;
  }
  return 0;
}

int CIndicatorBIAS::RangePass(int lines, int first, int last, double* const* out,
                              unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
