#include "indicators/IndicatorBIAS.h"

#include "indicators/WindowSum.h"
#include "market/KLineSeries.h"

CIndicatorBIAS::CIndicatorBIAS() : CIndicatorBIAS(nullptr) {}

CIndicatorBIAS::CIndicatorBIAS(CKLineSeries* series) : CIndicator(series) {
  SetDefaultParameters();
}

void CIndicatorBIAS::SetDefaultParameters() {
  m_nPeriod = 10;
  m_nOversold = 10;
  m_nOverbought = -10;
}

void CIndicatorBIAS::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod << m_nOversold << m_nOverbought;
  else
    ar >> m_nPeriod >> m_nOversold >> m_nOverbought;
}

void CIndicatorBIAS::CopyParams(const CIndicatorBIAS& other) {
  m_nPeriod = other.m_nPeriod;
  m_nOversold = other.m_nOversold;
  m_nOverbought = other.m_nOverbought;
}

BOOL CIndicatorBIAS::Calculate1(double* value, int index, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  if (index + 1 < m_nPeriod) return FALSE;
  return ReadRun<1>(index, value);
}

void CIndicatorBIAS::ComputeRun(int first, int last, RunOutput& out) {
  const KLineBar* bars = Bars();
  const bool open = PriceIsOpen();
  const int n = m_nPeriod;
  auto price = [bars, open](int j) { return PriceOf(bars[j], open); };
  auto sum = MakeWindowSum(price, n, true);
  for (int i = first > n - 1 ? first : n - 1, previous = -2; i <= last; previous = i++) {
    sum.MoveTo(i, previous);
    const double average = GuardedAverage(sum, i, n);
    // Without prices yet the bar still succeeds, at 0.
    out.Put(i, average > 0.0001 ? (price(i) - average) * 100 / average : 0);
  }
}

int CIndicatorBIAS::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  double bias;
  if (!Calculate1(&bias, index, FALSE)) return 0;
  if (bias < -10) {
    if (reason) *reason = kReasonOversold;
    return m_nOversold;
  }
  if (bias > 5) {
    if (reason) *reason = kReasonOverbought;
    return m_nOverbought;
  }
  return 0;
}

int CIndicatorBIAS::RangePass(int lines, int first, int last, double* const* out,
                              unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
