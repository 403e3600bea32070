#include "indicators/IndicatorDMKI.h"

#include <cmath>

#include "core/KLineSeries.h"

CIndicatorDMKI::CIndicatorDMKI() { SetDefaultParameters(); }

CIndicatorDMKI::CIndicatorDMKI(CKLineSeries* series) : CIndicator(series) {
  SetDefaultParameters();
}

void CIndicatorDMKI::SetDefaultParameters() {
  m_nPeriod = 13;
  m_nOversold = 10;
  m_nOverbought = -10;
}

BOOL CIndicatorDMKI::IsValidParameters() {
  return IsValidPeriodIntensities(m_nPeriod, m_nOversold, m_nOverbought);
}

void CIndicatorDMKI::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod << m_nOversold << m_nOverbought;
  else
    ar >> m_nPeriod >> m_nOversold >> m_nOverbought;
}

void CIndicatorDMKI::CopyParams(const CIndicatorDMKI& other) {
  m_nPeriod = other.m_nPeriod;
  m_nOversold = other.m_nOversold;
  m_nOverbought = other.m_nOverbought;
}

BOOL CIndicatorDMKI::Calculate1(double* value, int index, BOOL) {
  if (!BeginCalculate(index)) return FALSE;
  if (index < m_nPeriod) return FALSE;
  double dmki;
  if (!GetCached(index, &dmki)) {
    double up = 0, down = 0;
    for (int j = index; j > index - m_nPeriod; --j) {
      const KLineBar& bar = Bar(j);
      const KLineBar& prev = Bar(j - 1);
      if (bar.high - prev.high > 0) up += (double)bar.high - prev.high;
      if (bar.low < prev.low) down += (double)prev.low - bar.low;
    }
    if (std::fabs(up + down) < 0.0001) return FALSE;
    dmki = up / (up + down);
    SetCached(index, &dmki);
  }
  if (value) *value = dmki;
  return TRUE;
}

BOOL CIndicatorDMKI::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMaxInfo1Line(first, last, minimum, maximum);
}

int CIndicatorDMKI::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  double dmki;
  if (!Calculate1(&dmki, index, 0)) return 0;
  if (dmki < 0.3) {
    if (reason) *reason = kReasonOversold;
    return m_nOversold;
  }
  if (dmki > 0.7) {
    if (reason) *reason = kReasonOverbought;
    return m_nOverbought;
  }
  return 0;
}
