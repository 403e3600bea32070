#include "indicators/IndicatorMAOSC.h"

#include "core/KLineSeries.h"

CIndicatorMAOSC::CIndicatorMAOSC() { SetDefaultParameters(); }

CIndicatorMAOSC::CIndicatorMAOSC(CKLineSeries* series) : CIndicator(series) {
  SetDefaultParameters();
}

void CIndicatorMAOSC::SetDefaultParameters() {
  m_nPeriod1 = 6;
  m_nPeriod2 = 12;
  m_nAverageDays = 6;
  m_nBullish = 10;
  m_nBearish = -10;
}

BOOL CIndicatorMAOSC::IsValidParameters() {
  return IsValidPeriod(m_nPeriod1) && IsValidPeriod(m_nPeriod2) && IsValidPeriod(m_nAverageDays) &&
         IsValidIntensity(m_nBullish) && IsValidIntensity(m_nBearish);
}

void CIndicatorMAOSC::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod1 << m_nPeriod2 << m_nAverageDays << m_nBullish << m_nBearish;
  else
    ar >> m_nPeriod1 >> m_nPeriod2 >> m_nAverageDays >> m_nBullish >> m_nBearish;
}

void CIndicatorMAOSC::CopyParams(const CIndicatorMAOSC& other) {
  m_nPeriod1 = other.m_nPeriod1;
  m_nPeriod2 = other.m_nPeriod2;
  m_nAverageDays = other.m_nAverageDays;
  m_nBullish = other.m_nBullish;
  m_nBearish = other.m_nBearish;
}

BOOL CIndicatorMAOSC::Calculate1(double* value, int index, BOOL) {
  if (!BeginCalculate(index)) return FALSE;
  if (index + 1 < m_nPeriod1 || index + 1 < m_nPeriod2) return FALSE;
  double maosc;
  if (!GetCached(index, &maosc)) {
    double shortAverage, longAverage;
    if (!m_pSeries->Average(&shortAverage, index, m_nPeriod1, 0) ||
        !m_pSeries->Average(&longAverage, index, m_nPeriod2, 0))
      return FALSE;
    maosc = shortAverage - longAverage;
    SetCached(index, &maosc);
  }
  if (value) *value = maosc;
  return TRUE;
}

BOOL CIndicatorMAOSC::Calculate2(double* value, double* average, int index, BOOL usePrevious) {
  return CalculateWithMA(value, average, index, usePrevious, m_nAverageDays);
}

BOOL CIndicatorMAOSC::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMaxInfo2Lines(first, last, minimum, maximum);
}

int CIndicatorMAOSC::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  SelfHeal();
  const int longer = m_nPeriod1 > m_nPeriod2 ? m_nPeriod1 : m_nPeriod2;
  double low, high, maosc, average;
  if (!GetRangeLevels(index, reason, longer + m_nAverageDays, 120, &low, &high, 0.4, 0.5)) return 0;
  if (!Calculate2(&maosc, &average, index, 0)) return 0;
  int crossReason = kReasonNone;
  const int cross = GetTwoLineCrossSignal(index, m_nBullish, m_nBearish, &crossReason);
  if (maosc < low && crossReason == kReasonGoldenCross) {
    if (reason) *reason = kReasonGoldenCross;
    return cross;
  }
  if (maosc > high && crossReason == kReasonDeadCross) {
    if (reason) *reason = kReasonDeadCross;
    return cross;
  }
  return 0;
}
