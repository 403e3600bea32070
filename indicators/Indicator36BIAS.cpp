/*
 * Measures how far the average price of the latest 3 bars stands from that of the latest 6, and
 * turns extremes into signed intensities. ComputeRun works the line out over a stretch of bars,
 * Calculate1 gives it at one bar, and GetSignal compares that value with a low and a high level
 * from GetRangeLevels.
 */
#include "indicators/Indicator36BIAS.h"

#include "market/KLineSeries.h"

CIndicator36BIAS::CIndicator36BIAS() { SetDefaultParameters(); }

CIndicator36BIAS::CIndicator36BIAS(CKLineSeries* series) : CIndicator(series) {
  SetDefaultParameters();
}

void CIndicator36BIAS::SetDefaultParameters() {
  m_nOversold = 10;
  m_nOverbought = -10;
}

BOOL CIndicator36BIAS::IsValidParameters() {
  return IsValidIntensity(m_nOversold) && IsValidIntensity(m_nOverbought);
}

void CIndicator36BIAS::Serialize(CArchive& ar) {
  // Both branches must keep the same field order, or the two intensities load swapped.
  if (ar.IsStoring())
    ar << m_nOversold << m_nOverbought;
  else
    ar >> m_nOversold >> m_nOverbought;
}

void CIndicator36BIAS::CopyParams(const CIndicator36BIAS& other) {
  m_nOversold = other.m_nOversold;
  m_nOverbought = other.m_nOverbought;
}

BOOL CIndicator36BIAS::Calculate1(double* value, int index, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  if (index < 5) return FALSE;
  return ReadRun<1>(index, value);
}

// The windows are short: summed whole at every bar, newest first.
void CIndicator36BIAS::ComputeRun(int first, int last, RunOutput& out) {
  const KLineBar* bars = Bars();
  const bool open = PriceIsOpen();
  // Bar i reads back to i - 5, so a start below 5 would index before bar 0.
  for (int i = first > 5 ? first : 5; i <= last; ++i) {
    double sum3 = 0, sum6 = 0;
    for (int k = 0; k < 3; ++k) sum3 += PriceOf(bars[i - k], open);
    for (int k = 0; k < 6; ++k) sum6 += PriceOf(bars[i - k], open);
    // Prices 16, 15, 14, 13, 12, 11, newest first, give 15 - 13.5 = 1.5.
    out.Put(i, sum3 / 3 - sum6 / 6);
  }
}

BOOL CIndicator36BIAS::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMaxInfo1Line(first, last, minimum, maximum);
}

int CIndicator36BIAS::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  double low, high, bias;
  if (!GetRangeLevels(index, reason, 6, 40, &low, &high, 0.02, 0.98)) return 0;
  if (!Calculate1(&bias, index, 0)) return 0;
  // The tests are strict: a bias equal to either level returns 0.
  if (bias < low) {
    if (reason) *reason = kReasonOversold;
    return m_nOversold;
  }
  if (bias > high) {
    if (reason) *reason = kReasonOverbought;
    return m_nOverbought;
  }
  return 0;
}

int CIndicator36BIAS::RangePass(int lines, int first, int last, double* const* out,
                                unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
