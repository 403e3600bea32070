// The chart painted into a 32-bit bitmap of 1000 x 650 with a scheme whose
// slots all differ: panes and frames, bars in each style, overlays and
// sub-panes, the cursor, markers, texts, and the calls on its owner.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "charts/ChartResources.h"
#include "charts/DrawingHelpers.h"
#include "charts/QuotePanelDrawing.h"
#include "charts/RealTimeChart.h"
#include "charts/tests/ChartTestSupport.h"
#include "indicators/IndicatorTable.h"
#include "tests/support/Rendering.h"

namespace {

using charttest::CRecordingOwner;
using charttest::CTestSettings;
using charttest::DateOfDay;
using charttest::DayBar;
using charttest::MakeSecurity;
using charttest::SettingsScope;
using charttest::SlotColour;
using zolttest::Rendering;

// Paint lays this colour down before the chart draws, so a pixel that still has it afterwards was
// left untouched by the chart.
const COLORREF kPaper = RGB(1, 2, 3);
const int kWidth = 1000, kHeight = 650;

// Fixture with a real window, a recording owner and a chart wired to both. Most tests fill a
// security, call Paint and then ask the chart for its rectangles and ranges, which describe the
// last layout; the expected pixel positions are worked out from those.
class ChartPaint : public ::testing::Test {
 protected:
  ChartPaint() : scope(&settings) {}
  void SetUp() override {
    // A fatal failure here ends SetUp, and the test body is then skipped. The window is created
    // but not shown: painting into a bitmap needs only that it exists, and the tests that read its
    // pixels show it themselves.
    ASSERT_TRUE(window.CreateEx(0, nullptr, "chart", WS_OVERLAPPEDWINDOW, 0, 0, kWidth, kHeight, nullptr, nullptr));
    owner.window = &window;
    chart.SetOwner(&owner);
    GetSecurityList().SetTradeDate(0);
  }
  // One test destroys the window in its own body, so this also runs when the window is already
  // gone.
  void TearDown() override { window.DestroyWindow(); }

  // Each call draws into a fresh bitmap, so pictures of different states can be kept side by side
  // and compared. The chart keeps its layout, cursor and settings from one call to the next.
  std::unique_ptr<Rendering> Paint() {
    return std::make_unique<Rendering>(kWidth, kHeight, [this](CDC* dc) {
      dc->FillSolidRect(0, 0, kWidth, kHeight, kPaper);
      chart.Draw(dc, 0, 0, kWidth, kHeight, FALSE);
    });
  }
  // Callers pass temporaries that are gone by the time the chart paints, so the chart must not
  // depend on the argument staying alive.
  void Show(const CSecurity& security) {
    chart.SetSecurity(security);
    chart.Reload(FALSE, 0);
  }
  // The price range the last paint used.
  void Range(double* lo, double* hi) {
    // The price mappings need the same two bounds the painted bars used, so this is asked after
    // Paint, once the visible bars are settled. ASSERT_EQ returns from the function and therefore
    // needs a void one, which is why the results go out through pointers.
    ASSERT_EQ(chart.GetPriceRange(chart.GetFirstVisible(), chart.GetLastVisible(), lo, hi), 1);
  }
  // A security with a marker at day 290 on the shown window; its client.
  CRect ShowOnTheWindow() {
    // With 300 bars, day 290 lies near the right end and is in view while the chart shows its
    // latest bars.
    CSecurity security = MakeSecurity(kMarketSHQH, "cu0501", 300);
    InfoRecord record = {};
    record.dateValue = static_cast<int32_t>(DateOfDay(290));
    // The array index, 1, is what the owner later receives as the kind when the marker is clicked.
    security.GetInfoArray(1).Add(record);
    Show(security);
    // Grab copies pixels off the window itself, so it has to be visible before anything is painted
    // on it.
    window.ShowWindow(SW_SHOW);
    CRect client;
    window.GetClientRect(&client);
    return client;
  }
  // What the window shows.
  std::unique_ptr<Rendering> Grab(const CRect& client) {
    // Copies what is already on the window without asking the chart to draw, so it shows the
    // result of partial updates such as cursor moves.
    return std::make_unique<Rendering>(client.Width(), client.Height(), [&](CDC* dc) {
      CClientDC screen(&window);
      dc->BitBlt(0, 0, client.Width(), client.Height(), &screen, 0, 0, SRCCOPY);
    });
  }
  int Centre(int bar) {
    int c = -1;
    chart.GetBarRect(bar, nullptr, nullptr, nullptr, &c);
    return c;
  }

