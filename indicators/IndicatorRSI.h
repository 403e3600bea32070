// RSI: the share of rises in the price changes of n bars, one line per day
// count. The sums are plain sums, not smoothed averages.
#pragma once

#include "indicators/Indicator.h"
#include "indicators/IndicatorTable.h"

class CIndicatorRSI : public CIndicator {
 public:
  CIndicatorRSI();
  explicit CIndicatorRSI(CKLineSeries* series);

  int GetTypeId() const override { return kIndicatorRSI; }
  void SetDefaultParameters() override;
  BOOL IsValidParameters() override;
  int GetSignal(int index, int* reason) override;
  BOOL GetMinMaxInfo(int, int, double* minimum, double* maximum) override {
    return GetMinMaxInfo0To100(minimum, maximum);
  }
  BOOL CalculateByDays(double* value, int index, int days, BOOL usePrevious) override;
  void Serialize(CArchive& ar) override;
  const CDWordArray* GetDayList() const override { return &m_days; }

  void CopyParams(const CIndicatorRSI& other);

  CDWordArray m_days;
  int m_nOversold;
  int m_nCrossBullish;
  int m_nCrossBearish;

 protected:
  void ComputeDaysRun(int days, int key, int first, int last, double* values, unsigned char* known,
                      const double* kept, const unsigned char* keptKnown, int keptCount) override;
  // The bars continuing a pass come from the kept results alone, under one key.
  BOOL GetDaysSource(int* key) const override {
    *key = 0;
    return TRUE;
  }
  int RangePass(int lines, int first, int last, double* const* out, unsigned char* ok,
                int days) override;
};
