#include "indicators/IndicatorASI.h"

#include <cmath>

#include "market/KLineSeries.h"

CIndicatorASI::CIndicatorASI() { SetDefaultParameters(); }

CIndicatorASI::CIndicatorASI(CKLineSeries* series) : CIndicator(series) { SetDefaultParameters(); }

void CIndicatorASI::SetDefaultParameters() {
  m_nPeriod = 6;
  m_nBottomDivergence = 10;
  m_nTopDivergence = -10;
}

BOOL CIndicatorASI::IsValidParameters() {
  return IsValidPeriodIntensities(m_nPeriod, m_nBottomDivergence, m_nTopDivergence);
}

void CIndicatorASI::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod << m_nBottomDivergence << m_nTopDivergence;
  else
    ar >> m_nPeriod >> m_nBottomDivergence >> m_nTopDivergence;
}

void CIndicatorASI::CopyParams(const CIndicatorASI& other) {
  m_nPeriod = other.m_nPeriod;
  m_nBottomDivergence = other.m_nBottomDivergence;
  m_nTopDivergence = other.m_nTopDivergence;
}

// Swing index of bar j against bar j - 1; 0 when the bar gives none (a term
// too small to divide by). The terms are reciprocals, as this program has
// always drawn them.
int CIndicatorASI::SwingIndex(int j, double* swing) const {
  const KLineBar& bar = Bar(j);
  const KLineBar& prev = Bar(j - 1);
  const double a = std::fabs((double)bar.high - prev.close);
  const double b = std::fabs((double)bar.low - prev.close);
  const double x = std::fabs((double)bar.high - prev.low);
  const double d = (double)prev.close - prev.open;
  const double e = (double)bar.close - prev.close;
  const double f = (double)bar.close - bar.open;
  if (a < 0.0001 || b < 0.0001 || std::fabs(d) < 0.0001 || std::fabs(f) < 0.0001) return 0;
  double r;
  if (a >= b && a >= x)
    r = a + 1 / (2 * b) + 1 / (4 * std::fabs(d));
  else if (b >= a && b >= x)
    r = b + 1 / (2 * a) + 1 / (4 * std::fabs(d));
  else
    r = x + 1 / (4 * std::fabs(d));
  if (std::fabs(r) < 0.0001) return 0;
  *swing = 50 * (e + 1 / (2 * f) + d) * (a > b ? a : b) / (3 * r);
  return 1;
}

BOOL CIndicatorASI::Calculate1(double* value, int index, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  if (index < m_nPeriod) return FALSE;
  return ReadRun<1>(index, value);
}

// The sum of the N newest swing indexes that are not skipped, added up newest
// first; each bar's swing index is worked out once along the run.
void CIndicatorASI::ComputeRun(int first, int last, RunOutput& out) {
  const int n = m_nPeriod;
  if (first < n) first = n;
  if (first > last) return;
  m_ring.assign(static_cast<size_t>(n), 0.0);
  int count = 0, head = 0;  // head: where the next value goes
  auto push = [&](double swing) {
    m_ring[head] = swing;
    head = head + 1 == n ? 0 : head + 1;
    if (count < n) ++count;
  };
  // The window of the first bar, oldest first.
  int start = first;
  for (int found = 0; start >= 1; --start) {
    double swing;
    if (SwingIndex(start, &swing) && ++found == n) break;
  }
  if (start < 1) start = 1;
  for (int j = start; j <= last; ++j) {
    double swing;
    if (SwingIndex(j, &swing)) push(swing);
    if (j < first || count < n) continue;
    double asi = 0;
    for (int k = 0, at = head; k < n; ++k) {
      at = at == 0 ? n - 1 : at - 1;
      asi += m_ring[at];
    }
    out.Put(j, asi);
  }
}

BOOL CIndicatorASI::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMaxInfo1Line(first, last, minimum, maximum);
}

int CIndicatorASI::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  SelfHeal();
  // The levels are not compared; they compute the window the tests read.
  if (!GetRangeLevels(index, reason, m_nPeriod, 120, 0, 0, 0.3, 0.7)) return 0;
  if (IsBottomDivergence(index, 1, 0)) {
    if (reason) *reason = kReasonBottomDivergence;
    return m_nBottomDivergence;
  }
  if (IsTopDivergence(index, 1, 0)) {
    if (reason) *reason = kReasonTopDivergence;
    return m_nTopDivergence;
  }
  return 0;
}

int CIndicatorASI::RangePass(int lines, int first, int last, double* const* out,
                             unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
