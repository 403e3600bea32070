#include "indicators/IndicatorHLC.h"

#include "core/KLineSeries.h"

CIndicatorHLC::CIndicatorHLC() { SetDefaultParameters(); }

CIndicatorHLC::CIndicatorHLC(CKLineSeries* series) : CIndicator(series) { SetDefaultParameters(); }

void CIndicatorHLC::SetDefaultParameters() {
  m_nPeriod = 12;
  m_nAverageDays = 6;
  m_nBullish = 10;
  m_nBearish = -10;
}

BOOL CIndicatorHLC::IsValidParameters() {
  return IsValidTwoPeriods(m_nPeriod, m_nAverageDays, m_nBullish, m_nBearish);
}

void CIndicatorHLC::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod << m_nAverageDays << m_nBullish << m_nBearish;
  else
    ar >> m_nPeriod >> m_nAverageDays >> m_nBullish >> m_nBearish;
}

void CIndicatorHLC::CopyParams(const CIndicatorHLC& other) {
  m_nPeriod = other.m_nPeriod;
  m_nAverageDays = other.m_nAverageDays;
  m_nBullish = other.m_nBullish;
  m_nBearish = other.m_nBearish;
}

BOOL CIndicatorHLC::Calculate1(double* value, int index, BOOL) {
  if (!BeginCalculate(index)) return FALSE;
  if (index + 1 < m_nPeriod) return FALSE;
  double hlc;
  if (!GetCached(index, &hlc)) {
    double sum = 0;
    for (int j = index - m_nPeriod + 1; j <= index; ++j) {
      const KLineBar& bar = Bar(j);
      sum += (2 * (double)bar.close + bar.low + bar.high) / 4;
    }
    hlc = sum / m_nPeriod;
    SetCached(index, &hlc);
  }
  if (value) *value = hlc;
  return TRUE;
}

BOOL CIndicatorHLC::Calculate2(double* value, double* average, int index, BOOL usePrevious) {
  return CalculateWithMA(value, average, index, usePrevious, m_nAverageDays);
}

BOOL CIndicatorHLC::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMaxInfo2Lines(first, last, minimum, maximum);
}

int CIndicatorHLC::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  SelfHeal();
  // The levels are not compared; the signal waits until they exist.
  if (!GetRangeLevels(index, reason, m_nPeriod + m_nAverageDays, 360, 0, 0, 0.4, 0.6)) return 0;
  int crossReason = kReasonNone;
  const int cross = GetTwoLineCrossSignal(index, m_nBullish, m_nBearish, &crossReason);
  if (crossReason == kReasonGoldenCross || crossReason == kReasonDeadCross) {
    if (reason) *reason = crossReason;
    return cross;
  }
  return 0;
}
