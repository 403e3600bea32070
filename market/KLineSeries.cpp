#include "market/KLineSeries.h"

#include "market/MarketTime.h"

namespace {

const TickMergeMark kNoTicksMerged = {0, 0, 0.0};

// Merging a day of trades breaks the same few minutes down again and again.
// Local minutes start on whole UTC minutes (zone offsets are whole minutes),
// so the results for one minute hold for every second of it.
struct MinuteCache {
  int32_t minute = -1;
  int cycle = 0;
  bool forex = false;
  int32_t barTime = 0;
  uint32_t barKey = 0;
};

int32_t MinuteOf(int32_t t) { return t >= 0 ? t / 60 : -1; }

uint32_t CachedPackedMinute(int32_t t) {
  thread_local int32_t minute = -1;
  thread_local uint32_t packed = 0;
  int32_t m = MinuteOf(t);
  if (m < 0 || m != minute) {
    packed = GetPackedMinuteOf(t);
    minute = m;
  }
  return packed;
}

}  // namespace

CKLineSeries::CKLineSeries()
    : m_bMoreHistory(1), m_nCycle(kCycleDay), m_nPriceType(kPriceClose), m_tickMark(kNoTicksMerged) {}

CKLineSeries::CKLineSeries(const CKLineSeries& other)
    : m_bMoreHistory(1), m_nCycle(kCycleDay), m_nPriceType(kPriceClose), m_tickMark(kNoTicksMerged) {
  CopyFrom(other);
}

CKLineSeries& CKLineSeries::operator=(const CKLineSeries& other) {
  if (&other != this) CopyFrom(other);
  return *this;
}

CKLineSeries::~CKLineSeries() {}

void CKLineSeries::CopyFrom(const CKLineSeries& other) {
  m_nCycle = other.m_nCycle;
  m_nPriceType = other.m_nPriceType;
  m_bMoreHistory = other.m_bMoreHistory;
  m_auxMinutes.Copy(other.m_auxMinutes);
  m_auxBars.Copy(other.m_auxBars);
  m_bars.Copy(other.m_bars);
  m_tickMark = other.m_tickMark;
}

void CKLineSeries::Reset() {
  m_bars.RemoveAll();
  m_auxBars.RemoveAll();
  m_auxMinutes.RemoveAll();
  m_bMoreHistory = 1;
  m_nCycle = kCycleDay;
  m_nPriceType = kPriceClose;
  m_tickMark = kNoTicksMerged;
}

void CKLineSeries::RemoveAll() {
  m_bars.RemoveAll();
  m_tickMark = kNoTicksMerged;
}

int CKLineSeries::AddOrUpdate(const KLineBar& bar) {
  // Bars are in ascending time order, one per time: find the first bar whose
  // time is not before the new one by halving.
  int lo = 0, hi = m_bars.GetSize();
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    if (m_bars.ElementAt(mid)->time < bar.time)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo < m_bars.GetSize() && m_bars.ElementAt(lo)->time == bar.time) {
    m_bars.SetAt(lo, bar);
  } else if (lo < m_bars.GetSize()) {
    m_bars.InsertAt(lo, bar, 1);
  } else {
    m_bars.Add(bar);
  }
  return lo;
}

int CKLineSeries::FindByTime(uint32_t key) const {
  int n = m_bars.GetSize();
  if (n == 0) return -1;
  if (key < m_bars.ElementAt(0)->dateKey || key > m_bars.ElementAt(n - 1)->dateKey) return -1;
  for (int i = n - 1; i >= 0; --i) {
    uint32_t k = m_bars.ElementAt(i)->dateKey;
    if (k == key) return i;
    if (k < key) break;
  }
  return -1;
}

double CKLineSeries::GetValue(int i, int type) const {
  if (i < 0 || i >= m_bars.GetSize()) return 0;
  const KLineBar* bar = m_bars.ElementAt(i);
  switch (type) {
    case kValueHigh:
      return bar->high;
    case kValueLow:
      return bar->low;
    case kValueClose:
      return bar->close;
    default:
      return m_nPriceType == kPriceOpen ? bar->open : bar->close;
  }
}

int CKLineSeries::Average(double* out, int i, int n, int type) const {
  if (i < 0 || i >= m_bars.GetSize() || n <= 0 || i + 1 < n) return 0;
  double sum = 0;
  for (int k = 0; k < n; ++k) sum += GetValue(i - k, type);
  if (out != nullptr) *out = sum / n;
  return 1;
}

int CKLineSeries::GetMinMax(int first, int last, float* minOut, float* maxOut) const {
  if (first < 0 || last < 0 || last < first || last >= m_bars.GetSize()) return 0;
  float lo = static_cast<float>(GetValue(first, 0));
  float hi = lo;
  for (int j = first + 1; j <= last; ++j) {
    float v = static_cast<float>(GetValue(j, 0));
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  }
  if (minOut != nullptr) *minOut = lo;
  if (maxOut != nullptr) *maxOut = hi;
  return 1;
}

