#include "indicators/IndicatorCDP.h"

#include "core/KLineSeries.h"

CIndicatorCDP::CIndicatorCDP() { SetDefaultParameters(); }

CIndicatorCDP::CIndicatorCDP(CKLineSeries* series) : CIndicator(series) { SetDefaultParameters(); }

BOOL CIndicatorCDP::IsValidParameters() { return TRUE; }

BOOL CIndicatorCDP::Calculate4(double* ah, double* nh, double* al, double* nl, int index, BOOL) {
  if (!BeginCalculate(index)) return FALSE;
  if (index < 1) return FALSE;
  double v[4];
  if (!GetCached(index, &v[0], &v[1], &v[2], &v[3])) {
    const KLineBar& prev = Bar(index - 1);
    const double high = prev.high, low = prev.low;
    const double cdp = (2 * (double)prev.close + high + low) / 4;
    v[0] = cdp + (high - low);
    v[1] = 2 * cdp - low;
    v[2] = cdp - (high - low);
    v[3] = 2 * cdp - high;
    SetCached(index, &v[0], &v[1], &v[2], &v[3]);
  }
  if (ah) *ah = v[0];
  if (nh) *nh = v[1];
  if (al) *al = v[2];
  if (nl) *nl = v[3];
  return TRUE;
}

BOOL CIndicatorCDP::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMax4(first, last, minimum, maximum);
}
