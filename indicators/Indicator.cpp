#include "indicators/Indicator.h"

#include <cmath>
#include <new>

#include "core/KLineSeries.h"

namespace {

// A remembered intensity fades by one per bar toward +-1.
int DecayOneStep(int intensity) {
  if (intensity > 1) return intensity - 1;
  if (intensity < -1) return intensity + 1;
  return intensity;
}

void Store(int* out, int value) {
  if (out) *out = value;
}

}  // namespace

CIndicator::CIndicator() : CIndicator(nullptr) {}

CIndicator::CIndicator(CKLineSeries* series)
    : m_pSeries(series),
      m_pLine{},
      m_pValid{},
      m_nCount(0),
      m_nFirstIndex(-1),
      m_nLastIntensity(0),
      m_nLastReason(kReasonNone) {}

CIndicator::~CIndicator() { FreeCache(); }

void CIndicator::AttachSeries(CKLineSeries* series) {
  m_pSeries = series;
  Clear();
}

void CIndicator::FreeCache() {
  for (int k = 0; k < kLineCount; ++k) {
    delete[] m_pLine[k];
    delete[] m_pValid[k];
    m_pLine[k] = nullptr;
    m_pValid[k] = nullptr;
  }
  m_nCount = 0;
  m_nFirstIndex = -1;
}

void CIndicator::Clear() {
  FreeCache();
  m_nLastIntensity = 0;
  m_nLastReason = kReasonNone;
}

void CIndicator::ClearLastIntensity() {
  m_nLastIntensity = 0;
  m_nLastReason = kReasonNone;
}

BOOL CIndicator::PrepareCache(int first, int last, BOOL reset) {
  if (!m_pSeries) return FALSE;
  if (last == -1) last = GetBarCount() - 1;
  if (first < 0 || last < first || last >= GetBarCount()) return FALSE;
  if (reset) Clear();
  return GetMinMaxInfo(first, last, nullptr, nullptr);
}

int CIndicator::GetSignal(int, int* reason) {
  Store(reason, kReasonNone);
  return 0;
}

int CIndicator::GetIntensity(int index, int* reason, BOOL traceback) {
  int signalReason = kReasonNone;
  int intensity = GetSignal(index, &signalReason);
  if (intensity != 0) {
    m_nLastIntensity = intensity;
    m_nLastReason = signalReason;
    Store(reason, signalReason);
    return intensity;
  }
  m_nLastIntensity = DecayOneStep(m_nLastIntensity);
  if (traceback && m_nLastIntensity == 0) {
    int tracedReason = kReasonNone;
    m_nLastIntensity = GetIntensityTraceback(index, &tracedReason);
    m_nLastReason = tracedReason;
  }
  Store(reason, m_nLastReason);
  return m_nLastIntensity;
}

int CIndicator::GetIntensityTraceback(int index, int* reason) {
  Store(reason, kReasonNone);
  if (index < 0) return 0;
  int found = -1;
  int intensity = 0;
  int foundReason = kReasonNone;
  for (int i = index; i >= 0; --i) {
    int r = kReasonNone;
    intensity = GetSignal(i, &r);
    if (intensity != 0) {
      found = i;
      foundReason = r;
      break;
    }
  }
  if (found < 0) return 0;
  for (int i = found + 1; i <= index && (intensity > 1 || intensity < -1); ++i)
    intensity = DecayOneStep(intensity);
  Store(reason, foundReason);
  return intensity;
}

BOOL CIndicator::GetMinMaxInfo(int, int, double*, double*) { return FALSE; }

BOOL CIndicator::Calculate5(double*, double*, double*, double*, double*, int, BOOL) {
  return FALSE;
}
BOOL CIndicator::Calculate4(double*, double*, double*, double*, int, BOOL) { return FALSE; }
BOOL CIndicator::Calculate3(double*, double*, double*, int, BOOL) { return FALSE; }
BOOL CIndicator::Calculate2(double*, double*, int, BOOL) { return FALSE; }
BOOL CIndicator::Calculate1(double*, int, BOOL) { return FALSE; }
BOOL CIndicator::CalculateByDays(double*, int, int, BOOL) { return FALSE; }

