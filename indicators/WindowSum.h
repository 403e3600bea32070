// A sum over the last n bars of a series of terms, moved along bar by bar:
// the newest term is added and the one that left the window taken off, so a
// pass over a run costs O(1) per bar instead of O(n). Every so often it is
// taken from the window again, so rounding does not build up along the
// series; between those points it may differ from the window's own sum in the
// last few bits, and Near tells a caller when that could matter.
#pragma once

#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// d when it is above 0, else 0 (also for a NaN), without a branch on the
// data: the terms of the running sums are taken bar after bar, and a branch
// that goes either way at random costs more than the whole term.
inline double PositivePart(double d) {
#if defined(__SSE2__)
  return _mm_cvtsd_f64(_mm_max_sd(_mm_set_sd(d), _mm_setzero_pd()));
#else
  return d > 0 ? d : 0.0;
#endif
}

// The larger of a and b, a when b is a NaN, also without a branch: a running
// maximum of a sum that wanders up and down takes either way at random.
inline double Larger(double a, double b) {
#if defined(__SSE2__)
  return _mm_cvtsd_f64(_mm_max_sd(_mm_set_sd(b), _mm_set_sd(a)));
#else
  return b > a ? b : a;
#endif
}

#if defined(__SSE2__)
// Line 1 of bars i and i + 1 from the two lanes of r, each where its bit of
// `good` is set, for runs worked out two bars at a time.
inline void StorePair(double* values, unsigned char* flags, int i, __m128d r, int good) {
  if (good & 1) {
    values[i] = _mm_cvtsd_f64(r);
    flags[i] |= 1;
  }
  if (good & 2) {
    values[i + 1] = _mm_cvtsd_f64(_mm_unpackhi_pd(r, r));
    flags[i + 1] |= 1;
  }
}
#endif

template <class Term>
class CWindowSum {
 public:
  // newestFirst: the order in which the window's own sum adds its terms.
  CWindowSum(Term term, int n, bool newestFirst) : m_term(term), m_n(n), m_newestFirst(newestFirst) {}

  // The window ending at bar i, summed term by term.
  void Anchor(int i) {
    double sum = 0;
    if (m_newestFirst) {
      for (int j = i; j > i - m_n; --j) sum += m_term(j);
    } else {
      for (int j = i - m_n + 1; j <= i; ++j) sum += m_term(j);
    }
    m_sum = sum;
    m_peak = std::fabs(sum);
    m_steps = 0;
  }
  // Moves the window from ending at i - 1 to ending at i.
  void Advance(int i) {
    if (++m_steps >= kAnchorSteps + 2 * m_n) {
      Anchor(i);
      return;
    }
    m_sum += m_term(i) - m_term(i - m_n);
    m_peak = Larger(m_peak, std::fabs(m_sum));
  }
  // Anchor at `first`, or advance when the window ended at first - 1 already.
  void MoveTo(int i, int previous) {
    if (previous == i - 1)
      Advance(i);
    else
      Anchor(i);
  }
  double Sum() const { return m_sum; }
  // The largest magnitude the sum took since it was last taken from the window.
  double Peak() const { return m_peak; }
  // Whether the window's own sum could lie on the other side of `threshold`:
  // the drift since the last anchor stays far below this margin.
  bool Near(double threshold) const {
    return std::fabs(m_sum - threshold) <= 1e-9 * (m_peak + std::fabs(threshold));
  }

 private:
  enum { kAnchorSteps = 64 };
  Term m_term;
  int m_n;
  bool m_newestFirst;
  double m_sum = 0;
  double m_peak = 0;
  int m_steps = 0;
};

template <class Term>
CWindowSum<Term> MakeWindowSum(Term term, int n, bool newestFirst) {
  return CWindowSum<Term>(term, n, newestFirst);
}
