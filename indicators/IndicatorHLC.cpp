/*
 * Averages a price that counts the close twice, over m_nPeriod bars, and pairs it with a moving
 * average of itself. Calculate1 reads the first line from the run ComputeRun fills, and Calculate2
 * adds the second. GetSignal reports a crossing of the two lines wherever it happens, once enough
 * bars exist for the range levels.
 */
#include "indicators/IndicatorHLC.h"

#include "indicators/WindowSum.h"
#include "market/KLineSeries.h"

CIndicatorHLC::CIndicatorHLC() { SetDefaultParameters(); }

CIndicatorHLC::CIndicatorHLC(CKLineSeries* series) : CIndicator(series) { SetDefaultParameters(); }

void CIndicatorHLC::SetDefaultParameters() {
  m_nPeriod = 12;
  m_nAverageDays = 6;
  m_nBullish = 10;
  m_nBearish = -10;
}

BOOL CIndicatorHLC::IsValidParameters() {
  return IsValidTwoPeriods(m_nPeriod, m_nAverageDays, m_nBullish, m_nBearish);
}

// Both branches must keep the same field order, since the archive holds bare values without names.
void CIndicatorHLC::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod << m_nAverageDays << m_nBullish << m_nBearish;
  else
    ar >> m_nPeriod >> m_nAverageDays >> m_nBullish >> m_nBearish;
}

void CIndicatorHLC::CopyParams(const CIndicatorHLC& other) {
  m_nPeriod = other.m_nPeriod;
  m_nAverageDays = other.m_nAverageDays;
  m_nBullish = other.m_nBullish;
  m_nBearish = other.m_nBearish;
}

BOOL CIndicatorHLC::Calculate1(double* value, int index, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  // A window of n bars is first full at index n - 1, the bound ComputeRun starts from as well.
  if (index + 1 < m_nPeriod) return FALSE;
  return ReadRun<1>(index, value);
}

void CIndicatorHLC::ComputeRun(int first, int last, RunOutput& out) {
  const KLineBar* bars = Bars();
  const int n = m_nPeriod;
  auto typical = [bars](int j) {
    const KLineBar& bar = bars[j];
    // The cast makes the whole sum run in double although the bar's prices are float. Close 11,
    // low 8 and high 12 give (22 + 8 + 12) / 4 = 10.5.
    return (2 * (double)bar.close + bar.low + bar.high) / 4;
  };
  auto sum = MakeWindowSum(typical, n, false);
  // No bar reached here follows bar -2, so the first MoveTo is not a step from a neighbouring bar.
  for (int i = first > n - 1 ? first : n - 1, previous = -2; i <= last; previous = i++) {
    sum.MoveTo(i, previous);
    out.Put(i, sum.Sum() / n);
  }
}

BOOL CIndicatorHLC::Calculate2(double* value, double* average, int index, BOOL usePrevious) {
  return CalculateWithMA(value, average, index, usePrevious, m_nAverageDays);
}

BOOL CIndicatorHLC::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMaxInfo2Lines(first, last, minimum, maximum);
}

int CIndicatorHLC::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  SelfHeal();
  // The levels are not compared; the signal waits until they exist.
  if (!GetRangeLevels(index, reason, m_nPeriod + m_nAverageDays, 360, 0, 0, 0.4, 0.6)) return 0;
  int crossReason = kReasonNone;
  const int cross = GetTwoLineCrossSignal(index, m_nBullish, m_nBearish, &crossReason);
  // Other reasons are dropped together with their strength, and the signal stays 0.
  if (crossReason == kReasonGoldenCross || crossReason == kReasonDeadCross) {
    if (reason) *reason = crossReason;
    return cross;
  }
  return 0;
}

int CIndicatorHLC::RangePass(int lines, int first, int last, double* const* out,
                             unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