  // Members are built in this order and destroyed in reverse. settings comes before scope, which
  // takes its address in the constructor, and chart comes last so that it goes before the owner
  // and the window it was given.
  CTestSettings settings;
  SettingsScope scope;
  CRecordingOwner owner;
  CWnd window;
  CChart chart;
};


TEST_F(ChartPaint, AChartWithoutASecurityPaintsNothing) {
  chart.SetSecurity(CSecurity());
  std::unique_ptr<Rendering> r = Paint();
  EXPECT_EQ(r->CountPixels(CRect(0, 0, kWidth, kHeight), kPaper), kWidth * kHeight);
  // Nor without a window to own it.
  Show(MakeSecurity(kMarketSHQH, "cu0501", 50));
  // The chart now has 50 bars it could draw, and its owner still hands out the CWnd; only the
  // window behind it is gone. The paper must again stay whole.
  window.DestroyWindow();
  r = Paint();
  EXPECT_EQ(r->CountPixels(CRect(0, 0, kWidth, kHeight), kPaper), kWidth * kHeight);
}

TEST_F(ChartPaint, PanesRowsAndFrames) {
  Show(MakeSecurity(kMarketSHQH, "cu0501", 300));
  std::unique_ptr<Rendering> r = Paint();
  r->SavePng("chart_panes.png");
  const COLORREF frame = SlotColour(16);
  // Points on the edges of the panes: columns 68 and 798, and the first and last rows of each
  // pane. Rows 499 and 500 both belong to a frame, as one sub-pane ends where the next begins, and
  // 634 closes the lowest one.
  struct Point {
    int x, y;
  } frames[] = {{68, 25}, {798, 200}, {300, 19}, {300, 399}, {68, 405}, {798, 450}, {300, 499}, {300, 500}, {300, 634}};
  for (const Point& p : frames) EXPECT_EQ(r->Pixel(p.x, p.y), frame) << p.x << "," << p.y;
  // The price pane's grid rows below its strip: 34 + i * 366 / 4.
  for (int y : {34, 125, 217, 308}) EXPECT_EQ(r->Pixel(69, y), frame) << y;
  // One row under the grid row at 34 the frame colour is gone, which shows that column 69 lies
  // inside the frame and that the hits above come from the grid rows and not from a vertical line.
  EXPECT_NE(r->Pixel(69, 35), frame);
  // Everything is painted: no paper shows.
  EXPECT_EQ(r->CountPixels(CRect(0, 0, kWidth, kHeight), kPaper), 0);
  // The right panel is the futures panel, framed.
  EXPECT_EQ(r->Pixel(800, 200), frame);
  EXPECT_EQ(r->Pixel(999, 200), frame);
}

// Columns of the plot that hold any of the colours.
int BarsDrawn(const Rendering& r, CChart& chart, std::initializer_list<COLORREF> colours) {
  // Reads the chart's current bar columns and plot, so the picture must come from its latest
  // paint.
  int bars = 0;
  for (int i = chart.GetFirstVisible(); i <= chart.GetLastVisible(); ++i) {
    CRect column;
    chart.GetBarRect(i, &column, nullptr, nullptr, nullptr);
    const CRect& plot = chart.GetPlotRect();
    bool any = false;
    // The column gives the horizontal extent and the plot the vertical one, which keeps titles and
    // sub-panes out of the count. A bar with ink in several of the colours still counts once.
    for (COLORREF c : colours) any = any || r.CountPixels(CRect(column.left, plot.top, column.right, plot.bottom), c) > 0;
    bars += any;
  }
  return bars;
}

TEST_F(ChartPaint, BarsOfEveryStyle) {
  // With both lists empty no overlay line can be drawn across the bars and cover their ink.
  settings.SetLists({}, {});
  Show(MakeSecurity(kMarketSHQH, "cu0501", 300));
  const COLORREF up = SlotColour(17), down = SlotColour(19);
  // At 6 pixels a bar the window holds bars 179 to 299, which is 299 - 179 + 1 = 121. Bar 179 has
  // a bar before it, so the tower style has a column for it as well.
  struct Case {
    int style;
    int bars;  // with ink of their own
  } cases[] = {
      {CChart::kStyleCandle, 121},
      {CChart::kStyleUSLine, 121},
      // Bars whose close equals their open are left out; none here.
      {CChart::kStyleTower, 121},
      {CChart::kStylePriceLine, 121},
  };
  for (const Case& c : cases) {
    chart.SetStyle(c.style);
    std::unique_ptr<Rendering> r = Paint();
    EXPECT_EQ(BarsDrawn(*r, chart, {up, down}), c.bars) << c.style;
  }
}

TEST_F(ChartPaint, CandlesHollowWhenRisingFilledWhenFalling) {
  settings.SetLists({}, {});
  CSecurity security = MakeSecurity(kMarketSHQH, "cu0501", 0);
  CKLineSeries& s = security.GetKLine(kCycleDay);
  s.Add(DayBar(DateOfDay(0), 100, 130, 90, 120));  // rises: hollow
  s.Add(DayBar(DateOfDay(1), 120, 125, 80, 90));   // falls: filled
  s.Add(DayBar(DateOfDay(2), 85, 100, 80, 85));    // unchanged, below the close before: falling colour, hollow
  s.Add(DayBar(DateOfDay(3), 86, 95, 86, 92));     // no lower wick: the low is the open
  Show(security);
  std::unique_ptr<Rendering> r = Paint();
  r->SavePng("chart_candles.png");
  double lo, hi;
  Range(&lo, &hi);
  const COLORREF up = SlotColour(17), down = SlotColour(19), back = SlotColour(15);
  int left = 0, right = 0, centre = 0;
  // Candles on the linear axis use the full mapping. With the range of the last paint it turns a
  // price into the row where its ink is expected.
  auto y = [&](double v) { return chart.PriceToY(v, CChart::kMapFull, lo, hi); };
  chart.GetBarRect(0, nullptr, &left, &right, &centre);
  EXPECT_EQ(r->Pixel(left, y(120)), up) << "frame";
  // One column inside the left edge, halfway between open and close: a hollow body shows the
  // background here, while the falling bar below has its own colour at the same place.
  EXPECT_EQ(r->Pixel(left + 1, (y(100) + y(120)) / 2), back) << "hollow";
  EXPECT_EQ(r->Pixel(centre, (y(130) + y(120)) / 2), up) << "upper wick";
  EXPECT_EQ(r->Pixel(centre, (y(100) + y(90)) / 2), up) << "lower wick";
  chart.GetBarRect(1, nullptr, &left, &right, &centre);
  EXPECT_EQ(r->Pixel(left + 1, (y(120) + y(90)) / 2), down) << "filled";
  chart.GetBarRect(2, nullptr, &left, &right, &centre);
  EXPECT_EQ(r->Pixel(left, y(85)), down);
  EXPECT_EQ(r->Pixel(centre, (y(100) + y(85)) / 2), down);
  // Open and close are both 85, so the body has no height. Just above it the pixel must be
  // background; column left + 1 is used because the wick runs through the centre.
  EXPECT_EQ(r->Pixel(left + 1, y(85) - 1), back) << "a body of one row";
  EXPECT_EQ(r->Pixel(centre, y(80)), down) << "the wick reaches the low";
  EXPECT_EQ(r->Pixel(centre, y(80) + 1), back) << "and no further";
  chart.GetBarRect(3, nullptr, &left, &right, &centre);
  // The open, 86, is also the low, so the body's bottom row is the last one with ink in the centre
  // column and the row under it must be empty.
  EXPECT_EQ(r->Pixel(centre, y(86)), up) << "the body's bottom row";
  EXPECT_EQ(r->Pixel(centre, y(86) + 1), back) << "no wick below a low at the body";
}

TEST_F(ChartPaint, TowerLeavesAnUnchangedBarEmpty) {
  settings.SetLists({}, {});
  CSecurity security = MakeSecurity(kMarketSHQH, "cu0501", 0);
  CKLineSeries& s = security.GetKLine(kCycleDay);
  s.Add(DayBar(DateOfDay(0), 100, 110, 95, 105));
  s.Add(DayBar(DateOfDay(1), 105, 125, 100, 120));  // rises after a rise: one rising column
  s.Add(DayBar(DateOfDay(2), 120, 121, 119, 120));  // unchanged: nothing
  s.Add(DayBar(DateOfDay(3), 120, 121, 100, 102));  // falls after a bar that did not rise
  Show(security);
  chart.SetStyle(CChart::kStyleTower);
  std::unique_ptr<Rendering> r = Paint();
  double lo, hi;
  Range(&lo, &hi);
  CRect column;
  // Returns the pixels in the rising colour first and those in the falling colour second, counted
  // over the bar's whole column within the plot.
  auto ink = [&](int bar) {
    chart.GetBarRect(bar, &column, nullptr, nullptr, nullptr);
    const CRect& plot = chart.GetPlotRect();
    CRect area(column.left, plot.top, column.right, plot.bottom);
    return std::make_pair(r->CountPixels(area, SlotColour(17)), r->CountPixels(area, SlotColour(19)));
  };
  // A column depends on the bar before it, so bar 0 stays empty although it rises from 100 to 105.
  EXPECT_EQ(ink(0), std::make_pair(0, 0)) << "the first bar of the series has no column";
  EXPECT_GT(ink(1).first, 0);
  EXPECT_EQ(ink(1).second, 0);
  EXPECT_EQ(ink(2), std::make_pair(0, 0));
  // One falling column from its open to its close.
  EXPECT_EQ(ink(3).first, 0);
  EXPECT_GT(ink(3).second, 0);
  // Bar 1 closes at 120, the top of its rising column. Towers are placed with the reduced mapping,
  // not the full one the candles use.
  const int top = chart.PriceToY(120, CChart::kMapReduced, lo, hi);
  // ink shares this rectangle and left it at bar 3, so it has to be set to bar 1 again.
  chart.GetBarRect(1, &column, nullptr, nullptr, nullptr);
  EXPECT_EQ(r->Pixel(column.left, top), SlotColour(17)) << "the reduced mapping";
}

TEST_F(ChartPaint, LogarithmicCandlesBesideLinearUSBars) {
  settings.SetLists({}, {});
  CSecurity security = MakeSecurity(kMarketSHQH, "cu0501", 0);
  CKLineSeries& s = security.GetKLine(kCycleDay);
  // The prices span two decades so that the two mappings part widely. Between 9 and 1000, a price
  // of 105 lies about 10% of the way up on a linear scale, but ln(105 / 9) / ln(1000 / 9), about
  // 52%, on a logarithmic one.
  s.Add(DayBar(DateOfDay(0), 10, 12, 9, 11));
  s.Add(DayBar(DateOfDay(1), 100, 110, 95, 105));
  s.Add(DayBar(DateOfDay(2), 800, 1000, 700, 900));
  Show(security);
  chart.SetAxisMode(kAxisLogarithmic);
  std::unique_ptr<Rendering> candles = Paint();
  double lo, hi;
  Range(&lo, &hi);
  int left = 0;
  chart.GetBarRect(1, nullptr, &left, nullptr, nullptr);
  const int logY = chart.PriceToY(105, CChart::kMapLogarithmic, lo, hi);
  const int linearY = chart.PriceToY(105, CChart::kMapFull, lo, hi);
  // Guards the checks below: if the two rows were close together, ink at one could be mistaken for
  // ink at the other.
  ASSERT_GT(linearY - logY, 50);
  EXPECT_EQ(candles->Pixel(left, logY), SlotColour(17));
  EXPECT_NE(candles->Pixel(left, linearY), SlotColour(17));

  // The axis mode stays logarithmic. US bars are still placed linearly, so the two expected rows
  // change roles, and lo and hi can be reused because the bars are the same.
  chart.SetStyle(CChart::kStyleUSLine);
  std::unique_ptr<Rendering> us = Paint();
  CRect column;
  chart.GetBarRect(1, &column, nullptr, nullptr, nullptr);
  // The close's tick reaches the last pixel column of the bar, so it is looked for at the right
  // edge.
  EXPECT_EQ(us->Pixel(column.right - 1, linearY), SlotColour(17)) << "the close's tick, linear";
  EXPECT_NE(us->Pixel(column.right - 1, logY), SlotColour(17));
}

TEST_F(ChartPaint, VolumeBarsAndTheirAverages) {
  settings.SetLists({}, {kIndicatorVOLUME, kIndicatorKDJ});
  Show(MakeSecurity(kMarketSHQH, "cu0501", 300));
  std::unique_ptr<Rendering> r = Paint();
  r->SavePng("chart_volume.png");
  const CRect pane = chart.GetSubPaneRect(0);
  double lo = 0, hi = 0;
  // The bars are scaled by the smallest and largest value over the visible bars only, so the
  // expected heights must start from the same two numbers.
  ASSERT_TRUE(chart.PrepareIndicator(kIndicatorVOLUME)->GetMinMaxInfo(chart.GetFirstVisible(), chart.GetLastVisible(), &lo, &hi));
  // The title strip is not available to the bars: the largest value reaches the strip's lower edge
  // and the smallest sits at the bottom of the pane.
  const int h = pane.Height() - chart.GetPlotStrip();
  int checked = 0;
  // The first bar's column starts on the pane's frame, which the title pass draws again.
  for (int i = chart.GetFirstVisible() + 1; i <= chart.GetLastVisible() && checked < 6; ++i) {
    const KLineBar& bar = *chart.GetSeries().GetAt(i);
    int left = 0, right = 0;
    chart.GetBarRect(i, nullptr, &left, &right, nullptr);
    // Linear from the pane's bottom at lo to h rows above it at hi. With h = 80, a volume halfway
    // between the two puts top 40 rows above the bottom.
    const int top = static_cast<int>(pane.bottom - h * (bar.volume - lo) / (hi - lo));
    // Bars of fewer than four rows are passed over, as their middle would lie too close to their
    // own edges to tell fill from outline.
    if (pane.bottom - 2 - top < 4) continue;
    int middle = (top + pane.bottom - 2) / 2;
    // Not on a grid row, which the title pass draws again over the bars.
    const int strip = pane.top + chart.GetPlotStrip();
    if (middle == strip || middle == strip + (pane.bottom - strip) / 2) ++middle;
    // A falling bar is filled, so its inside is probed; the others are hollow and have their
    // colour only on the outline, hence left and not left + 1. A close equal to the open counts
    // with the rising ones.
    if (bar.close < bar.open) {
      EXPECT_EQ(r->Pixel(left + 1, middle), SlotColour(19)) << i;
    } else {
      EXPECT_EQ(r->Pixel(left, middle), SlotColour(17)) << i;
    }
    ++checked;
  }
  // Without this the test would pass even if the loop had skipped all the bars.
  EXPECT_EQ(checked, 6);
  // The averages (5 and 10 days) in their colours.
  for (int k = 0; k < 2; ++k) EXPECT_GT(r->CountPixels(pane, SlotColour(26 + k)), 50) << k;
}

TEST_F(ChartPaint, OverlaysInTheirColours) {
  Show(MakeSecurity(kMarketSHQH, "cu0501", 300));
  // Starts under the title strip, whose lower edge is at 34, so that coloured title text cannot
  // stand in for a missing line.
  const CRect plot(68, 35, 799, 400);
  struct Case {
    int id;
    std::vector<int> slots;
  } cases[] = {
      {kIndicatorMA, {26, 27, 28}},
      {kIndicatorBOLL, {20, 18}},
      {kIndicatorBBI, {26}},
  };
  for (const Case& c : cases) {
    // The lists change after the security was loaded; the next paint must pick them up without
    // another Reload.
    settings.SetLists({c.id}, {});
    std::unique_ptr<Rendering> r = Paint();
    for (int slot : c.slots) EXPECT_GT(r->CountPixels(plot, SlotColour(slot)), 100) << c.id << " slot " << slot;
  }
  // Four day counts: the fourth in 29.
  settings.SetLists({kIndicatorMA}, {});
  // The three day counts already there take slots 26 to 28, so the added 30 days must appear in
  // the next one, 29.
  settings.m_set.m_ma.m_days.Add(30);
  std::unique_ptr<Rendering> r = Paint();
  r->SavePng("chart_ma.png");
  EXPECT_GT(r->CountPixels(plot, SlotColour(29)), 100);
}

TEST_F(ChartPaint, MacdSticksStayInTheirPane) {
  // A steady rise: DIF, DEA and the histogram all above 0, the zero line far
  // below the lower pane.
  CSecurity security = MakeSecurity(kMarketSHQH, "cu0501", 0);
  CKLineSeries& s = security.GetKLine(kCycleDay);
  for (int i = 0; i < 200; ++i) {
    // Growth of 2% a day, from 100 on day 0 to about 724 on day 100. The growth must compound: on
    // a straight line DIF would level off, DEA would catch up with it and the histogram would
    // shrink towards 0.
    const float p = 100.0f * std::pow(1.02f, static_cast<float>(i));
    s.Add(DayBar(DateOfDay(i), p, p * 1.01f, p * 0.995f, p * 1.005f));
  }
  // MACD goes into the lowest pane, where sticks drawn all the way to a zero line outside the
  // range would run on into the area beneath it.
  settings.SetLists({}, {kIndicatorKDJ, kIndicatorMACD});
  Show(security);
  std::unique_ptr<Rendering> r = Paint();
  r->SavePng("chart_macd.png");
  double lo = 0, hi = 0;
  ASSERT_TRUE(chart.PrepareIndicator(kIndicatorMACD)->GetMinMaxInfo(chart.GetFirstVisible(), chart.GetLastVisible(), &lo, &hi));
  ASSERT_GT(lo, 0) << "the zero line lies outside the pane";
  const CRect pane = chart.GetSubPaneRect(1);
  EXPECT_GT(r->CountPixels(pane, SlotColour(17)), 0) << "sticks";
  // Stops at x = 800, where the right panel begins, so that the panel's own coloured texts are not
  // counted.
  const CRect below(0, pane.bottom, 800, kHeight);
  EXPECT_EQ(r->CountPixels(below, SlotColour(17)), 0);
  EXPECT_EQ(r->CountPixels(below, SlotColour(18)), 0);
}

TEST_F(ChartPaint, AFlatSubPaneDrawsNothing) {
  CSecurity security = MakeSecurity(kMarketSHQH, "cu0501", 0);
  for (int i = 0; i < 100; ++i) security.GetKLine(kCycleDay).Add(DayBar(DateOfDay(i), 100, 100, 100, 100));
  // Every momentum is exactly 0: a range of 0 to 0.
  settings.SetLists({}, {kIndicatorMTM, kIndicatorBIAS});
  Show(security);
  std::unique_ptr<Rendering> r = Paint();
  // Started at different values, so the equality below can only hold if the call filled them in.
  double lo = 1, hi = 2;
  ASSERT_TRUE(chart.PrepareIndicator(kIndicatorMTM)->GetMinMaxInfo(chart.GetFirstVisible(), chart.GetLastVisible(), &lo, &hi));
  ASSERT_EQ(lo, hi);
  for (int k = 0; k < 2; ++k) {
    const CRect pane = chart.GetSubPaneRect(k);
    // No labels beside it, no lines in it, no title; only its frame. (The
    // price pane's lowest prices and its bottom label reach the first rows of
    // the pane below it.)
    const int top = pane.top + chart.GetPlotStrip();
    EXPECT_EQ(r->CountPixels(CRect(0, top, pane.left - 1, pane.bottom), SlotColour(15)),
              (pane.left - 1) * (pane.bottom - top)) << k;
    // Takes in the title strip as well, leaving out only its top row, so a title or a line drawn
    // despite the flat range would be counted.
    const CRect inside(pane.left, pane.top + 1, pane.right, pane.bottom);
    for (int slot : {17, 18, 24, 26, 27}) EXPECT_EQ(r->CountPixels(inside, SlotColour(slot)), 0) << k << " " << slot;
  }
}

TEST_F(ChartPaint, EveryPaneIndicatorDrawsItsLinesAndTitle) {
  Show(MakeSecurity(kMarketSHQH, "cu0501", 300));
  const int drawn[] = {kIndicatorDMI,   kIndicatorMACD,   kIndicatorCCI,   kIndicatorBIAS,  kIndicatorKDJ,
                       kIndicatorROC,   kIndicatorRSI,    kIndicatorWR,    kIndicatorOSC,   kIndicatorVOLUME,
                       kIndicatorINTEREST, kIndicatorCR,  kIndicatorARBR,  kIndicatorMIKE,  kIndicatorPSY,
                       kIndicatorMTM,   kIndicatorCV,     kIndicatorUOS,   kIndicatorMAOSC, kIndicator36BIAS,
                       kIndicatorDPO,   kIndicatorKST,    kIndicatorREI,   kIndicatorDMKI,  kIndicatorPCNT,
                       kIndicatorHLC,   kIndicatorASI,    kIndicatorATR,   kIndicatorCDP};
  // The colours lines, sticks and bars may use. Background 15, frame 16 and the title's name
  // colour 24 are left out, so neither an empty framed pane nor a bare name counts as ink.
  const int lineSlots[] = {17, 18, 19, 20, 26, 27, 28, 29, 30, 31};
  auto ink = [&](const Rendering& r, const CRect& area) {
    int n = 0;
    for (int slot : lineSlots) n += r.CountPixels(area, SlotColour(slot));
    return n;
  };
  for (int id : drawn) {
    // KDJ keeps the upper sub-pane throughout and the indicator under test takes the lower one, so
    // each is looked for at the same place.
    settings.SetLists({}, {kIndicatorKDJ, id});
    std::unique_ptr<Rendering> r = Paint();
    const CRect pane = chart.GetSubPaneRect(1);
    // Kept off the frame on each side and below the strip. Lines are counted here and the name in
    // the strip, so neither can make up for the other.
    const CRect body(pane.left + 1, pane.top + chart.GetPlotStrip(), pane.right - 1, pane.bottom - 1);
    const CRect strip(pane.left + 1, pane.top + 1, pane.right - 1, pane.top + chart.GetPlotStrip());
    EXPECT_GT(ink(*r, body), 40) << id;
    EXPECT_GT(r->CountPixels(strip, SlotColour(24)), 0) << id << ": its name";
  }
  // The three overlays and the indicators no pane draws leave a sub-pane empty.
  for (int id : {kIndicatorMA, kIndicatorBOLL, kIndicatorBBI, kIndicatorDJ, kIndicatorPV, kIndicatorSAR}) {
    settings.SetLists({}, {kIndicatorKDJ, id});
    std::unique_ptr<Rendering> r = Paint();
    const CRect pane = chart.GetSubPaneRect(1);
    // Unlike body above, this includes the strip, so coloured values in a title would be found
    // too.
    EXPECT_EQ(ink(*r, CRect(pane.left + 1, pane.top + 1, pane.right - 1, pane.bottom - 1)), 0) << id;
  }
}

TEST_F(ChartPaint, CursorLineIsXoredOnAndOff) {
  Show(MakeSecurity(kMarketSHQH, "cu0501", 300));
  std::unique_ptr<Rendering> plain = Paint();
  chart.SetWindow(-1, -1, -1);
  chart.ComputeVisibleRange();
  // First drops the window and computes it afresh, then sets the same first and last bar again
  // with 250 as the cursor. Only the cursor differs from the plain picture.
  chart.SetWindow(chart.GetFirstVisible(), chart.GetLastVisible(), 250);
  std::unique_ptr<Rendering> withCursor = Paint();
  const int x = Centre(250);
  // Where the plot shows its background, the line is background XOR colour 26.
  const COLORREF xored = SlotColour(15) ^ SlotColour(26);
  int lit = 0;
  for (int y = chart.GetPlotRect().top; y < kHeight; ++y)
    if (plain->Pixel(x, y) == SlotColour(15)) lit += withCursor->Pixel(x, y) == xored;
  EXPECT_GT(lit, 200);
  EXPECT_NE(withCursor->Pixel(x, chart.GetPlotRect().top - 1), xored) << "up to the plot's top";
  // Drawn a second time it is gone: the column is as without a cursor, but for
  // the titles, which show the cursor bar.
  std::unique_ptr<Rendering> twice = std::make_unique<Rendering>(kWidth, kHeight, [this](CDC* dc) {
    // Draw already puts the line in, as the cursor is still set, and DrawCursor combines the
    // column with the same colour again. (b XOR c) XOR c is b, which brings back the pixels under
    // the line.
    chart.Draw(dc, 0, 0, kWidth, kHeight, FALSE);
    chart.DrawCursor(dc);
  });
  int differ = 0;
  auto inTitle = [&](int y) {
    for (const CRect& pane : {chart.GetPricePaneRect(), chart.GetSubPaneRect(0), chart.GetSubPaneRect(1)})
      if (y >= pane.top && y < pane.top + chart.GetPlotStrip()) return true;
    return false;
  };
  for (int y = 0; y < kHeight; ++y)
    if (!inTitle(y)) differ += twice->Pixel(x, y) != plain->Pixel(x, y);
  EXPECT_EQ(differ, 0);
}

TEST_F(ChartPaint, MarkersStandAtTheirBars) {
  CSecurity security = MakeSecurity(kMarketJZWH, "1414", 300);
  InfoRecord record = {};
  record.dateValue = static_cast<int32_t>(DateOfDay(260));
  security.GetInfoArray(1).Add(record);
  Show(security);
  std::unique_ptr<Rendering> r = Paint();
  ASSERT_EQ(chart.GetMarkers().size(), 1u);
  // Bar 260 is the 81st after bar 179, so its centre is 68 + 486 + 3 = 557 and the marker covers
  // columns 551 to 560 and rows 19 to 28.
  const CRect rect = chart.GetMarkers()[0].rect;
  // The bar's column centre: 68 + 6 * (260 - 179) + 6 / 2.
  EXPECT_EQ(rect, CRect(68 + 6 * 81 + 3 - 6, 19, 68 + 6 * 81 + 3 + 4, 29));
  const COLORREF gold = RGB(232, 184, 48);
  EXPECT_GT(r->CountPixels(rect, gold), 20);
  // The same count over the whole picture and over the rectangle means that no gold lies outside
  // the marker.
  EXPECT_EQ(r->CountPixels(CRect(0, 0, kWidth, kHeight), gold), r->CountPixels(rect, gold));
  // Black in the bitmap lets the pane show through: its frame along the top.
  EXPECT_EQ(r->Pixel(rect.left, rect.top), SlotColour(16));
  EXPECT_EQ(r->Pixel(rect.left, rect.top + 5), SlotColour(15));
}

// The toggle's rectangle of a painted chart against the resource bitmap of
// each state, copied alone: the pictures a chart keeps from paint to paint
// follow the state, and stand where the layout puts them.
TEST_F(ChartPaint, TheToggleShowsThePictureOfItsState) {
  // The least a minute chart needs from its owner: a window. The info list is ignored because
  // nothing is clicked here.
  class CMinuteOwner : public IRealTimeChartOwner {
   public:
    explicit CMinuteOwner(CWnd* w) : window(w) {}
    CWnd* GetChartWindow() override { return window; }
    void ShowInfoList(const char*, const CInfoArray&, int) override {}
    CWnd* window;
  } minuteOwner(&window);
  CRealTimeChart minute;
  minute.SetOwner(&minuteOwner);
  const CSecurity security = MakeSecurity(kMarketJZWH, "1414", 300);
  minute.SetSecurity(security);
  Show(security);
  struct Case {
    const char* chart;
    BOOL shown;
  };
  // Each chart goes to the other state and back again, so a picture kept from an earlier paint and
  // not exchanged would differ in at least one step.
  for (const Case c : {Case{"K-line", TRUE}, Case{"K-line", FALSE}, Case{"K-line", TRUE}, Case{"minute", FALSE},
                       Case{"minute", TRUE}, Case{"minute", FALSE}}) {
    SCOPED_TRACE(std::string(c.chart) + (c.shown ? " shown" : " hidden"));
    const bool kline = c.chart[0] == 'K';
    CRect toggle;
    std::unique_ptr<Rendering> r;
    if (kline) {
      chart.SetInfoWindow(c.shown);
      r = Paint();
      toggle = chart.GetToggleRect();
    } else {
      minute.SetPanelShown(c.shown);
      r = std::make_unique<Rendering>(kWidth, kHeight, [&](CDC* dc) {
        dc->FillSolidRect(0, 0, kWidth, kHeight, kPaper);
        minute.Draw(dc, CRect(0, 0, kWidth, kHeight), FALSE);
      });
      toggle = minute.GetToggleRect();
    }
    ASSERT_EQ(toggle.Size(), CSize(20, 15));
    // The reference is copied with plain GDI calls and not with the chart's own drawing helper, so
    // a mistake in the helper cannot appear on both sides.
    Rendering alone(20, 15, [&](CDC* dc) {
      CBitmap picture;
      ASSERT_TRUE(picture.LoadBitmap(c.shown ? IDB_PANEL_SHOWN : IDB_PANEL_HIDDEN));
      CDC source;
      source.CreateCompatibleDC(dc);
      CBitmap* old = source.SelectObject(&picture);
      dc->BitBlt(0, 0, 20, 15, &source, 0, 0, SRCCOPY);
      // GDI cannot delete a bitmap that is still selected into a DC, so the old one goes back
      // before picture is destroyed.
      source.SelectObject(old);
    });
    int differ = 0;
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 20; ++x) differ += r->Pixel(toggle.left + x, toggle.top + y) != alone.Pixel(x, y);
    EXPECT_EQ(differ, 0);
  }
  // The two pictures differ, so each state is told apart.
  Rendering shown(20, 15, [](CDC* dc) { DrawChartPicture(dc, IDB_PANEL_SHOWN, 0, 0, 20, 15); });
  Rendering hidden(20, 15, [](CDC* dc) { DrawChartPicture(dc, IDB_PANEL_HIDDEN, 0, 0, 20, 15); });
  int differ = 0;
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 20; ++x) differ += shown.Pixel(x, y) != hidden.Pixel(x, y);
  EXPECT_GT(differ, 10);
}

