/*
 * Averages one per-bar quantity over each day count in a list and turns the order of those
 * averages into a signal. Single bars are requested through CalculateByDays, while ComputeDaysRun
 * fills a whole run with a moving window sum. The day list and four intensities are the parameters
 * that reset, storage and copying must all cover.
 */
#include "indicators/IndicatorVOLUME.h"

#include "indicators/WindowSum.h"
#include "market/KLineSeries.h"

CIndicatorVOLUME::CIndicatorVOLUME() { SetDefaultParameters(); }

CIndicatorVOLUME::CIndicatorVOLUME(CKLineSeries* series) : CIndicator(series) {
  SetDefaultParameters();
}

void CIndicatorVOLUME::SetDefaultParameters() {
  // Emptied first because Add appends: a second reset would otherwise leave 5, 10, 5, 10.
  m_days.RemoveAll();
  m_days.Add(5);
  m_days.Add(10);
  m_nBottomDivergence = 15;
  m_nTopDivergence = -15;
  m_nArrangementBullish = 10;
  m_nArrangementBearish = -10;
}

BOOL CIndicatorVOLUME::IsValidParameters() {
  return IsValidDayList(m_days) && IsValidIntensity(m_nBottomDivergence) &&
         IsValidIntensity(m_nTopDivergence) && IsValidIntensity(m_nArrangementBullish) &&
         IsValidIntensity(m_nArrangementBearish);
}

void CIndicatorVOLUME::Serialize(CArchive& ar) {
  // The list goes first in both directions; loading must read in the order that storing wrote.
  m_days.Serialize(ar);
  if (ar.IsStoring())
    ar << m_nBottomDivergence << m_nTopDivergence << m_nArrangementBullish << m_nArrangementBearish;
  else
    ar >> m_nBottomDivergence >> m_nTopDivergence >> m_nArrangementBullish >> m_nArrangementBearish;
}

void CIndicatorVOLUME::CopyParams(const CIndicatorVOLUME& other) {
  m_days.Copy(other.m_days);
  m_nBottomDivergence = other.m_nBottomDivergence;
  m_nTopDivergence = other.m_nTopDivergence;
  m_nArrangementBullish = other.m_nArrangementBullish;
  m_nArrangementBearish = other.m_nArrangementBearish;
}

// Must name the same field as QuantityField: the scale reads the bars through this one, the
// averages through the other.
double CIndicatorVOLUME::Quantity(const KLineBar& bar) const { return bar.volume; }

BOOL CIndicatorVOLUME::CalculateByDays(double* value, int index, int days, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  // Bars count from 0, so a 5-day average first exists at index 4.
  if (days <= 0 || index + 1 < days) return FALSE;
  return ReadDays(index, days, 0, value);
}

void CIndicatorVOLUME::ComputeDaysRun(int days, int, int first, int last, double* values,
                                      unsigned char* known, const double*, const unsigned char*, int) {
  // Slot 0 of values and known belongs to the requested first bar, even when the loop starts
  // later.
  const int base = first;
  const KLineBar* bars = Bars();
  float KLineBar::*field = QuantityField();
  auto quantity = [bars, field](int j) { return (double)(bars[j].*field); };
  auto sum = MakeWindowSum(quantity, days, false);
  // Starting at days - 1 keeps the window inside the series: with first 0 and 5 days, slots 0 to 3
  // stay untouched. No bar follows -2, so the first MoveTo sums its window afresh and later ones
  // advance it.
  for (int i = first > days - 1 ? first : days - 1, previous = -2; i <= last; previous = i++) {
    sum.MoveTo(i, previous);
    values[i - base] = sum.Sum() / days;
    known[i - base] = 1;
  }
}

BOOL CIndicatorVOLUME::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  if (!m_pSeries) return FALSE;
  const int size = m_pSeries->GetSize();
  if (first < 0 || first >= size || last < 0 || last >= size) return FALSE;
  // The averages never exceed the largest bar, so the bars alone set the scale.
  double largest = 1;
  for (int j = first; j <= last; ++j) {
    const double q = Quantity(Bar(j));
    if (q > largest) largest = q;
  }
  if (minimum) *minimum = 0;
  // The top stays above the largest bar and is at least 3: a largest of 500 gives 501, while an
  // all-zero range gives 3.
  if (maximum) *maximum = largest + 1 > 3 ? largest + 1 : 3;
  return TRUE;
}

int CIndicatorVOLUME::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  if (!BeginCalculate(index)) return 0;
  // A turning point upgrades an arrangement to a divergence, replacing both intensity and reason;
  // without one the arrangement's own result is passed on, including none.
  int arrangementReason = kReasonNone;
  const int arrangement = GetArrangementSignal(index, m_days, m_nArrangementBullish,
                                               m_nArrangementBearish, &arrangementReason);
  // The arrangement's reason, not its intensity, tells bullish from bearish:
  // the two intensities are parameters and may be equal.
  if (arrangementReason == kReasonBullishArrangement && m_pSeries->IsTurningPoint(index, 0, 115)) {
    if (reason) *reason = kReasonBottomDivergence;
    return m_nBottomDivergence;
  }
  if (arrangementReason == kReasonBearishArrangement && m_pSeries->IsTurningPoint(index, 1, 115)) {
    if (reason) *reason = kReasonTopDivergence;
    return m_nTopDivergence;
  }
  if (reason) *reason = arrangementReason;
  return arrangement;
}

int CIndicatorVOLUME::RangePass(int lines, int first, int last, double* const* out,
                                unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
