/*
 * Turns the distance of each bar's typical value from its window mean into an index, scaled by the
 * mean absolute deviation of that window. ComputeRun works out a stretch of bars at once and
 * Calculate1 reads a single bar back from the run. GetSignal combines that value with a two-line
 * cross, so a signal needs both an extreme index and a matching cross.
 */
#include "indicators/IndicatorCCI.h"

#include <cmath>

#include "indicators/WindowSum.h"
#include "market/KLineSeries.h"

CIndicatorCCI::CIndicatorCCI() : CIndicatorCCI(nullptr) {}

CIndicatorCCI::CIndicatorCCI(CKLineSeries* series) : CIndicator(series) {
  SetDefaultParameters();
}

void CIndicatorCCI::SetDefaultParameters() {
  m_nPeriod = 14;
  m_dFactor = 0.015;
  m_nAverageDays = 10;
  m_nBullish = 10;
  m_nBearish = -10;
}

BOOL CIndicatorCCI::IsValidParameters() {
  return IsValidPeriod(m_nPeriod) && IsValidFactor(m_dFactor) && IsValidPeriod(m_nAverageDays) &&
         IsValidIntensity(m_nBullish) && IsValidIntensity(m_nBearish);
}

// Both branches must list the fields in the same order, since the archive stores bare values
// without names.
void CIndicatorCCI::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod << m_dFactor << m_nAverageDays << m_nBullish << m_nBearish;
  else
    ar >> m_nPeriod >> m_dFactor >> m_nAverageDays >> m_nBullish >> m_nBearish;
}

void CIndicatorCCI::CopyParams(const CIndicatorCCI& other) {
  m_nPeriod = other.m_nPeriod;
  m_dFactor = other.m_dFactor;
  m_nAverageDays = other.m_nAverageDays;
  m_nBullish = other.m_nBullish;
  m_nBearish = other.m_nBearish;
}

// The close counts twice: this is not the three-price average.
double CIndicatorCCI::TypicalValue(int i) const {
  // With close 11, low 8 and high 12 this gives (22 + 8 + 12) / 4 = 10.5.
  const KLineBar& bar = Bar(i);
  return (2.0 * bar.close + bar.low + bar.high) / 4;
}

BOOL CIndicatorCCI::Calculate1(double* value, int index, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  // The first full window ends at bar m_nPeriod - 1, bar 13 for a period of 14. ComputeRun clamps
  // its start to the same bar.
  if (index + 1 < m_nPeriod) return FALSE;
  return ReadRun<1>(index, value);
}

void CIndicatorCCI::ComputeRun(int first, int last, RunOutput& out) {
  const int n = m_nPeriod;
  if (first < n - 1) first = n - 1;
  if (first > last) return;
  // The typical values of the run and the window before it, once each.
  const int from = first - n + 1;
  m_typical.resize(static_cast<size_t>(last - from + 1));
  for (int j = from; j <= last; ++j) m_typical[j - from] = TypicalValue(j);
  // Shifted so that t is indexed by bar number. Only from..last are backed by the buffer.
  const double* t = m_typical.data() - from;
  auto typical = [t](int j) { return t[j]; };
  auto sum = MakeWindowSum(typical, n, false);
  // The start value -2 cannot be the neighbour of a real bar, so the first window has no
  // predecessor to step from.
  for (int i = first, previous = -2; i <= last; previous = i++) {
    sum.MoveTo(i, previous);
    const double mean = sum.Sum() / n;
    double deviation = 0;
    // The mean changes with every bar, so the deviations cannot be carried along and are summed
    // afresh over n bars.
    for (int j = i - n + 1; j <= i; ++j) deviation += std::fabs(t[j] - mean);
    deviation /= n;
    // The tolerance grows with the peak: at a peak of 1000 it is about 0.000001 around the guard
    // value.
    if (std::fabs(deviation - 0.0001) <= 1e-9 * (sum.Peak() + 0.0001)) {
      // On the guard's edge the window's own mean decides.
      sum.Anchor(i);
      const double own = sum.Sum() / n;
      deviation = 0;
      for (int j = i - n + 1; j <= i; ++j) deviation += std::fabs(t[j] - own);
      deviation /= n;
      if (std::fabs(deviation) < 0.0001) continue;
      out.Put(i, (t[i] - own) / (m_dFactor * deviation));
      continue;
    }
    // A flat window has almost no deviation to divide by, so the bar is left without a value.
    if (std::fabs(deviation) < 0.0001) continue;
    out.Put(i, (t[i] - mean) / (m_dFactor * deviation));
  }
}

int CIndicatorCCI::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  double cci;
  if (!Calculate1(&cci, index, FALSE)) return 0;
  int crossReason = kReasonNone;
  const int cross = GetTwoLineCrossSignal(index, m_nBullish, m_nBearish, &crossReason);
  // A golden cross counts only while the index is below -100, a dead cross only above 100. A
  // golden cross at -80 therefore returns 0.
  if (cci < -100 && crossReason == kReasonGoldenCross) {
    if (reason) *reason = kReasonGoldenCross;
    return cross;
  }
  if (cci > 100 && crossReason == kReasonDeadCross) {
    if (reason) *reason = kReasonDeadCross;
    return cross;
  }
  return 0;
}

int CIndicatorCCI::RangePass(int lines, int first, int last, double* const* out,
                             unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
