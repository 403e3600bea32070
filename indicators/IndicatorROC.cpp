#include "indicators/IndicatorROC.h"

#include "market/KLineSeries.h"

CIndicatorROC::CIndicatorROC() : CIndicatorROC(nullptr) {}

CIndicatorROC::CIndicatorROC(CKLineSeries* series) : CIndicator(series) {
  SetDefaultParameters();
}

void CIndicatorROC::SetDefaultParameters() {
  m_nPeriod = 10;
  m_nAverageDays = 10;
  m_nBullish = 10;
  m_nBearish = -10;
}

void CIndicatorROC::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod << m_nAverageDays << m_nBullish << m_nBearish;
  else
    ar >> m_nPeriod >> m_nAverageDays >> m_nBullish >> m_nBearish;
}

void CIndicatorROC::CopyParams(const CIndicatorROC& other) {
  m_nPeriod = other.m_nPeriod;
  m_nAverageDays = other.m_nAverageDays;
  m_nBullish = other.m_nBullish;
  m_nBearish = other.m_nBearish;
}

BOOL CIndicatorROC::Compute(double* value, int index) const {
  if (index < m_nPeriod) return FALSE;
  const double base = Price(index - m_nPeriod), now = Price(index);
  if (!(base > 0) || !(now > 0)) return FALSE;
  *value = (now - base) * 100 / base;
  return TRUE;
}

BOOL CIndicatorROC::Calculate1(double* value, int index, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  if (index < m_nPeriod) return FALSE;
  return ReadRun<1>(index, value);
}

void CIndicatorROC::ComputeRun(int first, int last, RunOutput& out) {
  const KLineBar* bars = Bars();
  const bool open = PriceIsOpen();
  const int n = m_nPeriod;
  for (int i = first > n ? first : n; i <= last; ++i) {
    const double base = PriceOf(bars[i - n], open), now = PriceOf(bars[i], open);
    if (!(base > 0) || !(now > 0)) continue;
    out.Put(i, (now - base) * 100 / base);
  }
}

BOOL CIndicatorROC::CalculateUncached(double* value, int index) {
  if (!BeginCalculate(index)) return FALSE;
  double v;
  if (!Compute(&v, index)) return FALSE;
  if (value) *value = v;
  return TRUE;
}

int CIndicatorROC::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  SelfHeal();
  double lo, hi;
  if (!GetRangeLevels(index, reason, m_nPeriod + m_nAverageDays, 120, &lo, &hi, 0.309, 0.6))
    return 0;
  double roc, average;
  if (!Calculate2(&roc, &average, index, FALSE)) return 0;
  if (roc < lo && average < lo && IsCrossUp(index, 1, 2)) {
    if (reason) *reason = kReasonGoldenCross;
    return m_nBullish;
  }
  if (roc > hi && average > hi && IsCrossDown(index, 1, 2)) {
    if (reason) *reason = kReasonDeadCross;
    return m_nBearish;
  }
  return 0;
}

int CIndicatorROC::RangePass(int lines, int first, int last, double* const* out,
                             unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
