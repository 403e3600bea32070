#include "indicators/IndicatorUOS.h"

#include "core/KLineSeries.h"
#include "indicators/IndicatorOSC.h"

CIndicatorUOS::CIndicatorUOS() : CIndicatorUOS(nullptr) {}

CIndicatorUOS::CIndicatorUOS(CKLineSeries* series) : CIndicator(series) { SetDefaultParameters(); }

void CIndicatorUOS::SetDefaultParameters() {
  m_nPeriod1 = 7;
  m_nPeriod2 = 14;
  m_nPeriod3 = 28;
  m_nAverageDays = 6;
  m_nBullish = 10;
  m_nBearish = -10;
}

BOOL CIndicatorUOS::IsValidParameters() {
  return IsValidFourPeriods(m_nPeriod1, m_nPeriod2, m_nPeriod3, m_nAverageDays, m_nBullish,
                            m_nBearish);
}

void CIndicatorUOS::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod1 << m_nPeriod2 << m_nPeriod3 << m_nAverageDays << m_nBullish << m_nBearish;
  else
    ar >> m_nPeriod1 >> m_nPeriod2 >> m_nPeriod3 >> m_nAverageDays >> m_nBullish >> m_nBearish;
}

void CIndicatorUOS::CopyParams(const CIndicatorUOS& other) {
  m_nPeriod1 = other.m_nPeriod1;
  m_nPeriod2 = other.m_nPeriod2;
  m_nPeriod3 = other.m_nPeriod3;
  m_nAverageDays = other.m_nAverageDays;
  m_nBullish = other.m_nBullish;
  m_nBearish = other.m_nBearish;
}

BOOL CIndicatorUOS::Calculate1(double* value, int index, BOOL) {
  if (!BeginCalculate(index)) return FALSE;
  return CalculateThroughCache(index, 1, value, nullptr, nullptr, nullptr, nullptr, [&](double* v) {
    // Short-lived OSC lines at the OSC defaults but for their period; they
    // compute the one bar without a cache of their own.
    const int periods[3] = {m_nPeriod1, m_nPeriod2, m_nPeriod3};
    double sum = 0;
    for (int period : periods) {
      CIndicatorOSC osc(m_pSeries);
      osc.m_nPeriod = period;
      double ratio;
      if (!osc.CalculateUncached(&ratio, index)) return FALSE;
      sum += ratio;
    }
    v[0] = sum / 3;
    return TRUE;
  });
}

BOOL CIndicatorUOS::Calculate2(double* value, double* average, int index, BOOL usePrevious) {
  return CalculateWithMA(value, average, index, usePrevious, m_nAverageDays);
}

BOOL CIndicatorUOS::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMaxInfo2Lines(first, last, minimum, maximum);
}

int CIndicatorUOS::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  SelfHeal();
  int longest = m_nPeriod1;
  if (m_nPeriod2 > longest) longest = m_nPeriod2;
  if (m_nPeriod3 > longest) longest = m_nPeriod3;
  double low, high, uos, average;
  if (!GetRangeLevels(index, reason, longest + m_nAverageDays, 120, &low, &high, 0.4, 0.6))
    return 0;
  if (!Calculate2(&uos, &average, index, FALSE)) return 0;
  int crossReason = kReasonNone;
  const int cross = GetTwoLineCrossSignal(index, m_nBullish, m_nBearish, &crossReason);
  if (uos < low && crossReason == kReasonGoldenCross) {
    if (reason) *reason = kReasonGoldenCross;
    return cross;
  }
  if (uos > high && crossReason == kReasonDeadCross) {
    if (reason) *reason = kReasonDeadCross;
    return cross;
  }
  return 0;
}
