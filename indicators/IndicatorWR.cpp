#include "indicators/IndicatorWR.h"

#include "core/KLineSeries.h"

CIndicatorWR::CIndicatorWR() : CIndicatorWR(nullptr) {}

CIndicatorWR::CIndicatorWR(CKLineSeries* series) : CIndicator(series) { SetDefaultParameters(); }

void CIndicatorWR::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod;
  else
    ar >> m_nPeriod;
}

BOOL CIndicatorWR::Calculate1(double* value, int index, BOOL) {
  if (!BeginCalculate(index)) return FALSE;
  if (index + 1 < m_nPeriod) return FALSE;
  return CalculateThroughCache(index, 1, value, nullptr, nullptr, nullptr, nullptr,
                               [&](double* v) {
    double highest = Bar(index).high, lowest = Bar(index).low;
    for (int i = index - m_nPeriod + 1; i < index; ++i) {
      const KLineBar& bar = Bar(i);
      if (bar.high > highest) highest = bar.high;
      if (bar.low < lowest) lowest = bar.low;
    }
    const double range = highest - lowest;
    v[0] = range >= 0.0001 ? (highest - Bar(index).close) * 100 / range : 100;
    return TRUE;
  });
}
