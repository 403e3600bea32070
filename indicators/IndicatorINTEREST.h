/*
 * Declares a variant of CIndicatorVOLUME that differs in its type id and in the bar field it
 * reads.
 */
#pragma once

#include "indicators/IndicatorVOLUME.h"

// VOLUME's averages, range and signal over the open interest.
class CIndicatorINTEREST : public CIndicatorVOLUME {
 public:
  CIndicatorINTEREST();
  explicit CIndicatorINTEREST(CKLineSeries* series);

  int GetTypeId() const override { return kIndicatorINTEREST; }
  void CopyParams(const CIndicatorINTEREST& other) { CIndicatorVOLUME::CopyParams(other); }

 protected:
  double Quantity(const KLineBar& bar) const override;
  // Must name the same field that Quantity returns, or the two ways of reading a bar would
  // disagree.
  float KLineBar::*QuantityField() const override { return &KLineBar::openInterest; }
  int RangePass(int lines, int first, int last, double* const* out, unsigned char* ok,
                int days) override;
};
