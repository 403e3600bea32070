/*
 * Weighs how far the highs have risen against how far the lows have fallen over the last m_nPeriod
 * bars, as a share from 0 to 1. Calculate1 checks the index and reads the value of one bar from
 * the run, which ComputeRun fills for a stretch of bars at a time. GetSignal turns the share into
 * a strength by the fixed limits 0.3 and 0.7.
 */
#include "indicators/IndicatorDMKI.h"

#include <cmath>

#include "indicators/WindowSum.h"
#include "market/KLineSeries.h"

CIndicatorDMKI::CIndicatorDMKI() { SetDefaultParameters(); }

CIndicatorDMKI::CIndicatorDMKI(CKLineSeries* series) : CIndicator(series) {
  SetDefaultParameters();
}

void CIndicatorDMKI::SetDefaultParameters() {
  m_nPeriod = 13;
  // These two are the strengths GetSignal returns, not the limits the value is compared with.
  m_nOversold = 10;
  m_nOverbought = -10;
}

BOOL CIndicatorDMKI::IsValidParameters() {
  return IsValidPeriodIntensities(m_nPeriod, m_nOversold, m_nOverbought);
}

void CIndicatorDMKI::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod << m_nOversold << m_nOverbought;
  else
    ar >> m_nPeriod >> m_nOversold >> m_nOverbought;
}

void CIndicatorDMKI::CopyParams(const CIndicatorDMKI& other) {
  m_nPeriod = other.m_nPeriod;
  m_nOversold = other.m_nOversold;
  m_nOverbought = other.m_nOverbought;
}

BOOL CIndicatorDMKI::Calculate1(double* value, int index, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  // Each term compares a bar with the one before it, so n terms need n + 1 bars: with 13 the first
  // value is at index 13, from bars 0 to 13.
  if (index < m_nPeriod) return FALSE;
  return ReadRun<1>(index, value);
}

void CIndicatorDMKI::ComputeRun(int first, int last, RunOutput& out) {
  const KLineBar* bars = Bars();
  const int n = m_nPeriod;
  auto rise = [bars](int j) { return PositivePart((double)bars[j].high - bars[j - 1].high); };
  auto fall = [bars](int j) { return PositivePart((double)bars[j - 1].low - bars[j].low); };
  auto up = MakeWindowSum(rise, n, true);
  auto down = MakeWindowSum(fall, n, true);
  for (int i = first > n ? first : n, previous = -2; i <= last; previous = i++) {
    up.MoveTo(i, previous);
    down.MoveTo(i, previous);
    double u = up.Sum(), d = down.Sum();
    if (std::fabs(u + d - 0.0001) <= 1e-9 * (up.Peak() + down.Peak() + 0.0001)) {
      // On the guard's edge the window's own sums decide.
      up.Anchor(i);
      down.Anchor(i);
      u = up.Sum();
      d = down.Sum();
    }
    // Without movement there is nothing to divide by, so the bar gets no value. Otherwise rises of
    // 3 and falls of 1 give 0.75, which GetSignal reports as overbought.
    if (std::fabs(u + d) < 0.0001) continue;
    out.Put(i, u / (u + d));
  }
}

BOOL CIndicatorDMKI::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMaxInfo1Line(first, last, minimum, maximum);
}

int CIndicatorDMKI::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  double dmki;
  if (!Calculate1(&dmki, index, 0)) return 0;
  if (dmki < 0.3) {
    if (reason) *reason = kReasonOversold;
    return m_nOversold;
  }
  if (dmki > 0.7) {
    if (reason) *reason = kReasonOverbought;
    return m_nOverbought;
  }
  return 0;
}

int CIndicatorDMKI::RangePass(int lines, int first, int last, double* const* out,
                              unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
