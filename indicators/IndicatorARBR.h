/*
 * Declares an indicator with two values per bar, both belonging to one run: ComputeRun is handed
 * the output for the two lines, and RangePass serves whole stretches of bars.
 */
#pragma once

#include "indicators/Indicator.h"
#include "indicators/IndicatorTable.h"

// Popularity ratio AR and willingness ratio BR.
class CIndicatorARBR : public CIndicator {
 public:
  CIndicatorARBR();
  explicit CIndicatorARBR(CKLineSeries* series);

  int GetTypeId() const override { return kIndicatorARBR; }
  void SetDefaultParameters() override;
  BOOL IsValidParameters() override;
  int GetSignal(int index, int* reason) override;
  BOOL GetMinMaxInfo(int first, int last, double* minimum, double* maximum) override;
  BOOL Calculate2(double* ar, double* br, int index, BOOL usePrevious) override;
  void Serialize(CArchive& ar) override;

  void CopyParams(const CIndicatorARBR& other);

  int m_nPeriod;
  int m_nCrossBullish;
  int m_nCrossBearish;
  int m_nOversold;
  int m_nOverbought;

 protected:
  int GetRunLines() const override { return 2; }
  void ComputeRun(int first, int last, RunOutput& out) override;
  // A request for any number of lines but two fails before FromRun is called, so kind and tag then
  // stay as the caller left them.
  BOOL GetRangeSource(int lines, int* kind, int* tag) const override {
    return lines == 2 && FromRun(kind, tag);
  }
  int RangePass(int lines, int first, int last, double* const* out, unsigned char* ok,
                int days) override;
};
