/*
 * Declares an indicator with one ratio line and four averages of it. The run holds the ratio
 * alone, and the averages are built over it on request, so the ratio can be read before enough
 * bars exist for the averages.
 */
#pragma once

#include "indicators/Indicator.h"
#include "indicators/IndicatorTable.h"

// Intermediate-willingness ratio CR and four simple averages of it.
class CIndicatorCR : public CIndicator {
 public:
  CIndicatorCR();
  explicit CIndicatorCR(CKLineSeries* series);

  int GetTypeId() const override { return kIndicatorCR; }
  void SetDefaultParameters() override;
  BOOL IsValidParameters() override;
  int GetSignal(int index, int* reason) override;
  BOOL GetMinMaxInfo(int first, int last, double* minimum, double* maximum) override;
  BOOL Calculate5(double* cr, double* average1, double* average2, double* average3,
                  double* average4, int index, BOOL usePrevious) override;
  BOOL Calculate1(double* value, int index, BOOL usePrevious) override;
  void Serialize(CArchive& ar) override;

  void CopyParams(const CIndicatorCR& other);

  int m_nPeriod;
  // The lengths may stand in any order, as Calculate5 searches for the longest itself.
  int m_nAverageDays[4];
  int m_nOversold;
  int m_nOverbought;

 protected:
  int GetRunLines() const override { return 1; }
  void ComputeRun(int first, int last, RunOutput& out) override;
  // One line is the run itself and five lines are the run plus its four averages. Other counts
  // yield FALSE.
  BOOL GetRangeSource(int lines, int* kind, int* tag) const override {
    return lines == 1 ? FromRun(kind, tag)
               : lines == 5 && FromAverages(m_nAverageDays, 4, kind, tag);
  }
  int RangePass(int lines, int first, int last, double* const* out, unsigned char* ok,
                int days) override;
};
