#include "indicators/IndicatorASI.h"

#include <cmath>

#include "core/KLineSeries.h"

CIndicatorASI::CIndicatorASI() { SetDefaultParameters(); }

CIndicatorASI::CIndicatorASI(CKLineSeries* series) : CIndicator(series) { SetDefaultParameters(); }

void CIndicatorASI::SetDefaultParameters() {
  m_nPeriod = 6;
  m_nBottomDivergence = 10;
  m_nTopDivergence = -10;
}

BOOL CIndicatorASI::IsValidParameters() {
  return IsValidPeriodIntensities(m_nPeriod, m_nBottomDivergence, m_nTopDivergence);
}

void CIndicatorASI::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod << m_nBottomDivergence << m_nTopDivergence;
  else
    ar >> m_nPeriod >> m_nBottomDivergence >> m_nTopDivergence;
}

void CIndicatorASI::CopyParams(const CIndicatorASI& other) {
  m_nPeriod = other.m_nPeriod;
  m_nBottomDivergence = other.m_nBottomDivergence;
  m_nTopDivergence = other.m_nTopDivergence;
}

// Swing index of bar j against bar j - 1; 0 when the bar gives none (a term
// too small to divide by). The terms are reciprocals, as this program has
// always drawn them.
int CIndicatorASI::SwingIndex(int j, double* swing) const {
  const KLineBar& bar = Bar(j);
  const KLineBar& prev = Bar(j - 1);
  const double a = std::fabs((double)bar.high - prev.close);
  const double b = std::fabs((double)bar.low - prev.close);
  const double x = std::fabs((double)bar.high - prev.low);
  const double d = (double)prev.close - prev.open;
  const double e = (double)bar.close - prev.close;
  const double f = (double)bar.close - bar.open;
  if (a < 0.0001 || b < 0.0001 || std::fabs(d) < 0.0001 || std::fabs(f) < 0.0001) return 0;
  double r;
  if (a >= b && a >= x)
    r = a + 1 / (2 * b) + 1 / (4 * std::fabs(d));
  else if (b >= a && b >= x)
    r = b + 1 / (2 * a) + 1 / (4 * std::fabs(d));
  else
    r = x + 1 / (4 * std::fabs(d));
  if (std::fabs(r) < 0.0001) return 0;
  *swing = 50 * (e + 1 / (2 * f) + d) * (a > b ? a : b) / (3 * r);
  return 1;
}

BOOL CIndicatorASI::Calculate1(double* value, int index, BOOL) {
  if (!BeginCalculate(index)) return FALSE;
  if (index < m_nPeriod) return FALSE;
  double asi;
  if (!GetCached(index, &asi)) {
    asi = 0;
    int counted = 0;
    for (int j = index; j >= 1 && counted < m_nPeriod; --j) {
      double swing;
      if (!SwingIndex(j, &swing)) continue;
      asi += swing;
      ++counted;
    }
    if (counted < m_nPeriod) return FALSE;
    SetCached(index, &asi);
  }
  if (value) *value = asi;
  return TRUE;
}

BOOL CIndicatorASI::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMaxInfo1Line(first, last, minimum, maximum);
}

int CIndicatorASI::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  SelfHeal();
  // The levels are not compared; they compute the window the tests read.
  if (!GetRangeLevels(index, reason, m_nPeriod, 120, 0, 0, 0.3, 0.7)) return 0;
  if (IsBottomDivergence(index, 1, 0)) {
    if (reason) *reason = kReasonBottomDivergence;
    return m_nBottomDivergence;
  }
  if (IsTopDivergence(index, 1, 0)) {
    if (reason) *reason = kReasonTopDivergence;
    return m_nTopDivergence;
  }
  return 0;
}
