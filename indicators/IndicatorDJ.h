#pragma once

#include "indicators/Indicator.h"
#include "indicators/IndicatorTable.h"

// Overlay of a second security's day bars, given by its base-rate code.
class CIndicatorDJ : public CIndicator {
 public:
  CIndicatorDJ();
  explicit CIndicatorDJ(CKLineSeries* series);

  int GetTypeId() const override { return kIndicatorDJ; }
  void SetDefaultParameters() override;
  BOOL IsValidParameters() override;
  void Serialize(CArchive& ar) override;

  // DJ's parameter copy.
  void SetCode(const CIndicatorDJ& other);
  // Points the overlay record at this instance's code and asks for its day
  // bars when it holds none. The arguments have no effect.
  int SetOverlay(CKLineSeries* series = 0, int cycle = 0);

  CString m_strCode;

 protected:
  int RangePass(int lines, int first, int last, double* const* out, unsigned char* ok,
                int days) override;
};
