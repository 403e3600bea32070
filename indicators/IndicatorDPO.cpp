#include "indicators/IndicatorDPO.h"

#include "core/KLineSeries.h"

CIndicatorDPO::CIndicatorDPO() { SetDefaultParameters(); }

CIndicatorDPO::CIndicatorDPO(CKLineSeries* series) : CIndicator(series) { SetDefaultParameters(); }

void CIndicatorDPO::SetDefaultParameters() {
  m_nPeriod = 10;
  m_nAverageDays = 6;
  m_nBullish = 10;
  m_nBearish = -10;
}

BOOL CIndicatorDPO::IsValidParameters() {
  return IsValidTwoPeriods(m_nPeriod, m_nAverageDays, m_nBullish, m_nBearish);
}

void CIndicatorDPO::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod << m_nAverageDays << m_nBullish << m_nBearish;
  else
    ar >> m_nPeriod >> m_nAverageDays >> m_nBullish >> m_nBearish;
}

void CIndicatorDPO::CopyParams(const CIndicatorDPO& other) {
  m_nPeriod = other.m_nPeriod;
  m_nAverageDays = other.m_nAverageDays;
  m_nBullish = other.m_nBullish;
  m_nBearish = other.m_nBearish;
}

BOOL CIndicatorDPO::Calculate1(double* value, int index, BOOL) {
  if (!BeginCalculate(index)) return FALSE;
  if (index < 3 * m_nPeriod - 2) return FALSE;
  double dpo;
  if (!GetCached(index, &dpo)) {
    double centred;
    if (!m_pSeries->Average(&centred, index - m_nPeriod + 1, 2 * m_nPeriod, 0)) return FALSE;
    dpo = Price(index) - centred;
    SetCached(index, &dpo);
  }
  if (value) *value = dpo;
  return TRUE;
}

BOOL CIndicatorDPO::Calculate2(double* value, double* average, int index, BOOL usePrevious) {
  return CalculateWithMA(value, average, index, usePrevious, m_nAverageDays);
}

BOOL CIndicatorDPO::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMaxInfo2Lines(first, last, minimum, maximum);
}

int CIndicatorDPO::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  SelfHeal();
  double low, high, dpo, average;
  if (!GetRangeLevels(index, reason, 3 * m_nPeriod + m_nAverageDays, 120, &low, &high, 0.2, 0.7))
    return 0;
  if (!Calculate2(&dpo, &average, index, 0)) return 0;
  int crossReason = kReasonNone;
  const int cross = GetTwoLineCrossSignal(index, m_nBullish, m_nBearish, &crossReason);
  if (dpo < low && crossReason == kReasonGoldenCross) {
    if (reason) *reason = kReasonGoldenCross;
    return cross;
  }
  if (dpo > high && crossReason == kReasonDeadCross) {
    if (reason) *reason = kReasonDeadCross;
    return cross;
  }
  return 0;
}
