#include "indicators/IndicatorINTEREST.h"

#include "market/KLineSeries.h"

CIndicatorINTEREST::CIndicatorINTEREST() {}

CIndicatorINTEREST::CIndicatorINTEREST(CKLineSeries* series) : CIndicatorVOLUME(series) {}

double CIndicatorINTEREST::Quantity(const KLineBar& bar) const { return bar.openInterest; }
