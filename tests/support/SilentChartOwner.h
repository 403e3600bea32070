// The owner of a chart that a test draws into a picture of its own: it lends
// the chart a window, on which nothing is drawn, and does nothing when called.
#pragma once

#include "charts/Chart.h"

namespace zolttest {

class SilentChartOwner : public IChartOwner {
 public:
  explicit SilentChartOwner(CWnd* chartWindow = nullptr) : window(chartWindow) {}
  CWnd* GetChartWindow() override { return window; }
  void ShowInfoList(const char*, const CInfoArray&, int) override {}
  void OpenIndicatorParameters(int) override {}
  void SelectChartIndicator(int) override {}

  CWnd* window;
};

}  // namespace zolttest
