#pragma once

#include "indicators/Indicator.h"
#include "indicators/IndicatorTable.h"

// Averages of the traded volume over a list of day counts; the volume bars
// themselves are drawn straight from the series.
class CIndicatorVOLUME : public CIndicator {
 public:
  CIndicatorVOLUME();
  explicit CIndicatorVOLUME(CKLineSeries* series);

  int GetTypeId() const override { return kIndicatorVOLUME; }
  void SetDefaultParameters() override;
  BOOL IsValidParameters() override;
  int GetSignal(int index, int* reason) override;
  BOOL GetMinMaxInfo(int first, int last, double* minimum, double* maximum) override;
  BOOL CalculateByDays(double* value, int index, int days, BOOL usePrevious) override;
  void Serialize(CArchive& ar) override;

  const CDWordArray* GetDayList() const override { return &m_days; }

  void CopyParams(const CIndicatorVOLUME& other);

  CDWordArray m_days;
  int m_nBottomDivergence;
  int m_nTopDivergence;
  int m_nArrangementBullish;
  int m_nArrangementBearish;

 protected:
  // INTEREST runs the same code over the open interest.
  virtual double Quantity(const KLineBar& bar) const;
  // The same quantity as a field of the bar, for the runs.
  virtual float KLineBar::*QuantityField() const { return &KLineBar::volume; }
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
