/*
 * Declares an indicator with one value per bar, a sum over a window of swing values that
 * ComputeRun keeps in a member buffer.
 */
#pragma once

#include <vector>

#include "indicators/Indicator.h"
#include "indicators/IndicatorTable.h"

// Accumulated swing index over the last period bars that give a swing.
class CIndicatorASI : public CIndicator {
 public:
  CIndicatorASI();
  explicit CIndicatorASI(CKLineSeries* series);

  int GetTypeId() const override { return kIndicatorASI; }
  void SetDefaultParameters() override;
  BOOL IsValidParameters() override;
  int GetSignal(int index, int* reason) override;
  BOOL GetMinMaxInfo(int first, int last, double* minimum, double* maximum) override;
  BOOL Calculate1(double* value, int index, BOOL usePrevious) override;
  void Serialize(CArchive& ar) override;

  void CopyParams(const CIndicatorASI& other);

  int m_nPeriod;
  int m_nBottomDivergence;
  int m_nTopDivergence;

 private:
  // Reads the bar before index too, so index must be at least 1. On a 0 return swing is not
  // written.
  int SwingIndex(int index, double* swing) const;
  // ComputeRun resizes and clears it at the start, so nothing carries over, but two runs on one
  // object must not overlap.
  std::vector<double> m_ring;  // the window of a run

 protected:
  int GetRunLines() const override { return 1; }
  void ComputeRun(int first, int last, RunOutput& out) override;
  BOOL GetRangeSource(int lines, int* kind, int* tag) const override {
    return lines == 1 && FromRun(kind, tag);
  }
  int RangePass(int lines, int first, int last, double* const* out, unsigned char* ok,
                int days) override;
};
