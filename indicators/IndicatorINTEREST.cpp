/*
 * Feeds the open interest of a bar into the calculations inherited from CIndicatorVOLUME, which
 * keeps the parameters and does the rest of the work.
 */
#include "indicators/IndicatorINTEREST.h"

#include "market/KLineSeries.h"

CIndicatorINTEREST::CIndicatorINTEREST() {}

CIndicatorINTEREST::CIndicatorINTEREST(CKLineSeries* series) : CIndicatorVOLUME(series) {}

double CIndicatorINTEREST::Quantity(const KLineBar& bar) const { return bar.openInterest; }

int CIndicatorINTEREST::RangePass(int lines, int first, int last, double* const* out,
                                  unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
