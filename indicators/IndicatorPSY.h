/*
 * Declares an indicator with a single line, computed in runs and read bar by bar through
 * Calculate1; its three parameters are public and are also what gets stored and copied.
 */
#pragma once

#include "indicators/Indicator.h"
#include "indicators/IndicatorTable.h"

// Psychological line: the share of rising bars in the period, in percent.
class CIndicatorPSY : public CIndicator {
 public:
  CIndicatorPSY();
  explicit CIndicatorPSY(CKLineSeries* series);

  int GetTypeId() const override { return kIndicatorPSY; }
  void SetDefaultParameters() override;
  BOOL IsValidParameters() override;
  int GetSignal(int index, int* reason) override;
  BOOL GetMinMaxInfo(int first, int last, double* minimum, double* maximum) override;
  BOOL Calculate1(double* value, int index, BOOL usePrevious) override;
  void Serialize(CArchive& ar) override;

  void CopyParams(const CIndicatorPSY& other);

  // Number of comparisons counted, and the divisor of the percentage, so it must not be zero.
  int m_nPeriod;
  int m_nOversold;
  int m_nOverbought;

 protected:
  int GetRunLines() const override { return 1; }
  void ComputeRun(int first, int last, RunOutput& out) override;
  // Only a request for one line can be served from the run.
  BOOL GetRangeSource(int lines, int* kind, int* tag) const override {
    return lines == 1 && FromRun(kind, tag);
  }
  int RangePass(int lines, int first, int last, double* const* out, unsigned char* ok,
                int days) override;
};
