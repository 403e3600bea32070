/*
 * Declares an indicator with one computed line and a second line averaged from it, along with its
 * saved parameters and the hooks by which the base class obtains whole ranges.
 */
#pragma once

#include "indicators/Indicator.h"
#include "indicators/IndicatorTable.h"

// Average of the bar's typical value (2 x close + low + high) / 4.
class CIndicatorHLC : public CIndicator {
 public:
  CIndicatorHLC();
  explicit CIndicatorHLC(CKLineSeries* series);

  int GetTypeId() const override { return kIndicatorHLC; }
  void SetDefaultParameters() override;
  BOOL IsValidParameters() override;
  int GetSignal(int index, int* reason) override;
  BOOL GetMinMaxInfo(int first, int last, double* minimum, double* maximum) override;
  BOOL Calculate2(double* value, double* average, int index, BOOL usePrevious) override;
  BOOL Calculate1(double* value, int index, BOOL usePrevious) override;
  void Serialize(CArchive& ar) override;

  void CopyParams(const CIndicatorHLC& other);

  int m_nPeriod;
  int m_nAverageDays;
  int m_nBullish;
  int m_nBearish;

 protected:
  // Must match the number of lines ComputeRun puts out for a bar and the 1 in ReadRun<1>.
  int GetRunLines() const override { return 1; }
  void ComputeRun(int first, int last, RunOutput& out) override;
  // One line comes straight from the run, two add the average over m_nAverageDays, and any other
  // count yields FALSE.
  BOOL GetRangeSource(int lines, int* kind, int* tag) const override {
    return lines == 1 ? FromRun(kind, tag)
               : lines == 2 && FromAverages(&m_nAverageDays, 1, kind, tag);
  }
  int RangePass(int lines, int first, int last, double* const* out, unsigned char* ok,
                int days) override;
};
