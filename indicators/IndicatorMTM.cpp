/*
 * Expresses the price as a percentage of the price m_nPeriod bars earlier, so 100 means unchanged.
 * ComputeRun produces the values, Calculate1 reads one of them and Calculate2 pairs it with its
 * average. GetSignal looks for crosses of the two lines while both are low or both are high.
 */
#include "indicators/IndicatorMTM.h"

#include "market/KLineSeries.h"

CIndicatorMTM::CIndicatorMTM() { SetDefaultParameters(); }

CIndicatorMTM::CIndicatorMTM(CKLineSeries* series) : CIndicator(series) { SetDefaultParameters(); }

void CIndicatorMTM::SetDefaultParameters() {
  m_nPeriod = 10;
  m_nAverageDays = 10;
  m_nBullish = 10;
  m_nBearish = -10;
}

BOOL CIndicatorMTM::IsValidParameters() {
  return IsValidTwoPeriods(m_nPeriod, m_nAverageDays, m_nBullish, m_nBearish);
}

void CIndicatorMTM::Serialize(CArchive& ar) {
  // Storing and loading must keep one field order, since the values are written without names.
  if (ar.IsStoring())
    ar << m_nPeriod << m_nAverageDays << m_nBullish << m_nBearish;
  else
    ar >> m_nPeriod >> m_nAverageDays >> m_nBullish >> m_nBearish;
}

void CIndicatorMTM::CopyParams(const CIndicatorMTM& other) {
  m_nPeriod = other.m_nPeriod;
  m_nAverageDays = other.m_nAverageDays;
  m_nBullish = other.m_nBullish;
  m_nBearish = other.m_nBearish;
}

BOOL CIndicatorMTM::Calculate1(double* value, int index, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  // The bar N places back must exist, so with a period of 10 the first value is at bar 10, not 9.
  if (index < m_nPeriod) return FALSE;
  return ReadRun<1>(index, value);
}

void CIndicatorMTM::ComputeRun(int first, int last, RunOutput& out) {
  const KLineBar* bars = Bars();
  const bool open = PriceIsOpen();
  const int n = m_nPeriod;
  for (int i = first > n ? first : n; i <= last; ++i) {
    const double base = PriceOf(bars[i - n], open);
    // A base of zero or below cannot be divided by, and the negated test also catches NaN; such a
    // bar gets no value.
    if (!(base > 0)) continue;
    // 11 against a base of 10 gives 110, 9 gives 90.
    out.Put(i, PriceOf(bars[i], open) * 100.0 / base);
  }
}

BOOL CIndicatorMTM::Calculate2(double* value, double* average, int index, BOOL usePrevious) {
  return CalculateWithMA(value, average, index, usePrevious, m_nAverageDays);
}

BOOL CIndicatorMTM::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMaxInfo2Lines(first, last, minimum, maximum);
}

int CIndicatorMTM::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  SelfHeal();
  double low, high, mtm, average;
  if (!GetRangeLevels(index, reason, m_nPeriod + m_nAverageDays, 120, &low, &high, 0.3, 0.6))
    return 0;
  if (!Calculate2(&mtm, &average, index, 0)) return 0;
  // Both lines must be under the level: with low at 95, a value of 94 and an average of 96 give no
  // signal even on a cross.
  if (mtm < low && average < low && IsCrossUp(index, 1, 2)) {
    if (reason) *reason = kReasonGoldenCross;
    return m_nBullish;
  }
  if (mtm > high && average > high && IsCrossDown(index, 1, 2)) {
    if (reason) *reason = kReasonDeadCross;
    return m_nBearish;
  }
  return 0;
}

int CIndicatorMTM::RangePass(int lines, int first, int last, double* const* out,
                             unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
