/*
 * Averages a per-bar range over the last m_nPeriod bars and gives a signal when the average leaves
 * a band of levels. ComputeRun slides one window sum along the bars and puts out a value for each,
 * Calculate1 reads a single bar's value, and GetSignal compares that value with the levels
 * obtained for the same bar.
 */
#include "indicators/IndicatorATR.h"

#include <cmath>

#include "indicators/WindowSum.h"
#include "market/KLineSeries.h"

CIndicatorATR::CIndicatorATR() { SetDefaultParameters(); }

CIndicatorATR::CIndicatorATR(CKLineSeries* series) : CIndicator(series) { SetDefaultParameters(); }

void CIndicatorATR::SetDefaultParameters() {
  m_nPeriod = 14;
  m_nOversold = 10;
  m_nOverbought = -10;
}

BOOL CIndicatorATR::IsValidParameters() {
  return IsValidPeriodIntensities(m_nPeriod, m_nOversold, m_nOverbought);
}

// Both branches must list the same fields in the same order, or stored settings load into the
// wrong members.
void CIndicatorATR::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod << m_nOversold << m_nOverbought;
  else
    ar >> m_nPeriod >> m_nOversold >> m_nOverbought;
}

void CIndicatorATR::CopyParams(const CIndicatorATR& other) {
  m_nPeriod = other.m_nPeriod;
  m_nOversold = other.m_nOversold;
  m_nOverbought = other.m_nOverbought;
}

BOOL CIndicatorATR::Calculate1(double* value, int index, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  if (index < m_nPeriod) return FALSE;
  return ReadRun<1>(index, value);
}

void CIndicatorATR::ComputeRun(int first, int last, RunOutput& out) {
  const KLineBar* bars = Bars();
  const int n = m_nPeriod;
  // The third term is the previous bar's own distance from its close to its low.
  auto trueRange = [bars](int j) {
    const KLineBar& bar = bars[j];
    const KLineBar& prev = bars[j - 1];
    // The largest of three distances wins: with high 12, low 10 and a previous close of 9 whose
    // low was 8.5, they are 2, 3 and 0.5, giving 3.
    double range = std::fabs((double)bar.high - bar.low);
    const double gap = std::fabs((double)prev.close - bar.high);
    const double prevCloseLow = std::fabs((double)prev.close - prev.low);
    if (gap > range) range = gap;
    if (prevCloseLow > range) range = prevCloseLow;
    return range;
  };
  auto sum = MakeWindowSum(trueRange, n, true);
  // Each range needs the bar before it, so the first full window ends at bar n, not n - 1: with n
  // = 14 it covers bars 1 to 14. The start of -2 can never pass for the bar just before i.
  for (int i = first > n ? first : n, previous = -2; i <= last; previous = i++) {
    sum.MoveTo(i, previous);
    out.Put(i, sum.Sum() / n);
  }
}

BOOL CIndicatorATR::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMaxInfo1Line(first, last, minimum, maximum);
}

int CIndicatorATR::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  SelfHeal();
  double low, high, atr;
  if (!GetRangeLevels(index, reason, m_nPeriod, 120, &low, &high, 0.3, 0.7)) return 0;
  if (!Calculate1(&atr, index, 0)) return 0;
  // Both tests are strict, so a value equal to a level gives no signal.
  if (atr > high) {
    if (reason) *reason = kReasonOversold;
    return m_nOversold;
  }
  if (atr < low) {
    if (reason) *reason = kReasonOverbought;
    return m_nOverbought;
  }
  return 0;
}

int CIndicatorATR::RangePass(int lines, int first, int last, double* const* out,
                             unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
