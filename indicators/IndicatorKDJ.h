// KDJ: the stochastic lines K and D, smoothed from the raw stochastic value,
// and J from the two.
#pragma once

#include <vector>

#include "indicators/Indicator.h"
#include "indicators/IndicatorTable.h"

class CIndicatorKDJ : public CIndicator {
 public:
  enum { kLineK = 1, kLineD = 2, kLineJ = 3 };

  CIndicatorKDJ();
  explicit CIndicatorKDJ(CKLineSeries* series);

  int GetTypeId() const override { return kIndicatorKDJ; }
  void Clear() override;
  void SetDefaultParameters() override;
  BOOL IsValidParameters() override {
    return IsValidFourPeriods(m_nPeriod, m_nKSmoothing, m_nDSmoothing, m_nJMode, m_nBullish,
                              m_nBearish);
  }
  int GetSignal(int index, int* reason) override;
  BOOL GetMinMaxInfo(int first, int last, double* minimum, double* maximum) override {
    return GetMinMax3(first, last, minimum, maximum);
  }
  BOOL Calculate3(double* k, double* d, double* j, int index, BOOL usePrevious) override;
  void Serialize(CArchive& ar) override;

  void CopyParams(const CIndicatorKDJ& other);

  // Raw stochastic value: where the close lies in the range of the last N bars.
  BOOL CalculateRSV(double* value, int index) const;

  int m_nPeriod;
  int m_nKSmoothing;
  int m_nDSmoothing;
  // 1: J = 3K - 2D; any other value: J = 3D - 2K.
  int m_nJMode;
  int m_nBullish;
  int m_nBearish;

 private:
  BOOL DirectRSV(double* value, int index) const;
  BOOL PassRSV(double* value, int index);
  void FillRSV(int first, int last);

  CBarMemo m_rsv;  // raw stochastic values ahead of a pass
  std::vector<double> m_highs, m_lows, m_scratch;

 protected:
  int RangePass(int lines, int first, int last, double* const* out, unsigned char* ok,
                int days) override;
};
