/*
 * Divides the price by its simple average over m_nPeriod bars, so values lie around 1 rather than
 * 100. There are two routes to the value: Calculate1 reads runs filled by ComputeRun, while
 * CalculateUncached works out one bar through Compute and the series' own average. A change to the
 * formula or its limits has to be made in both.
 */
#include "indicators/IndicatorOSC.h"

#include "indicators/WindowSum.h"
#include "market/KLineSeries.h"

// Delegates with a null series, so the defaults are set in one constructor only.
CIndicatorOSC::CIndicatorOSC() : CIndicatorOSC(nullptr) {}

CIndicatorOSC::CIndicatorOSC(CKLineSeries* series) : CIndicator(series) {
  SetDefaultParameters();
}

void CIndicatorOSC::SetDefaultParameters() {
  m_nPeriod = 10;
  m_nAverageDays = 6;
  m_nBullish = 10;
  m_nBearish = -10;
}

void CIndicatorOSC::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod << m_nAverageDays << m_nBullish << m_nBearish;
  else
    ar >> m_nPeriod >> m_nAverageDays >> m_nBullish >> m_nBearish;
}

void CIndicatorOSC::CopyParams(const CIndicatorOSC& other) {
  m_nPeriod = other.m_nPeriod;
  m_nAverageDays = other.m_nAverageDays;
  m_nBullish = other.m_nBullish;
  m_nBearish = other.m_nBearish;
}

// Writes through value without a null check, and only on success; CalculateUncached passes a local
// for that reason.
BOOL CIndicatorOSC::Compute(double* value, int index) const {
  double average = 0;
  if (!GetSeries()->Average(&average, index, m_nPeriod, 0)) return FALSE;
  if (average < 0.0001) return FALSE;
  *value = Price(index) / average;
  return TRUE;
}

BOOL CIndicatorOSC::Calculate1(double* value, int index, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  // The window must be full: with a period of 10 the first value is at bar 9.
  if (index + 1 < m_nPeriod) return FALSE;
  return ReadRun<1>(index, value);
}

void CIndicatorOSC::ComputeRun(int first, int last, RunOutput& out) {
  const KLineBar* bars = Bars();
  const bool open = PriceIsOpen();
  const int n = m_nPeriod;
  auto price = [bars, open](int j) { return PriceOf(bars[j], open); };
  auto sum = MakeWindowSum(price, n, true);
  for (int i = first > n - 1 ? first : n - 1, previous = -2; i <= last; previous = i++) {
    sum.MoveTo(i, previous);
    const double average = GuardedAverage(sum, i, n);
    // Uses the same limit as Compute, which keeps near-zero divisors out; the bar is left without
    // a value.
    if (average < 0.0001) continue;
    // Price 11 over an average of 10 gives 1.1.
    out.Put(i, price(i) / average);
  }
}

BOOL CIndicatorOSC::CalculateUncached(double* value, int index) {
  if (!BeginCalculate(index)) return FALSE;
  if (index + 1 < m_nPeriod) return FALSE;
  double v;
  if (!Compute(&v, index)) return FALSE;
  if (value) *value = v;
  return TRUE;
}

int CIndicatorOSC::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  SelfHeal();
  double lo, hi;
  if (!GetRangeLevels(index, reason, m_nPeriod + m_nAverageDays, 120, &lo, &hi, 0.3, 0.6))
    return 0;
  double osc;
  // The level tests need only the ratio itself; the cross with its average is judged by the call
  // below.
  if (!Calculate1(&osc, index, FALSE)) return 0;
  int crossReason = kReasonNone;
  const int cross = GetTwoLineCrossSignal(index, m_nBullish, m_nBearish, &crossReason);
  // A golden cross counts only below the lower level, and a dead cross only above the upper one.
  if (osc < lo && crossReason == kReasonGoldenCross) {
    if (reason) *reason = kReasonGoldenCross;
    return cross;
  }
  if (osc > hi && crossReason == kReasonDeadCross) {
    if (reason) *reason = kReasonDeadCross;
    return cross;
  }
  return 0;
}

int CIndicatorOSC::RangePass(int lines, int first, int last, double* const* out,
                             unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
