#pragma once

#include <vector>

#include "indicators/Indicator.h"
#include "indicators/IndicatorTable.h"

// Three resistance and three support levels around the bar's typical price.
class CIndicatorMIKE : public CIndicator {
 public:
  CIndicatorMIKE();
  explicit CIndicatorMIKE(CKLineSeries* series);

  int GetTypeId() const override { return kIndicatorMIKE; }
  void Clear() override;
  void SetDefaultParameters() override;
  BOOL IsValidParameters() override;

  // Not cached; every output may be null.
  BOOL Calculate6(double* weakResistance, double* mediumResistance, double* strongResistance,
                  double* weakSupport, double* mediumSupport, double* strongSupport, int index);
  void Serialize(CArchive& ar) override;

  void CopyParams(const CIndicatorMIKE& other);

  int m_nPeriod;

 private:
  void FillExtremes(int first, int last);

  // The highs and lows of N and 2N bars, ahead of calls bar after bar.
  CBarMemo m_extremes;
  int m_nLastBar = -2;
  std::vector<double> m_window[4], m_scratch;

 protected:
  int RangePass(int lines, int first, int last, double* const* out, unsigned char* ok,
                int days) override;
};
