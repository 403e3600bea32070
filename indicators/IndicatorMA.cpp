/*
 * Computes simple or exponential moving averages of the price, one for each entry of the day list.
 * CalculateByDays steps an exponential average on from the caller's previous value, and otherwise
 * reads kept results that ComputeDaysRun fills for a stretch of bars. DaysKey tells those results
 * apart by average type and price kind, and ComputeDaysRun decodes the same key to know what to
 * compute. GetSignal and GetMinMaxInfo work over the whole day list.
 */
#include "indicators/IndicatorMA.h"

#include "indicators/WindowSum.h"
#include "market/KLineSeries.h"

CIndicatorMA::CIndicatorMA() : CIndicatorMA(nullptr) {}

CIndicatorMA::CIndicatorMA(CKLineSeries* series) : CIndicator(series) { SetDefaultParameters(); }

void CIndicatorMA::Clear() {
  CIndicator::Clear();
  m_nPriceKind = 0;
}

void CIndicatorMA::SetDefaultParameters() {
  m_nAverageType = kSimple;
  m_days.RemoveAll();
  m_days.Add(5);
  m_days.Add(10);
  m_days.Add(20);
  m_nCrossBullish = 15;
  m_nCrossBearish = -15;
  m_nArrangementBullish = 10;
  m_nArrangementBearish = -10;
  m_nPriceKind = 0;
}

BOOL CIndicatorMA::IsValidParameters() {
  return (m_nAverageType == kSimple || m_nAverageType == kExponential) &&
         IsValidDayList(m_days) && IsValidIntensity(m_nCrossBullish) &&
         IsValidIntensity(m_nCrossBearish) && IsValidIntensity(m_nArrangementBullish) &&
         IsValidIntensity(m_nArrangementBearish);
}

int CIndicatorMA::GetSignal(int index, int* reason) {
  // The day list is walked by count: heal it before, not halfway through.
  SelfHeal();
  // Crossings take precedence: the arrangement of the lines is asked only when no cross gives a
  // strength.
  int intensity = GetMultiLineCrossSignal(index, m_days, m_nCrossBullish, m_nCrossBearish, reason);
  if (intensity != 0) return intensity;
  return GetArrangementSignal(index, m_days, m_nArrangementBullish, m_nArrangementBearish, reason);
}

BOOL CIndicatorMA::GetMinMaxInfo(int first, int last, double* minimum, double* maximum) {
  SelfHeal();
  return GetMinMaxByDays(first, last, minimum, maximum, m_days);
}

BOOL CIndicatorMA::CalculateByDays(double* value, int index, int days, BOOL usePrevious) {
  if (days <= 0 || !BeginPass(index, usePrevious)) return FALSE;
  if (index + 1 < days) return FALSE;
  // On entry value holds the average of the bar before, which bar 0 does not have. With 5 days, a
  // previous 10 and a price of 16 give (32 + 40) / 6 = 12.
  if (m_nAverageType != kSimple && usePrevious && value && index > 0) {
    *value = (2 * Price(index) + (days - 1) * *value) / (days + 1);
    return TRUE;
  }
  return ReadDays(index, days, DaysKey(), value);
}

// Results are kept apart by average type and price kind.
int CIndicatorMA::DaysKey() const {
  const int kind = m_nPriceKind == CKLineSeries::kValueClose  ? 1
                   : m_nPriceKind == CKLineSeries::kValueHigh ? 2
                   : m_nPriceKind == CKLineSeries::kValueLow  ? 3
                                                              : 0;
  // The kind stays below 8, so key / 8 gives back the type and key % 8 the kind. A simple average
  // of the close has key 9.
  return m_nAverageType * 8 + kind;
}

// An exponential average that continues a pass steps on from the value
// before it, not from the kept results.
BOOL CIndicatorMA::GetDaysSource(int* key) const {
  if (m_nAverageType != kSimple) return FALSE;
  *key = DaysKey();
  return TRUE;
}

