/*
 * Measures the percentage change of the price from one bar to the next and averages it over
 * m_nAverageDays. ComputeRun fills the changes, Calculate1 reads one and Calculate2 adds the
 * average. GetSignal combines a cross of the two lines with the side of the range's middle on
 * which the change lies.
 */
#include "indicators/IndicatorPCNT.h"

#include "market/KLineSeries.h"

CIndicatorPCNT::CIndicatorPCNT() { SetDefaultParameters(); }

CIndicatorPCNT::CIndicatorPCNT(CKLineSeries* series) : CIndicator(series) {
  SetDefaultParameters();
}

void CIndicatorPCNT::SetDefaultParameters() {
  // There is no period for the change itself: it spans exactly one bar, and only the average has a
  // length.
  m_nAverageDays = 6;
  m_nBullish = 10;
  m_nBearish = -10;
}

BOOL CIndicatorPCNT::IsValidParameters() {
  return IsValidPeriodIntensities(m_nAverageDays, m_nBullish, m_nBearish);
}

void CIndicatorPCNT::Serialize(CArchive& ar) {
  // The load branch must read the fields in the order written here.
  if (ar.IsStoring())
    ar << m_nAverageDays << m_nBullish << m_nBearish;
  else
    ar >> m_nAverageDays >> m_nBullish >> m_nBearish;
}

void CIndicatorPCNT::CopyParams(const CIndicatorPCNT& other) {
  m_nAverageDays = other.m_nAverageDays;
  m_nBullish = other.m_nBullish;
  m_nBearish = other.m_nBearish;
}

BOOL CIndicatorPCNT::Calculate1(double* value, int index, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  // Bar 0 has no bar before it to compare with.
  if (index <= 0) return FALSE;
  return ReadRun<1>(index, value);
}

void CIndicatorPCNT::ComputeRun(int first, int last, RunOutput& out) {
  const KLineBar* bars = Bars();
  // Read once for the whole run, so both prices of a pair come from the same choice of price.
  const bool open = PriceIsOpen();
  for (int i = first > 1 ? first : 1; i <= last; ++i) {
    const double previous = PriceOf(bars[i - 1], open), price = PriceOf(bars[i], open);
    // Both prices must be above zero, which avoids a zero divisor and a false drop of 100 percent;
    // NaN fails the test too.
    if (!(previous > 0) || !(price > 0)) continue;
    // From 10 to 10.5 is 5, from 10 to 9 is -10.
    out.Put(i, (price - previous) * 100 / previous);
  }
}

BOOL CIndicatorPCNT::Calculate2(double* value, double* average, int index, BOOL usePrevious) {
  return CalculateWithMA(value, average, index, usePrevious, m_nAverageDays);
}

BOOL CIndicatorPCNT::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMaxInfo2Lines(first, last, minimum, maximum);
}

int CIndicatorPCNT::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  SelfHeal();
  // Both fractions are one half: the two levels are the middle of the range.
  double middle, ignored, pcnt, average;
  if (!GetRangeLevels(index, reason, m_nAverageDays, 120, &middle, &ignored, 0.5, 0.5)) return 0;
  if (!Calculate2(&pcnt, &average, index, 0)) return 0;
  int crossReason = kReasonNone;
  const int cross = GetTwoLineCrossSignal(index, m_nBullish, m_nBearish, &crossReason);
  // A change exactly at the middle satisfies neither test and gives no signal.
  if (pcnt < middle && crossReason == kReasonGoldenCross) {
    if (reason) *reason = kReasonGoldenCross;
    return cross;
  }
  if (pcnt > middle && crossReason == kReasonDeadCross) {
    if (reason) *reason = kReasonDeadCross;
    return cross;
  }
  return 0;
}

int CIndicatorPCNT::RangePass(int lines, int first, int last, double* const* out,
                              unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