// A text of the chart against the same text drawn alone with the same helper.
void ExpectTextLike(const Rendering& chartPicture, const PanelText& text) {
  // A string id takes precedence over the literal text, which is used only when the id is 0.
  const CString s = text.stringId != 0 ? LoadChartString(text.stringId) : text.text;
  const UINT align = TA_TOP | (text.align == kPanelAlignRight ? TA_RIGHT : text.align == kPanelAlignCentre ? TA_CENTER : TA_LEFT);
  CSize size;
  Rendering alone(kWidth, kHeight, [&](CDC* dc) {
    dc->FillSolidRect(0, 0, kWidth, kHeight, SlotColour(15));
    DrawTextAt(dc, text.x, text.y, s, align, text.fontHeight, SlotColour(15), SlotColour(text.colour));
    // The extent must be measured with the font the text was drawn in. The previous font is
    // selected back before the DC is given up.
    CFont* old = SelectChartFont(dc, text.fontHeight);
    size = dc->GetTextExtent(s);
    dc->SelectObject(old);
  });
  // x is the anchor and not the left edge: for a text 40 wide at x = 900, the box starts at 860
  // when right-aligned, at 880 when centred and at 900 otherwise.
  const int left = text.align == kPanelAlignRight ? text.x - size.cx : text.align == kPanelAlignCentre ? text.x - size.cx / 2 : text.x;
  int ink = 0, differ = 0;
  for (int y = text.y; y < text.y + size.cy; ++y)
    for (int x = left; x < left + size.cx; ++x) {
      differ += alone.Pixel(x, y) != chartPicture.Pixel(x, y);
      ink += alone.Pixel(x, y) != SlotColour(15);
    }
  // Two blank areas would match too, so the reference must contain some ink for the comparison to
  // mean anything.
  EXPECT_GT(ink, 0) << s.GetString();
  EXPECT_EQ(differ, 0) << s.GetString() << " at " << text.x << "," << text.y;
}

