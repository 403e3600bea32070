/*
 * Measures how far the price stands above or below an average of older bars, with a moving average
 * of that distance as a second line. ComputeRun produces the distance, Calculate1 reads it for one
 * bar and Calculate2 adds the average. GetSignal accepts a crossing of the two lines only where
 * the distance is also low or high within its recent range.
 */
#include "indicators/IndicatorDPO.h"

#include "indicators/WindowSum.h"
#include "market/KLineSeries.h"

CIndicatorDPO::CIndicatorDPO() { SetDefaultParameters(); }

CIndicatorDPO::CIndicatorDPO(CKLineSeries* series) : CIndicator(series) { SetDefaultParameters(); }

void CIndicatorDPO::SetDefaultParameters() {
  m_nPeriod = 10;
  m_nAverageDays = 6;
  m_nBullish = 10;
  m_nBearish = -10;
}

BOOL CIndicatorDPO::IsValidParameters() {
  return IsValidTwoPeriods(m_nPeriod, m_nAverageDays, m_nBullish, m_nBearish);
}

void CIndicatorDPO::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod << m_nAverageDays << m_nBullish << m_nBearish;
  else
    ar >> m_nPeriod >> m_nAverageDays >> m_nBullish >> m_nBearish;
}

void CIndicatorDPO::CopyParams(const CIndicatorDPO& other) {
  m_nPeriod = other.m_nPeriod;
  m_nAverageDays = other.m_nAverageDays;
  m_nBullish = other.m_nBullish;
  m_nBearish = other.m_nBearish;
}

BOOL CIndicatorDPO::Calculate1(double* value, int index, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  // The oldest bar of the window is index - 3n + 2, which must not fall below 0. ComputeRun starts
  // at the same bound, so the two must change together.
  if (index < 3 * m_nPeriod - 2) return FALSE;
  return ReadRun<1>(index, value);
}

void CIndicatorDPO::ComputeRun(int first, int last, RunOutput& out) {
  const KLineBar* bars = Bars();
  const bool open = PriceIsOpen();
  const int n = m_nPeriod;
  auto price = [bars, open](int j) { return PriceOf(bars[j], open); };
  // The average of 2N bars centred N - 1 bars back.
  auto sum = MakeWindowSum(price, 2 * n, true);
  const int start = 3 * n - 2;
  for (int i = first > start ? first : start, previous = -2; i <= last; previous = i++) {
    // The window of 2n bars ends n - 1 bars before i. With n = 10, bar 28 is compared with the
    // average of bars 0 to 19.
    sum.MoveTo(i - n + 1, previous - n + 1);
    out.Put(i, price(i) - sum.Sum() / (2 * n));
  }
}

BOOL CIndicatorDPO::Calculate2(double* value, double* average, int index, BOOL usePrevious) {
  return CalculateWithMA(value, average, index, usePrevious, m_nAverageDays);
}

BOOL CIndicatorDPO::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMaxInfo2Lines(first, last, minimum, maximum);
}

int CIndicatorDPO::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  // Healing may change the periods, so it comes before they are added up for the range levels.
  SelfHeal();
  double low, high, dpo, average;
  if (!GetRangeLevels(index, reason, 3 * m_nPeriod + m_nAverageDays, 120, &low, &high, 0.2, 0.7))
    return 0;
  if (!Calculate2(&dpo, &average, index, 0)) return 0;
  // The reason of the cross is held apart, so that a cross at the wrong level is not reported to
  // the caller.
  int crossReason = kReasonNone;
  const int cross = GetTwoLineCrossSignal(index, m_nBullish, m_nBearish, &crossReason);
  if (dpo < low && crossReason == kReasonGoldenCross) {
    if (reason) *reason = kReasonGoldenCross;
    return cross;
  }
  if (dpo > high && crossReason == kReasonDeadCross) {
    if (reason) *reason = kReasonDeadCross;
    return cross;
  }
  return 0;
}

int CIndicatorDPO::RangePass(int lines, int first, int last, double* const* out,
                             unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
