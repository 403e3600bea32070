/*
 * Places the close within the high-low range of the last m_nPeriod bars, smooths that raw value
 * into K, smooths K into D, and combines both into J. Calculate3 either steps on from the previous
 * bar's K and D or warms up over earlier bars, and stores the lines for later reads. During a
 * continuing pass the raw values come from m_rsv, filled a run at a time. GetSignal looks for
 * crossings of K and D near the ends of the scale.
 */
#include "indicators/IndicatorKDJ.h"

#include "indicators/WindowExtreme.h"
#include "market/KLineSeries.h"

CIndicatorKDJ::CIndicatorKDJ() : CIndicatorKDJ(nullptr) {}

CIndicatorKDJ::CIndicatorKDJ(CKLineSeries* series) : CIndicator(series) {
  SetDefaultParameters();
}

void CIndicatorKDJ::SetDefaultParameters() {
  m_nPeriod = 9;
  m_nKSmoothing = 3;
  m_nDSmoothing = 3;
  m_nJMode = 1;
  m_nBullish = 10;
  m_nBearish = -10;
}

void CIndicatorKDJ::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod << m_nKSmoothing << m_nDSmoothing << m_nJMode << m_nBullish << m_nBearish;
  else
    ar >> m_nPeriod >> m_nKSmoothing >> m_nDSmoothing >> m_nJMode >> m_nBullish >> m_nBearish;
}

void CIndicatorKDJ::CopyParams(const CIndicatorKDJ& other) {
  m_nPeriod = other.m_nPeriod;
  m_nKSmoothing = other.m_nKSmoothing;
  m_nDSmoothing = other.m_nDSmoothing;
  m_nJMode = other.m_nJMode;
  m_nBullish = other.m_nBullish;
  m_nBearish = other.m_nBearish;
}

void CIndicatorKDJ::Clear() {
  CIndicator::Clear();
  // The raw values depend on the bars and the period, so they must go along with the base's
  // results.
  m_rsv.Clear();
}

BOOL CIndicatorKDJ::CalculateRSV(double* value, int index) const {
  if (!IsIndexInSeries(index) || index + 1 < m_nPeriod) return FALSE;
  return DirectRSV(value, index);
}

// A step of a pass takes its value from a run computed ahead of it.
BOOL CIndicatorKDJ::PassRSV(double* value, int index) {
  // Outside a continuing pass, or where no full window exists, the value is worked out for this
  // bar alone.
  if (!IsContinuingPass() || m_nPeriod < 1 || !IsIndexInSeries(index) || index + 1 < m_nPeriod)
    return CalculateRSV(value, index);
  if (!m_rsv.Holds(index)) FillRSV(index, m_rsv.RunEnd(index, GetBarCount() - 1));
  *value = *m_rsv.At(index);
  return TRUE;
}

BOOL CIndicatorKDJ::DirectRSV(double* value, int index) const {
  double highest = Bar(index).high, lowest = Bar(index).low;
  // The bar at index already seeded both extremes, so only the n - 1 bars before it are visited.
  for (int i = index - m_nPeriod + 1; i < index; ++i) {
    const KLineBar& bar = Bar(i);
    if (bar.high > highest) highest = bar.high;
    if (bar.low < lowest) lowest = bar.low;
  }
  // A flat window counts as 100 instead of dividing by nothing. FillRSV must keep the same formula
  // and limit, as a bar may be served by either.
  const double range = highest - lowest;
  *value = range >= 0.0001 ? (Bar(index).close - lowest) * 100 / range : 100;
  return TRUE;
}

// The highs and lows of the windows of the whole run at once.
void CIndicatorKDJ::FillRSV(int first, int last) {
  const KLineBar* bars = Bars();
  const int n = m_nPeriod;
  m_rsv.Start(first, last, 1);
  WindowHighsLows(bars, n, first, last, m_highs, m_lows, m_scratch);
  for (int i = first; i <= last; ++i) {
    const double l = m_lows[i - first], range = m_highs[i - first] - l;
    *m_rsv.Store(i) = range >= 0.0001 ? (bars[i].close - l) * 100 / range : 100;
  }
}

BOOL CIndicatorKDJ::Calculate3(double* k, double* d, double* j, int index, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  // What was run ahead of another pass may be of other parameters or bars.
  if (!IsContinuingPass()) m_rsv.Clear();
  if (index + 1 < m_nPeriod) return FALSE;
  double v[3];
  if (!ReadLines(index, 3, v)) {
    const int m1 = m_nKSmoothing, m2 = m_nDSmoothing;
    double kk = 50, dd = 50;
    auto step = [&](int i) {
      double rsv;
      // Bars without a full window leave K and D as they are, at the starting 50.
      if (!CalculateRSV(&rsv, i)) return;
      kk = (m1 - 1) * kk / m1 + rsv / m1;
      dd = (m2 - 1) * dd / m2 + kk / m2;
    };
    // On entry k and d hold the previous bar's lines. From 50 and 50, a raw value of 80 with both
    // smoothings at 3 gives K = 60, D = 53.33 and, in mode 1, J = 73.33.
    if (usePrevious && k && d) {
      kk = *k;
      dd = *d;
      double rsv;
      if (PassRSV(&rsv, index)) {
        kk = (m1 - 1) * kk / m1 + rsv / m1;
        dd = (m2 - 1) * dd / m2 + kk / m2;
      }
    } else {
      // The slower of the two smoothings decides how many bars back the warm-up begins.
      const int k1 = GetWeightSteps(static_cast<double>(m1 - 1) / m1);
      const int k2 = GetWeightSteps(static_cast<double>(m2 - 1) / m2);
      int start = index - (k1 > k2 ? k1 : k2);
      if (start < 0) start = 0;
      for (int i = start; i <= index; ++i) step(i);
    }
    v[0] = kk;
    v[1] = dd;
    v[2] = m_nJMode == 1 ? 3 * kk - 2 * dd : 3 * dd - 2 * kk;
    StoreLines(index, 3, v);
  }
  if (k) *k = v[0];
  if (d) *d = v[1];
  if (j) *j = v[2];
  return TRUE;
}

int CIndicatorKDJ::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  if (!PrepareCache(0, -1, FALSE)) return 0;
  double k, d;
  if (!Calculate3(&k, &d, nullptr, index, FALSE)) return 0;
  // A cross up counts only while both lines are below 25, as a cross down does only above 75.
  if (k < 25 && d < 25 && IsCrossUp(index, kLineK, kLineD)) {
    if (reason) *reason = kReasonGoldenCross;
    return m_nBullish;
  }
  if (k > 75 && d > 75 && IsCrossDown(index, kLineK, kLineD)) {
    if (reason) *reason = kReasonDeadCross;
    return m_nBearish;
  }
  return 0;
}

int CIndicatorKDJ::RangePass(int lines, int first, int last, double* const* out,
                             unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
