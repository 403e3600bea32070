// BIAS: the distance of the price from its simple average, in percent.
#pragma once

#include "indicators/Indicator.h"
#include "indicators/IndicatorTable.h"

// One line of percentages, negative when the price is below its average and 0 when the average is
// too small to divide by.
class CIndicatorBIAS : public CIndicator {
 public:
  CIndicatorBIAS();
  explicit CIndicatorBIAS(CKLineSeries* series);

  int GetTypeId() const override { return kIndicatorBIAS; }
  void SetDefaultParameters() override;
  BOOL IsValidParameters() override {
    return IsValidPeriodIntensities(m_nPeriod, m_nOversold, m_nOverbought);
  }
  int GetSignal(int index, int* reason) override;
  BOOL GetMinMaxInfo(int first, int last, double* minimum, double* maximum) override {
    return GetMinMaxInfo1Line(first, last, minimum, maximum);
  }
  BOOL Calculate1(double* value, int index, BOOL usePrevious) override;
  void Serialize(CArchive& ar) override;

  void CopyParams(const CIndicatorBIAS& other);

  // Both the window length and the divisor of the average. A period of 10 gives the first value at
  // bar 9.
  int m_nPeriod;
  // These two are the strengths GetSignal returns, not the percentages at which it fires.
  int m_nOversold;
  int m_nOverbought;

 protected:
  int GetRunLines() const override { return 1; }
  void ComputeRun(int first, int last, RunOutput& out) override;
  // Only a request for exactly one line is passed on to FromRun.
  BOOL GetRangeSource(int lines, int* kind, int* tag) const override {
    return lines == 1 && FromRun(kind, tag);
  }
  int RangePass(int lines, int first, int last, double* const* out, unsigned char* ok,
                int days) override;
};
