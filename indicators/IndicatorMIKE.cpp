#include "indicators/IndicatorMIKE.h"

#include "core/KLineSeries.h"

CIndicatorMIKE::CIndicatorMIKE() { SetDefaultParameters(); }

CIndicatorMIKE::CIndicatorMIKE(CKLineSeries* series) : CIndicator(series) {
  SetDefaultParameters();
}

void CIndicatorMIKE::SetDefaultParameters() { m_nPeriod = 12; }

BOOL CIndicatorMIKE::IsValidParameters() { return IsValidPeriod(m_nPeriod); }

void CIndicatorMIKE::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod;
  else
    ar >> m_nPeriod;
}

void CIndicatorMIKE::CopyParams(const CIndicatorMIKE& other) { m_nPeriod = other.m_nPeriod; }

int CIndicatorMIKE::Calculate6(double* weakResistance, double* mediumResistance,
                               double* strongResistance, double* weakSupport, double* mediumSupport,
                               double* strongSupport, int index) {
  if (!BeginCalculate(index)) return 0;
  if (index + 1 < 2 * m_nPeriod) return 0;
  const KLineBar& bar = Bar(index);
  // Close plus low is summed in single precision before the high joins.
  const float closeLow = bar.close + bar.low;
  const double typical = ((double)closeLow + bar.high) / 3;
  double highN = bar.high, lowN = bar.low;
  for (int j = index - m_nPeriod + 1; j < index; ++j) {
    const KLineBar& b = Bar(j);
    if (b.high > highN) highN = b.high;
    if (b.low < lowN) lowN = b.low;
  }
  double high2N = highN, low2N = lowN;
  for (int j = index - 2 * m_nPeriod + 1; j <= index - m_nPeriod; ++j) {
    const KLineBar& b = Bar(j);
    if (b.high > high2N) high2N = b.high;
    if (b.low < low2N) low2N = b.low;
  }
  if (weakResistance) *weakResistance = typical + (typical - lowN);
  if (mediumResistance) *mediumResistance = typical + (highN - lowN);
  if (strongResistance) *strongResistance = typical + (high2N - lowN);
  if (weakSupport) *weakSupport = typical - (highN - typical);
  if (mediumSupport) *mediumSupport = typical - (highN - lowN);
  if (strongSupport) *strongSupport = typical - (highN - low2N);
  return 1;
}