TEST_F(ChartPaint, PanelAndReadoutTextsAreThoseOfTheirLayout) {
  CSecurity security = MakeSecurity(kMarketSHQH, "cu0501", 300);
  QuoteFields& q = security.GetQuote();
  q.prevClose = 110;
  q.last = 112;
  q.bid = 111;
  q.ask = 112;
  q.volume = 900;
  q.openInterestChange = 100;
  Show(security);
  chart.SetWindow(-1, -1, -1);
  // Nothing has been painted yet in this test, so the plot has to be laid out before the visible
  // bars can be computed, and those are needed before a cursor can be set within them.
  chart.Layout(CRect(0, 0, kWidth, kHeight));
  chart.ComputeVisibleRange();
  chart.SetWindow(chart.GetFirstVisible(), chart.GetLastVisible(), 280);
  std::unique_ptr<Rendering> r = Paint();
  r->SavePng("chart_panel.png");
  // Built from the chart's own rectangles and security with the same functions whose output is
  // expected on the picture, so positions, strings and colours are checked text by text.
  const PanelLayout panel = BuildFuturesPanel(chart.GetPanelRect(), 0, chart.GetSecurity(), "%.0f");
  const PanelLayout readout = BuildReadout(chart.GetReadoutRect(), chart.GetSeries(), 280, kCycleDay, false, "%.0f");
  ASSERT_FALSE(panel.texts.empty());
  ASSERT_FALSE(readout.texts.empty());
  int shown = 0;
  for (const PanelLayout* layout : {&panel, &readout})
    for (const PanelText& t : layout->texts) {
      // The texts inside the boxes, away from their frames and lines.
      bool nearLine = false;
      // A text is skipped if a separator falls within 20 rows from its top, as the reference has
      // no such line: for t.y = 100, separators at 100 to 119.
      for (int y : layout->separators) nearLine = nearLine || (y >= t.y && y < t.y + 20);
      if (nearLine || t.y < layout->box.top + 2) continue;
      ExpectTextLike(*r, t);
      ++shown;
    }
  EXPECT_GT(shown, 30);
}

