/*
 * Derives six price levels from a bar's typical price and the highest and lowest prices of the
 * last N and 2N bars. Calculate6 gets those extremes in one of two ways: calls that go forward bar
 * by bar read rows that FillExtremes prepared ahead, while any other call scans the bars itself.
 * m_nLastBar decides between the two, and both must yield the same four numbers.
 */
#include "indicators/IndicatorMIKE.h"

#include "indicators/WindowExtreme.h"
#include "market/KLineSeries.h"

CIndicatorMIKE::CIndicatorMIKE() { SetDefaultParameters(); }

CIndicatorMIKE::CIndicatorMIKE(CKLineSeries* series) : CIndicator(series) {
  SetDefaultParameters();
}

void CIndicatorMIKE::SetDefaultParameters() { m_nPeriod = 12; }

BOOL CIndicatorMIKE::IsValidParameters() { return IsValidPeriod(m_nPeriod); }

void CIndicatorMIKE::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod;
  else
    ar >> m_nPeriod;
}

void CIndicatorMIKE::CopyParams(const CIndicatorMIKE& other) { m_nPeriod = other.m_nPeriod; }

void CIndicatorMIKE::Clear() {
  CIndicator::Clear();
  m_extremes.Clear();
  // With -2 no bar from 0 up counts as following, so the next call scans its own window.
  m_nLastBar = -2;
}

int CIndicatorMIKE::Calculate6(double* weakResistance, double* mediumResistance,
                               double* strongResistance, double* weakSupport, double* mediumSupport,
                               double* strongSupport, int index) {
  if (!BeginCalculate(index)) return 0;
  // The longer window needs 2N bars: with N = 12 the first bar served is 23.
  if (index + 1 < 2 * m_nPeriod) return 0;
  const KLineBar& bar = Bar(index);
  // Close plus low is summed in single precision before the high joins.
  const float closeLow = bar.close + bar.low;
  // High 12, low 9 and close 9 give a typical price of 10.
  const double typical = ((double)closeLow + bar.high) / 3;
  double highN, lowN, high2N, low2N;
  // Bar after bar, the calls are served from a run computed ahead of them;
  // any other call computes its bar alone.
  const bool following = index == m_nLastBar + 1;
  m_nLastBar = index;
  // A jump or a repeated bar empties the memo; the next bar in sequence then refills it starting
  // from itself.
  if (!following) m_extremes.Clear();
  if (following) {
    if (!m_extremes.Holds(index)) FillExtremes(index, m_extremes.RunEnd(index, GetBarCount() - 1));
    const double* e = m_extremes.At(index);
    highN = e[0];
    lowN = e[1];
    high2N = e[2];
    low2N = e[3];
  } else {
    highN = bar.high;
    lowN = bar.low;
    for (int j = index - m_nPeriod + 1; j < index; ++j) {
      const KLineBar& b = Bar(j);
      if (b.high > highN) highN = b.high;
      if (b.low < lowN) lowN = b.low;
    }
    // The 2N extremes grow out of the N ones, so only the older half is scanned: for bar 30 and N
    // = 12 the first loop and its seed cover 19 to 30, the second 7 to 18.
    high2N = highN;
    low2N = lowN;
    for (int j = index - 2 * m_nPeriod + 1; j <= index - m_nPeriod; ++j) {
      const KLineBar& b = Bar(j);
      if (b.high > high2N) high2N = b.high;
      if (b.low < low2N) low2N = b.low;
    }
  }
  // With typical 10, N extremes 13 and 8, and 2N extremes 15 and 7, the resistances are 12, 15 and
  // 17 and the supports 7, 5 and 4.
  if (weakResistance) *weakResistance = typical + (typical - lowN);
  if (mediumResistance) *mediumResistance = typical + (highN - lowN);
  if (strongResistance) *strongResistance = typical + (high2N - lowN);
  if (weakSupport) *weakSupport = typical - (highN - typical);
  if (mediumSupport) *mediumSupport = typical - (highN - lowN);
  if (strongSupport) *strongSupport = typical - (highN - low2N);
  return 1;
}

void CIndicatorMIKE::FillExtremes(int first, int last) {
  const KLineBar* bars = Bars();
  const int n = m_nPeriod;
  m_extremes.Start(first, last, 4);
  auto high = [bars](int j) { return (double)bars[j].high; };
  auto low = [bars](int j) { return (double)bars[j].low; };
  for (std::vector<double>& w : m_window) w.resize(static_cast<size_t>(last - first + 1));
  WindowExtremes<true>(high, n, first, last, m_scratch, m_window[0].data());
  WindowExtremes<false>(low, n, first, last, m_scratch, m_window[1].data());
  WindowExtremes<true>(high, 2 * n, first, last, m_scratch, m_window[2].data());
  WindowExtremes<false>(low, 2 * n, first, last, m_scratch, m_window[3].data());
  for (int i = first; i <= last; ++i) {
    // The row order is high N, low N, high 2N, low 2N; Calculate6 reads it by position.
    double* e = m_extremes.Store(i);
    for (int k = 0; k < 4; ++k) e[k] = m_window[k][i - first];
  }
}

int CIndicatorMIKE::RangePass(int lines, int first, int last, double* const* out,
                              unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
