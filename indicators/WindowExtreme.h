// The highest (or lowest) value over the last n bars at every bar of a run,
// in O(1) per bar without branching on the data: the bars are cut into blocks
// of n, the running extreme is taken forwards and backwards inside each
// block, and a window, which meets at most two blocks, is the extreme of the
// backward value at its first bar and the forward value at its last. The
// values are those of the windows themselves, exactly.
#pragma once

#include <cstddef>
#include <vector>

// out[i - first] = the extreme of value(j) over j = i - n + 1 .. i, for i from
// first to last; first - n + 1 must be a bar. `scratch` is kept by the caller.
template <bool kHighest, class Value>
void WindowExtremes(Value value, int n, int first, int last, std::vector<double>& scratch,
                    double* out) {
  if (first > last) return;
  auto better = [](double a, double b) { return kHighest ? (a > b ? a : b) : (a < b ? a : b); };
  const int from = first - n + 1;
  const int count = last - from + 1;
  if (scratch.size() < 2 * static_cast<size_t>(count)) scratch.resize(2 * static_cast<size_t>(count));
  double* forward = scratch.data();
  double* backward = forward + count;
  for (int start = 0; start < count; start += n) {
    const int end = start + n < count ? start + n : count;
    forward[start] = value(from + start);
    for (int k = start + 1; k < end; ++k) forward[k] = better(forward[k - 1], value(from + k));
    backward[end - 1] = value(from + end - 1);
    for (int k = end - 2; k >= start; --k) backward[k] = better(backward[k + 1], value(from + k));
  }
  for (int i = first; i <= last; ++i) {
    const int k = i - from;
    out[i - first] = better(backward[k - n + 1], forward[k]);
  }
}

// The highest high and lowest low of the n bars ending at each bar of a run,
// into highs and lows (sized here).
template <class Bar>
void WindowHighsLows(const Bar* bars, int n, int first, int last, std::vector<double>& highs,
                     std::vector<double>& lows, std::vector<double>& scratch) {
  highs.resize(static_cast<size_t>(last - first + 1));
  lows.resize(highs.size());
  WindowExtremes<true>([bars](int j) { return (double)bars[j].high; }, n, first, last, scratch,
                       highs.data());
  WindowExtremes<false>([bars](int j) { return (double)bars[j].low; }, n, first, last, scratch,
                        lows.data());
}
