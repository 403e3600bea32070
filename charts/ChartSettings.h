// What the charts read of the user's settings: the colours of the current
// scheme, the indicators of the price pane and of the sub-panes, the user's
// indicator parameters and two chart options. The settings live above the
// charts; their owner installs itself here when it is made.
#pragma once

#include "indicators/IndicatorSet.h"
#include "platform/classlib/base/ClassLib.h"

class IChartSettings {
 public:
  virtual ~IChartSettings() {}
  // The colour of a slot of the current scheme.
  virtual COLORREF GetColor(int nIndex) = 0;
  // Indicator ids of the price pane (MA, BOLL, BBI only) and of the two
  // sub-panes, upper first. Callers may change the lists.
  virtual CDWordArray& GetMainChartIndicators() = 0;
  virtual CDWordArray& GetSubChartIndicators() = 0;
  // The parameters the user edits; a chart copies them into its own set.
  virtual CIndicatorSet& GetIndicatorSet() = 0;
  virtual int GetPriceAdjustMode() = 0;
  virtual void SetPriceAdjustMode(int nMode) = 0;
  virtual int GetChartViewMode() = 0;
  virtual void SetChartViewMode(int nMode) = 0;
};

// Not owned. Without one installed the charts read a stand-in: every colour
// white, no indicators, default parameters and options.
void SetChartSettings(IChartSettings* settings);
IChartSettings& GetChartSettings();

inline COLORREF ChartColor(int slot) { return GetChartSettings().GetColor(slot); }
