#include "indicators/IndicatorBOLL.h"

#include <cmath>

#include "indicators/WindowSum.h"
#include "market/KLineSeries.h"

CIndicatorBOLL::CIndicatorBOLL() : CIndicatorBOLL(nullptr) {}

CIndicatorBOLL::CIndicatorBOLL(CKLineSeries* series) : CIndicator(series) {
  SetDefaultParameters();
}

void CIndicatorBOLL::SetDefaultParameters() {
  m_dUpperWidth = 2.0;
  m_dLowerWidth = 2.0;
  m_nPeriod = 20;
  m_nSupport = 10;
  m_nPressure = -10;
}

BOOL CIndicatorBOLL::IsValidParameters() {
  return IsValidFactor(m_dUpperWidth) && IsValidFactor(m_dLowerWidth) &&
         IsValidPeriod(m_nPeriod) && IsValidIntensity(m_nSupport) && IsValidIntensity(m_nPressure);
}

void CIndicatorBOLL::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_dUpperWidth << m_dLowerWidth << m_nPeriod << m_nSupport << m_nPressure;
  else
    ar >> m_dUpperWidth >> m_dLowerWidth >> m_nPeriod >> m_nSupport >> m_nPressure;
}

void CIndicatorBOLL::CopyParams(const CIndicatorBOLL& other) {
  m_dUpperWidth = other.m_dUpperWidth;
  m_dLowerWidth = other.m_dLowerWidth;
  m_nPeriod = other.m_nPeriod;
  m_nSupport = other.m_nSupport;
  m_nPressure = other.m_nPressure;
}

BOOL CIndicatorBOLL::Calculate3(double* middle, double* upper, double* lower, int index,
                                BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  const int n = m_nPeriod;
  // A period of 1 is valid but has no sample deviation.
  if (n <= 1 || index + 1 < n) return FALSE;
  return ReadRun<3>(index, middle, upper, lower);
}

