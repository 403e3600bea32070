#include "indicators/IndicatorARBR.h"

#include "indicators/WindowSum.h"
#include "market/KLineSeries.h"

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

BOOL CIndicatorARBR::Calculate2(double* ar, double* br, int index, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  if (index < m_nPeriod || index <= 0) return FALSE;
  return ReadRun<2>(index, ar, br);
}

void CIndicatorARBR::ComputeRun(int first, int last, RunOutput& out) {
  const KLineBar* b = Bars();
  const int n = m_nPeriod;
  auto arUpTerm = [b](int j) { return (double)b[j].high - b[j].open; };
  auto arDownTerm = [b](int j) { return (double)b[j].open - b[j].low; };
  auto brUpTerm = [b](int j) { return PositivePart(b[j].high - (double)b[j - 1].close); };
  auto brDownTerm = [b](int j) { return PositivePart((double)b[j - 1].close - b[j].low); };
  auto arUp = MakeWindowSum(arUpTerm, n, true);
  auto arDown = MakeWindowSum(arDownTerm, n, true);
  auto brUp = MakeWindowSum(brUpTerm, n, true);
  auto brDown = MakeWindowSum(brDownTerm, n, true);
  const int start = n > 1 ? n : 1;
  for (int i = first > start ? first : start, previous = -2; i <= last; previous = i++) {
    arUp.MoveTo(i, previous);
    arDown.MoveTo(i, previous);
    brUp.MoveTo(i, previous);
    brDown.MoveTo(i, previous);
    if (arDown.Near(0.0001) || brDown.Near(0.0001)) {
      arUp.Anchor(i);
      arDown.Anchor(i);
      brUp.Anchor(i);
      brDown.Anchor(i);
    }
    if (arDown.Sum() < 0.0001 || brDown.Sum() < 0.0001) continue;
    out.Put(i, arUp.Sum() * 100 / arDown.Sum(), brUp.Sum() * 100 / brDown.Sum());
  }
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

int CIndicatorARBR::RangePass(int lines, int first, int last, double* const* out,
                              unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
