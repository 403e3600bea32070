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

// The deviation comes from running sums of the prices' distances from a
// pivot, a price of the window taken again every few bars; where those sums
// cannot give it to the last bits (a window of nearly equal prices), the
// window's own squares do.
void CIndicatorBOLL::ComputeRun(int first, int last, RunOutput& out) {
  const int n = m_nPeriod;
  if (n <= 1) return;
  if (first < n - 1) first = n - 1;
  const KLineBar* bars = Bars();
  const bool open = PriceIsOpen();
  auto price = [bars, open](int j) { return PriceOf(bars[j], open); };
  auto sum = MakeWindowSum(price, n, true);
  const double widest = m_dUpperWidth > m_dLowerWidth ? m_dUpperWidth : m_dLowerWidth;
  const int kPivotSteps = 16;
  double pivot = 0, s1 = 0, s2 = 0, peak = 0;
  int steps = kPivotSteps;
  for (int i = first, previous = -2; i <= last; previous = i++) {
    sum.MoveTo(i, previous);
    if (previous != i - 1 || steps >= kPivotSteps) {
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
      if (s2 > peak) peak = s2;
      ++steps;
    }
#if defined(__SSE2__)
    // The middle and the spread in one division, each rounded as alone.
    const __m128d byBars = _mm_div_pd(_mm_set_pd(s1 * s1, sum.Sum()), _mm_set1_pd(n));
    const double mid = _mm_cvtsd_f64(byBars);
    const double spread = _mm_cvtsd_f64(_mm_unpackhi_pd(byBars, byBars));
#else
    const double mid = sum.Sum() / n;
    const double spread = s1 * s1 / n;
#endif
    const double q = s2 - spread;
    // Bound on the rounding of q, and the error it makes in the bands.
    const double bound = (steps + n + 4) * 4.5e-16 * (peak + spread);
    double s = q > 0 ? std::sqrt(q / (n - 1)) : 0;
    if (!(q > 0 && widest * bound <= 1e-13 * std::fabs(mid) * 2 * (n - 1) * s)) {
      double squares = 0;
      for (int j = i - n + 1; j <= i; ++j) {
        const double d = price(j) - mid;
        squares += d * d;
      }
      s = std::sqrt(squares / (n - 1));
    }
    out.Put(i, mid, mid + s * m_dUpperWidth, mid - s * m_dLowerWidth);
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