// The middle and the deviation come from running sums of the prices'
// distances from a pivot, a price of the window taken again every few bars;
// where those sums cannot give the deviation to the last bits (a window of
// nearly equal prices), the window's own squares do.
void CIndicatorBOLL::ComputeRun(int first, int last, RunOutput& out) {
  const int n = m_nPeriod;
  if (n <= 1) return;
  if (first < n - 1) first = n - 1;
  const KLineBar* bars = Bars();
  // The price's field chosen once, not at every one of the window's reads.
  float KLineBar::*const field = PriceIsOpen() ? &KLineBar::open : &KLineBar::close;
  auto price = [bars, field](int j) { return static_cast<double>(bars[j].*field); };
  const double widest = m_dUpperWidth > m_dLowerWidth ? m_dUpperWidth : m_dLowerWidth;
  const double upperWidth = m_dUpperWidth, lowerWidth = m_dLowerWidth;
  const double byBars = 1.0 / n, bySample = 1.0 / (n - 1);
  const double slack = widest * 4.5e-16;
  // The test below, squared so that it does not wait for the square root.
  const double tolerance = 2e-13 * 2e-13 * (n - 1);
  double* const middles = out.line[0] - out.base;
  double* const uppers = out.line[1] - out.base;
  double* const lowers = out.line[2] - out.base;
  unsigned char* const flags = out.flags - out.base;
  const int kPivotSteps = 48;
  double pivot = 0, s1 = 0, s2 = 0, peak = 0;
  int steps = kPivotSteps;
  auto advance = [&](int i) {
    if (steps >= kPivotSteps) {
      pivot = price(i);
      s1 = s2 = 0;
      for (int j = i - n + 1; j <= i; ++j) {
        const double d = price(j) - pivot;
        s1 += d;
        s2 += d * d;
      }
      peak = s2;
      steps = 0;
    } else {
      const double dn = price(i) - pivot, d0 = price(i - n) - pivot;
      s1 += dn - d0;
      s2 += dn * dn - d0 * d0;
      peak = Larger(peak, s2);
      ++steps;
    }
  };
  // Bar i from the sums as they stand after advancing to it.
  auto finish = [&](int i) {
    const double mid = pivot + s1 * byBars;
    const double spread = s1 * s1 * byBars;
    const double q = s2 - spread;
    // Bound on the rounding of q, and the error it makes in the bands: at
    // most 1e-13 of the middle.
    const double bound = slack * (steps + n + 4) * (peak + spread);
    double s;
    if (q > 0 && bound * bound <= tolerance * mid * mid * q) {
      s = std::sqrt(q * bySample);
    } else {
      double squares = 0;
      for (int j = i - n + 1; j <= i; ++j) {
        const double d = price(j) - mid;
        squares += d * d;
      }
      s = std::sqrt(squares * bySample);
    }
    middles[i] = mid;
    uppers[i] = mid + s * upperWidth;
    lowers[i] = mid - s * lowerWidth;
    flags[i] |= 7;
  };
  int i = first;
#if defined(__SSE2__)
  // Two bars at a time through the same operations, packed: each lane is
  // rounded as the single bar would be, and two bars share each product and
  // square root.
  for (; i < last; i += 2) {
    advance(i);
    const double pivotA = pivot, s1A = s1, s2A = s2, peakA = peak;
    const int stepsA = steps;
    advance(i + 1);
    const __m128d sum1 = _mm_set_pd(s1, s1A);
    const __m128d mid =
        _mm_add_pd(_mm_set_pd(pivot, pivotA), _mm_mul_pd(sum1, _mm_set1_pd(byBars)));
    const __m128d spread = _mm_mul_pd(_mm_mul_pd(sum1, sum1), _mm_set1_pd(byBars));
    const __m128d q = _mm_sub_pd(_mm_set_pd(s2, s2A), spread);
    const __m128d terms = _mm_cvtepi32_pd(_mm_set_epi32(0, 0, steps + n + 4, stepsA + n + 4));
    const __m128d bound = _mm_mul_pd(_mm_mul_pd(_mm_set1_pd(slack), terms),
                                     _mm_add_pd(_mm_set_pd(peak, peakA), spread));
    const __m128d allowed =
        _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(_mm_set1_pd(tolerance), mid), mid), q);
    const __m128d good = _mm_and_pd(_mm_cmpgt_pd(q, _mm_setzero_pd()),
                                    _mm_cmple_pd(_mm_mul_pd(bound, bound), allowed));
    if (_mm_movemask_pd(good) != 3) {
      // A lane needs the window's own squares: both bars one at a time.
      const double pivotB = pivot, s1B = s1, s2B = s2, peakB = peak;
      const int stepsB = steps;
      pivot = pivotA, s1 = s1A, s2 = s2A, peak = peakA, steps = stepsA;
      finish(i);
      pivot = pivotB, s1 = s1B, s2 = s2B, peak = peakB, steps = stepsB;
      finish(i + 1);
      continue;
    }
    const __m128d s = _mm_sqrt_pd(_mm_mul_pd(q, _mm_set1_pd(bySample)));
    _mm_storeu_pd(middles + i, mid);
    _mm_storeu_pd(uppers + i, _mm_add_pd(mid, _mm_mul_pd(s, _mm_set1_pd(upperWidth))));
    _mm_storeu_pd(lowers + i, _mm_sub_pd(mid, _mm_mul_pd(s, _mm_set1_pd(lowerWidth))));
    flags[i] |= 7;
    flags[i + 1] |= 7;
  }
#endif
  for (; i <= last; ++i) {
    advance(i);
    finish(i);
  }
}

// Tested against the bar's close, not the reference price.
int CIndicatorBOLL::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  double upper, lower;
  if (!Calculate3(nullptr, &upper, &lower, index, FALSE)) return 0;
  const double close = Bar(index).close;
  if (close < lower) {
    if (reason) *reason = kReasonSupport;
    return m_nSupport;
  }
  if (close > upper) {
    if (reason) *reason = kReasonPressure;
    return m_nPressure;
  }
  return 0;
}

int CIndicatorBOLL::RangePass(int lines, int first, int last, double* const* out,
                              unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
