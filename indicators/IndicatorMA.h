// MA: moving averages of the price, one line per day count, drawn over the
// price pane.
#pragma once

#include "indicators/Indicator.h"
#include "indicators/IndicatorTable.h"

class CIndicatorMA : public CIndicator {
 public:
  enum { kSimple = 1, kExponential = 2 };

  CIndicatorMA();
  explicit CIndicatorMA(CKLineSeries* series);

  int GetTypeId() const override { return kIndicatorMA; }
  void Clear() override;
  void SetDefaultParameters() override;
  BOOL IsValidParameters() override;
  int GetSignal(int index, int* reason) override;
  BOOL GetMinMaxInfo(int first, int last, double* minimum, double* maximum) override;
  BOOL CalculateByDays(double* value, int index, int days, BOOL usePrevious) override;
  void Serialize(CArchive& ar) override;
  const CDWordArray* GetDayList() const override { return &m_days; }

  // Copies the saved parameters, not the cache or the price kind.
  void CopyParams(const CIndicatorMA& other);

  int m_nAverageType;
  CDWordArray m_days;
  int m_nCrossBullish;
  int m_nCrossBearish;
  int m_nArrangementBullish;
  int m_nArrangementBearish;
  // Price type handed to the simple average; always the reference price.
  int m_nPriceKind;

 protected:
  int DaysKey() const;
  void ComputeDaysRun(int days, int key, int first, int last, double* values, unsigned char* known,
                      const double* kept, const unsigned char* keptKnown, int keptCount) override;
  BOOL GetDaysSource(int* key) const override;
  int RangePass(int lines, int first, int last, double* const* out, unsigned char* ok,
                int days) override;
};
