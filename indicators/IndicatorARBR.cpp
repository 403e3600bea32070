#include "indicators/IndicatorARBR.h"

#include "core/KLineSeries.h"

CIndicatorARBR::CIndicatorARBR() { SetDefaultParameters(); }

CIndicatorARBR::CIndicatorARBR(CKLineSeries* series) : CIndicator(series) {
  SetDefaultParameters();
}

void CIndicatorARBR::SetDefaultParameters() {
  m_nPeriod = 26;
  m_nCrossBullish = 15;
  m_nCrossBearish = -15;
  m_nOversold = 10;
  m_nOverbought = -10;
}

BOOL CIndicatorARBR::IsValidParameters() {
  return IsValidPeriod(m_nPeriod) && IsValidIntensity(m_nCrossBullish) &&
         IsValidIntensity(m_nCrossBearish) && IsValidIntensity(m_nOversold) &&
         IsValidIntensity(m_nOverbought);
}

void CIndicatorARBR::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod << m_nCrossBullish << m_nCrossBearish << m_nOversold << m_nOverbought;
  else
    ar >> m_nPeriod >> m_nCrossBullish >> m_nCrossBearish >> m_nOversold >> m_nOverbought;
}

void CIndicatorARBR::CopyParams(const CIndicatorARBR& other) {
  m_nPeriod = other.m_nPeriod;
  m_nCrossBullish = other.m_nCrossBullish;
  m_nCrossBearish = other.m_nCrossBearish;
  m_nOversold = other.m_nOversold;
  m_nOverbought = other.m_nOverbought;
}

BOOL CIndicatorARBR::Calculate2(double* ar, double* br, int index, BOOL) {
  if (!BeginCalculate(index)) return FALSE;
  if (index < m_nPeriod || index <= 0) return FALSE;
  double cachedAr, cachedBr;
  if (GetCached(index, &cachedAr, &cachedBr)) {
    if (ar) *ar = cachedAr;
    if (br) *br = cachedBr;
    return TRUE;
  }
  double arUp = 0, arDown = 0, brUp = 0, brDown = 0;
  for (int j = index; j > index - m_nPeriod; --j) {
    const KLineBar& bar = Bar(j);
    const double prevClose = m_pSeries->GetAt(j - 1)->close;
    arUp += (double)bar.high - bar.open;
    arDown += (double)bar.open - bar.low;
    if (bar.high - prevClose > 0) brUp += bar.high - prevClose;
    if (prevClose - bar.low > 0) brDown += prevClose - bar.low;
  }
  if (arDown < 0.0001 || brDown < 0.0001) return FALSE;
  double arValue = arUp * 100 / arDown;
  double brValue = brUp * 100 / brDown;
  if (ar) *ar = arValue;
  if (br) *br = brValue;
  SetCached(index, &arValue, &brValue);
  return TRUE;
}

BOOL CIndicatorARBR::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMaxInfo2Lines(first, last, minimum, maximum);
}

int CIndicatorARBR::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  double ar, br;
  if (!Calculate2(&ar, &br, index, 0)) return 0;
  int crossReason = kReasonNone;
  const int cross = GetTwoLineCrossSignal(index, m_nCrossBullish, m_nCrossBearish, &crossReason);
  if ((ar < 50 || br < 50) && crossReason == kReasonGoldenCross) {
    if (reason) *reason = kReasonGoldenCross;
    return cross;
  }
  if ((ar > 180 || br > 300) && crossReason == kReasonDeadCross) {
    if (reason) *reason = kReasonDeadCross;
    return cross;
  }
  if (ar < 50) {
    if (reason) *reason = kReasonOversold;
    return m_nOversold;
  }
  if (ar > 200) {
    if (reason) *reason = kReasonOverbought;
    return m_nOverbought;
  }
  return 0;
}
