// OSC: the price as a plain ratio to its simple average, with the average of
// that ratio.
#pragma once

#include "indicators/Indicator.h"
#include "indicators/IndicatorTable.h"

class CIndicatorOSC : public CIndicator {
 public:
  CIndicatorOSC();
  explicit CIndicatorOSC(CKLineSeries* series);

  int GetTypeId() const override { return kIndicatorOSC; }
  void SetDefaultParameters() override;
  BOOL IsValidParameters() override {
    return IsValidTwoPeriods(m_nPeriod, m_nAverageDays, m_nBullish, m_nBearish);
  }
  int GetSignal(int index, int* reason) override;
  BOOL GetMinMaxInfo(int first, int last, double* minimum, double* maximum) override {
    return GetMinMaxInfo2Lines(first, last, minimum, maximum);
  }
  BOOL Calculate1(double* value, int index, BOOL usePrevious) override;
  BOOL Calculate2(double* value, double* average, int index, BOOL usePrevious) override {
    return CalculateWithMA(value, average, index, usePrevious, m_nAverageDays);
  }
  void Serialize(CArchive& ar) override;

  void CopyParams(const CIndicatorOSC& other);

  // Calculate1 without the cache, for short-lived instances that compute one
  // bar and are thrown away (a cache would be sized to the whole series).
  BOOL CalculateUncached(double* value, int index);

  int m_nPeriod;
  int m_nAverageDays;
  int m_nBullish;
  int m_nBearish;

 private:
  BOOL Compute(double* value, int index) const;

 protected:
  int GetRunLines() const override { return 1; }
  void ComputeRun(int first, int last, RunOutput& out) override;
  BOOL GetRangeSource(int lines, int* kind, int* tag) const override {
    return lines == 1 ? FromRun(kind, tag)
               : lines == 2 && FromAverages(&m_nAverageDays, 1, kind, tag);
  }
  int RangePass(int lines, int first, int last, double* const* out, unsigned char* ok,
                int days) override;
};
