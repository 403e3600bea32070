#include "indicators/IndicatorCCI.h"

#include <cmath>

#include "core/KLineSeries.h"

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
  const KLineBar& bar = Bar(i);
  return (2.0 * bar.close + bar.low + bar.high) / 4;
}

BOOL CIndicatorCCI::Calculate1(double* value, int index, BOOL) {
  if (!BeginCalculate(index)) return FALSE;
  const int n = m_nPeriod;
  if (index + 1 < n) return FALSE;
  return CalculateThroughCache(index, 1, value, nullptr, nullptr, nullptr, nullptr,
                               [&](double* v) {
    double sum = 0;
    for (int i = index - n + 1; i <= index; ++i) sum += TypicalValue(i);
    const double mean = sum / n;
    double deviation = 0;
    for (int i = index - n + 1; i <= index; ++i) deviation += std::fabs(TypicalValue(i) - mean);
    deviation /= n;
    if (std::fabs(deviation) < 0.0001) return FALSE;
    v[0] = (TypicalValue(index) - mean) / (m_dFactor * deviation);
    return TRUE;
  });
}

int CIndicatorCCI::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  double cci;
  if (!Calculate1(&cci, index, FALSE)) return 0;
  int crossReason = kReasonNone;
  const int cross = GetTwoLineCrossSignal(index, m_nBullish, m_nBearish, &crossReason);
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
