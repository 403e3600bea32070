/*
 * Implements an indicator without values: every calculation reports failure.
 */
#include "indicators/IndicatorPV.h"

#include "market/KLineSeries.h"

CIndicatorPV::CIndicatorPV() { SetDefaultParameters(); }

CIndicatorPV::CIndicatorPV(CKLineSeries* series) : CIndicator(series) { SetDefaultParameters(); }

// No parameters are declared here, so there is nothing to reject.
BOOL CIndicatorPV::IsValidParameters() { return TRUE; }

// Returns FALSE for every bar and leaves the output unwritten, so callers must check the result.
BOOL CIndicatorPV::Calculate1(double*, int, BOOL) {
  SelfHeal();
  return FALSE;
}

BOOL CIndicatorPV::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMaxInfo1Line(first, last, minimum, maximum);
}

int CIndicatorPV::RangePass(int lines, int first, int last, double* const* out,
                            unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
