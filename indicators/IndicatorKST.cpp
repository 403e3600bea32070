/*
 * Blends the percentage price changes over several day counts into one line, giving later entries
 * of the day list more weight. ComputeRun produces that line, Calculate1 reads it for a bar and
 * Calculate2 adds its moving average. GetSignal accepts a crossing of the two only when the line
 * is low or high within its recent range.
 */
#include "indicators/IndicatorKST.h"

#include "market/KLineSeries.h"

CIndicatorKST::CIndicatorKST() : CIndicatorKST(nullptr) {}

CIndicatorKST::CIndicatorKST(CKLineSeries* series) : CIndicator(series) { SetDefaultParameters(); }

void CIndicatorKST::SetDefaultParameters() {
  // Emptied first, because Add appends and a repeated reset would otherwise lengthen the list.
  m_days.RemoveAll();
  m_days.Add(9);
  m_days.Add(12);
  m_days.Add(18);
  m_days.Add(24);
  m_nAverageDays = 6;
  m_nBullish = 10;
  m_nBearish = -10;
}

BOOL CIndicatorKST::IsValidParameters() {
  return IsValidDayList(m_days) && IsValidPeriod(m_nAverageDays) && IsValidIntensity(m_nBullish) &&
         IsValidIntensity(m_nBearish);
}

void CIndicatorKST::Serialize(CArchive& ar) {
  // The array both stores and loads itself, so it stands before the branch and comes first in the
  // archive.
  m_days.Serialize(ar);
  if (ar.IsStoring())
    ar << m_nAverageDays << m_nBullish << m_nBearish;
  else
    ar >> m_nAverageDays >> m_nBullish >> m_nBearish;
}

void CIndicatorKST::CopyParams(const CIndicatorKST& other) {
  m_days.Copy(other.m_days);
  m_nAverageDays = other.m_nAverageDays;
  m_nBullish = other.m_nBullish;
  m_nBearish = other.m_nBearish;
}

BOOL CIndicatorKST::Calculate1(double* value, int index, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  // The longest day count must still reach a bar: with 24 the first value is at index 24, which
  // looks back to bar 0.
  if (index < MaxOfDwordArray(m_days)) return FALSE;
  return ReadRun<1>(index, value);
}

// The rates of change of the day counts, weighted 1, 2, 3, ... by position;
// each as ROC computes it.
void CIndicatorKST::ComputeRun(int first, int last, RunOutput& out) {
  const KLineBar* bars = Bars();
  const bool open = PriceIsOpen();
  const int count = m_days.GetSize(), longest = MaxOfDwordArray(m_days);
  for (int i = first > longest ? first : longest; i <= last; ++i) {
    const double now = PriceOf(bars[i], open);
    double weighted = 0, weights = 0;
    bool ok = now > 0;
    for (int k = 0; k < count && ok; ++k) {
      const double base = PriceOf(bars[i - static_cast<int>(m_days[k])], open);
      // A base that is not positive gives no usable rate, and one such base leaves the whole bar
      // without a value. The test is written so that a NaN fails it too.
      if (!(base > 0)) {
        ok = false;
        break;
      }
      weighted += (k + 1) * ((now - base) * 100 / base);
      weights += k + 1;
    }
    // With the default four counts the weights add up to 10, so rates of 1, 2, 3 and 4 percent
    // give (1 + 4 + 9 + 16) / 10 = 3.
    if (ok) out.Put(i, weighted / weights);
  }
}

BOOL CIndicatorKST::Calculate2(double* value, double* average, int index, BOOL usePrevious) {
  return CalculateWithMA(value, average, index, usePrevious, m_nAverageDays);
}

BOOL CIndicatorKST::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMaxInfo2Lines(first, last, minimum, maximum);
}

int CIndicatorKST::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  if (index <= 1) return 0;
  // The day list and average length may change here, so this precedes their use in the bar count.
  SelfHeal();
  double low, high, kst, average;
  if (!GetRangeLevels(index, reason, MaxOfDwordArray(m_days) + m_nAverageDays, 120, &low, &high,
                      0.2, 0.6))
    return 0;
  if (!Calculate2(&kst, &average, index, FALSE)) return 0;
  int crossReason = kReasonNone;
  const int cross = GetTwoLineCrossSignal(index, m_nBullish, m_nBearish, &crossReason);
  if (kst < low && crossReason == kReasonGoldenCross) {
    if (reason) *reason = kReasonGoldenCross;
    return cross;
  }
  if (kst > high && crossReason == kReasonDeadCross) {
    if (reason) *reason = kReasonDeadCross;
    return cross;
  }
  return 0;
}

int CIndicatorKST::RangePass(int lines, int first, int last, double* const* out,
                             unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
