/*
 * Declares an indicator whose four lines for a bar depend on the previous bar alone, so it keeps
 * no parameters or state of its own.
 */
#pragma once

#include "indicators/Indicator.h"
#include "indicators/IndicatorTable.h"

// Four levels for a bar from the previous bar's high, low and close.
class CIndicatorCDP : public CIndicator {
 public:
  CIndicatorCDP();
  explicit CIndicatorCDP(CKLineSeries* series);

  int GetTypeId() const override { return kIndicatorCDP; }
  BOOL IsValidParameters() override;
  BOOL GetMinMaxInfo(int first, int last, double* minimum, double* maximum) override;
  BOOL Calculate4(double* ah, double* nh, double* al, double* nl, int index,
                  BOOL usePrevious) override;

 protected:
  int GetRunLines() const override { return 4; }
  void ComputeRun(int first, int last, RunOutput& out) override;
  // Four is the count GetRunLines reports and ComputeRun puts out per bar, so these must change
  // together.
  BOOL GetRangeSource(int lines, int* kind, int* tag) const override {
    return lines == 4 && FromRun(kind, tag);
  }
  int RangePass(int lines, int first, int last, double* const* out, unsigned char* ok,
                int days) override;
};