int CKLineSeries::IsTurningPoint(int i, int rising, int n) const {
  if (i < n - 1 || i < 0 || i >= m_bars.GetSize() || n <= 2) return 0;
  float c = static_cast<float>(GetValue(i, 0));
  int extremeIndex = -1;
  float extreme = 0;
  for (int j = i - 1; j >= i - (n - 1); --j) {
    float v = static_cast<float>(GetValue(j, 0));
    if (rising ? v > c : v < c) return 0;
    // Visited from the newest back: only a strictly more extreme value
    // replaces the tracked one, so among equals the most recent counts.
    if (extremeIndex < 0 || (rising ? v > extreme : v < extreme)) {
      extreme = v;
      extremeIndex = j;
    }
  }
  return extremeIndex >= i - 30 && extremeIndex <= i - 5 ? 1 : 0;
}

int32_t CKLineSeries::GetIntradayBarTime(int32_t t, int cycle, MarketTag market) {
  struct tm local;
  if (cycle == kCycle240Min) {
    if (CMarketTime(t + 6 * 3600).GetLocalTm(&local) == nullptr) return -1;
    CMarketTime b;
    b.SetDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour / 4 * 4, 0, 0, -1);
    return b.GetTime() - 2 * 3600;
  }
  if (CMarketTime(t).GetLocalTm(&local) == nullptr) return -1;
  int minute = local.tm_min;
  switch (cycle) {
    case kCycle1Min:
      break;
    case kCycle5Min:
      minute = minute / 5 * 5;
      break;
    case kCycle15Min:
      minute = minute / 15 * 15;
      break;
    case kCycle30Min:
      minute = minute / 30 * 30;
      break;
    case kCycle60Min:
      minute = 0;
      break;
    default:
      return -1;
  }
  CMarketTime b;
  b.SetDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, minute, 0, -1);
  // Futures trade until 11:30 and resume at 13:30: the trades of the noon hour
  // belong to the morning's last bar.
  if (cycle == kCycle60Min && !IsForexMarket(market) && b.GetHour() == 12) {
    return b.GetTime() - 30 * 60;
  }
  return b.GetTime();
}

int CKLineSeries::MergeTick(const TickRecord& tick) {
  thread_local MinuteCache cache;
  const bool forex = IsForexMarket(static_cast<MarketTag>(tick.spare1));
  int32_t minute = MinuteOf(tick.time);
  if (minute < 0 || minute != cache.minute || m_nCycle != cache.cycle || forex != cache.forex) {
    cache.barTime = GetIntradayBarTime(tick.time, m_nCycle, static_cast<MarketTag>(tick.spare1));
    cache.barKey = cache.barTime >= 0 ? GetPackedMinuteOf(cache.barTime) : 0;
    cache.minute = cache.barTime >= 0 ? minute : -1;
    cache.cycle = m_nCycle;
    cache.forex = forex;
  }
  const int32_t barTime = cache.barTime;
  if (barTime < 0) return -1;
  const uint32_t key = cache.barKey;

  KLineBar candidate;
  candidate.dateKey = key;
  candidate.time = barTime;
  candidate.open = candidate.high = candidate.low = candidate.close = tick.last;
  candidate.volume = tick.volume;
  candidate.amount = tick.amount;
  candidate.openInterest = tick.openInterest;
  candidate.spare = 0;

  int n = m_bars.GetSize();
  if (n == 0) return m_bars.Add(candidate);

  KLineBar* lastBar = m_bars.ElementAt(n - 1);
  uint32_t lastKey = CachedPackedMinute(lastBar->time);
  if (key == lastKey) {
    if (tick.last > lastBar->high) lastBar->high = tick.last;
    if (tick.last < lastBar->low) lastBar->low = tick.last;
    lastBar->close = tick.last;
    lastBar->volume += tick.volume;
    lastBar->amount = tick.amount;
    lastBar->openInterest = tick.openInterest;
    lastBar->time = barTime;
    lastBar->dateKey = key;
    return n - 1;
  }
  if (lastKey < key) return m_bars.Add(candidate);

  // A late trade for an earlier period: a new bar here would break the time
  // order, so it only joins the bar of its own period when there is one. Its
  // price may widen that bar's range; the bar's close stays with the later trades.
  int own = FindByTime(key);
  if (own < 0) return -1;
  KLineBar* bar = m_bars.ElementAt(own);
  if (tick.last > bar->high) bar->high = tick.last;
  if (tick.last < bar->low) bar->low = tick.last;
  bar->volume += tick.volume;
  return own;
}
