// Where the 投资分析 chart puts things in a client area of W x H pixels: the
// bands, the horizontal scale of n points, the vertical scale of a percent
// range, the percent axis levels, the position bars and the point under the
// mouse. A scale that cannot be had (no points, a width of 50 pixels or less,
// no plot height) is reported, never looped for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CNetValueScales {
 public:
  CNetValueScales(int width, int height);

  // Point i at x = floor(num * i / k) + 2, with the smallest k whose num =
  // floor((W - 50) * k / n) is not 0. False for no points or W <= 50.
  bool SetPoints(size_t n);
  // A percentage v at y = plotBottom - floor(trunc((v - (trunc(min) - 1)) * m) / k),
  // with the smallest k whose m = floor(plot height * k / (trunc(max) -
  // trunc(min) + 2)) is not 0. False without plot height.
  bool SetRange(double minimum, double maximum);

  int X(size_t i) const;
  int Y(double percent) const;
  // The point nearest x (the caller checks the mouse is in the plot), -1 past
  // the last.
  int PointAt(int x) const;
  // The levels of the percent axis, lowest first.
  std::vector<int64_t> AxisLevels() const;
  // Height of the position bar of a net value that holds that market value.
  int BarHeight(double market, double net) const;

  int width, height;
  int plotTop = 18, plotBottom;
  int bandTop;     // floor(6H/7): the line under the position bars
  int64_t xk = 0, xnum = 0;
  int64_t yk = 0, ynum = 0;
  int64_t low = 0, high = 0;  // trunc(minimum) and trunc(maximum)
  size_t points = 0;
};

// The whole part of a percentage, kept to a range no chart needs more of.
int64_t TruncPercent(double v);
