#include "indicators/IndicatorMTM.h"

#include "core/KLineSeries.h"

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

BOOL CIndicatorMTM::Calculate1(double* value, int index, BOOL) {
  if (!BeginCalculate(index)) return FALSE;
  if (index < m_nPeriod) return FALSE;
  const double base = Price(index - m_nPeriod);
  if (!(base > 0)) return FALSE;
  double mtm;
  if (!GetCached(index, &mtm)) {
    mtm = Price(index) * 100.0 / base;
    SetCached(index, &mtm);
  }
  if (value) *value = mtm;
  return TRUE;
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
