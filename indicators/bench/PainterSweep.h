// What a chart's painters ask of an indicator over its visible bars, bar by bar
// and by range calls, shared by the indicator benchmarks.
#pragma once

#include <vector>

#include "indicators/IndicatorMIKE.h"
#include "indicators/IndicatorSet.h"
#include "indicators/IndicatorTable.h"

// One pass over bars first..last, bar by bar: every line the indicator has,
// through the operation its lines are drawn with, use previous after the
// first success. Returns a checksum so nothing is optimised away.
inline double PainterSweep(CIndicator& x, int lines, int first, int last) {
  double v[6] = {}, sum = 0;
  auto pass = [&](auto calc) {
    BOOL any = FALSE;
    for (int i = first; i <= last; ++i) {
      if (!calc(i, any)) continue;
      any = TRUE;
      sum += v[0];
    }
  };
  switch (lines) {
    case kLinesByDays:
      if (const CDWordArray* days = x.GetDayList()) {
        for (int k = 0; k < days->GetSize(); ++k) {
          const int n = static_cast<int>((*days)[k]);
          pass([&](int i, BOOL p) { return x.CalculateByDays(&v[0], i, n, p); });
        }
      }
      break;
    case 1: pass([&](int i, BOOL p) { return x.Calculate1(&v[0], i, p); }); break;
    case 2: pass([&](int i, BOOL p) { return x.Calculate2(&v[0], &v[1], i, p); }); break;
    case 3: pass([&](int i, BOOL p) { return x.Calculate3(&v[0], &v[1], &v[2], i, p); }); break;
    case 4:
      pass([&](int i, BOOL p) { return x.Calculate4(&v[0], &v[1], &v[2], &v[3], i, p); });
      break;
    case 5:
      pass([&](int i, BOOL p) { return x.Calculate5(&v[0], &v[1], &v[2], &v[3], &v[4], i, p); });
      break;
    default:
      if (auto* mike = dynamic_cast<CIndicatorMIKE*>(&x)) {
        // Six levels from its own operation.
        for (int i = first; i <= last; ++i)
          if (mike->Calculate6(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], i)) sum += v[0];
      } else {
        // Nothing of its own to compute (DJ): the range operation.
        double lo, hi;
        x.GetMinMaxInfo(first, last, &lo, &hi);
      }
      break;
  }
  return sum;
}

// The same pass asked as one range call per line set, into arrays a painter
// keeps from one paint to the next.
inline double RangeSweep(CIndicator& x, int lines, int first, int last) {
  static std::vector<double> buffers[CIndicator::kLineCount];
  static std::vector<unsigned char> ok;
  const size_t n = static_cast<size_t>(last - first + 1);
  if (ok.size() < n) {
    ok.resize(n);
    for (auto& b : buffers) b.resize(n);
  }
  double* out[CIndicator::kLineCount];
  for (int k = 0; k < CIndicator::kLineCount; ++k) out[k] = buffers[k].data();
  double sum = 0;
  auto add = [&] {
    for (size_t i = 0; i < n; ++i)
      if (ok[i]) sum += buffers[0][i];
  };
  if (lines == kLinesByDays) {
    if (const CDWordArray* days = x.GetDayList()) {
      for (int k = 0; k < days->GetSize(); ++k) {
        x.CalculateRange(CIndicator::kRangeByDays, first, last, out, ok.data(),
                         static_cast<int>((*days)[k]));
        add();
      }
    }
  } else if (lines >= 1 && lines <= CIndicator::kLineCount) {
    x.CalculateRange(lines, first, last, out, ok.data());
    add();
  } else {
    sum = PainterSweep(x, lines, first, last);
  }
  return sum;
}

// A chart paint: every member of the set over bars first..last, its range
// first and then its lines. `ranged`: its lines through range calls, as the
// chart's painters ask; otherwise bar by bar.
inline double PaintSet(CIndicatorSet& set, int first, int last, bool ranged = false) {
  double sum = 0;
  set.ForEachMember([&](CIndicator& x) {
    double lo, hi;
    x.GetMinMaxInfo(first, last, &lo, &hi);
    const int lines = FindIndicatorType(x.GetTypeId())->lines;
    sum += ranged ? RangeSweep(x, lines, first, last) : PainterSweep(x, lines, first, last);
  });
  return sum;
}
