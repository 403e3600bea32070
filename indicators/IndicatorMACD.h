// MACD: short and long exponential averages of the price, their difference DIF
// and its smoothed line DEA. The painter draws 2 x (DIF - DEA) as bars.
#pragma once

#include "indicators/Indicator.h"
#include "indicators/IndicatorTable.h"

class CIndicatorMACD : public CIndicator {
 public:
  // Cache lines.
  enum { kLineShortEma = 1, kLineLongEma = 2, kLineDif = 3, kLineDea = 4 };

  CIndicatorMACD();
  explicit CIndicatorMACD(CKLineSeries* series);

  int GetTypeId() const override { return kIndicatorMACD; }
  void SetDefaultParameters() override;
  BOOL IsValidParameters() override;
  int GetSignal(int index, int* reason) override;
  BOOL GetMinMaxInfo(int first, int last, double* minimum, double* maximum) override;
  BOOL Calculate4(double* shortEma, double* longEma, double* dif, double* dea, int index,
                  BOOL usePrevious) override;
  void Serialize(CArchive& ar) override;

  void CopyParams(const CIndicatorMACD& other);

  int m_nShortPeriod;
  int m_nLongPeriod;
  int m_nSignalPeriod;
  int m_nBottomDivergence;
  int m_nTopDivergence;
  int m_nBullish;
  int m_nBearish;

 protected:
  BOOL GetRangeSource(int lines, int* kind, int* tag) const override {
    return lines == 4 && FromSteps(kind, tag);
  }
  int ServeSteps(int lines, int from, int first, int last, double* const* out, unsigned char* ok,
                 double* v, int* count) override;
  int RangePass(int lines, int first, int last, double* const* out, unsigned char* ok,
                int days) override;
};
