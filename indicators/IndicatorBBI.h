// BBI: the bull-bear index, the mean of four simple averages of the price,
// drawn over the price pane.
#pragma once

#include "indicators/Indicator.h"
#include "indicators/IndicatorTable.h"

// Four periods and two signal strengths feed one output line; the four averages weigh equally in
// it, whatever their length.
class CIndicatorBBI : public CIndicator {
 public:
  CIndicatorBBI();
  explicit CIndicatorBBI(CKLineSeries* series);

  int GetTypeId() const override { return kIndicatorBBI; }
  void SetDefaultParameters() override;
  BOOL IsValidParameters() override {
    return IsValidFourPeriods(m_nPeriod1, m_nPeriod2, m_nPeriod3, m_nPeriod4, m_nBullish,
                              m_nBearish);
  }
  int GetSignal(int index, int* reason) override;
  BOOL GetMinMaxInfo(int first, int last, double* minimum, double* maximum) override {
    return GetMinMaxInfo1Line(first, last, minimum, maximum);
  }
  BOOL Calculate1(double* value, int index, BOOL usePrevious) override;
  void Serialize(CArchive& ar) override;

  void CopyParams(const CIndicatorBBI& other);

  // ComputeRun divides by each period, so none may be 0. Shorter windows make recent prices count
  // more: with 3, 6, 12 and 24 the newest price weighs (1/3 + 1/6 + 1/12 + 1/24) / 4 = 0.15625.
  int m_nPeriod1;
  int m_nPeriod2;
  int m_nPeriod3;
  int m_nPeriod4;
  // Returned by GetSignal as they are, so a value of 0 looks the same as no signal.
  int m_nBullish;
  int m_nBearish;

 protected:
  int GetRunLines() const override { return 1; }
  void ComputeRun(int first, int last, RunOutput& out) override;
  BOOL GetRangeSource(int lines, int* kind, int* tag) const override {
    return lines == 1 && FromRun(kind, tag);
  }
  int RangePass(int lines, int first, int last, double* const* out, unsigned char* ok,
                int days) override;
};