BOOL CIndicator::CalculateMA(double* value, double* average, int index, BOOL, int days) {
  if (!IsIndexInSeries(index)) return FALSE;
  SelfHeal();
  if (days <= 0 || days > index + 1) return FALSE;
  double cachedValue = 0, cachedAverage = 0;
  if (GetCached(index, &cachedValue, &cachedAverage)) {
    if (value) *value = cachedValue;
    if (average) *average = cachedAverage;
    return TRUE;
  }
  // A bar whose own value cannot be computed has no average either: reporting
  // it as a success with a value of 0 would draw a false point and poison the
  // range of the pane.
  double valueAtIndex = 0;
  if (!Calculate1(&valueAtIndex, index, FALSE)) return FALSE;
  double sum = valueAtIndex;
  int counted = 1;
  for (int i = index - 1; i >= 0 && counted < days; --i) {
    double v = 0;
    if (!Calculate1(&v, i, FALSE)) continue;
    sum += v;
    ++counted;
  }
  if (counted < days) return FALSE;
  double avg = sum / days;
  SetCached(index, &valueAtIndex, &avg);
  if (value) *value = valueAtIndex;
  if (average) *average = avg;
  return TRUE;
}

void CIndicator::Serialize(CArchive&) {}

BOOL CIndicator::GetCached(int index, double* v1, double* v2, double* v3, double* v4,
                           double* v5) const {
  if (m_nCount <= 0 || m_nFirstIndex < 0 || index < m_nFirstIndex ||
      index - m_nFirstIndex >= m_nCount)
    return FALSE;
  double* outs[kLineCount] = {v1, v2, v3, v4, v5};
  const int slot = index - m_nFirstIndex;
  for (int k = 0; k < kLineCount; ++k) {
    if (outs[k] && (!m_pLine[k] || !m_pValid[k] || !m_pValid[k][slot])) return FALSE;
  }
  for (int k = 0; k < kLineCount; ++k) {
    if (outs[k]) *outs[k] = m_pLine[k][slot];
  }
  return TRUE;
}

BOOL CIndicator::SetCached(int index, const double* v1, const double* v2, const double* v3,
                           const double* v4, const double* v5) {
  if (!IsIndexInSeries(index)) return FALSE;
  SelfHeal();
  if (m_nCount <= 0 || m_nFirstIndex < 0) {
    m_nCount = GetBarCount();
    if (m_nCount > 0) m_nFirstIndex = 0;
  }
  if (m_nCount <= 0) return FALSE;
  const double* ins[kLineCount] = {v1, v2, v3, v4, v5};
  for (int k = 0; k < kLineCount; ++k) {
    if (!ins[k]) continue;
    if (!m_pLine[k]) {
      m_pLine[k] = new (std::nothrow) double[m_nCount];
      if (!m_pLine[k]) return FALSE;
    }
    if (!m_pValid[k]) {
      m_pValid[k] = new (std::nothrow) int[m_nCount]();
      if (!m_pValid[k]) return FALSE;
    }
  }
  // A bar that arrived after the cache was sized is recomputed on every request
  // until the cache is cleared.
  if (index - m_nFirstIndex >= m_nCount) return FALSE;
  const int slot = index - m_nFirstIndex;
  for (int k = 0; k < kLineCount; ++k) {
    if (!ins[k]) continue;
    m_pLine[k][slot] = *ins[k];
    m_pValid[k][slot] = 1;
  }
  return TRUE;
}

BOOL CIndicator::GetCachedLine(int line, int index, double* value) const {
  if (line < 1 || line > kLineCount) return FALSE;
  double* outs[kLineCount] = {};
  outs[line - 1] = value;
  double dummy = 0;
  if (!value) outs[line - 1] = &dummy;
  return GetCached(index, outs[0], outs[1], outs[2], outs[3], outs[4]);
}

// The common walk of the range operations: use previous 0 until one bar has
// succeeded, 1 after; failing bars are skipped. `calc` fills up to five values.
template <class Calc>
BOOL CIndicator::ScanMinMax(int first, int last, double* minimum, double* maximum, int lines,
                            Calc calc) {
  if (first < 0 || last < 0 || last < first) return FALSE;
  double v[kLineCount] = {};
  double lo = 0, hi = 0;
  BOOL any = FALSE;
  for (int i = first; i <= last; ++i) {
    if (!calc(v, i, any)) continue;
    if (!any) {
      lo = hi = v[0];
      any = TRUE;
    }
    for (int k = 0; k < lines; ++k) {
      if (v[k] < lo) lo = v[k];
      if (v[k] > hi) hi = v[k];
    }
  }
  if (minimum) *minimum = lo;
  if (maximum) *maximum = hi;
  return any;
}

