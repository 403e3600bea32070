/*
 * Derives four price levels for a bar from the bar before it, with no settings involved.
 * ComputeRun fills the levels for a stretch of bars and Calculate4 reads one bar back in the same
 * order: ah, nh, al, nl.
 */
#include "indicators/IndicatorCDP.h"

#include "market/KLineSeries.h"

CIndicatorCDP::CIndicatorCDP() { SetDefaultParameters(); }

CIndicatorCDP::CIndicatorCDP(CKLineSeries* series) : CIndicator(series) { SetDefaultParameters(); }

BOOL CIndicatorCDP::IsValidParameters() { return TRUE; }

BOOL CIndicatorCDP::Calculate4(double* ah, double* nh, double* al, double* nl, int index,
                               BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  // Bar 0 has no previous bar, so it has no levels. ComputeRun starts at bar 1 for the same
  // reason.
  if (index < 1) return FALSE;
  return ReadRun<4>(index, ah, nh, al, nl);
}

void CIndicatorCDP::ComputeRun(int first, int last, RunOutput& out) {
  const KLineBar* bars = Bars();
  for (int i = first > 1 ? first : 1; i <= last; ++i) {
    const KLineBar& prev = bars[i - 1];
    const double high = prev.high, low = prev.low;
    const double cdp = (2 * (double)prev.close + high + low) / 4;
    // A previous high of 12, low of 8 and close of 11 give cdp 10.5 and the levels 14.5, 13, 6.5
    // and 9.
    out.Put(i, cdp + (high - low), 2 * cdp - low, cdp - (high - low), 2 * cdp - high);
  }
}

BOOL CIndicatorCDP::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMax4(first, last, minimum, maximum);
}

int CIndicatorCDP::RangePass(int lines, int first, int last, double* const* out,
                             unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
