// Settings for the chart tests: a colour scheme whose slots all differ, and
// indicator lists and options the test sets.
#pragma once

#include <vector>

#include "charts/ChartSettings.h"

namespace charttest {

// Slot i: red 3 + 6i (unique), green and blue away from black and white.
inline COLORREF SlotColour(int slot) {
  return RGB(3 + 6 * slot, 40 + (slot * 53) % 180, 30 + (slot * 97) % 190);
}

class CTestSettings : public IChartSettings {
 public:
  CTestSettings() {
    m_main.Add(1);
    m_sub.Add(3);
    m_sub.Add(6);
  }
  COLORREF GetColor(int slot) override { return slot >= 0 && slot < 38 ? SlotColour(slot) : RGB(255, 255, 255); }
  CDWordArray& GetMainChartIndicators() override { return m_main; }
  CDWordArray& GetSubChartIndicators() override { return m_sub; }
  CIndicatorSet& GetIndicatorSet() override { return m_set; }
  int GetPriceAdjustMode() override { return m_adjust; }
  void SetPriceAdjustMode(int mode) override { m_adjust = mode; }
  int GetChartViewMode() override { return m_view; }
  void SetChartViewMode(int mode) override { m_view = mode; }

  void SetLists(std::vector<int> main, std::vector<int> sub) {
    m_main.RemoveAll();
    m_sub.RemoveAll();
    for (int id : main) m_main.Add(static_cast<DWORD>(id));
    for (int id : sub) m_sub.Add(static_cast<DWORD>(id));
  }

  CDWordArray m_main, m_sub;
  CIndicatorSet m_set;
  int m_adjust = 2, m_view = 3;
};

// Installs the settings for a test's life.
class SettingsScope {
 public:
  explicit SettingsScope(IChartSettings* settings) { SetChartSettings(settings); }
  ~SettingsScope() { SetChartSettings(nullptr); }
};

}  // namespace charttest
