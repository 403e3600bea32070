#include "indicators/IndicatorREI.h"

#include <cmath>

#include "core/KLineSeries.h"

CIndicatorREI::CIndicatorREI() { SetDefaultParameters(); }

CIndicatorREI::CIndicatorREI(CKLineSeries* series) : CIndicator(series) { SetDefaultParameters(); }

void CIndicatorREI::SetDefaultParameters() {
  m_nPeriod = 8;
  m_nBullish = 10;
  m_nBearish = -10;
}

BOOL CIndicatorREI::IsValidParameters() {
  return IsValidPeriodIntensities(m_nPeriod, m_nBullish, m_nBearish);
}

void CIndicatorREI::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod << m_nBullish << m_nBearish;
  else
    ar >> m_nPeriod >> m_nBullish >> m_nBearish;
}

void CIndicatorREI::CopyParams(const CIndicatorREI& other) {
  m_nPeriod = other.m_nPeriod;
  m_nBullish = other.m_nBullish;
  m_nBearish = other.m_nBearish;
}

BOOL CIndicatorREI::Calculate1(double* value, int index, BOOL) {
  if (!BeginCalculate(index)) return FALSE;
  if (index < m_nPeriod + 7) return FALSE;
  double rei;
  if (!GetCached(index, &rei)) {
    const CKLineSeries& s = *m_pSeries;
    double weighted = 0, absolute = 0;
    for (int j = index; j > index - m_nPeriod; --j) {
      const KLineBar& bar = *s.GetAt(j);
      const KLineBar& back2 = *s.GetAt(j - 2);
      const double dh = (double)bar.high - back2.high;
      const double dl = (double)bar.low - back2.low;
      // A bar counts only while it still overlaps the trading of 5 to 8 bars back.
      const int up = back2.high >= s.GetAt(j - 7)->close || back2.high >= s.GetAt(j - 8)->close ||
                     bar.high >= s.GetAt(j - 5)->low || bar.high >= s.GetAt(j - 6)->low;
      const int down = back2.low <= s.GetAt(j - 7)->close || back2.low <= s.GetAt(j - 8)->close ||
                       bar.low <= s.GetAt(j - 5)->high || bar.low <= s.GetAt(j - 6)->high;
      weighted += (dh + dl) * up * down;
      absolute += std::fabs(dh) + std::fabs(dl);
    }
    if (std::fabs(absolute) < 0.0001) return FALSE;
    rei = weighted / absolute;
    SetCached(index, &rei);
  }
  if (value) *value = rei;
  return TRUE;
}

BOOL CIndicatorREI::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMaxInfo1Line(first, last, minimum, maximum);
}

int CIndicatorREI::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  if (index <= 0) return 0;
  double rei, previous;
  if (!Calculate1(&rei, index, 0) || !Calculate1(&previous, index - 1, 0)) return 0;
  if (previous < -0.6 && rei > -0.6) {
    if (reason) *reason = kReasonBullishArrangement;
    return m_nBullish;
  }
  if (previous > 0.6 && rei < 0.6) {
    if (reason) *reason = kReasonBearishArrangement;
    return m_nBearish;
  }
  return 0;
}
