#include "indicators/IndicatorBIAS.h"

#include "core/KLineSeries.h"

CIndicatorBIAS::CIndicatorBIAS() : CIndicatorBIAS(nullptr) {}

CIndicatorBIAS::CIndicatorBIAS(CKLineSeries* series) : CIndicator(series) {
  SetDefaultParameters();
}

void CIndicatorBIAS::SetDefaultParameters() {
  m_nPeriod = 10;
  m_nOversold = 10;
  m_nOverbought = -10;
}

void CIndicatorBIAS::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod << m_nOversold << m_nOverbought;
  else
    ar >> m_nPeriod >> m_nOversold >> m_nOverbought;
}

void CIndicatorBIAS::CopyParams(const CIndicatorBIAS& other) {
  m_nPeriod = other.m_nPeriod;
  m_nOversold = other.m_nOversold;
  m_nOverbought = other.m_nOverbought;
}

BOOL CIndicatorBIAS::Calculate1(double* value, int index, BOOL) {
  if (!BeginCalculate(index)) return FALSE;
  if (index + 1 < m_nPeriod) return FALSE;
  return CalculateThroughCache(index, 1, value, nullptr, nullptr, nullptr, nullptr,
                               [&](double* v) {
    double average = 0;
    if (!GetSeries()->Average(&average, index, m_nPeriod, 0)) return FALSE;
    // Without prices yet the bar still succeeds, at 0.
    v[0] = average > 0.0001 ? (Price(index) - average) * 100 / average : 0;
    return TRUE;
  });
}

int CIndicatorBIAS::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  double bias;
  if (!Calculate1(&bias, index, FALSE)) return 0;
  if (bias < -10) {
    if (reason) *reason = kReasonOversold;
    return m_nOversold;
  }
  if (bias > 5) {
    if (reason) *reason = kReasonOverbought;
    return m_nOverbought;
  }
  return 0;
}
