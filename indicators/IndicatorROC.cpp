#include "indicators/IndicatorROC.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "market/KLineSeries.h"

CIndicatorROC::CIndicatorROC() : CIndicatorROC(nullptr) {}

CIndicatorROC::CIndicatorROC(CKLineSeries* series) : CIndicator(series) {
  SetDefaultParameters();
}

void CIndicatorROC::SetDefaultParameters() {
  m_nPeriod = 10;
  m_nAverageDays = 10;
  m_nBullish = 10;
  m_nBearish = -10;
}

void CIndicatorROC::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod << m_nAverageDays << m_nBullish << m_nBearish;
  else
    ar >> m_nPeriod >> m_nAverageDays >> m_nBullish >> m_nBearish;
}

void CIndicatorROC::CopyParams(const CIndicatorROC& other) {
  m_nPeriod = other.m_nPeriod;
  m_nAverageDays = other.m_nAverageDays;
  m_nBullish = other.m_nBullish;
  m_nBearish = other.m_nBearish;
}

BOOL CIndicatorROC::Compute(double* value, int index) const {
  if (index < m_nPeriod) return FALSE;
  const double base = Price(index - m_nPeriod), now = Price(index);
  if (!(base > 0) || !(now > 0)) return FALSE;
  *value = (now - base) * 100 / base;
  return TRUE;
}

BOOL CIndicatorROC::Calculate1(double* value, int index, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  if (index < m_nPeriod) return FALSE;
  return ReadRun<1>(index, value);
}

void CIndicatorROC::ComputeRun(int first, int last, RunOutput& out) {
  const KLineBar* bars = Bars();
  const bool open = PriceIsOpen();
  const int n = m_nPeriod;
  int i = first > n ? first : n;
#if defined(__SSE2__)
  // Two bars in one division, each rounded as alone.
  const __m128d hundred = _mm_set1_pd(100);
  for (; i < last; i += 2) {
    const double base0 = PriceOf(bars[i - n], open), now0 = PriceOf(bars[i], open);
    const double base1 = PriceOf(bars[i + 1 - n], open), now1 = PriceOf(bars[i + 1], open);
    const __m128d base = _mm_set_pd(base1, base0);
    const __m128d r = _mm_div_pd(_mm_mul_pd(_mm_sub_pd(_mm_set_pd(now1, now0), base), hundred), base);
    if (base0 > 0 && now0 > 0) out.Put(i, _mm_cvtsd_f64(r));
    if (base1 > 0 && now1 > 0) out.Put(i + 1, _mm_cvtsd_f64(_mm_unpackhi_pd(r, r)));
  }
#endif
  for (; i <= last; ++i) {
    const double base = PriceOf(bars[i - n], open), now = PriceOf(bars[i], open);
    if (!(base > 0) || !(now > 0)) continue;
    out.Put(i, (now - base) * 100 / base);
  }
}

BOOL CIndicatorROC::CalculateUncached(double* value, int index) {
  if (!BeginCalculate(index)) return FALSE;
  double v;
  if (!Compute(&v, index)) return FALSE;
  if (value) *value = v;
  return TRUE;
}

int CIndicatorROC::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  SelfHeal();
  double lo, hi;
  if (!GetRangeLevels(index, reason, m_nPeriod + m_nAverageDays, 120, &lo, &hi, 0.309, 0.6))
    return 0;
  double roc, average;
  if (!Calculate2(&roc, &average, index, FALSE)) return 0;
  if (roc < lo && average < lo && IsCrossUp(index, 1, 2)) {
    if (reason) *reason = kReasonGoldenCross;
    return m_nBullish;
  }
  if (roc > hi && average > hi && IsCrossDown(index, 1, 2)) {
    if (reason) *reason = kReasonDeadCross;
    return m_nBearish;
  }
  return 0;
}

int CIndicatorROC::RangePass(int lines, int first, int last, double* const* out,
                             unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
