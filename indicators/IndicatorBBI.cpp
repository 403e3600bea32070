/*
 * Averages the price over four windows of different length, takes the mean of the four, and
 * signals when the bars move from one side of that line to the other. ComputeRun slides four
 * window sums together and writes one value per bar, which Calculate1 reads back. GetSignal needs
 * that value for two neighbouring bars as well as price levels for the newer one.
 */
#include "indicators/IndicatorBBI.h"

#include "indicators/WindowSum.h"
#include "market/KLineSeries.h"

CIndicatorBBI::CIndicatorBBI() : CIndicatorBBI(nullptr) {}

CIndicatorBBI::CIndicatorBBI(CKLineSeries* series) : CIndicator(series) {
  SetDefaultParameters();
}

void CIndicatorBBI::SetDefaultParameters() {
  m_nPeriod1 = 3;
  m_nPeriod2 = 6;
  m_nPeriod3 = 12;
  m_nPeriod4 = 24;
  m_nBullish = 10;
  m_nBearish = -10;
}

void CIndicatorBBI::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod1 << m_nPeriod2 << m_nPeriod3 << m_nPeriod4 << m_nBullish << m_nBearish;
  else
    ar >> m_nPeriod1 >> m_nPeriod2 >> m_nPeriod3 >> m_nPeriod4 >> m_nBullish >> m_nBearish;
}

void CIndicatorBBI::CopyParams(const CIndicatorBBI& other) {
  m_nPeriod1 = other.m_nPeriod1;
  m_nPeriod2 = other.m_nPeriod2;
  m_nPeriod3 = other.m_nPeriod3;
  m_nPeriod4 = other.m_nPeriod4;
  m_nBullish = other.m_nBullish;
  m_nBearish = other.m_nBearish;
}

// The longest period sets the minimum: any average that cannot be taken fails the bar.
// The longest period sets the minimum: any average that cannot be taken fails the bar.
BOOL CIndicatorBBI::Calculate1(double* value, int index, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  return ReadRun<1>(index, value);
}

void CIndicatorBBI::ComputeRun(int first, int last, RunOutput& out) {
  const KLineBar* bars = Bars();
  // The open or close field is picked once for the run, so all four sums read the same price.
  float KLineBar::*const field = PriceIsOpen() ? &KLineBar::open : &KLineBar::close;
  auto price = [bars, field](int j) { return static_cast<double>(bars[j].*field); };
  const int periods[4] = {m_nPeriod1, m_nPeriod2, m_nPeriod3, m_nPeriod4};
  auto s1 = MakeWindowSum(price, periods[0], true), s2 = MakeWindowSum(price, periods[1], true);
  auto s3 = MakeWindowSum(price, periods[2], true), s4 = MakeWindowSum(price, periods[3], true);
  // The first bar where every window is full: periods 3, 6, 12 and 24 give 23. Earlier bars get
  // neither a value nor a flag.
  int start = 0;
  for (int n : periods)
    if (n - 1 > start) start = n - 1;
  // Shifted back by the base so that the loop can index by bar number; bar out.base lands on
  // element 0.
  double* const values = out.line[0] - out.base;
  unsigned char* const flags = out.flags - out.base;
#if defined(__SSE2__)
  // _mm_set_pd takes the high lane first, so periods[0] sits in the low lane, matching s1 in the
  // division below.
  const __m128d byPeriods12 = _mm_set_pd(periods[1], periods[0]);
  const __m128d byPeriods34 = _mm_set_pd(periods[3], periods[2]);
#endif
  for (int i = first > start ? first : start, previous = -2; i <= last; previous = i++) {
    s1.MoveTo(i, previous);
    s2.MoveTo(i, previous);
    s3.MoveTo(i, previous);
    s4.MoveTo(i, previous);
#if defined(__SSE2__)
    // The four averages in two divisions, each rounded as alone, added in
    // the same order.
    const __m128d a = _mm_div_pd(_mm_set_pd(s2.Sum(), s1.Sum()), byPeriods12);
    const __m128d b = _mm_div_pd(_mm_set_pd(s4.Sum(), s3.Sum()), byPeriods34);
    double sum = 0;
    sum += _mm_cvtsd_f64(a);
    sum += _mm_cvtsd_f64(_mm_unpackhi_pd(a, a));
    sum += _mm_cvtsd_f64(b);
    sum += _mm_cvtsd_f64(_mm_unpackhi_pd(b, b));
#else
    double sum = 0;
    sum += s1.Sum() / periods[0];
    sum += s2.Sum() / periods[1];
    sum += s3.Sum() / periods[2];
    sum += s4.Sum() / periods[3];
#endif
    values[i] = sum / 4;
    flags[i] |= 1;
  }
}

int CIndicatorBBI::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  // The cross test reads bar index - 1, so bar 0 can have no signal.
  if (index <= 0) return 0;
  double lo, hi;
  if (!GetPriceRangeLevels(index, reason, 0, 120, &lo, &hi, 0.4, 0.6)) return 0;
  double before, now;
  if (!Calculate1(&before, index - 1, FALSE) || !Calculate1(&now, index, FALSE)) return 0;
  const KLineBar& bar = Bar(index);
  const KLineBar& prev = Bar(index - 1);
  // The previous bar must have reached below its line and this whole bar must lie above its own,
  // while the close is still under the low level. With lines at 10.0 and 10.1, a previous low of
  // 9.9, a low of 10.2 and a close of 10.3 pass if lo is 11.
  if (bar.close < lo && prev.low < before && bar.low > now) {
    if (reason) *reason = kReasonGoldenCross;
    return m_nBullish;
  }
  // The mirror case: the whole bar lies below the line, with the close still above the high level.
  if (bar.close > hi && prev.high > before && bar.high < now) {
    if (reason) *reason = kReasonDeadCross;
    return m_nBearish;
  }
  return 0;
}

int CIndicatorBBI::RangePass(int lines, int first, int last, double* const* out,
                             unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
