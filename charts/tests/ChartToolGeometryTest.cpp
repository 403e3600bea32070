// Where the drawing tools' figures fall: the mapping between bars and prices
// and client points, and the points of the extended line, the eighths and
// the angle fan.
#include <gtest/gtest.h>

#include <cmath>

#include "charts/ChartToolGeometry.h"

namespace {

// A plot from y 40 to 240 (200 high, 184 below the strip), bars 100 to 199 at
// step 6 from x 68, prices 10 to 56 (0.25 a pixel).
ToolMapping Map() {
  ToolMapping map;
  map.plot = CRect(68, 40, 668, 240);
  map.first = 100;
  map.last = 199;
  map.step = 6;
  map.minimum = 10;
  map.maximum = 56;
  return map;
}

TEST(ToolMapping, DataToScreen) {
  const struct {
    int bar;
    double price;
    BOOL placed;
    int x, y;
  } cases[] = {
      {100, 56, TRUE, 68 + 3 - 1, 56},        // first bar, top of the range
      {100, 10, TRUE, 70, 240},               // bottom of the range
      {101, 33, TRUE, 74 + 3 - 1, 56 + 92},  // the middle
      {199, 55.9, TRUE, 68 + 99 * 6 + 2, 56}, // 0.4 pixel down truncates to 0
      {99, 33, FALSE, 0, 0},                  // before the window
      {200, 33, FALSE, 0, 0},                 // after it
      {-1, 33, FALSE, 0, 0},                  // an unset anchor
  };
  for (const auto& c : cases) {
    CPoint p(-7, -7);
    ASSERT_EQ(ToolDataToScreen(Map(), c.bar, c.price, &p), c.placed) << c.bar << " " << c.price;
    if (!c.placed) continue;
    EXPECT_EQ(p.x, c.x) << c.bar << " " << c.price;
    EXPECT_EQ(p.y, c.y) << c.bar << " " << c.price;
  }
  ToolMapping flat = Map();
  flat.maximum = flat.minimum;
  EXPECT_FALSE(ToolDataToScreen(flat, 120, 10, nullptr)) << "no range, no place";
}

TEST(ToolMapping, ScreenToData) {
  const struct {
    int x, y;
    int bar;
    double price;
  } cases[] = {
      {68, 56, 100, 56},        // plot left: the first bar
      {73, 240, 100, 10},       // still the first column
      {74, 148, 101, 33},       // the second column
      {667, 56, 199, 56},       // the last pixel of the last bar
      {668, 56, -1, 0},         // beyond the last bar
      {67, 56, -1, 0},          // left of the plot: outside, never the first bar
      {63, 56, -1, 0},          // a step's width left of it too
      {100, 20, 105, 65},       // above the strip: a price above the range
  };
  for (const auto& c : cases) {
    double price = -1;
    ASSERT_EQ(ToolScreenToData(Map(), c.x, c.y, &price), c.bar) << c.x << "," << c.y;
    if (c.bar >= 0) {
      EXPECT_DOUBLE_EQ(price, c.price) << c.x << "," << c.y;
    }
  }
  ToolMapping empty = Map();
  empty.first = empty.last = -1;
  EXPECT_EQ(ToolScreenToData(empty, 100, 100, nullptr), -1) << "no bars";
}

TEST(ToolMapping, ScreenToDataOfAPlotNoHigherThanItsStrip) {
  for (int height : {16, 10, 0}) {
    ToolMapping map = Map();
    map.plot.bottom = map.plot.top + height;
    double price = 123;
    EXPECT_EQ(ToolScreenToData(map, 100, map.plot.top + 5, &price), -1) << height;
    EXPECT_EQ(price, 123) << "untouched";
  }
  ToolMapping map = Map();
  map.plot.bottom = map.plot.top + 17;
  EXPECT_EQ(ToolScreenToData(map, 100, 56, nullptr), 105) << "one pixel of prices is enough";
}

TEST(ToolMapping, RoundTripKeepsThePoint) {
  for (int y = 56; y <= 240; y += 4) {
    double price = 0;
    const int bar = ToolScreenToData(Map(), 300, y, &price);
    CPoint p;
    ASSERT_TRUE(ToolDataToScreen(Map(), bar, price, &p));
    EXPECT_EQ(p.x, 68 + (bar - 100) * 6 + 2);
    EXPECT_EQ(p.y, y);
  }
}

TEST(ToolFigures, ExtendedLineEdgePoints) {
  const CRect pane(68, 19, 800, 400);
  const struct {
    CPoint a, b;
    CPoint edge;
  } cases[] = {
      // Equal x: straight up or down to the pane's edge.
      {{300, 200}, {300, 100}, {300, 19}},
      {{300, 100}, {300, 200}, {300, 400}},
      {{300, 100}, {300, 100}, {300, 400}},
      // Rightwards: to the right edge; k = 500 * 50 / 100 = 250, and
      // 250 * tan (just below 1) + 100 truncates to 349.
      {{300, 100}, {400, 150}, {800, 349}},
      // Leftwards: to the left edge; k = -232 * 50 / -100 = 116 -> 215.
      {{300, 100}, {200, 150}, {68, 215}},
      // Rising to the right: k = 500 * -50 / 100 = -250; -250 * tan + 300
      // = 50.00000001, truncated to 50.
      {{300, 300}, {400, 250}, {800, 50}},
      // A flat line.
      {{300, 120}, {310, 120}, {800, 120}},
  };
  for (const auto& c : cases) {
    const CPoint e = ToolEdgePoint(c.a, c.b, pane);
    EXPECT_EQ(e.x, c.edge.x) << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y;
    EXPECT_EQ(e.y, c.edge.y) << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y;
  }
}

TEST(ToolFigures, EighthsFromOneLevelToTheOther) {
  const int down[9] = {100, 90, 80, 70, 60, 50, 40, 30, 20};
  for (int i = 0; i <= 8; ++i) {
    EXPECT_EQ(ToolEighthLevel(100, 20, i), down[i]) << i;
    EXPECT_EQ(ToolEighthLevel(20, 100, i), down[8 - i]) << i;
  }
  // Not a multiple of eight: each quotient truncates toward zero.
  const int uneven[9] = {100, 99, 98, 97, 96, 95, 94, 93, 91};
  for (int i = 0; i <= 8; ++i) EXPECT_EQ(ToolEighthLevel(100, 91, i), uneven[i]) << i;
}

TEST(ToolFigures, AngleFanRays) {
  const CRect clip(68, 19, 800, 400);
  const double pi = 3.1415926535;
  const double angles[9] = {pi / 32, pi / 16, pi / 12, pi / 8, pi / 4, 3 * pi / 8, 5 * pi / 12, 7 * pi / 16, 15 * pi / 32};
  // Rightwards and down: k = 400 * 100 / 200 = 200 from (400, 100).
  for (int ray = 0; ray < kToolFanRays; ++ray) {
    const CPoint e = ToolFanRayEnd(CPoint(400, 100), CPoint(600, 200), clip, ray);
    EXPECT_EQ(e.x, 800) << ray;
    EXPECT_EQ(e.y, static_cast<int>(std::tan(angles[ray]) * 200 + 100)) << ray;
  }
  // The 45-degree ray is the line through both anchors.
  EXPECT_EQ(ToolFanRayEnd(CPoint(400, 100), CPoint(600, 200), clip, 4).y, 299);
  // The first ray, at 5.625 degrees, is much flatter than the line.
  EXPECT_EQ(ToolFanRayEnd(CPoint(400, 100), CPoint(600, 200), clip, 0).y, 119);
  // Leftwards: to the clip's left edge.
  EXPECT_EQ(ToolFanRayEnd(CPoint(400, 100), CPoint(300, 150), clip, 4).x, 68);
  // Equal x: the left edge, dx taken as 1: k = -332 * 50.
  const CPoint vertical = ToolFanRayEnd(CPoint(400, 100), CPoint(400, 150), clip, 4);
  EXPECT_EQ(vertical.x, 68);
  EXPECT_EQ(vertical.y, static_cast<int>(std::tan(pi / 4) * (-332 * 50) + 100));
}

TEST(ToolFigures, FibonacciOffsets) {
  EXPECT_EQ(kToolFibonacciOffsets[0], 0);
  EXPECT_EQ(kToolFibonacciOffsets[1], 1);
  for (int i = 3; i < kToolFibonacciLines; ++i)
    EXPECT_EQ(kToolFibonacciOffsets[i], kToolFibonacciOffsets[i - 1] + kToolFibonacciOffsets[i - 2]) << i;
  EXPECT_EQ(kToolFibonacciOffsets[kToolFibonacciLines - 1], 987);
}

}  // namespace
