/*
 * Gives the charts one settings object to read: the installed pointer, or a fallback built on the
 * first call without one and kept until the program ends.
 */
#include "charts/ChartSettings.h"

namespace {

class CStandInSettings : public IChartSettings {
 public:
  COLORREF GetColor(int) override { return RGB(255, 255, 255); }
  CDWordArray& GetMainChartIndicators() override { return m_main; }
  CDWordArray& GetSubChartIndicators() override { return m_sub; }
  CIndicatorSet& GetIndicatorSet() override { return m_set; }
  int GetPriceAdjustMode() override { return m_adjust; }
  // A mode outside 1 to 3 becomes 1: 3 is stored as 3, while 0 and 4 both read back as 1.
  void SetPriceAdjustMode(int nMode) override { m_adjust = nMode >= 1 && nMode <= 3 ? nMode : 1; }
  int GetChartViewMode() override { return m_view; }
  void SetChartViewMode(int nMode) override { m_view = nMode >= 1 && nMode <= 5 ? nMode : 1; }

 private:
  CDWordArray m_main, m_sub;
  CIndicatorSet m_set;
  int m_adjust = 1, m_view = 1;
};

IChartSettings* g_settings = nullptr;

}  // namespace

void SetChartSettings(IChartSettings* settings) { g_settings = settings; }

IChartSettings& GetChartSettings() {
  if (g_settings != nullptr) return *g_settings;
  static CStandInSettings standIn;
  return standIn;
}
