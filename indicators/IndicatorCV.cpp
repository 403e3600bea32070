#include "indicators/IndicatorCV.h"

#include <cmath>

#include "indicators/WindowSum.h"
#include "market/KLineSeries.h"

CIndicatorCV::CIndicatorCV() { SetDefaultParameters(); }

CIndicatorCV::CIndicatorCV(CKLineSeries* series) : CIndicator(series) { SetDefaultParameters(); }

void CIndicatorCV::SetDefaultParameters() {
  m_nPeriod = 10;
  m_nLagPeriod = 10;
  m_nOversold = 10;
  m_nOverbought = -10;
}

BOOL CIndicatorCV::IsValidParameters() {
  return IsValidTwoPeriods(m_nPeriod, m_nLagPeriod, m_nOversold, m_nOverbought);
}

void CIndicatorCV::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod << m_nLagPeriod << m_nOversold << m_nOverbought;
  else
    ar >> m_nPeriod >> m_nLagPeriod >> m_nOversold >> m_nOverbought;
}

void CIndicatorCV::CopyParams(const CIndicatorCV& other) {
  m_nPeriod = other.m_nPeriod;
  m_nLagPeriod = other.m_nLagPeriod;
  m_nOversold = other.m_nOversold;
  m_nOverbought = other.m_nOverbought;
}

// Sum of high minus low over the period bars ending at bar last.
double CIndicatorCV::RangeSum(int last) const {
  double sum = 0;
  for (int j = last - m_nPeriod + 1; j <= last; ++j) {
    const KLineBar& bar = Bar(j);
    sum += (double)bar.high - bar.low;
  }
  return sum;
}

BOOL CIndicatorCV::Calculate1(double* value, int index, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  if (index + 2 < m_nPeriod + m_nLagPeriod) return FALSE;
  return ReadRun<1>(index, value);
}

void CIndicatorCV::ComputeRun(int first, int last, RunOutput& out) {
  const KLineBar* bars = Bars();
  const int n = m_nPeriod, lag = m_nLagPeriod - 1;
  auto range = [bars](int j) { return (double)bars[j].high - bars[j].low; };
  auto now = MakeWindowSum(range, n, false);
  auto lagged = MakeWindowSum(range, n, false);
  const int start = n + m_nLagPeriod - 2;
  for (int i = first > start ? first : start, previous = -2; i <= last; previous = i++) {
    now.MoveTo(i, previous);
    lagged.MoveTo(i - lag, previous - lag);
    double base = lagged.Sum() / n;
    if (lagged.Near(0.0001 * n) || lagged.Near(-0.0001 * n)) base = RangeSum(i - lag) / n;
    if (std::fabs(base) < 0.0001) continue;
    out.Put(i, (now.Sum() / n - base) * 100 / base);
  }
}

BOOL CIndicatorCV::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMaxInfo1Line(first, last, minimum, maximum);
}

int CIndicatorCV::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  if (index <= 1) return 0;
  double a, b, c;
  if (!Calculate1(&a, index - 2, 0) || !Calculate1(&b, index - 1, 0) || !Calculate1(&c, index, 0))
    return 0;
  if (a < 0 && b < 0 && c < 0 && b <= a && b < c) {
    if (reason) *reason = kReasonOversold;
    return m_nOversold;
  }
  if (a > 0 && b > 0 && c > 0 && a <= b && b > c) {
    if (reason) *reason = kReasonOverbought;
    return m_nOverbought;
  }
  return 0;
}

int CIndicatorCV::RangePass(int lines, int first, int last, double* const* out,
                            unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
