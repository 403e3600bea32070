/*
 * Turns an axis request into labels, each a y level and a text. BuildAxisLabels checks the height
 * and the interval count first, because the builders divide by the intervals; it then picks one
 * builder by mode, which appends to the same vector. Plain and Logarithmic space their levels
 * evenly through LevelOf, while Percent steps outward from the base price. Texts go through
 * FormatAxisValue.
 */
#include "charts/AxisScale.h"

#include <cmath>

namespace {

int Clamp(int decimals) { return decimals < 0 ? 0 : decimals > 9 ? 9 : decimals; }

// The plain level of label i: exact integer arithmetic, so no level wanders by
// a pixel with the rounding of a double.
int LevelOf(const AxisScaleRequest& r, int i) {
  const long long h = r.bottom - r.top;
  // With top 20, bottom 120 and 3 intervals, label 1 stands at 20 + 100 * 2 / 3 = 86.
  return r.top + static_cast<int>(h * (r.intervals - i) / r.intervals);
}

void Plain(const AxisScaleRequest& r, std::vector<AxisLabel>& out) {
  // A value that would print as minus zero prints as zero.
  const double almostZero = -0.6 * std::pow(10.0, -Clamp(r.decimals));
  for (int i = 0; i <= r.intervals; ++i) {
    if (i == 0 && !r.showBottom) continue;
    if (i == r.intervals && !r.showTop) continue;
    double v = r.minimum + (r.maximum - r.minimum) * i / r.intervals;
    if (v < 0 && v > almostZero) v = 0;
    out.push_back({LevelOf(r, i), FormatAxisValue(v, r.decimals)});
  }
}

void Logarithmic(const AxisScaleRequest& r, std::vector<AxisLabel>& out) {
  // Equal steps of the logarithm: from 10 to 1000 in 2 intervals the middle label reads 100.
  const double lo = std::log(r.minimum), hi = std::log(r.maximum);
  for (int i = 0; i <= r.intervals; ++i) {
    double v = std::exp(lo + (hi - lo) * i / r.intervals);
    out.push_back({LevelOf(r, i), FormatAxisValue(v, r.decimals)});
  }
}

void Percent(const AxisScaleRequest& r, std::vector<AxisLabel>& out) {
  const double span = r.maximum - r.minimum;
  // The negated test also turns away a NaN span.
  if (!(span > 0) || r.base == 0) return;
  const double step = span / r.intervals;
  const double h = r.bottom - r.top;
  auto put = [&](double v) {
    int y = r.top + static_cast<int>((r.maximum - v) * h / span);
    out.push_back({y, FormatAxisValue(100.0 * (v - r.base) / r.base, r.decimals) + "%"});
  };
  // Upward from the base, then downward from i = 1 so the base is not labelled twice: 90 to 110,
  // base 100, 4 intervals gives 100, 105, 110, then 95, 90.
  for (int i = 0; i < r.intervals; ++i) {
    double v = r.base + i * step;
    if (v > r.maximum) break;
    put(v);
  }
  for (int i = 1; i < r.intervals; ++i) {
    double v = r.base - i * step;
    if (v < r.minimum) break;
    put(v);
  }
}

}  // namespace

CString FormatAxisValue(double value, int decimals) {
  char format[8];
  std::snprintf(format, sizeof(format), "%%.%df", Clamp(decimals));
  CString text;
  text.Format(format, value);
  return text;
}

std::vector<AxisLabel> BuildAxisLabels(const AxisScaleRequest& r) {
  std::vector<AxisLabel> out;
  if (r.bottom - r.top < 1 || r.intervals < 1) return out;
  switch (r.mode) {
    case kAxisNoLabels:
      break;
    case kAxisLogarithmic:
      if (r.minimum > 0 && r.maximum > r.minimum) Logarithmic(r, out);
      else Plain(r, out);
      break;
    case kAxisPercent:
      Percent(r, out);
      break;
    default:
      Plain(r, out);
      break;
  }
  return out;
}