BOOL CIndicator::GetMinMax1(int first, int last, double* minimum, double* maximum) {
  return ScanMinMax(first, last, minimum, maximum, 1, [this](double* v, int i, BOOL prev) {
    return Calculate1(&v[0], i, prev);
  });
}

BOOL CIndicator::GetMinMax2(int first, int last, double* minimum, double* maximum) {
  return ScanMinMax(first, last, minimum, maximum, 2, [this](double* v, int i, BOOL prev) {
    return Calculate2(&v[0], &v[1], i, prev);
  });
}

BOOL CIndicator::GetMinMax3(int first, int last, double* minimum, double* maximum) {
  return ScanMinMax(first, last, minimum, maximum, 3, [this](double* v, int i, BOOL prev) {
    return Calculate3(&v[0], &v[1], &v[2], i, prev);
  });
}

BOOL CIndicator::GetMinMax4(int first, int last, double* minimum, double* maximum) {
  return ScanMinMax(first, last, minimum, maximum, 4, [this](double* v, int i, BOOL prev) {
    return Calculate4(&v[0], &v[1], &v[2], &v[3], i, prev);
  });
}

BOOL CIndicator::GetMinMax5(int first, int last, double* minimum, double* maximum) {
  return ScanMinMax(first, last, minimum, maximum, 5, [this](double* v, int i, BOOL prev) {
    return Calculate5(&v[0], &v[1], &v[2], &v[3], &v[4], i, prev);
  });
}

BOOL CIndicator::GetMinMaxByDays(int first, int last, double* minimum, double* maximum,
                                 const CDWordArray& days) {
  if (first < 0 || last < 0 || last < first || days.GetSize() == 0) {
    if (minimum) *minimum = 0;
    if (maximum) *maximum = 0;
    return FALSE;
  }
  double lo = 0, hi = 0;
  BOOL any = FALSE;
  for (int d = 0; d < days.GetSize(); ++d) {
    const int n = static_cast<int>(days[d]);
    double v = 0;
    BOOL usePrevious = FALSE;
    for (int i = first; i <= last; ++i) {
      if (!CalculateByDays(&v, i, n, usePrevious)) continue;
      usePrevious = TRUE;
      if (!any) {
        lo = hi = v;
        any = TRUE;
      }
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    }
  }
  if (minimum) *minimum = lo;
  if (maximum) *maximum = hi;
  return any;
}

int CIndicator::MaxOfDwordArray(const CDWordArray& days) {
  DWORD best = 0;
  for (int i = 0; i < days.GetSize(); ++i)
    if (days[i] > best) best = days[i];
  return static_cast<int>(best);
}

BOOL CIndicator::GetRangeLevels(int index, int* reason, int minimumBars, int window,
                                double* lowLevel, double* highLevel, double lowFraction,
                                double highFraction) {
  Store(reason, kReasonNone);
  if (index < minimumBars + window || index - window + 1 < 0) return FALSE;
  double lo = 0, hi = 0;
  if (!GetMinMaxInfo(index - window + 1, index, &lo, &hi)) return FALSE;
  if (lowLevel) *lowLevel = lo + (hi - lo) * lowFraction;
  if (highLevel) *highLevel = lo + (hi - lo) * highFraction;
  return TRUE;
}

BOOL CIndicator::GetPriceRangeLevels(int index, int* reason, int minimumBars, int window,
                                     double* lowLevel, double* highLevel, double lowFraction,
                                     double highFraction) {
  Store(reason, kReasonNone);
  if (index < minimumBars + window || index - window + 1 < 0) return FALSE;
  if (!m_pSeries) return FALSE;
  float lo = 0, hi = 0;
  if (!m_pSeries->GetMinMax(index - window + 1, index, &lo, &hi)) return FALSE;
  const double dlo = lo, dhi = hi;
  if (lowLevel) *lowLevel = dlo + (dhi - dlo) * lowFraction;
  if (highLevel) *highLevel = dlo + (dhi - dlo) * highFraction;
  return TRUE;
}

