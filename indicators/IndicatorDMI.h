// DMI: the directional movement indicator, lines PDI, MDI, ADX and ADXR.
#pragma once

#include <vector>

#include "indicators/Indicator.h"
#include "indicators/IndicatorTable.h"

class CIndicatorDMI : public CIndicator {
 public:
  CIndicatorDMI();
  explicit CIndicatorDMI(CKLineSeries* series);
  ~CIndicatorDMI() override;

  int GetTypeId() const override { return kIndicatorDMI; }
  void Clear() override;
  void SetDefaultParameters() override;
  BOOL IsValidParameters() override;
  BOOL GetMinMaxInfo(int first, int last, double* minimum, double* maximum) override {
    return GetMinMax4(first, last, minimum, maximum);
  }
  BOOL Calculate4(double* pdi, double* mdi, double* adx, double* adxr, int index,
                  BOOL usePrevious) override;
  void Serialize(CArchive& ar) override;

  // Copies the period, not the ADX history.
  void CopyParams(const CIndicatorDMI& other) { m_nPeriod = other.m_nPeriod; }

  // Movement of bar i (i >= 1) against the previous bar.
  BOOL CalculateDMTR(int i, double* plusDM, double* minusDM, double* tr) const;
  // PDI, MDI and DX from the sums over the n bars ending at index.
  BOOL CalculateSums(int index, int n, double* pdi, double* mdi, double* dx) const;

  int m_nPeriod;

 private:
  void FreeHistory();
  BOOL EnsureHistory();
  void StoreHistory(int bar, double adx);
  BOOL FindHistory(int bar, double* adx) const;
  BOOL DirectSums(int index, int n, double* pdi, double* mdi, double* dx) const;
  BOOL PassSums(int index, double* pdi, double* mdi, double* dx);
  void FillSums(int first, int last);
  static BOOL FromSums(double sumPlus, double sumMinus, double sumTR, double* pdi, double* mdi,
                       double* dx);

  CBarMemo m_sums;  // PDI, MDI and DX over N bars, ahead of a pass
  std::vector<double> m_moves;  // a run's +DM, -DM and TR

  // The ADX of the last N computed bars, looked up by bar index.
  double* m_pAdxValues;
  int* m_pAdxBars;
  int m_nHistorySize;
  int m_nHistoryPos;

 protected:
  int RangePass(int lines, int first, int last, double* const* out, unsigned char* ok,
                int days) override;
};
