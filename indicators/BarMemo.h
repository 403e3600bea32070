// Per-bar results that an indicator keeps for itself while its cache lives:
// the parts of a smoothed line that depend on the bars alone (a raw
// stochastic value, the sums of a directional movement), computed for whole
// runs of bars so that stepping the smoothed line bar by bar costs O(1).
#pragma once

#include <cstddef>
#include <vector>

// How long the next run is: short at first, so that a single request costs
// little, and twice as long as the last one while the requests follow on
// from it, so that a pass over a chart costs a few runs.
class CRunGrowth {
 public:
  // Long enough that a run's start costs nothing much, short enough that its
  // buffers stay small.
  enum { kLongestRun = 4096 };
  // The last bar of a run that starts at `first`, at most `last`.
  int Next(int first, int last) {
    int length = kFirstRun;
    if (first == m_nEnd + 1 && m_nLength > 0)
      length = m_nLength < kLongestRun / 2 ? 2 * m_nLength : kLongestRun;
    int end = first + length - 1;
    if (end > last || end < first) end = last;
    m_nEnd = end;
    m_nLength = length;
    return end;
  }
  void Reset() {
    m_nEnd = -2;
    m_nLength = 0;
  }

 private:
  enum { kFirstRun = 16 };
  int m_nEnd = -2;
  int m_nLength = 0;
};

// The values a pass needs of the bars ahead of it, computed for a run of
// bars at once and served to the calls that continue the pass; a call that
// does not continue it computes its bar alone, so bars that change between
// passes are always seen.
class CBarMemo {
 public:
  // A new run of bars first..last with `width` values each, none stored yet.
  void Start(int first, int last, int width) {
    const size_t length = static_cast<size_t>(last - first + 1);
    if (m_values.size() < length * width) m_values.resize(length * width);
    m_ok.assign(length, 0);
    m_nFirst = first;
    m_nLast = last;
    m_nWidth = width;
  }
  void Clear() {
    m_nFirst = 0;
    m_nLast = -1;
    m_growth.Reset();
  }
  bool Holds(int i) const { return i >= m_nFirst && i <= m_nLast; }
  bool Ok(int i) const { return m_ok[i - m_nFirst] != 0; }
  const double* At(int i) const { return &m_values[static_cast<size_t>(i - m_nFirst) * m_nWidth]; }
  double* Store(int i) {
    m_ok[i - m_nFirst] = 1;
    return &m_values[static_cast<size_t>(i - m_nFirst) * m_nWidth];
  }
  // The last bar of a run that starts at `first`, at most `last`.
  int RunEnd(int first, int last) { return m_growth.Next(first, last); }

 private:
  std::vector<double> m_values;
  std::vector<unsigned char> m_ok;
  int m_nFirst = 0;
  int m_nLast = -1;
  int m_nWidth = 1;
  CRunGrowth m_growth;
};
