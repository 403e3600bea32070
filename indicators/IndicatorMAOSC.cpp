/*
 * Computes the gap between two simple averages of the price and turns crosses of that gap with its
 * own average into signals. ComputeRun fills the gap for a stretch of bars, Calculate1 reads one
 * bar of it, and Calculate2 adds the average over m_nAverageDays. GetSignal accepts a cross only
 * when the gap also lies in the outer part of its recent range.
 */
#include "indicators/IndicatorMAOSC.h"

#include "indicators/WindowSum.h"
#include "market/KLineSeries.h"

CIndicatorMAOSC::CIndicatorMAOSC() { SetDefaultParameters(); }

CIndicatorMAOSC::CIndicatorMAOSC(CKLineSeries* series) : CIndicator(series) {
  SetDefaultParameters();
}

void CIndicatorMAOSC::SetDefaultParameters() {
  m_nPeriod1 = 6;
  m_nPeriod2 = 12;
  m_nAverageDays = 6;
  m_nBullish = 10;
  m_nBearish = -10;
}

BOOL CIndicatorMAOSC::IsValidParameters() {
  return IsValidPeriod(m_nPeriod1) && IsValidPeriod(m_nPeriod2) && IsValidPeriod(m_nAverageDays) &&
         IsValidIntensity(m_nBullish) && IsValidIntensity(m_nBearish);
}

void CIndicatorMAOSC::Serialize(CArchive& ar) {
  // Both branches must list the fields in the same order, or stored parameters load into the wrong
  // fields.
  if (ar.IsStoring())
    ar << m_nPeriod1 << m_nPeriod2 << m_nAverageDays << m_nBullish << m_nBearish;
  else
    ar >> m_nPeriod1 >> m_nPeriod2 >> m_nAverageDays >> m_nBullish >> m_nBearish;
}

void CIndicatorMAOSC::CopyParams(const CIndicatorMAOSC& other) {
  m_nPeriod1 = other.m_nPeriod1;
  m_nPeriod2 = other.m_nPeriod2;
  m_nAverageDays = other.m_nAverageDays;
  m_nBullish = other.m_nBullish;
  m_nBearish = other.m_nBearish;
}

BOOL CIndicatorMAOSC::Calculate1(double* value, int index, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  // Both windows must be full: with periods 6 and 12 the first bar with a value is 11.
  if (index + 1 < m_nPeriod1 || index + 1 < m_nPeriod2) return FALSE;
  return ReadRun<1>(index, value);
}

void CIndicatorMAOSC::ComputeRun(int first, int last, RunOutput& out) {
  const KLineBar* bars = Bars();
  const bool open = PriceIsOpen();
  const int n1 = m_nPeriod1, n2 = m_nPeriod2;
  auto price = [bars, open](int j) { return PriceOf(bars[j], open); };
  auto sum1 = MakeWindowSum(price, n1, true);
  auto sum2 = MakeWindowSum(price, n2, true);
  const int start = (n1 > n2 ? n1 : n2) - 1;
  // The start of -2 is never the bar before i, so the first bar cannot pass for a continuation;
  // later previous is the bar just done.
  for (int i = first > start ? first : start, previous = -2; i <= last; previous = i++) {
    sum1.MoveTo(i, previous);
    sum2.MoveTo(i, previous);
    // Averages of 10.5 and 10.2 give 0.3; the sign turns negative when the first period's average
    // is the lower one.
    out.Put(i, sum1.Sum() / n1 - sum2.Sum() / n2);
  }
}

BOOL CIndicatorMAOSC::Calculate2(double* value, double* average, int index, BOOL usePrevious) {
  return CalculateWithMA(value, average, index, usePrevious, m_nAverageDays);
}

BOOL CIndicatorMAOSC::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMaxInfo2Lines(first, last, minimum, maximum);
}

int CIndicatorMAOSC::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  SelfHeal();
  // Either period may be the longer one, so it is picked here; the defaults ask for 12 + 6 = 18.
  const int longer = m_nPeriod1 > m_nPeriod2 ? m_nPeriod1 : m_nPeriod2;
  double low, high, maosc, average;
  if (!GetRangeLevels(index, reason, longer + m_nAverageDays, 120, &low, &high, 0.4, 0.5)) return 0;
  if (!Calculate2(&maosc, &average, index, 0)) return 0;
  // The cross reports into a local, so one that fails the level tests below does not set the
  // caller's reason.
  int crossReason = kReasonNone;
  const int cross = GetTwoLineCrossSignal(index, m_nBullish, m_nBearish, &crossReason);
  if (maosc < low && crossReason == kReasonGoldenCross) {
    if (reason) *reason = kReasonGoldenCross;
    return cross;
  }
  if (maosc > high && crossReason == kReasonDeadCross) {
    if (reason) *reason = kReasonDeadCross;
    return cross;
  }
  return 0;
}

int CIndicatorMAOSC::RangePass(int lines, int first, int last, double* const* out,
                               unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
