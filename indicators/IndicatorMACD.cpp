/*
 * Tracks a short and a long exponential average of the price, their difference, and a smoothed
 * line of that difference. Calculate4 serves a bar from stored lines, by one step from the
 * previous bar, or by a warm-up over earlier bars. ServeSteps does the same stepping for a stretch
 * of bars, so its arithmetic must stay equal to the step in Calculate4. GetMinMaxInfo and
 * GetSignal use the last two of the four lines.
 */
#include "indicators/IndicatorMACD.h"

#include "market/KLineSeries.h"

CIndicatorMACD::CIndicatorMACD() : CIndicatorMACD(nullptr) {}

CIndicatorMACD::CIndicatorMACD(CKLineSeries* series) : CIndicator(series) {
  SetDefaultParameters();
}

void CIndicatorMACD::SetDefaultParameters() {
  m_nShortPeriod = 12;
  m_nLongPeriod = 26;
  m_nSignalPeriod = 9;
  m_nBottomDivergence = 15;
  m_nTopDivergence = -15;
  m_nBullish = 10;
  m_nBearish = -10;
}

BOOL CIndicatorMACD::IsValidParameters() {
  return IsValidPeriod(m_nShortPeriod) && IsValidPeriod(m_nLongPeriod) &&
         IsValidPeriod(m_nSignalPeriod) && IsValidIntensity(m_nBottomDivergence) &&
         IsValidIntensity(m_nTopDivergence) && IsValidIntensity(m_nBullish) &&
         IsValidIntensity(m_nBearish);
}

void CIndicatorMACD::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_nShortPeriod << m_nLongPeriod << m_nSignalPeriod << m_nBottomDivergence
       << m_nTopDivergence << m_nBullish << m_nBearish;
  } else {
    ar >> m_nShortPeriod >> m_nLongPeriod >> m_nSignalPeriod >> m_nBottomDivergence >>
        m_nTopDivergence >> m_nBullish >> m_nBearish;
  }
}

void CIndicatorMACD::CopyParams(const CIndicatorMACD& other) {
  m_nShortPeriod = other.m_nShortPeriod;
  m_nLongPeriod = other.m_nLongPeriod;
  m_nSignalPeriod = other.m_nSignalPeriod;
  m_nBottomDivergence = other.m_nBottomDivergence;
  m_nTopDivergence = other.m_nTopDivergence;
  m_nBullish = other.m_nBullish;
  m_nBearish = other.m_nBearish;
}

BOOL CIndicatorMACD::Calculate4(double* shortEma, double* longEma, double* dif, double* dea,
                                int index, BOOL usePrevious) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  const int s = m_nShortPeriod, l = m_nLongPeriod, m = m_nSignalPeriod;
  if (index + 1 < s || index + 1 < l || index + 1 < m) return FALSE;
  double v[4];
  if (ReadLines(index, 4, v)) {
    if (shortEma) *shortEma = v[0];
    if (longEma) *longEma = v[1];
    if (dif) *dif = v[2];
    if (dea) *dea = v[3];
    return TRUE;
  }
  double es = 0, el = 0, d = 0, de = 0;
  auto step = [&](int i) {
    const double p = Price(i);
    // From averages of 10 and a smoothed line of 0, a price of 13.51 with periods 12, 26 and 9
    // gives 10.54 and 10.26, a difference of 0.28 and a smoothed 0.056.
    es = (2 * p + (s - 1) * es) / (s + 1);
    el = (2 * p + (l - 1) * el) / (l + 1);
    d = es - el;
    de = ((m - 1) * de + 2 * d) / (m + 1);
  };
  // Continuing needs the three values that carry over from the bar before. The difference is
  // derived anew, so dif may be null.
  if (usePrevious && shortEma && longEma && dea) {
    es = *shortEma;
    el = *longEma;
    de = *dea;
    step(index);
  } else {
    // The average that forgets more slowly sets the length of the warm-up, which is cut off at bar
    // 0.
    const int ks = GetWeightSteps(static_cast<double>(s - 1) / (s + 1));
    const int kl = GetWeightSteps(static_cast<double>(l - 1) / (l + 1));
    int start = index - (ks > kl ? ks : kl);
    if (start < 0) start = 0;
    // Both averages start at the same price, so the difference begins at zero and grows only with
    // later moves.
    es = el = Price(start);
    de = 0;
    for (int i = start; i <= index; ++i) step(i);
  }
  const double out[4] = {es, el, d, de};
  StoreLines(index, 4, out);
  if (shortEma) *shortEma = es;
  if (longEma) *longEma = el;
  if (dif) *dif = d;
  if (dea) *dea = de;
  return TRUE;
}

