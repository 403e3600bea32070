/*
 * Relates how far highs rise above the previous bar's mean price to how far lows fall below it,
 * both summed over a window. ComputeRun produces this ratio for a stretch of bars, Calculate1
 * reads one value, and Calculate5 adds four averages over the ratio. GetSignal needs the ratio
 * alone and compares it with fixed limits.
 */
#include "indicators/IndicatorCR.h"

#include "indicators/WindowSum.h"
#include "market/KLineSeries.h"

CIndicatorCR::CIndicatorCR() { SetDefaultParameters(); }

CIndicatorCR::CIndicatorCR(CKLineSeries* series) : CIndicator(series) { SetDefaultParameters(); }

void CIndicatorCR::SetDefaultParameters() {
  m_nPeriod = 26;
  m_nAverageDays[0] = 10;
  m_nAverageDays[1] = 20;
  m_nAverageDays[2] = 40;
  m_nAverageDays[3] = 62;
  m_nOversold = 10;
  m_nOverbought = -10;
}

BOOL CIndicatorCR::IsValidParameters() {
  if (!IsValidPeriod(m_nPeriod)) return FALSE;
  for (int k = 0; k < 4; ++k) {
    if (!IsValidPeriod(m_nAverageDays[k])) return FALSE;
  }
  return IsValidIntensity(m_nOversold) && IsValidIntensity(m_nOverbought);
}

void CIndicatorCR::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod << m_nAverageDays[0] << m_nAverageDays[1] << m_nAverageDays[2]
       << m_nAverageDays[3] << m_nOversold << m_nOverbought;
  else
    ar >> m_nPeriod >> m_nAverageDays[0] >> m_nAverageDays[1] >> m_nAverageDays[2] >>
        m_nAverageDays[3] >> m_nOversold >> m_nOverbought;
}

void CIndicatorCR::CopyParams(const CIndicatorCR& other) {
  m_nPeriod = other.m_nPeriod;
  for (int k = 0; k < 4; ++k) m_nAverageDays[k] = other.m_nAverageDays[k];
  m_nOversold = other.m_nOversold;
  m_nOverbought = other.m_nOverbought;
}

BOOL CIndicatorCR::Calculate1(double* value, int index, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  // Each term reads the bar before it, so the first window covers bars 1 to m_nPeriod. With a
  // period of 26 the first value is at bar 26.
  if (index < m_nPeriod || index <= 0) return FALSE;
  return ReadRun<1>(index, value);
}

void CIndicatorCR::ComputeRun(int first, int last, RunOutput& out) {
  const KLineBar* b = Bars();
  const int n = m_nPeriod;
  // The previous bar's mean of all four prices.
  auto mean = [b](int j) {
    const KLineBar& prev = b[j - 1];
    return ((double)prev.close + prev.open + prev.low + prev.high) / 4;
  };
  // With a previous mean of 10, a high of 12 and a low of 9 add 2 to the up sum and 1 to the down
  // sum.
  auto upTerm = [b, mean](int j) { return PositivePart(b[j].high - mean(j)); };
  auto downTerm = [b, mean](int j) { return PositivePart(mean(j) - b[j].low); };
  auto up = MakeWindowSum(upTerm, n, true);
  auto down = MakeWindowSum(downTerm, n, true);
  // Shifted by the run's base so that values and flags are indexed by bar number.
  double* const values = out.line[0] - out.base;
  unsigned char* const flags = out.flags - out.base;
  // Both sums at bar i; the windows' own where the guard's last bits decide.
  auto moveTo = [&](int i, int previous) {
    up.MoveTo(i, previous);
    down.MoveTo(i, previous);
    // Only the down sum is tested because it is the divisor, but both are anchored so that the
    // ratio uses sums formed the same way.
    if (down.Near(0.0001)) {
      up.Anchor(i);
      down.Anchor(i);
    }
  };
  // The start is never below 1, since mean(j) reads bar j - 1.
  const int start = n > 1 ? n : 1;
  int i = first > start ? first : start, previous = -2;
#if defined(__SSE2__)
  // Two bars at a time, both divisions in one instruction, each lane
  // rounded as alone.
  for (; i < last; previous = i + 1, i += 2) {
    // The loop runs while i < last, so bar i + 1 exists. A single bar left over goes to the loop
    // below.
    moveTo(i, previous);
    // These sums must be read before the next move, which carries both windows on to bar i + 1.
    const double up0 = up.Sum(), down0 = down.Sum();
    moveTo(i + 1, i);
    const __m128d downs = _mm_set_pd(down.Sum(), down0);
    const __m128d r = _mm_div_pd(_mm_mul_pd(_mm_set_pd(up.Sum(), up0), _mm_set1_pd(100)), downs);
    // The inverted mask has a set bit for a usable lane. If only bar i's down sum is under the
    // guard, the comparison gives 1 and bit 0 of good is clear while bit 1 is set.
    const int good = ~_mm_movemask_pd(_mm_cmplt_pd(downs, _mm_set1_pd(0.0001)));
    StorePair(values, flags, i, r, good);
  }
#endif
  for (; i <= last; previous = i++) {
    moveTo(i, previous);
    if (down.Sum() < 0.0001) continue;
    // Multiplies before dividing, as the paired loop does, so both paths round alike.
    values[i] = up.Sum() * 100 / down.Sum();
    flags[i] |= 1;
  }
}

BOOL CIndicatorCR::Calculate5(double* cr, double* average1, double* average2, double* average3,
                              double* average4, int index, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  int longest = 0;
  for (int k = 0; k < 4; ++k) {
    if (m_nAverageDays[k] > longest) longest = m_nAverageDays[k];
  }
  // The longest average needs that many ratios, the first at bar m_nPeriod. With 26 and 62 the
  // first complete bar is 87, which averages bars 26 to 87.
  if (index + 1 < m_nPeriod + longest) return FALSE;
  double* out[5] = {cr, average1, average2, average3, average4};
  // The averages move along a run by running sums.
  return ReadAverages(index, m_nAverageDays, 4, longest, false, out);
}

BOOL CIndicatorCR::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMax5(first, last, minimum, maximum);
}

int CIndicatorCR::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  double cr;
  if (!Calculate1(&cr, index, 0)) return 0;
  // The limits are strict: a ratio of exactly 40 or 300 gives no signal.
  if (cr < 40) {
    if (reason) *reason = kReasonOversold;
    return m_nOversold;
  }
  if (cr > 300) {
    if (reason) *reason = kReasonOverbought;
    return m_nOverbought;
  }
  return 0;
}

int CIndicatorCR::RangePass(int lines, int first, int last, double* const* out,
                            unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
