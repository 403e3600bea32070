// The chart's layout, its window of visible bars, the zoom ladder, the bar
// geometry and the price mappings.
#include <gtest/gtest.h>

#include "charts/tests/ChartTestSupport.h"

namespace {

using charttest::CTestSettings;
using charttest::SettingsScope;

// The rectangles are copied when the case list is built, so the chart must be laid out before the
// list is written.
struct RectCase {
  const char* name;
  CRect got;
  CRect want;
};

// Compares edge by edge, so a failure tells which side of which rectangle moved, and the remaining
// rectangles are still checked.
void ExpectRects(const std::vector<RectCase>& cases) {
  for (const RectCase& c : cases) {
    EXPECT_EQ(c.got.left, c.want.left) << c.name;
    EXPECT_EQ(c.got.top, c.want.top) << c.name;
    EXPECT_EQ(c.got.right, c.want.right) << c.name;
    EXPECT_EQ(c.got.bottom, c.want.bottom) << c.name;
  }
}

// Gives each test a new chart working on the test settings. Load lays the chart out but computes
// no window, so a test can first set one of its own.
class ChartLayout : public ::testing::Test {
 protected:
  ChartLayout() : scope(&settings) {}
  // A chart of count day bars laid out at 1000 x 650.
  void Load(int count) {
    chart.SetSecurity(charttest::MakeSecurity(kMarketSHQH, "cu0501", count));
    chart.Layout(CRect(0, 0, 1000, 650));
  }
  // The order of these three members matters: the chart takes its options from the settings while
  // it is constructed, so the settings and their scope must exist before it. They are destroyed in
  // reverse, the chart first.
  CTestSettings settings;
  SettingsScope scope;
  CChart chart;
};

TEST_F(ChartLayout, PanesOf1000By650WithThePanel) {
  Load(300);
  ExpectRects({
      {"price pane", chart.GetPricePaneRect(), CRect(68, 19, 799, 400)},
      {"plot", chart.GetPlotRect(), CRect(68, 34, 799, 400)},
      {"sub-pane 1", chart.GetSubPaneRect(0), CRect(68, 400, 799, 500)},
      {"sub-pane 2", chart.GetSubPaneRect(1), CRect(68, 500, 799, 635)},
      {"right panel", chart.GetPanelRect(), CRect(800, 44, 1000, 650)},
      {"toggle", chart.GetToggleRect(), CRect(777, 0, 797, 15)},
      {"readout", chart.GetReadoutRect(), CRect(1, 38, 66, 351)},
      {"chart column", chart.GetColumnRect(), CRect(68, 19, 799, 650)},
  });
  chart.ComputeVisibleRange();
  // The panes are 731 pixels wide (68 to 799), and at the default step of 6 that holds 121 whole
  // bars. The newest 121 of 300 are 179 to 299.
  EXPECT_EQ(chart.GetLastVisible() - chart.GetFirstVisible() + 1, 121);
  EXPECT_EQ(chart.GetFirstVisible(), 179);
  EXPECT_EQ(chart.GetLastVisible(), 299);
  EXPECT_EQ(chart.GetCursor(), -1);
}

TEST_F(ChartLayout, HiddenPanelGivesThePanesTheWidth) {
  Load(300);
  chart.SetInfoWindow(FALSE);
  // The rectangles are read only after a second layout with the panel switched off. The toggle
  // keeps its distance of 22 pixels from the pane's right edge: 799 - 22 = 777 before, 985 - 22 =
  // 963 now.
  chart.Layout(CRect(0, 0, 1000, 650));
  ExpectRects({
      {"price pane", chart.GetPricePaneRect(), CRect(68, 19, 985, 400)},
      {"right panel", chart.GetPanelRect(), CRect(1000, 44, 1000, 650)},
      {"toggle", chart.GetToggleRect(), CRect(963, 0, 983, 15)},
      {"sub-pane 2", chart.GetSubPaneRect(1), CRect(68, 500, 985, 635)},
  });
  EXPECT_TRUE(chart.GetPanelRect().IsRectEmpty());
}

TEST_F(ChartLayout, AnEmptyRectangleKeepsTheLayout) {
  Load(10);
  chart.Layout(CRect(0, 0, 0, 0));
  EXPECT_EQ(chart.GetPricePaneRect(), CRect(68, 19, 799, 400));
}

// Both ends of the ladder return themselves, so zooming further at 1 or 15 changes nothing. A step
// that is not on the ladder, such as 8, is refused and the old step stays.
TEST_F(ChartLayout, ZoomLadder) {
  const int wider[][2] = {{1, 2}, {2, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 9}, {9, 10}, {10, 13}, {13, 15}, {15, 15}};
  for (const auto& w : wider) EXPECT_EQ(CChart::WiderStep(w[0]), w[1]) << w[0];
  const int narrower[][2] = {{15, 13}, {13, 10}, {10, 9}, {9, 7}, {7, 6}, {6, 5}, {5, 4}, {4, 2}, {2, 1}, {1, 1}};
  for (const auto& n : narrower) EXPECT_EQ(CChart::NarrowerStep(n[0]), n[1]) << n[0];
  EXPECT_FALSE(chart.SetBarStep(8));
  EXPECT_EQ(chart.GetBarStep(), 6);
}

// The window of 300 bars, 179..299 with the cursor on 290, after a change of
// step: the bars gained or lost are shared out around the cursor.
TEST_F(ChartLayout, WindowAtEachStepKeepsTheCursorInPlace) {
  struct Case {
    int step, first, last;
  } cases[] = {
      {1, 0, 299},     {2, 0, 299},     {4, 118, 299},   {5, 154, 299},   {6, 179, 299},
      {7, 195, 298},   {9, 216, 296},   {10, 224, 296},  {13, 240, 295},  {15, 247, 294},
  };
  Load(300);
  for (const Case& c : cases) {
    // Each case starts again from step 6 and the same window, otherwise it would measure the
    // change from the previous case's step.
    chart.SetBarStep(6);
    chart.SetWindow(179, 299, 290);
    // The cursor has 111 bars to its left and 9 to its right. Step 10 fits 73 bars, 48 fewer than
    // before: 45 go on the left and 3 on the right, giving 224 to 296. Step 4 fits 182, but the
    // window cannot pass bar 299, so it starts at 118. Setting the current step again also
    // succeeds.
    ASSERT_TRUE(chart.SetBarStep(c.step));
    chart.ComputeVisibleRange();
    EXPECT_EQ(chart.GetFirstVisible(), c.first) << "step " << c.step;
    EXPECT_EQ(chart.GetLastVisible(), c.last) << "step " << c.step;
    EXPECT_EQ(chart.GetCursor(), 290) << "step " << c.step;
  }
}

TEST_F(ChartLayout, WindowRules) {
  Load(300);
  // A cursor outside the window is dropped before the window moves.
  chart.SetWindow(100, 220, 250);
  // The window already holds the 121 bars that fit, so dropping the cursor leaves it where it is.
  chart.ComputeVisibleRange();
  EXPECT_EQ(chart.GetCursor(), -1);
  EXPECT_EQ(chart.GetFirstVisible(), 100);
  EXPECT_EQ(chart.GetLastVisible(), 220);
  // Fewer bars than fit: all of them from bar 0.
  Load(50);
  chart.ComputeVisibleRange();
  EXPECT_EQ(chart.GetFirstVisible(), 0);
  EXPECT_EQ(chart.GetLastVisible(), 49);
  // A window past the newest bar comes back to it.
  Load(300);
  // These 151 bars are too many and end past the data: the end comes back to 299 and the length is
  // cut to 121.
  chart.SetWindow(250, 400, -1);
  chart.ComputeVisibleRange();
  EXPECT_EQ(chart.GetLastVisible(), 299);
  EXPECT_EQ(chart.GetFirstVisible(), 179);
  // No bars: no window and no cursor.
  chart.SetSecurity(CSecurity());
  // Indexes are set on a chart without bars to show that the computation resets them to -1 instead
  // of keeping them.
  chart.SetWindow(3, 5, 4);
  chart.ComputeVisibleRange();
  EXPECT_EQ(chart.GetFirstVisible(), -1);
  EXPECT_EQ(chart.GetCursor(), -1);
}

TEST_F(ChartLayout, BarGeometryByStep) {
  struct Case {
    int step, body;
  } cases[] = {{1, 1}, {2, 1}, {4, 3}, {5, 3}, {6, 5}, {7, 5}, {9, 7}, {10, 7}, {13, 11}, {15, 11}};
  Load(300);
  for (const Case& c : cases) {
    chart.SetBarStep(c.step);
    // Forgets the window of the previous step, so the range is computed afresh and ends at the
    // newest bar.
    chart.SetWindow(-1, -1, -1);
    chart.ComputeVisibleRange();
    const int first = chart.GetFirstVisible();
    CRect column;
    int left = 0, right = 0, centre = 0;
    // The third visible bar is measured. At step 6 its column is 80 to 86, its body 5 wide from 80
    // to 85, and its centre 82, since half the odd width is rounded down.
    ASSERT_EQ(chart.GetBarRect(first + 2, &column, &left, &right, &centre), 1) << c.step;
    EXPECT_EQ(column, CRect(68 + 2 * c.step, 19, 68 + 3 * c.step, 650)) << c.step;
    EXPECT_EQ(left, 68 + 2 * c.step);
    EXPECT_EQ(right - left, c.body) << c.step;
    EXPECT_EQ(centre, left + c.body / 2) << c.step;
    // A bar outside the window gives 0, and the output pointers may be null then. At steps 1 and 2
    // all 300 bars fit, so first - 1 is already -1.
    EXPECT_EQ(chart.GetBarRect(first - 1, nullptr, nullptr, nullptr, nullptr), 0) << c.step;
    EXPECT_EQ(chart.GetBarRect(-1, nullptr, nullptr, nullptr, nullptr), 0);
  }
}

TEST_F(ChartLayout, PriceMappings) {
  Load(10);
  // Plot 34..400: 366 pixels.
  struct Case {
    double price;
    CChart::Mapping mapping;
    double minimum, maximum;
    int y;
  } cases[] = {
      {10, CChart::kMapFull, 10, 20, 400},        {20, CChart::kMapFull, 10, 20, 34},
      {15, CChart::kMapFull, 10, 20, 217},        {20, CChart::kMapReduced, 10, 20, 50},
      {15, CChart::kMapReduced, 10, 20, 225},     {10, CChart::kMapLogarithmic, 10, 1000, 400},
      {50, CChart::kMapLogarithmic, 10, 1000, 272}, {1000, CChart::kMapLogarithmic, 10, 1000, 34},
      // No logarithm of a range reaching 0: the full mapping.
      {50, CChart::kMapLogarithmic, 0, 100, 217},
      // A flat range maps to the bottom rather than dividing by zero.
      {5, CChart::kMapFull, 5, 5, 400},
  };
  // The full mapping puts 15 in 10 to 20 at 400 - 366 / 2 = 217. The reduced one uses 350 pixels
  // and leaves 16 free at the top: 400 - 175 = 225. The logarithmic one puts 50 in 10 to 1000 at
  // ln 5 / ln 100, about 0.35 of the height, hence 272.
  for (const Case& c : cases)
    EXPECT_EQ(chart.PriceToY(c.price, c.mapping, c.minimum, c.maximum), c.y) << c.price << " " << c.mapping;
  chart.SetAxisMode(kAxisLogarithmic);
  // The argument is the range's minimum: the logarithmic axis applies to a minimum of 1, while 0
  // falls back to the full mapping, as in PriceToY.
  EXPECT_EQ(chart.CandleMapping(1), CChart::kMapLogarithmic);
  EXPECT_EQ(chart.CandleMapping(0), CChart::kMapFull);
  chart.SetAxisMode(kAxisPercent);
  // The percent axis leaves the candles on the full mapping.
  EXPECT_EQ(chart.CandleMapping(1), CChart::kMapFull);
}

}  // namespace
