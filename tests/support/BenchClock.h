// The clock of the Windows benchmarks, and the median of timed rounds: each
// benchmark times its own side and its baseline with these in one run.
#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

namespace benchclock {

// Seconds, from the performance counter.
inline double Now() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    ::QueryPerformanceFrequency(&f);
    return (double)f.QuadPart;
  }();
  LARGE_INTEGER t;
  ::QueryPerformanceCounter(&t);
  return (double)t.QuadPart / frequency;
}

// Median of rounds, each timing `inner` calls, in microseconds a call.
template <typename F>
double MedianUs(int rounds, int inner, F f) {
  std::vector<double> t;
  for (int r = 0; r < rounds; ++r) {
    double start = Now();
    for (int i = 0; i < inner; ++i) f();
    t.push_back((Now() - start) * 1e6 / inner);
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

}  // namespace benchclock
