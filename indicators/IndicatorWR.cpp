/*
 * Places each close within the high-low range of the last m_nPeriod bars, as a percentage measured
 * down from the high. Calculate1 reads single bars, and ComputeRun works out a run from window
 * extremes.
 */
#include "indicators/IndicatorWR.h"

#include "indicators/WindowExtreme.h"
#include "market/KLineSeries.h"

CIndicatorWR::CIndicatorWR() : CIndicatorWR(nullptr) {}

CIndicatorWR::CIndicatorWR(CKLineSeries* series) : CIndicator(series) { SetDefaultParameters(); }

void CIndicatorWR::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod;
  else
    ar >> m_nPeriod;
}

BOOL CIndicatorWR::Calculate1(double* value, int index, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  if (index + 1 < m_nPeriod) return FALSE;
  return ReadRun<1>(index, value);
}

void CIndicatorWR::ComputeRun(int first, int last, RunOutput& out) {
  const KLineBar* bars = Bars();
  const int n = m_nPeriod;
  if (first < n - 1) first = n - 1;
  // Must precede WindowHighsLows, which sizes its arrays by last - first + 1.
  if (first > last) return;
  WindowHighsLows(bars, n, first, last, m_highs, m_lows, m_scratch);
  for (int i = first; i <= last; ++i) {
    const double h = m_highs[i - first], range = h - m_lows[i - first];
    // High 12, low 10 and close 11.5 give 0.5 * 100 / 2 = 25; a flat window gives 100 instead of
    // dividing by nearly zero.
    out.Put(i, range >= 0.0001 ? (h - bars[i].close) * 100 / range : 100);
  }
}

int CIndicatorWR::RangePass(int lines, int first, int last, double* const* out,
                            unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
