// BOLL: Bollinger bands, the simple average of the price with bands at
// multiples of the sample standard deviation, drawn over the price pane.
#pragma once

#include "indicators/Indicator.h"
#include "indicators/IndicatorTable.h"

class CIndicatorBOLL : public CIndicator {
 public:
  CIndicatorBOLL();
  explicit CIndicatorBOLL(CKLineSeries* series);

  int GetTypeId() const override { return kIndicatorBOLL; }
  void SetDefaultParameters() override;
  BOOL IsValidParameters() override;
  int GetSignal(int index, int* reason) override;
  // The scale is taken over three lines, the same set that Calculate3 yields for a bar.
  BOOL GetMinMaxInfo(int first, int last, double* minimum, double* maximum) override {
    return GetMinMax3(first, last, minimum, maximum);
  }
  BOOL Calculate3(double* middle, double* upper, double* lower, int index,
                  BOOL usePrevious) override;
  void Serialize(CArchive& ar) override;

  void CopyParams(const CIndicatorBOLL& other);

  // The two widths are separate settings, so the upper and lower band need not lie equally far
  // from the middle line.
  double m_dUpperWidth;
  double m_dLowerWidth;
  int m_nPeriod;
  int m_nSupport;
  int m_nPressure;

 protected:
  int GetRunLines() const override { return 3; }
  void ComputeRun(int first, int last, RunOutput& out) override;
  // A request for three lines is answered from the run, matching GetRunLines. For another count
  // the && stops before FromRun, so kind and tag stay untouched here.
  BOOL GetRangeSource(int lines, int* kind, int* tag) const override {
    return lines == 3 && FromRun(kind, tag);
  }
  int RangePass(int lines, int first, int last, double* const* out, unsigned char* ok,
                int days) override;
};
