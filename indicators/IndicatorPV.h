/*
 * Declares an indicator type that can be created and queried like the others but yields no value.
 */
#pragma once

#include "indicators/Indicator.h"
#include "indicators/IndicatorTable.h"

// Holds its place in the indicator set; it computes nothing.
class CIndicatorPV : public CIndicator {
 public:
  CIndicatorPV();
  explicit CIndicatorPV(CKLineSeries* series);

  int GetTypeId() const override { return kIndicatorPV; }
  BOOL IsValidParameters() override;
  BOOL GetMinMaxInfo(int first, int last, double* minimum, double* maximum) override;
  // Fails for every index; the value behind the pointer stays as the caller left it.
  BOOL Calculate1(double* value, int index, BOOL usePrevious) override;

 protected:
  int RangePass(int lines, int first, int last, double* const* out, unsigned char* ok,
                int days) override;
};
