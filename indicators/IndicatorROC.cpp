#include "indicators/IndicatorROC.h"

#include "indicators/WindowSum.h"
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
  // The negated comparison refuses a price that is no number as well as zero or a negative one. A
  // base of 50 and a price of 55 give 5 * 100 / 50 = 10.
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
  float KLineBar::*const field = PriceIsOpen() ? &KLineBar::open : &KLineBar::close;
  auto price = [bars, field](int j) { return static_cast<double>(bars[j].*field); };
  // Through local pointers: a store through the output's own would make
  // every later bar read them again.
  double* const values = out.line[0] - out.base;
  // Shifted by out.base, both pointers are indexed by bar number.
  unsigned char* const flags = out.flags - out.base;
  const int n = m_nPeriod;
  int i = first > n ? first : n;
#if defined(__SSE2__)
  // Two bars in one division, each rounded as alone.
  const __m128d hundred = _mm_set1_pd(100);
  // i < last keeps bar i + 1 inside the run: from 10 to 14 the pairs are 10-11 and 12-13, and the
  // loop below takes bar 14.
  for (; i < last; i += 2) {
    const __m128d base = _mm_set_pd(price(i + 1 - n), price(i - n));
    const __m128d now = _mm_set_pd(price(i + 1), price(i));
    const __m128d r = _mm_div_pd(_mm_mul_pd(_mm_sub_pd(now, base), hundred), base);
    // Bit 0 stands for bar i and bit 1 for bar i + 1; 3 means that both have usable prices.
    const int good = _mm_movemask_pd(
        _mm_and_pd(_mm_cmpgt_pd(base, _mm_setzero_pd()), _mm_cmpgt_pd(now, _mm_setzero_pd())));
    if (good == 3) {
      _mm_storeu_pd(values + i, r);
      flags[i] |= 1;
      flags[i + 1] |= 1;
      continue;
    }
    StorePair(values, flags, i, r, good);
  }
#endif
  for (; i <= last; ++i) {
    const double base = price(i - n), now = price(i);
    if (!(base > 0) || !(now > 0)) continue;
    values[i] = (now - base) * 100 / base;
    flags[i] |= 1;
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
  // The periods go into the next call as arguments, so invalid ones have to be replaced before
  // they are read.
  SelfHeal();
  double lo, hi;
  if (!GetRangeLevels(index, reason, m_nPeriod + m_nAverageDays, 120, &lo, &hi, 0.309, 0.6))
    return 0;
  double roc, average;
  if (!Calculate2(&roc, &average, index, FALSE)) return 0;
  // Both lines must lie below the lower level; a cross up in the middle of the range gives 0.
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
