#pragma once

#include "indicators/Indicator.h"

// Lowest low and highest high of a bar range, widened to a minimum span: the
// base of the price pane's scale. Always bound to the series it measures.
class CIndicatorPriceRange : public CIndicator {
 public:
  explicit CIndicatorPriceRange(CKLineSeries* series);

  BOOL IsValidParameters() override;
  BOOL GetMinMaxInfo(int first, int last, double* minimum, double* maximum) override;

 protected:
  int RangePass(int lines, int first, int last, double* const* out, unsigned char* ok,
                int days) override;
};