TEST_F(ChartPaint, RepeatedPaintsHoldNoMoreObjectsAndGiveTheSamePicture) {
  settings.SetLists({kIndicatorMA, kIndicatorBOLL}, {kIndicatorMACD, kIndicatorVOLUME});
  Show(MakeSecurity(kMarketSHQH, "cu0501", 300));
  std::unique_ptr<Rendering> first = Paint();
  // Counted after a first paint because the chart keeps some pictures from one paint to the next.
  // Anything a single paint failed to release would then show thirtyfold.
  const long objects = CGdiObject::GetLiveObjectCount(), dcs = CDC::GetLiveObjectCount();
  std::unique_ptr<Rendering> last;
  for (int i = 0; i < 30; ++i) last = Paint();
  EXPECT_EQ(CGdiObject::GetLiveObjectCount(), objects);
  EXPECT_EQ(CDC::GetLiveObjectCount(), dcs);
  int differ = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) differ += first->Pixel(x, y) != last->Pixel(x, y);
  EXPECT_EQ(differ, 0);
}

TEST_F(ChartPaint, OnTheOwnersWindow) {
  const CRect client = ShowOnTheWindow();
  chart.Layout(client);
  // Without a DC argument the chart paints on its owner's window, which is where the cursor moves
  // below continue.
  chart.Paint();
  auto grab = [&] { return Grab(client); };
  const COLORREF xored = SlotColour(15) ^ SlotColour(26);
  auto lit = [&](const Rendering& r, int x) {
    int n = 0;
    for (int y = chart.GetPlotRect().top; y < client.bottom; ++y) n += r.Pixel(x, y) == xored;
    return n;
  };
  const CRect readout = chart.GetReadoutRect();
  std::unique_ptr<Rendering> before = grab();
  // The left column of the readout box, 100 rows down, serves as the probe: it has the frame
  // colour only while the box is drawn.
  EXPECT_NE(before->Pixel(readout.left, readout.top + 100), SlotColour(16)) << "no readout without a cursor";

  chart.SetCursorBar(250);
  std::unique_ptr<Rendering> on = grab();
  EXPECT_GT(lit(*on, Centre(250)), 100);
  EXPECT_EQ(on->Pixel(readout.left, readout.top + 100), SlotColour(16)) << "the readout box";
  // A move to a bar already in view updates the window in place, without the repaint that would
  // make the owner draw again.
  EXPECT_EQ(owner.repaints, 0);
  chart.SetCursorBar(-1);
  EXPECT_EQ(lit(*grab(), Centre(250)), 0);

  // A bar left of the window scrolls it and repaints the chart; the owner
  // draws over it again.
  const int first = chart.GetFirstVisible();
  chart.SetCursorBar(first - 30);
  EXPECT_EQ(chart.GetFirstVisible(), first - 30);
  EXPECT_EQ(chart.GetCursor(), first - 30);
  EXPECT_EQ(owner.repaints, 1);
  EXPECT_GT(lit(*grab(), Centre(first - 30)), 100);
  // Home, End and the page step below stay within the bars in view: the repaint count is still 1
  // before the zoom takes it to 2.
  chart.CursorHome();
  EXPECT_EQ(chart.GetCursor(), chart.GetFirstVisible());
  chart.CursorEnd();
  EXPECT_EQ(chart.GetCursor(), chart.GetLastVisible());
  chart.PageLeft();
  EXPECT_EQ(chart.GetCursor(), chart.GetLastVisible() - chart.GetPageSize());

  chart.ZoomIn();
  EXPECT_EQ(chart.GetBarStep(), 7);
  EXPECT_EQ(owner.repaints, 2);
  // Four of these six calls change the step, up to 13 and then 15, and bring the repaints from 2
  // to 6; the other two find it at its limit.
  for (int i = 0; i < 6; ++i) chart.ZoomIn();
  EXPECT_EQ(chart.GetBarStep(), 15);
  EXPECT_EQ(owner.repaints, 6) << "at 15 a zoom in does nothing";
  chart.ZoomOut();
  EXPECT_EQ(chart.GetBarStep(), 13);

  // Home and End without a cursor step the lower pane.
  chart.SetCursorBar(-1);
  chart.CursorEnd();
  chart.CursorHome();
  // End gives 7 and Home gives 5, one step either way from the 6 that the lower pane reports when
  // double-clicked below. The second step starts from 6 again, as the first only told the owner.
  EXPECT_EQ(owner.selected, (std::vector<int>{7, 5}));

  // Clicks: the toggle, a marker, a pane.
  chart.SetBarStep(6);
  chart.SetWindow(-1, -1, -1);
  chart.Paint();
  const CRect toggle = chart.GetToggleRect();
  chart.OnClick(CPoint(toggle.left + 5, toggle.top + 5));
  EXPECT_FALSE(chart.GetInfoWindow());
  chart.SetInfoWindow(TRUE);
  // Switching the info window changes the layout, so the rectangles are computed and painted again
  // before the marker's place is read.
  chart.Layout(client);
  chart.Paint();
  ASSERT_EQ(chart.GetMarkers().size(), 1u);
  const CRect marker = chart.GetMarkers()[0].rect;
  chart.OnClick(CPoint(marker.left + 2, marker.top + 2));
  EXPECT_EQ(owner.infoCode, "cu0501");
  EXPECT_EQ(owner.infoCount, 1);
  EXPECT_EQ(owner.infoKind, 1);
  // 30 rows below the pane's top, past the title strip.
  chart.OnDoubleClick(CPoint(300, chart.GetSubPaneRect(1).top + 30));
  chart.OnDoubleClick(CPoint(300, 200));
  EXPECT_EQ(owner.dialogs, (std::vector<int>{6, 1}));
  // Besides reporting the price pane, the second double click puts the cursor on the bar under the
  // mouse.
  EXPECT_EQ(chart.GetCursor(), chart.HitBar(CPoint(300, 200)));
  grab()->SavePng("chart_window.png");
}

