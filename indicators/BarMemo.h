// Per-bar results that an indicator keeps for itself while its cache lives:
// the parts of a smoothed line that depend on the bars alone (a raw
// stochastic value, the sums of a directional movement), computed for whole
// runs of bars so that stepping the smoothed line bar by bar costs O(1).
#pragma once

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

class CBarMemo {
 public:
  enum State : unsigned char { kUnknown = 0, kValue = 1, kNone = 2 };

  // Ready for `bars` bars of `width` values computed under `key`: what was
  // kept under another key or width is dropped. False when memory runs out.
  bool Prepare(int bars, int width, int key) {
    if (m_nWidth == width && m_nKey == key && !m_state.empty()) return true;
    Clear();
    if (bars <= 0 || width <= 0) return false;
    try {
      m_values.assign(static_cast<size_t>(bars) * width, 0.0);
      m_state.assign(static_cast<size_t>(bars), kUnknown);
    } catch (...) {
      Clear();
      return false;
    }
    m_nWidth = width;
    m_nKey = key;
    return true;
  }
  void Clear() {
    m_values.clear();
    m_values.shrink_to_fit();
    m_state.clear();
    m_state.shrink_to_fit();
    m_nWidth = 0;
    m_nKey = -1;
    m_growth.Reset();
  }
  int Size() const { return static_cast<int>(m_state.size()); }
  unsigned char StateAt(int i) const { return m_state[i]; }
  const double* At(int i) const { return &m_values[static_cast<size_t>(i) * m_nWidth]; }
  double* Store(int i) {
    m_state[i] = kValue;
    return &m_values[static_cast<size_t>(i) * m_nWidth];
  }
  void StoreNone(int i) { m_state[i] = kNone; }
  // The run a miss at bar i computes: up to the next bar already known.
  int RunEnd(int i) {
    int end = m_growth.Next(i, Size() - 1);
    for (int j = i + 1; j <= end; ++j) {
      if (m_state[j] != kUnknown) return j - 1;
    }
    return end;
  }

 private:
  std::vector<double> m_values;
  std::vector<unsigned char> m_state;
  int m_nWidth = 0;
  int m_nKey = -1;
  CRunGrowth m_growth;
};
