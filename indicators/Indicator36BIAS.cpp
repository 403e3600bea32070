#include "indicators/Indicator36BIAS.h"

#include "core/KLineSeries.h"

CIndicator36BIAS::CIndicator36BIAS() { SetDefaultParameters(); }

CIndicator36BIAS::CIndicator36BIAS(CKLineSeries* series) : CIndicator(series) {
  SetDefaultParameters();
}

void CIndicator36BIAS::SetDefaultParameters() {
  m_nOversold = 10;
  m_nOverbought = -10;
}

BOOL CIndicator36BIAS::IsValidParameters() {
  return IsValidIntensity(m_nOversold) && IsValidIntensity(m_nOverbought);
}

void CIndicator36BIAS::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nOversold << m_nOverbought;
  else
    ar >> m_nOversold >> m_nOverbought;
}

void CIndicator36BIAS::CopyParams(const CIndicator36BIAS& other) {
  m_nOversold = other.m_nOversold;
  m_nOverbought = other.m_nOverbought;
}

BOOL CIndicator36BIAS::Calculate1(double* value, int index, BOOL) {
  if (!BeginCalculate(index)) return FALSE;
  if (index < 5) return FALSE;
  double bias;
  if (!GetCached(index, &bias)) {
    double average3, average6;
    if (!m_pSeries->Average(&average3, index, 3, 0) || !m_pSeries->Average(&average6, index, 6, 0))
      return FALSE;
    bias = average3 - average6;
    SetCached(index, &bias);
  }
  if (value) *value = bias;
  return TRUE;
}

BOOL CIndicator36BIAS::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMaxInfo1Line(first, last, minimum, maximum);
}

int CIndicator36BIAS::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  double low, high, bias;
  if (!GetRangeLevels(index, reason, 6, 40, &low, &high, 0.02, 0.98)) return 0;
  if (!Calculate1(&bias, index, 0)) return 0;
  if (bias < low) {
    if (reason) *reason = kReasonOversold;
    return m_nOversold;
  }
  if (bias > high) {
    if (reason) *reason = kReasonOverbought;
    return m_nOverbought;
  }
  return 0;
}
