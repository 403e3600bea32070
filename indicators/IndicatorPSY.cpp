/*
 * Counts how many of the last m_nPeriod bars closed a rise over the bar before and gives that
 * share in percent. ComputeRun keeps a running count across neighbouring bars, and Calculate1
 * reads the results. GetSignal compares a bar with its predecessor to find turns at the extremes.
 */
#include "indicators/IndicatorPSY.h"

#include "market/KLineSeries.h"

CIndicatorPSY::CIndicatorPSY() { SetDefaultParameters(); }

CIndicatorPSY::CIndicatorPSY(CKLineSeries* series) : CIndicator(series) { SetDefaultParameters(); }

void CIndicatorPSY::SetDefaultParameters() {
  m_nPeriod = 12;
  // These two are the signal values GetSignal returns, not thresholds; the limits 30 and 70 are
  // fixed there.
  m_nOversold = 10;
  m_nOverbought = -10;
}

BOOL CIndicatorPSY::IsValidParameters() {
  return IsValidPeriodIntensities(m_nPeriod, m_nOversold, m_nOverbought);
}

void CIndicatorPSY::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod << m_nOversold << m_nOverbought;
  else
    ar >> m_nPeriod >> m_nOversold >> m_nOverbought;
}

void CIndicatorPSY::CopyParams(const CIndicatorPSY& other) {
  m_nPeriod = other.m_nPeriod;
  m_nOversold = other.m_nOversold;
  m_nOverbought = other.m_nOverbought;
}

BOOL CIndicatorPSY::Calculate1(double* value, int index, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  // N comparisons need N + 1 bars, so a period of 12 starts at bar 12.
  if (index < m_nPeriod) return FALSE;
  return ReadRun<1>(index, value);
}

void CIndicatorPSY::ComputeRun(int first, int last, RunOutput& out) {
  const KLineBar* bars = Bars();
  const bool open = PriceIsOpen();
  const int n = m_nPeriod;
  // An unchanged price does not count as a rise.
  auto rises = [bars, open](int j) { return PriceOf(bars[j], open) > PriceOf(bars[j - 1], open) ? 1 : 0; };
  int rising = 0;
  for (int i = first > n ? first : n, previous = -2; i <= last; previous = i++) {
    if (previous == i - 1) {
      // Sliding adds the new bar and drops the one leaving: for bar 20 and N = 12 the window
      // becomes 9 to 20 and bar 8 goes.
      rising += rises(i) - rises(i - n);
    } else {
      rising = 0;
      for (int j = i - n + 1; j <= i; ++j) rising += rises(j);
    }
    // 9 rises in 12 bars give 75.
    out.Put(i, rising * 100.0 / n);
  }
}

BOOL CIndicatorPSY::GetMinMaxInfo(int, int, double* minimum, double* maximum) {
  return GetMinMaxInfo0To100(minimum, maximum);
}

int CIndicatorPSY::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  if (index <= 0) return 0;
  double psy, previous;
  if (!Calculate1(&psy, index, 0) || !Calculate1(&previous, index - 1, 0)) return 0;
  // With 12 bars, 3 rises (25) qualify and 4 (33.3) do not; the value must also have stopped
  // falling.
  if (psy < 30 && psy >= previous) {
    if (reason) *reason = kReasonOversold;
    return m_nOversold;
  }
  if (psy > 70 && psy <= previous) {
    if (reason) *reason = kReasonOverbought;
    return m_nOverbought;
  }
  return 0;
}

int CIndicatorPSY::RangePass(int lines, int first, int last, double* const* out,
                             unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
