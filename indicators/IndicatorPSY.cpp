#include "indicators/IndicatorPSY.h"

#include "core/KLineSeries.h"

CIndicatorPSY::CIndicatorPSY() { SetDefaultParameters(); }

CIndicatorPSY::CIndicatorPSY(CKLineSeries* series) : CIndicator(series) { SetDefaultParameters(); }

void CIndicatorPSY::SetDefaultParameters() {
  m_nPeriod = 12;
  m_nOversold = 10;
  m_nOverbought = -10;
}

BOOL CIndicatorPSY::IsValidParameters() {
  return IsValidPeriodIntensities(m_nPeriod, m_nOversold, m_nOverbought);
}

void CIndicatorPSY::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod << m_nOversold << m_nOverbought;
  else
    ar >> m_nPeriod >> m_nOversold >> m_nOverbought;
}

void CIndicatorPSY::CopyParams(const CIndicatorPSY& other) {
  m_nPeriod = other.m_nPeriod;
  m_nOversold = other.m_nOversold;
  m_nOverbought = other.m_nOverbought;
}

BOOL CIndicatorPSY::Calculate1(double* value, int index, BOOL) {
  if (!BeginCalculate(index)) return FALSE;
  if (index < m_nPeriod) return FALSE;
  double psy;
  if (!GetCached(index, &psy)) {
    int rising = 0;
    for (int j = index - m_nPeriod + 1; j <= index; ++j) {
      if (Price(j) > Price(j - 1)) ++rising;
    }
    psy = rising * 100.0 / m_nPeriod;
    SetCached(index, &psy);
  }
  if (value) *value = psy;
  return TRUE;
}

BOOL CIndicatorPSY::GetMinMaxInfo(int, int, double* minimum, double* maximum) {
  return GetMinMaxInfo0To100(minimum, maximum);
}

int CIndicatorPSY::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  if (index <= 0) return 0;
  double psy, previous;
  if (!Calculate1(&psy, index, 0) || !Calculate1(&previous, index - 1, 0)) return 0;
  if (psy < 30 && psy >= previous) {
    if (reason) *reason = kReasonOversold;
    return m_nOversold;
  }
  if (psy > 70 && psy <= previous) {
    if (reason) *reason = kReasonOverbought;
    return m_nOverbought;
  }
  return 0;
}
