// WR: Williams' %R, the distance of the close below the high of N bars.
#pragma once

#include <vector>

#include "indicators/Indicator.h"
#include "indicators/IndicatorTable.h"

// One line per bar with the period as its only parameter, so storing and copying carry just that.
class CIndicatorWR : public CIndicator {
 public:
  CIndicatorWR();
  explicit CIndicatorWR(CKLineSeries* series);

  int GetTypeId() const override { return kIndicatorWR; }
  void SetDefaultParameters() override { m_nPeriod = 20; }
  BOOL IsValidParameters() override { return IsValidPeriod(m_nPeriod); }
  BOOL GetMinMaxInfo(int, int, double* minimum, double* maximum) override {
    // A close at the window's high gives 0 and one at its low gives 100, hence the fixed scale.
    return GetMinMaxInfo0To100(minimum, maximum);
  }
  BOOL Calculate1(double* value, int index, BOOL usePrevious) override;
  void Serialize(CArchive& ar) override;

  void CopyParams(const CIndicatorWR& other) { m_nPeriod = other.m_nPeriod; }

  int m_nPeriod;

 private:
  // Kept as members so runs reuse their memory; highs and lows are indexed from the run's first
  // computed bar.
  std::vector<double> m_highs, m_lows, m_scratch;  // a run's window extremes

 protected:
  int GetRunLines() const override { return 1; }
  void ComputeRun(int first, int last, RunOutput& out) override;
  BOOL GetRangeSource(int lines, int* kind, int* tag) const override {
    // Any other line count is refused before kind and tag are passed on.
    return lines == 1 && FromRun(kind, tag);
  }
  int RangePass(int lines, int first, int last, double* const* out, unsigned char* ok,
                int days) override;
};
