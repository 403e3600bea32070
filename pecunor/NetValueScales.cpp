/*
 * Maps points and percentages to pixels with whole-number fractions: xnum / xk pixels a point and
 * ynum / yk pixels a percent. SetPoints and SetRange must succeed before X, Y and PointAt give
 * useful places; a zero xk or yk marks a scale that is not there and guards the divisions.
 */
#include "pecunor/NetValueScales.h"

#include <algorithm>
#include <cmath>

namespace {
// Keeps the conversion from double to int64_t within range.
constexpr double kPercentLimit = 1e12;

// Division in C++ rounds towards zero; this rounds down, so -7 / 2 gives -4.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int ToPixel(int64_t v) { return (int)std::max<int64_t>(-1000000, std::min<int64_t>(1000000, v)); }
}  // namespace

int64_t TruncPercent(double v) {
  if (!(v == v)) return 0;  // not a number
  return (int64_t)std::max(-kPercentLimit, std::min(kPercentLimit, std::trunc(v)));
}

CNetValueScales::CNetValueScales(int w, int h)
    : width(w), height(h), plotBottom(5 * h / 7 - 11), bandTop(6 * h / 7) {}

bool CNetValueScales::SetPoints(size_t n) {
  points = n;
  xk = xnum = 0;
  int64_t span = (int64_t)width - 50;
  if (n == 0 || span <= 0) return false;
  // The smallest k with span * k >= n.
  xk = ((int64_t)n + span - 1) / span;
  // For a width of 450 and 1000 points, xk is 3 and xnum 1: three points share a pixel.
  xnum = span * xk / (int64_t)n;
  return true;
}

bool CNetValueScales::SetRange(double minimum, double maximum) {
  low = TruncPercent(minimum);
  high = TruncPercent(maximum);
  yk = ynum = 0;
  int64_t h = (int64_t)plotBottom - plotTop;
  // One percent is added at each end: -3.4 to 5.8 becomes -4 to 6, a range of 10.
  int64_t range = high - low + 2;
  if (h <= 0 || range <= 0) return false;
  yk = (range + h - 1) / h;
  ynum = h * yk / range;
  return true;
}

int CNetValueScales::X(size_t i) const {
  if (xk == 0) return 2;
  return ToPixel(FloorDiv(xnum * (int64_t)i, xk) + 2);
}

int CNetValueScales::Y(double v) const {
  if (yk == 0) return plotBottom;
  double scaled = (v - (double)(low - 1)) * (double)ynum;
  return ToPixel((int64_t)plotBottom - FloorDiv(TruncPercent(scaled), yk));
}

int CNetValueScales::PointAt(int x) const {
  if (xnum == 0 || xk == 0) return -1;
  // Measured from where point 0 is drawn, so that the mouse on a point's line
  // picks that point however close the points lie.
  int64_t p = FloorDiv(xk * ((int64_t)x - 2 + (xnum / xk) / 2), xnum);
  // Left of point 0 still picks point 0.
  if (p < 0) p = 0;
  return (size_t)p < points ? (int)p : -1;
}

std::vector<int64_t> CNetValueScales::AxisLevels() const {
  std::vector<int64_t> levels;
  int64_t first = low - 1, last = high + 1;
  int64_t range = last - first;
  // Rounded up, so there are at most seven levels: a range of 10 gives steps of 2.
  int64_t step = std::max<int64_t>(1, (range + 5) / 6);
  for (int64_t v = first; v <= last; v += step) levels.push_back(v);
  return levels;
}

int CNetValueScales::BarHeight(double market, double net) const {
  int64_t full = height / 7 + 8;
  if (net == 0) return 0;
  // At height 700, full is 108; half invested gives 55.
  int64_t h = TruncPercent(full * market / net) + 1;
  return (int)std::max<int64_t>(0, std::min(h, full));
}
