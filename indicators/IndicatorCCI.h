// CCI: the commodity channel index over the typical value (2C + L + H) / 4,
// with its simple average.
#pragma once

#include <vector>

#include "indicators/Indicator.h"
#include "indicators/IndicatorTable.h"

class CIndicatorCCI : public CIndicator {
 public:
  CIndicatorCCI();
  explicit CIndicatorCCI(CKLineSeries* series);

  int GetTypeId() const override { return kIndicatorCCI; }
  void SetDefaultParameters() override;
  BOOL IsValidParameters() override;
  int GetSignal(int index, int* reason) override;
  BOOL GetMinMaxInfo(int first, int last, double* minimum, double* maximum) override {
    return GetMinMaxInfo2Lines(first, last, minimum, maximum);
  }
  BOOL Calculate1(double* value, int index, BOOL usePrevious) override;
  // The average is not part of the run. It is formed over the index values with m_nAverageDays as
  // its length.
  BOOL Calculate2(double* value, double* average, int index, BOOL usePrevious) override {
    return CalculateWithMA(value, average, index, usePrevious, m_nAverageDays);
  }
  void Serialize(CArchive& ar) override;

  void CopyParams(const CIndicatorCCI& other);

  int m_nPeriod;
  // Scales the deviation in the divisor: a distance of 3 with deviation 2 and factor 0.015 gives 3
  // / 0.03 = 100.
  double m_dFactor;
  int m_nAverageDays;
  // The strengths handed to the cross test for the two directions. GetSignal returns that test's
  // result, so their signs matter to callers.
  int m_nBullish;
  int m_nBearish;

 private:
  double TypicalValue(int i) const;
  std::vector<double> m_typical;  // a run's typical values, kept for the next run

 protected:
  int GetRunLines() const override { return 1; }
  void ComputeRun(int first, int last, RunOutput& out) override;
  // One line comes straight from the run, two lines come from the run plus one average length, and
  // another count yields FALSE.
  BOOL GetRangeSource(int lines, int* kind, int* tag) const override {
    return lines == 1 ? FromRun(kind, tag)
               : lines == 2 && FromAverages(&m_nAverageDays, 1, kind, tag);
  }
  int RangePass(int lines, int first, int last, double* const* out, unsigned char* ok,
                int days) override;
};
