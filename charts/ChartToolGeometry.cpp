/*
 * Converts between bars with prices and client points, and computes where figure lines end. The
 * two mapping functions undo each other up to pixel rounding and share the strip offset, so a
 * change to one needs the same change in the other.
 */
#include "charts/ChartToolGeometry.h"

#include <cmath>

const int kToolFibonacciOffsets[kToolFibonacciLines] = {0, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377, 610, 987};

namespace {

// Far beyond any client, short of the ends of int.
int ClampToInt(double v) {
  // Only NaN differs from itself; casting it to int is undefined.
  if (!(v == v)) return 0;
  if (v > 1e9) return 1000000000;
  if (v < -1e9) return -1000000000;
  return static_cast<int>(v);
}

BOOL BarVisible(const ToolMapping& map, int bar) {
  return map.first >= 0 && bar >= map.first && bar <= map.last && map.step > 0;
}

}  // namespace

BOOL ToolDataToScreen(const ToolMapping& map, int bar, double price, CPoint* point) {
  if (!BarVisible(map, bar) || !(map.maximum > map.minimum)) return FALSE;
  const int left = map.plot.left + (bar - map.first) * map.step;
  // With plot.left 0, first 10 and step 8, bar 12 starts at 16 and x is 19. ToolScreenToData maps
  // 19 back to 10 + 19 / 8 = 12.
  const int x = left + map.step / 2 - 1;
  const double span = map.plot.Height() - kToolPlotStrip;
  const int y = map.plot.top + kToolPlotStrip + ClampToInt(span * (map.maximum - price) / (map.maximum - map.minimum));
  if (point != nullptr) *point = CPoint(x, y);
  return TRUE;
}

int ToolScreenToData(const ToolMapping& map, int x, int y, double* price) {
  const int span = map.plot.Height() - kToolPlotStrip;
  if (map.first < 0 || map.step <= 0 || span <= 0 || x < map.plot.left) return -1;
  const int bar = map.first + (x - map.plot.left) / map.step;
  if (bar > map.last) return -1;
  if (price != nullptr)
    *price = map.maximum - (double)(y - map.plot.top - kToolPlotStrip) * (map.maximum - map.minimum) / span;
  return bar;
}

CPoint ToolEdgePoint(const CPoint& a, const CPoint& b, const CRect& pane) {
  // A vertical line must return here, before the division by dx.
  if (a.x == b.x) return CPoint(b.x, b.y < a.y ? pane.top : pane.bottom);
  const int dx = b.x - a.x;
  const int edge = dx <= 0 ? pane.left : pane.right;
  const long long k = (long long)(edge - a.x) * (b.y - a.y) / dx;
  return CPoint(edge, ClampToInt(k * std::tan(0.785398163375) + a.y));
}

// Multiplying before dividing makes level 8 land exactly on y2: from 100 to 20, level 1 is 90 and
// level 8 is 20.
int ToolEighthLevel(int y1, int y2, int i) { return y1 - i * (y1 - y2) / 8; }

CPoint ToolFanRayEnd(const CPoint& p1, const CPoint& p2, const CRect& clip, int ray) {
  static const double kPi = 3.1415926535;
  static const double kAngles[kToolFanRays] = {kPi / 32,     kPi / 16,      kPi / 12,      kPi / 8,      kPi / 4,
                                               3 * kPi / 8, 5 * kPi / 12, 7 * kPi / 16, 15 * kPi / 32};
  int dx = p2.x - p1.x;
  const int edge = dx <= 0 ? clip.left : clip.right;
  // A vertical drag counts as one pixel wide, which avoids dividing by zero.
  if (dx == 0) dx = 1;
  const long long k = (long long)(edge - p1.x) * (p2.y - p1.y) / dx;
  const int i = ray < 0 ? 0 : ray >= kToolFanRays ? kToolFanRays - 1 : ray;
  // Ray 4 has a tangent of about 1 and keeps the slope from p1 to p2; lower rays are flatter,
  // higher ones steeper.
  return CPoint(edge, ClampToInt(std::tan(kAngles[i]) * k + p1.y));
}