// Cursor moves on the window after a paint there, whose texts outside the
// price pane are drawn into the paint's bitmap and copied over, against the
// same moves after a paint that went elsewhere, which draw on the window.
TEST_F(ChartPaint, CursorMovesGiveThePixelsOfDrawingOnTheWindow) {
  const CRect client = ShowOnTheWindow();
  struct Case {
    const char* name;
    std::vector<int> main, sub;
  } cases[] = {
      {"MACD and KDJ", {kIndicatorMA, kIndicatorBOLL}, {kIndicatorMACD, kIndicatorKDJ}},
      {"MIKE and volume", {kIndicatorBBI}, {kIndicatorMIKE, kIndicatorVOLUME}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings.SetLists(c.main, c.sub);
    // Values kept for the previous case's indicators must not be carried into this one.
    chart.ClearIndicatorCaches();
    std::unique_ptr<Rendering> shots[2];
    for (int run = 0; run < 2; ++run) {
      chart.SetCursorIndex(-1);
      chart.Layout(client);
      // Both runs paint the window itself from the same state, so the pixels the cursor moves
      // start from are equal.
      chart.Paint();
      // The second run's last paint goes to a bitmap: its moves draw on the window.
      if (run == 1) Rendering elsewhere(client.Width(), client.Height(), [&](CDC* dc) { chart.Paint(dc); });
      // The moves cover a jump, steps both ways and a second jump: 250, then 253, back to 252,
      // then the fifth bar after the first visible one and one more to the right, hence the 6
      // expected at the end.
      chart.SetCursorBar(250);
      for (int i = 0; i < 3; ++i) chart.CursorRight();
      chart.CursorLeft();
      chart.SetCursorBar(chart.GetFirstVisible() + 5);
      chart.CursorRight();
      shots[run] = Grab(client);
    }
    int differ = 0;
    for (int y = 0; y < client.Height(); ++y)
      for (int x = 0; x < client.Width(); ++x) differ += shots[0]->Pixel(x, y) != shots[1]->Pixel(x, y);
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(chart.GetCursor(), chart.GetFirstVisible() + 6);
  }
}

}  // namespace
