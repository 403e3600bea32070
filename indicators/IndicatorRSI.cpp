#include "indicators/IndicatorRSI.h"

#include "core/KLineSeries.h"

CIndicatorRSI::CIndicatorRSI() : CIndicatorRSI(nullptr) {}

CIndicatorRSI::CIndicatorRSI(CKLineSeries* series) : CIndicator(series) {
  SetDefaultParameters();
}

void CIndicatorRSI::SetDefaultParameters() {
  m_days.RemoveAll();
  m_days.Add(10);
  m_days.Add(20);
  m_nOversold = 10;
  m_nCrossBullish = 15;
  m_nCrossBearish = -15;
}

BOOL CIndicatorRSI::IsValidParameters() {
  return IsValidDayList(m_days) && IsValidIntensity(m_nOversold) &&
         IsValidIntensity(m_nCrossBullish) && IsValidIntensity(m_nCrossBearish);
}

void CIndicatorRSI::Serialize(CArchive& ar) {
  m_days.Serialize(ar);
  if (ar.IsStoring())
    ar << m_nOversold << m_nCrossBullish << m_nCrossBearish;
  else
    ar >> m_nOversold >> m_nCrossBullish >> m_nCrossBearish;
}

void CIndicatorRSI::CopyParams(const CIndicatorRSI& other) {
  m_days.Copy(other.m_days);
  m_nOversold = other.m_nOversold;
  m_nCrossBullish = other.m_nCrossBullish;
  m_nCrossBearish = other.m_nCrossBearish;
}

BOOL CIndicatorRSI::CalculateByDays(double* value, int index, int days, BOOL) {
  if (!BeginCalculate(index)) return FALSE;
  if (days <= 0 || index < days) return FALSE;
  double rise = 0, fall = 0;
  for (int j = index; j > index - days; --j) {
    const double now = Price(j), before = Price(j - 1);
    if (now > before)
      rise += now - before;
    else
      fall += before - now;
  }
  const double v = rise + fall >= 0.0001 ? rise * 100 / (rise + fall) : 100;
  if (value) *value = v;
  return TRUE;
}

int CIndicatorRSI::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  // The day list is walked by count: heal it before, not halfway through.
  SelfHeal();
  if (index <= 0) return 0;
  int crossReason = kReasonNone;
  const int cross =
      GetMultiLineCrossSignal(index, m_days, m_nCrossBullish, m_nCrossBearish, &crossReason);
  for (int k = 0; k < m_days.GetSize(); ++k) {
    const int n = static_cast<int>(m_days[k]);
    double before, now;
    if (!CalculateByDays(&before, index - 1, n, FALSE) || !CalculateByDays(&now, index, n, FALSE))
      return 0;
    if (now < 20) {
      if (reason) *reason = kReasonOversold;
      return m_nOversold;
    }
    if (now < 40 && cross == m_nCrossBullish) {
      if (reason) *reason = kReasonGoldenCross;
      return cross;
    }
    if (now > 60 && cross == m_nCrossBearish) {
      if (reason) *reason = kReasonDeadCross;
      return cross;
    }
  }
  return 0;
}
