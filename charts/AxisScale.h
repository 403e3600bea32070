// The value labels of a vertical axis: where each stands and what it reads, in
// the four axis modes of the charts. Drawing them is DrawAxisScale's part.
#pragma once

#include <vector>

#include "platform/classlib/base/ClassLib.h"

enum AxisMode {
  kAxisPlain = 1,
  kAxisNoLabels = 2,
  kAxisLogarithmic = 3,
  kAxisPercent = 4,
};

struct AxisLabel {
  int level;     // y of the value; the text is drawn 7 pixels above it
  CString text;
};

struct AxisScaleRequest {
  int intervals;  // n
  int top, bottom;
  double minimum, maximum;
  bool showBottom, showTop;
  int decimals;
  int mode;        // AxisMode; any other value is plain
  double base;     // percent mode: the price whose level reads 0 %
};

// Labels in drawing order. Nothing when the axis is less than a pixel high or
// n < 1. A logarithmic axis over a range that is not all above 0 has no
// logarithm and is labelled as a plain one; a percent axis without a base or
// a range to measure against has no labels.
std::vector<AxisLabel> BuildAxisLabels(const AxisScaleRequest& request);

// "%.Nf" of the value with N decimals (0..9; others are clamped).
CString FormatAxisValue(double value, int decimals);