BOOL CIndicatorMACD::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  if (!IsIndexInSeries(first) || !IsIndexInSeries(last)) return FALSE;
  double lo = 0, hi = 0;
  const RangeScratch& r = RangeOfBars(4, first, last);
  BOOL any = FALSE;
  for (int j = 0; j < r.bars; ++j) {
    if (!r.ok[j]) continue;
    const double dif = r.line[2][j], dea = r.line[3][j];
    // The bar drawn between the lines is twice their distance and can exceed both: 0.5 and 0.1
    // give 0.8. It therefore counts towards the range.
    const double bar = 2 * (dif - dea);
    // The first usable bar replaces the initial zeros, which would otherwise widen a range lying
    // wholly on one side of zero. With no usable bar the range stays 0 to 0 and the result is
    // still TRUE.
    if (!any) {
      lo = hi = dif;
      any = TRUE;
    }
    for (double x : {dif, dea, bar}) {
      if (x < lo) lo = x;
      if (x > hi) hi = x;
    }
  }
  if (minimum) *minimum = lo;
  if (maximum) *maximum = hi;
  return TRUE;
}

int CIndicatorMACD::GetSignal(int index, int* reason) {
  if (reason) *reason = kReasonNone;
  // Runs before the periods are read, since the bar count for the levels is taken from them.
  PrepareCache(0, -1, FALSE);
  int longest = m_nShortPeriod;
  if (m_nLongPeriod > longest) longest = m_nLongPeriod;
  if (m_nSignalPeriod > longest) longest = m_nSignalPeriod;
  double lo, hi;
  if (!GetRangeLevels(index, reason, longest, 120, &lo, &hi, 0.309, 0.682)) return 0;
  double dif, dea;
  if (!Calculate4(nullptr, nullptr, &dif, &dea, index, FALSE)) return 0;
  // Divergences are tested first, so they win over the level tests below when both apply.
  if (IsBottomDivergence(index, kLineDif, kLineDea)) {
    if (reason) *reason = kReasonBottomDivergence;
    return m_nBottomDivergence;
  }
  if (IsTopDivergence(index, kLineDif, kLineDea)) {
    if (reason) *reason = kReasonTopDivergence;
    return m_nTopDivergence;
  }
  // Both lines must lie under the low level, one alone is not enough.
  if (dif < lo && dea < lo) {
    if (reason) *reason = kReasonGoldenCross;
    return m_nBullish;
  }
  if (dif > hi && dea > hi) {
    if (reason) *reason = kReasonDeadCross;
    return m_nBearish;
  }
  return 0;
}

// The step of Calculate4 continuing a pass, bar after bar.
int CIndicatorMACD::ServeSteps(int lines, int from, int first, int last, double* const* out,
                               unsigned char* ok, double* v, int* count) {
  // Returning the bar before from tells the caller that nothing was served.
  if (lines != 4) return from - 1;
  const int end = last < GetBarCount() - 1 ? last : GetBarCount() - 1;
  const int s = m_nShortPeriod, l = m_nLongPeriod, m = m_nSignalPeriod;
  const KLineBar* bars = Bars();
  const bool open = PriceIsOpen();
  // On entry v holds the four lines of the bar before from, and on return those of the last bar
  // served.
  double es = v[0], el = v[1], d = v[2], de = v[3];
  int i = from;
  for (; i <= end; ++i) {
    double w[4];
    // Lines already stored replace the running state, so the next step continues from them.
    if (ReadLines(i, 4, w)) {
      es = w[0];
      el = w[1];
      d = w[2];
      de = w[3];
    } else {
      const double p = PriceOf(bars[i], open);
      es = (2 * p + (s - 1) * es) / (s + 1);
      el = (2 * p + (l - 1) * el) / (l + 1);
      d = es - el;
      de = ((m - 1) * de + 2 * d) / (m + 1);
      const double computed[4] = {es, el, d, de};
      StoreLines(i, 4, computed);
    }
    // Output arrays begin at first, which may lie before from.
    const int at = i - first;
    if (ok) ok[at] = 1;
    if (out) {
      if (out[0]) out[0][at] = es;
      if (out[1]) out[1][at] = el;
      if (out[2]) out[2][at] = d;
      if (out[3]) out[3][at] = de;
    }
  }
  *count += i - from;
  v[0] = es;
  v[1] = el;
  v[2] = d;
  v[3] = de;
  // The pass position moves only if at least one bar was served.
  if (i > from) ContinuedTo(i - 1);
  return i - 1;
}

int CIndicatorMACD::RangePass(int lines, int first, int last, double* const* out,
                              unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
