/*
 * Computes for a day count the share of rises in the sum of rises and falls, times 100.
 * CalculateByDays checks the index and asks ReadDays for the value, while ComputeDaysRun fills a
 * run of bars from two sliding sums. GetSignal goes through the day list in its order and returns
 * the first match.
 */
#include "indicators/IndicatorRSI.h"

#include <cmath>

#include "indicators/WindowSum.h"
#include "market/KLineSeries.h"

CIndicatorRSI::CIndicatorRSI() : CIndicatorRSI(nullptr) {}

CIndicatorRSI::CIndicatorRSI(CKLineSeries* series) : CIndicator(series) {
  SetDefaultParameters();
}

void CIndicatorRSI::SetDefaultParameters() {
  // This also runs on an object already in use, where adding without emptying would lengthen the
  // list.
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

BOOL CIndicatorRSI::CalculateByDays(double* value, int index, int days, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  // Each change needs the bar before it, so 10 changes need 11 bars and the first value is at bar
  // 10.
  if (days <= 0 || index < days) return FALSE;
  return ReadDays(index, days, 0, value);
}

void CIndicatorRSI::ComputeDaysRun(int days, int, int first, int last, double* values,
                                   unsigned char* known, const double*, const unsigned char*, int) {
  // The output begins at the first bar asked for even when the loop starts later: with first 0 and
  // 10 days, bar 10 goes to values[10] and the entries before it are left alone.
  const int base = first;
  const KLineBar* bars = Bars();
  const bool open = PriceIsOpen();
  auto rise = [bars, open](int j) {
    return PositivePart(PriceOf(bars[j], open) - PriceOf(bars[j - 1], open));
  };
  // A change that is no rise is a fall, also when a price is no number.
  auto fall = [bars, open](int j) {
    const double d = PriceOf(bars[j - 1], open) - PriceOf(bars[j], open);
    const double f = PositivePart(d);
    return d != d ? d : f;
  };
  auto up = MakeWindowSum(rise, days, true);
  auto down = MakeWindowSum(fall, days, true);
  for (int i = first > days ? first : days, previous = -2; i <= last; previous = i++) {
    up.MoveTo(i, previous);
    down.MoveTo(i, previous);
    // Rounding in the sliding sums could push a total near 0.0001 to either side. With peaks
    // adding up to 1000 the band is about 0.000001 each way.
    if (std::fabs(up.Sum() + down.Sum() - 0.0001) <= 1e-9 * (up.Peak() + down.Peak() + 0.0001)) {
      // On the guard's edge the window's own sums decide.
      up.Anchor(i);
      down.Anchor(i);
    }
    const double u = up.Sum(), d = down.Sum();
    // Rises of 6 and falls of 4 give 60; a window without movement gives 100 instead of a division
    // by zero.
    values[i - base] = u + d >= 0.0001 ? u * 100 / (u + d) : 100;
    known[i - base] = 1;
  }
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
    // Oversold is tested before the crossing and wins over it: at 15 the result is m_nOversold
    // even when the lines cross.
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

int CIndicatorRSI::RangePass(int lines, int first, int last, double* const* out,
                             unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