void CIndicatorMA::ComputeDaysRun(int days, int key, int first, int last, double* values,
                                  unsigned char* known, const double* kept,
                                  const unsigned char* keptKnown, int keptCount) {
  const KLineBar* bars = Bars();
  if (key / 8 == kSimple) {
    // As the series averages them: its values of the price kind, newest first.
    static float KLineBar::*const kFields[4] = {&KLineBar::close, &KLineBar::close, &KLineBar::high,
                                                &KLineBar::low};
    // Kind 0 follows the series' choice of open or close, while the other kinds name their field
    // outright.
    float KLineBar::*field = key % 8 == 0 && PriceIsOpen() ? &KLineBar::open : kFields[key % 8];
    auto value = [bars, field](int j) { return (double)(bars[j].*field); };
    auto sum = MakeWindowSum(value, days, true);
    // Bars before days - 1 have no full window, and their known flags are not set here.
    int i = first > days - 1 ? first : days - 1, previous = -2;
#if defined(__SSE2__)
    // Two bars in one division, each rounded as alone.
    const __m128d byDays = _mm_set1_pd(days);
    // The pair i and i + 1 must both lie in the run, so an odd bar is left to the loop below.
    // Afterwards previous is the later bar of the pair.
    for (; i < last; previous = i + 1, i += 2) {
      sum.MoveTo(i, previous);
      // Read before Advance moves the window on. It goes into the low half of the vector, which is
      // stored first.
      const double older = sum.Sum();
      sum.Advance(i + 1);
      _mm_storeu_pd(values + (i - first), _mm_div_pd(_mm_set_pd(sum.Sum(), older), byDays));
      known[i - first] = 1;
      known[i + 1 - first] = 1;
    }
#endif
    for (; i <= last; previous = i++) {
      sum.MoveTo(i, previous);
      values[i - first] = sum.Sum() / days;
      known[i - first] = 1;
    }
    return;
  }
  // The exponential average from bar 0, carried on from the last bar asked
  // for before, whose value is the same as from bar 0.
  const bool open = PriceIsOpen();
  int from = 0;
  double ema = PriceOf(bars[0], open);
  // Searches back from the bar before first for the nearest kept value, so that only the bars
  // after it are computed. Without one the average starts at bar 0 with that bar's price.
  for (int j = (first < keptCount ? first : keptCount) - 1; kept && j >= 0; --j) {
    if (keptKnown[j]) {
      from = j + 1;
      ema = kept[j];
      break;
    }
  }
  for (int i = from; i <= last; ++i) {
    if (i > 0) ema = (2 * PriceOf(bars[i], open) + (days - 1) * ema) / (days + 1);
    // Bars before first only carry the average forward, as values and known begin at first.
    if (i >= first) {
      values[i - first] = ema;
      known[i - first] = 1;
    }
  }
}

// The price kind is not saved. The day list sits between the type and the strengths, and both
// branches must keep it there.
void CIndicatorMA::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_nAverageType;
    m_days.Serialize(ar);
    ar << m_nCrossBullish << m_nCrossBearish << m_nArrangementBullish << m_nArrangementBearish;
  } else {
    ar >> m_nAverageType;
    m_days.Serialize(ar);
    ar >> m_nCrossBullish >> m_nCrossBearish >> m_nArrangementBullish >> m_nArrangementBearish;
  }
}

void CIndicatorMA::CopyParams(const CIndicatorMA& other) {
  m_nAverageType = other.m_nAverageType;
  m_days.Copy(other.m_days);
  m_nCrossBullish = other.m_nCrossBullish;
  m_nCrossBearish = other.m_nCrossBearish;
  m_nArrangementBullish = other.m_nArrangementBullish;
  m_nArrangementBearish = other.m_nArrangementBearish;
}

int CIndicatorMA::RangePass(int lines, int first, int last, double* const* out,
                            unsigned char* ok, int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}