BOOL CIndicator::IsNewExtreme(int index, BOOL high, int window, int lineA, int lineB) const {
  const int lines[2] = {lineA, lineB};
  int given = 0;
  for (int line : lines)
    if (line >= 1 && line <= kLineCount) ++given;
  if (window <= 2 || given == 0) return FALSE;
  if (m_nCount <= 0 || m_nFirstIndex < 0) return FALSE;
  if (index < m_nFirstIndex || index - m_nFirstIndex >= m_nCount) return FALSE;
  if (index < window - 1) return FALSE;
  const int lowest = index - window + 1;
  if (lowest < m_nFirstIndex) return FALSE;
  for (int line : lines) {
    if (line < 1 || line > kLineCount) continue;
    if (!m_pLine[line - 1] || !m_pValid[line - 1]) return FALSE;
    for (int i = lowest; i <= index; ++i)
      if (!m_pValid[line - 1][i - m_nFirstIndex]) return FALSE;
  }
  BOOL examined = FALSE;
  for (int line : lines) {
    if (line < 1 || line > kLineCount) continue;
    const double* values = m_pLine[line - 1] - m_nFirstIndex;
    const double c = values[index];
    double extreme = 0;
    int position = -1;
    for (int i = index - 1; i >= lowest; --i) {
      examined = TRUE;
      const double v = values[i];
      if (high ? v > c : v < c) return FALSE;
      // Walking backwards, only a strictly better value moves the position, so
      // among equal values the most recent bar keeps it.
      if (position < 0 || (high ? v > extreme : v < extreme)) {
        extreme = v;
        position = i;
      }
    }
    if (position < index - 30 || position > index - 5) return FALSE;
  }
  return examined;
}

BOOL CIndicator::IsBottomDivergence(int index, int lineA, int lineB) {
  if (!IsIndexInSeries(index)) return FALSE;
  SelfHeal();
  return m_pSeries->IsTurningPoint(index, FALSE, 115) &&
         !IsNewExtreme(index, FALSE, 115, lineA, lineB);
}

BOOL CIndicator::IsTopDivergence(int index, int lineA, int lineB) {
  if (!IsIndexInSeries(index)) return FALSE;
  SelfHeal();
  return m_pSeries->IsTurningPoint(index, TRUE, 115) &&
         !IsNewExtreme(index, TRUE, 115, lineA, lineB);
}

BOOL CIndicator::IsCrossUp(int index, int lineA, int lineB) const {
  double ap, bp, a, b;
  if (index - 1 < m_nFirstIndex) return FALSE;
  if (!GetCachedLine(lineA, index - 1, &ap) || !GetCachedLine(lineB, index - 1, &bp) ||
      !GetCachedLine(lineA, index, &a) || !GetCachedLine(lineB, index, &b))
    return FALSE;
  return ap <= bp && a > b && a >= ap && b >= bp;
}

BOOL CIndicator::IsCrossDown(int index, int lineA, int lineB) const {
  double ap, bp, a, b;
  if (index - 1 < m_nFirstIndex) return FALSE;
  if (!GetCachedLine(lineA, index - 1, &ap) || !GetCachedLine(lineB, index - 1, &bp) ||
      !GetCachedLine(lineA, index, &a) || !GetCachedLine(lineB, index, &b))
    return FALSE;
  return ap >= bp && a < b && a <= ap && b <= bp;
}

int CIndicator::GetTwoLineCrossSignal(int index, int bullish, int bearish, int* reason) {
  Store(reason, kReasonNone);
  if (index <= 0) return 0;
  double ap, bp, a, b;
  if (!Calculate2(&ap, &bp, index - 1, FALSE) || !Calculate2(&a, &b, index, FALSE)) return 0;
  if (ap <= bp && a > b && a >= ap && b >= bp) {
    Store(reason, kReasonGoldenCross);
    return bullish;
  }
  if (ap >= bp && a < b && a <= ap && b <= bp) {
    Store(reason, kReasonDeadCross);
    return bearish;
  }
  return 0;
}

int CIndicator::GetMultiLineCrossSignal(int index, const CDWordArray& days, int bullish,
                                        int bearish, int* reason) {
  Store(reason, kReasonNone);
  if (index <= 0 || days.GetSize() < 2) return 0;
  const int count = days.GetSize();
  for (int k = 1; k < count; ++k) {
    const int a = static_cast<int>(days[k - 1]), b = static_cast<int>(days[k]);
    const int shortDays = a < b ? a : b, longDays = a < b ? b : a;
    double s, l, sp, lp;
    if (!CalculateByDays(&s, index, shortDays, FALSE) ||
        !CalculateByDays(&l, index, longDays, FALSE) ||
        !CalculateByDays(&sp, index - 1, shortDays, FALSE) ||
        !CalculateByDays(&lp, index - 1, longDays, FALSE))
      return 0;
    const BOOL golden = sp <= lp && s > l && s >= sp && l >= lp;
    const BOOL dead = sp >= lp && s < l && s <= sp && l <= lp;
    if (!golden && !dead) continue;
    if (k == count - 1) {
      Store(reason, golden ? kReasonGoldenCross : kReasonDeadCross);
      return golden ? bullish : bearish;
    }
    // A cross of two lines counts only when a longer line behind it agrees.
    for (int j = k + 1; j < count; ++j) {
      const int n = static_cast<int>(days[j]);
      double v, vp;
      if (!CalculateByDays(&v, index, n, FALSE) || !CalculateByDays(&vp, index - 1, n, FALSE))
        return 0;
      if (golden && v >= vp) {
        Store(reason, kReasonGoldenCross);
        return bullish;
      }
      if (dead && v <= vp) {
        Store(reason, kReasonDeadCross);
        return bearish;
      }
    }
  }
  return 0;
}

