/*
 * Measures the lowest low and highest high over a span of bars and widens a range that is too
 * flat, so that a scale built on it keeps some height.
 */
#include "indicators/IndicatorPriceRange.h"

#include "market/KLineSeries.h"

CIndicatorPriceRange::CIndicatorPriceRange(CKLineSeries* series) : CIndicator(series) {
  SetDefaultParameters();
}

BOOL CIndicatorPriceRange::IsValidParameters() { return TRUE; }

BOOL CIndicatorPriceRange::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  if (!m_pSeries) return FALSE;
  const int size = m_pSeries->GetSize();
  if (first < 0 || first >= size || last < 0 || last >= size) return FALSE;
  // When last lies before first nothing is measured, and 0 to 1 is handed back, still as a
  // success.
  double low = 0, high = 1;
  if (last >= first) {
    low = m_pSeries->GetAt(first)->low;
    high = m_pSeries->GetAt(first)->high;
    for (int j = first + 1; j <= last; ++j) {
      const KLineBar& bar = Bar(j);
      if (bar.low < low) low = bar.low;
      if (bar.high > high) high = bar.high;
    }
    if (!(low > 0)) low = 0;
    // Prices above 100 get a span of at least 3, smaller ones (forex) of 0.03.
    if (high - low < 3 && high > 100) high = low + 3;
    // Only the upper end moves: a low of 1.10 with a high of 1.11 becomes 1.10 to 1.13.
    if (high - low < 0.03 && high < 100) high = low + 0.03;
  }
  if (minimum) *minimum = low;
  if (maximum) *maximum = high;
  return TRUE;
}

int CIndicatorPriceRange::RangePass(int lines, int first, int last, double* const* out,
                                    unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
