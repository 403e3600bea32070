/*
 * Declares an indicator whose points are computed one after another: StartStep opens a run, Step
 * continues it, and both read and change the private state. The public parameters are what
 * Serialize and CopyParams carry over; the state is rebuilt by replaying bars.
 */
#pragma once

#include "indicators/Indicator.h"
#include "indicators/IndicatorTable.h"

// Stop-and-reverse points. The running state (direction, acceleration,
// extremes) belongs to the instance and describes the bar computed last.
class CIndicatorSAR : public CIndicator {
 public:
  CIndicatorSAR();
  explicit CIndicatorSAR(CKLineSeries* series);

  int GetTypeId() const override { return kIndicatorSAR; }
  void SetDefaultParameters() override;
  BOOL IsValidParameters() override;
  int GetSignal(int index, int* reason) override;
  BOOL GetMinMaxInfo(int first, int last, double* minimum, double* maximum) override;
  BOOL Calculate1(double* value, int index, BOOL usePrevious) override;
  void Serialize(CArchive& ar) override;

  // Parameters only; the running state stays.
  void CopyParams(const CIndicatorSAR& other);

  int m_nPeriod;
  // Nonzero opens the first run rising, 0 falling; a run after a reversal takes the opposite of
  // the one that ended.
  int m_nInitialDirection;
  double m_dStep;
  double m_dMaximumStep;
  int m_nBullish;
  int m_nBearish;

 private:
  void ResetState();
  double StartStep(int index);
  double Step(int index, double previousSar);

  int m_bRising;
  // Set by Step when a bar crosses its point, cleared by StartStep and ResetState.
  int m_bReversalPending;
  // Returns to m_dStep with each new run.
  double m_dAcceleration;
  double m_dExtremeHigh;
  double m_dExtremeLow;

 protected:
  BOOL GetRangeSource(int lines, int* kind, int* tag) const override {
    return lines == 1 && FromSteps(kind, tag);
  }
  int ServeSteps(int lines, int from, int first, int last, double* const* out, unsigned char* ok,
                 double* v, int* count) override;
  int RangePass(int lines, int first, int last, double* const* out, unsigned char* ok,
                int days) override;
};
