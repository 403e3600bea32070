#include "indicators/IndicatorCR.h"

#include "core/KLineSeries.h"

CIndicatorCR::CIndicatorCR() { SetDefaultParameters(); }

CIndicatorCR::CIndicatorCR(CKLineSeries* series) : CIndicator(series) { SetDefaultParameters(); }

void CIndicatorCR::SetDefaultParameters() {
  m_nPeriod = 26;
  m_nAverageDays[0] = 10;
  m_nAverageDays[1] = 20;
  m_nAverageDays[2] = 40;
  m_nAverageDays[3] = 62;
  m_nOversold = 10;
  m_nOverbought = -10;
}

BOOL CIndicatorCR::IsValidParameters() {
  if (!IsValidPeriod(m_nPeriod)) return FALSE;
  for (int k = 0; k < 4; ++k) {
    if (!IsValidPeriod(m_nAverageDays[k])) return FALSE;
  }
  return IsValidIntensity(m_nOversold) && IsValidIntensity(m_nOverbought);
}

void CIndicatorCR::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_nPeriod << m_nAverageDays[0] << m_nAverageDays[1] << m_nAverageDays[2]
       << m_nAverageDays[3] << m_nOversold << m_nOverbought;
  else
    ar >> m_nPeriod >> m_nAverageDays[0] >> m_nAverageDays[1] >> m_nAverageDays[2] >>
        m_nAverageDays[3] >> m_nOversold >> m_nOverbought;
}

void CIndicatorCR::CopyParams(const CIndicatorCR& other) {
  m_nPeriod = other.m_nPeriod;
  for (int k = 0; k < 4; ++k) m_nAverageDays[k] = other.m_nAverageDays[k];
  m_nOversold = other.m_nOversold;
  m_nOverbought = other.m_nOverbought;
}

BOOL CIndicatorCR::Calculate1(double* value, int index, BOOL) {
  if (!BeginCalculate(index)) return FALSE;
  if (index < m_nPeriod || index <= 0) return FALSE;
  double cached;
  if (GetCached(index, &cached)) {
    if (value) *value = cached;
    return TRUE;
  }
  double up = 0, down = 0;
  for (int j = index; j > index - m_nPeriod; --j) {
    const KLineBar& bar = Bar(j);
    const KLineBar& prev = Bar(j - 1);
    // The previous bar's mean of all four prices.
    const double mean = ((double)prev.close + prev.open + prev.low + prev.high) / 4;
    if (bar.high - mean > 0) up += bar.high - mean;
    if (mean - bar.low > 0) down += mean - bar.low;
  }
  if (down < 0.0001) return FALSE;
  double cr = up * 100 / down;
  if (value) *value = cr;
  SetCached(index, &cr);
  return TRUE;
}

BOOL CIndicatorCR::Calculate5(double* cr, double* average1, double* average2, double* average3,
                              double* average4, int index, BOOL) {
  if (!BeginCalculate(index)) return FALSE;
  int longest = 0;
  for (int k = 0; k < 4; ++k) {
    if (m_nAverageDays[k] > longest) longest = m_nAverageDays[k];
  }
  if (index + 1 < m_nPeriod + longest) return FALSE;
  double values[5];
  if (GetCached(index, &values[0], &values[1], &values[2], &values[3], &values[4])) {
    double* out[5] = {cr, average1, average2, average3, average4};
    for (int k = 0; k < 5; ++k) {
      if (out[k]) *out[k] = values[k];
    }
    return TRUE;
  }
  // A bar whose own CR cannot be computed has no line to average.
  if (!Calculate1(&values[0], index, 0)) return FALSE;
  double sums[4] = {0, 0, 0, 0};
  int counted = 0;
  for (int i = index; i >= m_nPeriod && counted < longest; --i) {
    double value;
    if (!Calculate1(&value, i, 0)) continue;
    ++counted;
    for (int k = 0; k < 4; ++k) {
      if (m_nAverageDays[k] >= counted) sums[k] += value;
    }
  }
  if (counted < longest) return FALSE;
  for (int k = 0; k < 4; ++k) values[k + 1] = sums[k] / m_nAverageDays[k];
  double* out[5] = {cr, average1, average2, average3, average4};
  for (int k = 0; k < 5; ++k) {
    if (out[k]) *out[k] = values[k];
  }
  SetCached(index, &values[0], &values[1], &values[2], &values[3], &values[4]);
  return TRUE;
}

BOOL CIndicatorCR::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  return GetMinMax5(first, last, minimum, maximum);
}

int CIndicatorCR::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  double cr;
  if (!Calculate1(&cr, index, 0)) return 0;
  if (cr < 40) {
    if (reason) *reason = kReasonOversold;
    return m_nOversold;
  }
  if (cr > 300) {
    if (reason) *reason = kReasonOverbought;
    return m_nOverbought;
  }
  return 0;
}
