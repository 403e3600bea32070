#include "indicators/IndicatorBOLL.h"

#include <cmath>

#include "core/KLineSeries.h"

CIndicatorBOLL::CIndicatorBOLL() : CIndicatorBOLL(nullptr) {}

CIndicatorBOLL::CIndicatorBOLL(CKLineSeries* series) : CIndicator(series) {
  SetDefaultParameters();
}

void CIndicatorBOLL::SetDefaultParameters() {
  m_dUpperWidth = 2.0;
  m_dLowerWidth = 2.0;
  m_nPeriod = 20;
  m_nSupport = 10;
  m_nPressure = -10;
}

BOOL CIndicatorBOLL::IsValidParameters() {
  return IsValidFactor(m_dUpperWidth) && IsValidFactor(m_dLowerWidth) &&
         IsValidPeriod(m_nPeriod) && IsValidIntensity(m_nSupport) && IsValidIntensity(m_nPressure);
}

void CIndicatorBOLL::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_dUpperWidth << m_dLowerWidth << m_nPeriod << m_nSupport << m_nPressure;
  else
    ar >> m_dUpperWidth >> m_dLowerWidth >> m_nPeriod >> m_nSupport >> m_nPressure;
}

void CIndicatorBOLL::CopyParams(const CIndicatorBOLL& other) {
  m_dUpperWidth = other.m_dUpperWidth;
  m_dLowerWidth = other.m_dLowerWidth;
  m_nPeriod = other.m_nPeriod;
  m_nSupport = other.m_nSupport;
  m_nPressure = other.m_nPressure;
}

BOOL CIndicatorBOLL::Calculate3(double* middle, double* upper, double* lower, int index, BOOL) {
  if (!BeginCalculate(index)) return FALSE;
  const int n = m_nPeriod;
  // A period of 1 is valid but has no sample deviation.
  if (n <= 1 || index + 1 < n) return FALSE;
  return CalculateThroughCache(index, 3, middle, upper, lower, nullptr, nullptr, [&](double* v) {
    double mid = 0;
    if (!GetSeries()->Average(&mid, index, n, 0)) return FALSE;
    double squares = 0;
    for (int i = index - n + 1; i <= index; ++i) {
      const double d = Price(i) - mid;
      squares += d * d;
    }
    const double s = std::sqrt(squares / (n - 1));
    v[0] = mid;
    v[1] = mid + s * m_dUpperWidth;
    v[2] = mid - s * m_dLowerWidth;
    return TRUE;
  });
}

// Tested against the bar's close, not the reference price.
int CIndicatorBOLL::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  double upper, lower;
  if (!Calculate3(nullptr, &upper, &lower, index, FALSE)) return 0;
  const double close = Bar(index).close;
  if (close < lower) {
    if (reason) *reason = kReasonSupport;
    return m_nSupport;
  }
  if (close > upper) {
    if (reason) *reason = kReasonPressure;
    return m_nPressure;
  }
  return 0;
}