int CIndicator::GetArrangementSignal(int index, const CDWordArray& days, int bullish,
                                     int bearish, int* reason) {
  Store(reason, kReasonNone);
  if (index <= 0 || days.GetSize() < 2) return 0;
  BOOL allBullish = TRUE, allBearish = TRUE;
  for (int k = 1; k < days.GetSize(); ++k) {
    const int a = static_cast<int>(days[k - 1]), b = static_cast<int>(days[k]);
    const int shortDays = a < b ? a : b, longDays = a < b ? b : a;
    double s, l, sp, lp;
    if (!CalculateByDays(&s, index, shortDays, FALSE) ||
        !CalculateByDays(&l, index, longDays, FALSE) ||
        !CalculateByDays(&sp, index - 1, shortDays, FALSE) ||
        !CalculateByDays(&lp, index - 1, longDays, FALSE))
      return 0;
    const BOOL bullishPair = allBullish && s >= sp && l >= lp && s > l && s - l >= sp - lp;
    const BOOL bearishPair = allBearish && s <= sp && l <= lp && s < l && sp - lp >= s - l;
    if (!bullishPair && !bearishPair) return 0;
    allBullish = bullishPair;
    allBearish = bearishPair;
  }
  if (allBullish) {
    Store(reason, kReasonBullishArrangement);
    return bullish;
  }
  Store(reason, kReasonBearishArrangement);
  return bearish;
}

BOOL CIndicator::GetMinMaxInfo0To100(double* minimum, double* maximum) {
  if (minimum) *minimum = 0;
  if (maximum) *maximum = 100;
  return TRUE;
}

BOOL CIndicator::IsValidPeriodIntensities(int period, int intensity1, int intensity2) {
  return IsValidPeriod(period) && IsValidIntensity(intensity1) && IsValidIntensity(intensity2);
}

BOOL CIndicator::IsValidTwoPeriods(int period1, int period2, int intensity1, int intensity2) {
  return IsValidPeriod(period1) && IsValidPeriod(period2) && IsValidIntensity(intensity1) &&
         IsValidIntensity(intensity2);
}

BOOL CIndicator::IsValidFourPeriods(int p1, int p2, int p3, int p4, int intensity1,
                                    int intensity2) {
  return IsValidPeriod(p1) && IsValidPeriod(p2) && IsValidPeriod(p3) && IsValidPeriod(p4) &&
         IsValidIntensity(intensity1) && IsValidIntensity(intensity2);
}

BOOL CIndicator::IsValidDayList(const CDWordArray& days) {
  if (days.GetSize() < 1) return FALSE;
  for (int i = 0; i < days.GetSize(); ++i)
    if (days[i] < static_cast<DWORD>(kMinPeriod) || days[i] > static_cast<DWORD>(kMaxPeriod))
      return FALSE;
  return TRUE;
}

BOOL CIndicator::BeginCalculate(int index) {
  if (!IsIndexInSeries(index)) return FALSE;
  SelfHeal();
  return TRUE;
}

BOOL CIndicator::IsIndexInSeries(int index) const {
  return m_pSeries && index >= 0 && index < m_pSeries->GetSize();
}

int CIndicator::GetBarCount() const { return m_pSeries ? m_pSeries->GetSize() : 0; }

double CIndicator::Price(int i) const { return m_pSeries->GetValue(i, 0); }

const KLineBar& CIndicator::Bar(int i) const { return *m_pSeries->GetAt(i); }

int CIndicator::GetWeightSteps(double ratio) {
  int k = 0;
  while (std::pow(ratio, k + 1) >= 0.001) ++k;
  return k;
}
