/*
 * Divides the sum of two-bar changes in high and low by the sum of their absolute sizes, which
 * gives a value from about -1 to 1. Calculate1 checks that enough bars precede the index and reads
 * the value through ReadRun, while ComputeRun fills a run of bars from two sliding sums. GetSignal
 * compares two neighbouring bars with the levels -0.6 and 0.6.
 */
#include "indicators/IndicatorREI.h"

#include <cmath>

#include "indicators/WindowSum.h"
#include "market/KLineSeries.h"

CIndicatorREI::CIndicatorREI() { SetDefaultParameters(); }

CIndicatorREI::CIndicatorREI(CKLineSeries* series) : CIndicator(series) { SetDefaultParameters(); }

void CIndicatorREI::SetDefaultParameters() {
  m_nPeriod = 8;
  m_nBullish = 10;
  m_nBearish = -10;
}

BOOL CIndicatorREI::IsValidParameters() {
  return IsValidPeriodIntensities(m_nPeriod, m_nBullish, m_nBearish);
}

void CIndicatorREI::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod << m_nBullish << m_nBearish;
  else
    ar >> m_nPeriod >> m_nBullish >> m_nBearish;
}

void CIndicatorREI::CopyParams(const CIndicatorREI& other) {
  m_nPeriod = other.m_nPeriod;
  m_nBullish = other.m_nBullish;
  m_nBearish = other.m_nBearish;
}

BOOL CIndicatorREI::Calculate1(double* value, int index, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  // The window's first bar is index - m_nPeriod + 1 and looks 8 bars further back, so with a
  // period of 8 bar 15 is the first to have a value.
  if (index < m_nPeriod + 7) return FALSE;
  return ReadRun<1>(index, value);
}

void CIndicatorREI::ComputeRun(int first, int last, RunOutput& out) {
  const KLineBar* b = Bars();
  const int n = m_nPeriod;
  // A bar counts only while it still overlaps the trading of 5 to 8 bars back.
  auto weighted = [b](int j) {
    const double dh = (double)b[j].high - b[j - 2].high;
    const double dl = (double)b[j].low - b[j - 2].low;
    // Every comparison is made (no short cut), so no branch depends on the data.
    const int up = (b[j - 2].high >= b[j - 7].close) | (b[j - 2].high >= b[j - 8].close) |
                   (b[j].high >= b[j - 5].low) | (b[j].high >= b[j - 6].low);
    const int down = (b[j - 2].low <= b[j - 7].close) | (b[j - 2].low <= b[j - 8].close) |
                     (b[j].low <= b[j - 5].high) | (b[j].low <= b[j - 6].high);
    // up and down are each 0 or 1: a bar missing either overlap adds 0 here, while its size still
    // counts in the divisor.
    return (dh + dl) * up * down;
  };
  auto absolute = [b](int j) {
    return std::fabs((double)b[j].high - b[j - 2].high) + std::fabs((double)b[j].low - b[j - 2].low);
  };
  auto s = MakeWindowSum(weighted, n, true);
  auto a = MakeWindowSum(absolute, n, true);
  const int start = n + 7;
  // previous starts at -2, which is never i - 1 for a bar from 0 up, so the first move cannot pass
  // for a step to the next bar.
  for (int i = first > start ? first : start, previous = -2; i <= last; previous = i++) {
    s.MoveTo(i, previous);
    a.MoveTo(i, previous);
    // The next test turns on 0.0001, so close to that limit both sums are anchored at this bar
    // first; otherwise rounding carried along from earlier bars could decide whether the bar gets
    // a value.
    if (a.Near(0.0001) || a.Near(-0.0001)) {
      s.Anchor(i);
      a.Anchor(i);
    }
    if (std::fabs(a.Sum()) < 0.0001) continue;
    out.Put(i, s.Sum() / a.Sum());
  }
}

BOOL CIndicatorREI::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMaxInfo1Line(first, last, minimum, maximum);
}

int CIndicatorREI::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  if (index <= 0) return 0;
  double rei, previous;
  if (!Calculate1(&rei, index, 0) || !Calculate1(&previous, index - 1, 0)) return 0;
  // Leaving the low zone upward: -0.7 followed by -0.5 returns m_nBullish.
  if (previous < -0.6 && rei > -0.6) {
    if (reason) *reason = kReasonBullishArrangement;
    return m_nBullish;
  }
  if (previous > 0.6 && rei < 0.6) {
    if (reason) *reason = kReasonBearishArrangement;
    return m_nBearish;
  }
  return 0;
}

int CIndicatorREI::RangePass(int lines, int first, int last, double* const* out,
                             unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
