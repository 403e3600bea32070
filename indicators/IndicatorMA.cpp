#include "indicators/IndicatorMA.h"

#include "core/KLineSeries.h"

CIndicatorMA::CIndicatorMA() : CIndicatorMA(nullptr) {}

CIndicatorMA::CIndicatorMA(CKLineSeries* series) : CIndicator(series) { SetDefaultParameters(); }

void CIndicatorMA::Clear() {
  CIndicator::Clear();
  m_nPriceKind = 0;
}

void CIndicatorMA::SetDefaultParameters() {
  m_nAverageType = kSimple;
  m_days.RemoveAll();
  m_days.Add(5);
  m_days.Add(10);
  m_days.Add(20);
  m_nCrossBullish = 15;
  m_nCrossBearish = -15;
  m_nArrangementBullish = 10;
  m_nArrangementBearish = -10;
  m_nPriceKind = 0;
}

BOOL CIndicatorMA::IsValidParameters() {
  return (m_nAverageType == kSimple || m_nAverageType == kExponential) &&
         IsValidDayList(m_days) && IsValidIntensity(m_nCrossBullish) &&
         IsValidIntensity(m_nCrossBearish) && IsValidIntensity(m_nArrangementBullish) &&
         IsValidIntensity(m_nArrangementBearish);
}

int CIndicatorMA::GetSignal(int index, int* reason) {
  // The day list is walked by count: heal it before, not halfway through.
  SelfHeal();
  int intensity = GetMultiLineCrossSignal(index, m_days, m_nCrossBullish, m_nCrossBearish, reason);
  if (intensity != 0) return intensity;
  return GetArrangementSignal(index, m_days, m_nArrangementBullish, m_nArrangementBearish, reason);
}

BOOL CIndicatorMA::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  SelfHeal();
  return GetMinMaxByDays(first, last, minimum, maximum, m_days);
}

BOOL CIndicatorMA::CalculateByDays(double* value, int index, int days, BOOL usePrevious) {
  if (days <= 0 || !BeginCalculate(index)) return FALSE;
  if (index + 1 < days) return FALSE;
  if (m_nAverageType == kSimple) {
    double average = 0;
    if (!GetSeries()->Average(&average, index, days, m_nPriceKind)) return FALSE;
    if (value) *value = average;
    return TRUE;
  }
  double ema;
  if (usePrevious && value && index > 0) {
    ema = (2 * Price(index) + (days - 1) * *value) / (days + 1);
  } else {
    ema = Price(0);
    for (int i = 1; i <= index; ++i) ema = (2 * Price(i) + (days - 1) * ema) / (days + 1);
  }
  if (value) *value = ema;
  return TRUE;
}

void CIndicatorMA::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_nAverageType;
    m_days.Serialize(ar);
    ar << m_nCrossBullish << m_nCrossBearish << m_nArrangementBullish << m_nArrangementBearish;
  } else {
    ar >> m_nAverageType;
    m_days.Serialize(ar);
    ar >> m_nCrossBullish >> m_nCrossBearish >> m_nArrangementBullish >> m_nArrangementBearish;
  }
}

void CIndicatorMA::CopyParams(const CIndicatorMA& other) {
  m_nAverageType = other.m_nAverageType;
  m_days.Copy(other.m_days);
  m_nCrossBullish = other.m_nCrossBullish;
  m_nCrossBearish = other.m_nCrossBearish;
  m_nArrangementBullish = other.m_nArrangementBullish;
  m_nArrangementBearish = other.m_nArrangementBearish;
}
