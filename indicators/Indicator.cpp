/*
 * Computes and remembers the values of an indicator over the bars of a price series, and derives
 * signals, ranges and crossings from them. A request is answered from the per-bar cache when the
 * bar's flag bits are set, next from a run computed ahead, and otherwise by starting a new run
 * through ComputeRun or ComputeDaysRun. CalculateRange marks a range call while it lasts, which
 * lets ServeAhead and ServeDays copy whole stretches and lets a run write straight into the cache.
 * Cache, ahead buffer, history and scratch memory belong to the object and are overwritten by
 * later calls. The cache is sized once from the bar count and keeps that size until it is emptied,
 * so Clear has to come before results for changed data are wanted.
 */
#include "indicators/Indicator.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "market/KLineSeries.h"

namespace {

// A remembered intensity fades by one per bar toward +-1.
int DecayOneStep(int intensity) {
  // The fade stops at 1 or -1 and never reaches 0: 3 becomes 2, then 1, then stays 1. A remembered
  // direction therefore lasts until another signal or a clear.
  if (intensity > 1) return intensity - 1;
  if (intensity < -1) return intensity + 1;
  return intensity;
}

void Store(int* out, int value) {
  if (out) *out = value;
}

// The values of a bar into the outputs that are wanted, when it has them.
BOOL CopyOut(BOOL good, const double* v, int lines, double* const* outs) {
  // On failure the outputs keep what they held; on success null entries are passed over.
  if (!good) return FALSE;
  for (int k = 0; k < lines; ++k)
    if (outs[k]) *outs[k] = v[k];
  return TRUE;
}

}  // namespace

CIndicator::CIndicator() : CIndicator(nullptr) {}

// The start values are sentinels: count 0 with first index -1 means an empty cache, range last -1
// means no range call is active, and the ahead bounds 0 to -1 hold no bar.
CIndicator::CIndicator(CKLineSeries* series)
    : m_pSeries(series),
      m_pLine{},
      m_pFlags(nullptr),
      m_nCount(0),
      m_nCapacity(0),
      m_nFirstIndex(-1),
      m_nLastIntensity(0),
      m_nLastReason(kReasonNone),
      m_nPassBar(-2),
      m_bContinuing(FALSE),
      m_nRangeLast(-1),
      m_nRangeBar(-1),
      m_nAheadKind(kAheadNone),
      m_nAheadTag(0),
      m_nAheadFirst(0),
      m_nAheadLast(-1),
      m_nAheadWidth(0),
      m_nAheadStore(0),
      m_nAheadMask(0),
      m_days{},
      m_nDaysEntries(0),
      m_nDaysCount(0),
      m_pLastDays(nullptr) {}

CIndicator::~CIndicator() { FreeCache(); }

void CIndicator::AttachSeries(CKLineSeries* series) {
  m_pSeries = series;
  Clear();
}

// Unlike EmptyCache, gives the memory back as well. Each days entry is reset to its default after
// its arrays are deleted, so a later request sees capacity 0 and allocates again.
void CIndicator::FreeCache() {
  FreeArrays();
  EmptyCache();
  for (DaysEntry& e : m_days) {
    delete[] e.values;
    delete[] e.known;
    e = DaysEntry{};
  }
}

// Leaves m_nCount alone, so a caller has to empty the cache or size it again before any flag is
// read. Capacity 0 makes EnsureCache allocate next time.
void CIndicator::FreeArrays() {
  for (int k = 0; k < kLineCount; ++k) {
    delete[] m_pLine[k];
    m_pLine[k] = nullptr;
  }
  delete[] m_pFlags;
  m_pFlags = nullptr;
  m_nCapacity = 0;
}

// The cache empty, its memory kept for the next bars: a chart clears its set
// whenever its data changes, and the same number of bars comes back.
void CIndicator::EmptyCache() {
  // Count 0 is enough to retire the old values: EnsureCache zeroes the flags before the lines are
  // used again, and a value without its flag is not read.
  m_nCount = 0;
  m_nFirstIndex = -1;
  m_nDaysEntries = 0;  // their arrays kept for the next entries
  m_nDaysCount = 0;
  m_pLastDays = nullptr;
  m_nPassBar = -2;
  m_bContinuing = FALSE;
  m_nAheadKind = kAheadNone;
  m_runs.Reset();
}

// Forgets the remembered intensity too, which EmptyCache leaves in place.
void CIndicator::Clear() {
  EmptyCache();
  m_nLastIntensity = 0;
  m_nLastReason = kReasonNone;
}

void CIndicator::ClearLastIntensity() {
  m_nLastIntensity = 0;
  m_nLastReason = kReasonNone;
}

// Fills the cache as a side effect of asking for the range of the bars; the base GetMinMaxInfo
// fails, so a derived class has to supply one. A last of -1 stands for the newest bar. The bounds
// are checked before the reset, so a bad range does not cost the cached values.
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

// Works on remembered state, so it is meant to be called once for each bar in ascending order:
// every call without a signal fades the memory by one step. A signal of 3 at bar 10 gives 3, then
// 2, 1 and 1 for bars 11, 12 and 13. Asking twice for the same bar fades twice.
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
  // Since the fade stops at 1, a zero here means that nothing is remembered, as after a clear.
  // Only then is the more costly search through earlier bars made.
  if (traceback && m_nLastIntensity == 0) {
    int tracedReason = kReasonNone;
    m_nLastIntensity = GetIntensityTraceback(index, &tracedReason);
    m_nLastReason = tracedReason;
  }
  Store(reason, m_nLastReason);
  return m_nLastIntensity;
}

// Finds the latest signal at or before index and fades it over the bars in between, giving what
// successive GetIntensity calls would have reached. A signal of 3 at bar 7 asked for at bar 9
// fades to 2 at bar 8 and 1 at bar 9. Without any signal the result is 0 and no reason.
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
  // The fade is finished at 1 or -1, so the loop ends there however far away the signal is.
  for (int i = found + 1; i <= index && (intensity > 1 || intensity < -1); ++i)
    intensity = DecayOneStep(intensity);
  Store(reason, foundReason);
  return intensity;
}

// The base versions from here to CalculateByDays report failure, so an operation that a derived
// class does not supply yields no value rather than a zero.
BOOL CIndicator::GetMinMaxInfo(int, int, double*, double*) { return FALSE; }

BOOL CIndicator::Calculate5(double*, double*, double*, double*, double*, int, BOOL) {
  return FALSE;
}
BOOL CIndicator::Calculate4(double*, double*, double*, double*, int, BOOL) { return FALSE; }
BOOL CIndicator::Calculate3(double*, double*, double*, int, BOOL) { return FALSE; }
BOOL CIndicator::Calculate2(double*, double*, int, BOOL) { return FALSE; }
BOOL CIndicator::Calculate1(double*, int, BOOL) { return FALSE; }
BOOL CIndicator::CalculateByDays(double*, int, int, BOOL) { return FALSE; }

BOOL CIndicator::CalculateMA(double* value, double* average, int index, BOOL usePrevious,
                             int days) {
  if (!BeginPass(index, usePrevious)) return FALSE;
  return AverageAfterPass(value, average, index, days);
}

// Gives the bar's value and the mean of the last days successful values. A length above index + 1
// can never be filled: at bar 3 there are at most four values.
BOOL CIndicator::AverageAfterPass(double* value, double* average, int index, int days) {
  if (days <= 0 || days > index + 1) return FALSE;
  if (IsCachedMask(index, 3)) {
    if (value) *value = m_pLine[0][index];
    if (average) *average = m_pLine[1][index];
    return TRUE;
  }
  if (GetRunLines() != 1) return CalculateMAOneBar(value, average, index, days);
  double* outs[2] = {value, average};
  return ReadAverages(index, &days, 1, days, true, outs);
}

// Walks back from index and skips failing bars instead of counting them. With 3 days at bar 5 and
// bar 4 failing, the mean is taken over bars 5, 3 and 2. The additions go from newest to oldest,
// an order ReadAverages repeats so that both give the same last bits.
BOOL CIndicator::CalculateMAOneBar(double* value, double* average, int index, int days) {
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
  // Too few successful values back to bar 0 give no average, and nothing is cached.
  if (counted < days) return FALSE;
  double avg = sum / days;
  SetCached(index, &valueAtIndex, &avg);
  if (value) *value = valueAtIndex;
  if (average) *average = avg;
  return TRUE;
}

// m_nRangeLast is set only while the pass runs; ServeAhead, ServeDays and IntoCache take it as the
// sign that a range call is active. Both range members have to be reset afterwards, or a
// single-bar request would be treated as part of the range.
int CIndicator::CalculateRange(int lines, int first, int last, double* const* out,
                               unsigned char* ok, int days) {
  if (last < first) return 0;
  m_nRangeLast = last;
  const int count = RangePass(lines, first, last, out, ok, days);
  m_nRangeLast = -1;
  m_nRangeBar = -1;
  return count;
}

int CIndicator::RangePass(int lines, int first, int last, double* const* out, unsigned char* ok,
                          int days) {
  return RangeLoop(*this, lines, first, last, out, ok, days);
}

// Serves consecutive bars starting at from, out of the cache or a matching run ahead, and returns
// the last bar served, or from - 1 when there is none. Bars that failed in the run count as served
// with ok 0 but do not raise count.
int CIndicator::ServeAhead(int kind, int tag, int lines, int from, int first, int last,
                           double* const* out, unsigned char* ok, double* v, int* count) {
  if (m_nRangeLast < 0) return from - 1;
  const bool ahead = m_nAheadKind == kind && m_nAheadTag == tag;
  const int end = last < GetBarCount() - 1 ? last : GetBarCount() - 1;
  int i = from;
  // The templates store served bars in the cache, so a matching run must have been prepared with
  // exactly this many cache lines. Any other run takes the general branch, which goes through
  // TakeAhead bar by bar.
  switch (ahead && m_nAheadStore != lines ? 0 : lines) {
    case 1: i = ServeLines<1>(from, end, ahead, first, out, ok, v, count); break;
    case 2: i = ServeLines<2>(from, end, ahead, first, out, ok, v, count); break;
    case 3: i = ServeLines<3>(from, end, ahead, first, out, ok, v, count); break;
    case 4: i = ServeLines<4>(from, end, ahead, first, out, ok, v, count); break;
    case 5: i = ServeLines<5>(from, end, ahead, first, out, ok, v, count); break;
    default: {
      const unsigned mask = (1u << lines) - 1;
      double* outs[kLineCount] = {};
      for (int k = 0; k < lines; ++k) outs[k] = &v[k];
      for (; i <= end; ++i) {
        BOOL good;
        if (IsCachedMask(i, mask)) {
          for (int k = 0; k < lines; ++k) v[k] = m_pLine[k][i];
          good = TRUE;
        } else if (ahead && i >= m_nAheadFirst && i <= m_nAheadLast) {
          good = TakeAhead(i, lines, outs);
        } else {
          break;  // the next run, through the operation itself
        }
        if (ok) ok[i - first] = good ? 1 : 0;
        if (!good) continue;
        ++*count;
        if (out)
          for (int k = 0; k < lines; ++k)
            if (out[k]) out[k][i - first] = v[k];
      }
      break;
    }
  }
  // With no bar served the pass state has to stay as it was.
  if (i > from) ContinuedTo(i - 1);
  return i - 1;
}

// Does for one kept (days, key) entry what ServeAhead does for the cached lines, including the
// return value of from - 1 when nothing is served.
int CIndicator::ServeDays(int days, int key, int from, int first, int last, double* out,
                          unsigned char* ok, double* v, int* count) {
  DaysEntry* e = m_nRangeLast >= 0 ? FindDays(days, key) : nullptr;
  if (!e) return from - 1;
  // Bars past those the kept results cover are computed on each request.
  int end = last < GetBarCount() - 1 ? last : GetBarCount() - 1;
  if (end > m_nDaysCount - 1) end = m_nDaysCount - 1;
  // A days run carries the position of its entry in m_days as its tag, so a run made for another
  // length is not mistaken for this one.
  const bool ahead = m_nAheadKind == kAheadDays && m_nAheadTag == static_cast<int>(e - m_days);
  // Without a matching run the last bar becomes -1, which no bar index can satisfy, so one
  // comparison covers both cases.
  const int aheadFirst = m_nAheadFirst, aheadLast = ahead ? m_nAheadLast : -1;
  double* const values = e->values;
  unsigned char* const known = e->known;
  int good = 0;
  int i = from;
  for (; i <= end; ++i) {
    double value;
    if (known[i]) {
      // A stretch of kept results, copied at once.
      // The stretch ends at the first result not kept.
      const void* gap = std::memchr(known + i, 0, static_cast<size_t>(end - i + 1));
      // With known flags 1, 1, 1, 0 for bars 4 to 7 the gap is at bar 7, the span is 3, and i is
      // set to 6 so that the loop goes on at bar 7. Without a gap the stretch runs through end.
      const int j = gap ? static_cast<int>(static_cast<const unsigned char*>(gap) - known) : end + 1;
      const size_t span = static_cast<size_t>(j - i);
      if (ok) std::memset(ok + (i - first), 1, span);
      if (out) std::memcpy(out + (i - first), values + i, span * sizeof(double));
      // Only the last value of the stretch is left in v, as bar-by-bar calls would leave it.
      v[0] = values[j - 1];
      good += static_cast<int>(span);
      i = j - 1;
      continue;
    } else if (i >= aheadFirst && i <= aheadLast) {
      const int slot = i - aheadFirst;
      if (!m_aheadFlags[slot]) {
        if (ok) ok[i - first] = 0;
        continue;
      }
      value = m_ahead[slot];
      // A result taken from the run is kept as well, so it outlasts the ahead buffer, which the
      // next run overwrites.
      values[i] = value;
      known[i] = 1;
    } else {
      break;  // the next run, through the operation itself
    }
    if (ok) ok[i - first] = 1;
    if (out) out[i - first] = value;
    v[0] = value;
    ++good;
  }
  *count += good;
  if (i > from) {
    ContinuedTo(i - 1);
    m_pLastDays = e;
  }
  return i - 1;
}

// ServeAhead for an operation of L lines whose run, when it serves, stores
// L lines in the cache; returns the first bar not served.
template <int L>
int CIndicator::ServeLines(int from, int end, bool ahead, int first, double* const* out,
                           unsigned char* ok, double* v, int* count) {
  // One bit for each line: for L = 3 the mask is 7, and a bar counts as cached only when all three
  // bits are set.
  constexpr unsigned kMask = (1u << L) - 1;
  double sink[1];
  double* o[L];
  int step[L];
  // An unwanted line gets a one-element sink and a step of 0, so the store at the end of the loop
  // needs no test: at * 0 always hits the sink's single element.
  for (int k = 0; k < L; ++k) {
    const bool wanted = out && out[k];
    o[k] = wanted ? out[k] : sink;
    step[k] = wanted ? 1 : 0;
  }
  unsigned char okSink[1];
  unsigned char* const okBase = ok ? ok : okSink;
  const int okStep = ok ? 1 : 0;
  const int aheadFirst = m_nAheadFirst, aheadLast = ahead ? m_nAheadLast : -1;
  const double* const a = m_ahead.data();
  const unsigned char* const aFlags = m_aheadFlags.data();
  const unsigned aMask = m_nAheadMask;
  const int w = m_nAheadWidth;
  const int cached = m_nCount;
  int good = 0;
  int i = from;
  // The series may have grown since the cache was sized, so flags are read only up to the last
  // cached bar even when end lies beyond it.
  const int cachedEnd = end < cached - 1 ? end : cached - 1;
  for (; i <= end; ++i) {
    const int at = i - first;
    if (i <= cachedEnd && (m_pFlags[i] & kMask) == kMask) {
      // A stretch of cached bars, copied line by line.
      int j = i + 1;
      // Eight flags at a time while all of them hold the lines.
      const uint64_t lanes = 0x0101010101010101ull * kMask;
      // Repeats the mask in each of eight bytes and tests eight bars in one comparison; for L = 2
      // every byte must contain 3. The memcpy permits a start at any alignment. The loop after it
      // finds the exact end within the last group.
      for (uint64_t eight; j + 8 <= cachedEnd + 1; j += 8) {
        std::memcpy(&eight, m_pFlags + j, sizeof eight);
        if ((eight & lanes) != lanes) break;
      }
      while (j <= cachedEnd && (m_pFlags[j] & kMask) == kMask) ++j;
      const size_t span = static_cast<size_t>(j - i);
      for (int k = 0; k < L; ++k) {
        // The step also tells whether the line is wanted, so the sink is never the target of a
        // whole span.
        if (step[k]) std::memcpy(o[k] + at, m_pLine[k] + i, span * sizeof(double));
        v[k] = m_pLine[k][j - 1];
      }
      if (ok) std::memset(ok + at, 1, span);
      good += static_cast<int>(span);
      i = j - 1;
      continue;
    } else if (i >= aheadFirst && i <= aheadLast) {
      const int slot = i - aheadFirst;
      // A bar with only some of the run's lines, such as a value without its average, counts as
      // failed.
      if ((aFlags[slot] & aMask) != aMask) {
        okBase[at * okStep] = 0;
        continue;
      }
      // The ahead buffer holds line after line, w bars each, so bar slot of line k is at k * w +
      // slot.
      for (int k = 0; k < L; ++k) v[k] = a[k * w + slot];
      // Bars past the sized cache are still served but have no slot to be stored in.
      if (i < cached) {
        for (int k = 0; k < L; ++k) m_pLine[k][i] = v[k];
        m_pFlags[i] |= static_cast<unsigned char>(kMask);
      }
    } else {
      break;  // the next run, through the operation itself
    }
    okBase[at * okStep] = 1;
    ++good;
    for (int k = 0; k < L; ++k) o[k][at * step[k]] = v[k];
  }
  *count += good;
  return i;
}

// Last bar of the run that starts at index. A request that does not continue a pass gets a run of
// one bar, so isolated requests compute nothing in advance.
int CIndicator::RunLast(int index) {
  // A range call's runs are those of the per-bar calls it stands for, so that
  // its values are theirs to the last bit: where a running sum is taken from
  // its window again depends on where its run started.
  return m_bContinuing ? m_runs.Next(index, GetBarCount() - 1) : index;
}

// Writes no flags. The ahead flags are zeroed beforehand, so an operation that does not supply a
// run sees all its bars fail. The same holds for ComputeDaysRun below.
void CIndicator::ComputeRun(int, int, RunOutput&) {}

void CIndicator::ComputeDaysRun(int, int, int, int, double*, unsigned char*, const double*,
                                const unsigned char*, int) {}

BOOL CIndicator::EnsureCache(int lines) {
  if (!m_pSeries) return FALSE;
  if (m_nCount <= 0 || m_nFirstIndex < 0) {
    const int bars = GetBarCount();
    if (bars <= 0) return FALSE;
    // The old lines would be too short for the larger count, so they go together with the flags.
    // The new flags start at zero through the empty parentheses.
    if (bars > m_nCapacity) {
      FreeArrays();
      m_pFlags = new (std::nothrow) unsigned char[bars]();
      if (!m_pFlags) return FALSE;
      m_nCapacity = bars;
    } else {
      // Clearing the flags makes the memory reusable; old line values may remain because nothing
      // reads them without a flag.
      std::memset(m_pFlags, 0, static_cast<size_t>(bars));
    }
    m_nCount = bars;
    // First index 0 marks the cache as sized and makes slot and bar index equal, which the direct
    // m_pLine[k][i] accesses rely on.
    m_nFirstIndex = 0;
  }
  for (int k = 0; k < lines; ++k) {
    if (!m_pLine[k]) {
      m_pLine[k] = new (std::nothrow) double[m_nCapacity];
      if (!m_pLine[k]) return FALSE;
    }
  }
  return TRUE;
}

// Sets up the buffer for one run of bars first to last with width lines and drops the run it held.
// Note that m_nAheadWidth becomes the number of bars in each line, not the number of lines.
void CIndicator::PrepareAhead(int kind, int tag, int first, int last, int width) {
  const size_t length = static_cast<size_t>(last - first + 1);
  if (m_ahead.capacity() == 0) {
    // Once, for the longest run, so that runs of growing length do not grow it.
    const int bars = GetBarCount();
    const size_t longest = bars < CRunGrowth::kLongestRun ? bars : CRunGrowth::kLongestRun;
    m_ahead.reserve(longest * width);
    m_aheadFlags.reserve(longest);
    m_averagedSlot.reserve(longest);
    m_averagedCount.reserve(longest);
  }
  if (m_ahead.size() < length * width) m_ahead.resize(length * width);
  // All flags go back to zero while old values stay in m_ahead, so a bar is valid only once the
  // run sets its flag.
  m_aheadFlags.assign(length, 0);
  m_nAheadKind = kind;
  m_nAheadTag = tag;
  m_nAheadFirst = first;
  m_nAheadLast = last;
  m_nAheadWidth = static_cast<int>(length);
  m_nAheadMask = (1u << width) - 1;
  // Zero says that no cache lines are ready for the run; the caller raises it after EnsureCache
  // succeeds.
  m_nAheadStore = 0;
}

// Points each line at its part of the buffer. For bars 10 to 14 a line has 5 elements, so bar 12
// of the second line is element 1 * 5 + 2 = 7. Pointers past width are null. The output is valid
// until the buffer is resized.
CIndicator::RunOutput CIndicator::AheadOutput(int width) {
  RunOutput out;
  for (int k = 0; k < kLineCount; ++k) out.line[k] = k < width ? &m_ahead[k * m_nAheadWidth] : nullptr;
  out.flags = m_aheadFlags.data();
  out.base = m_nAheadFirst;
  return out;
}

// Answers a bar that the cache does not hold: from the current run if it covers the bar, otherwise
// by computing a new run that starts there. Asking for more lines than the run yields fails.
BOOL CIndicator::ReadRunMiss(int index, int lines, double* const* outs) {
  const int runLines = GetRunLines();
  if (runLines < lines || !IsIndexInSeries(index)) return FALSE;
  if (!InAhead(kAheadRun, 0, index)) {
    SelfHeal();
    const int last = RunLast(index);
    PrepareAhead(kAheadRun, 0, index, last, runLines);
    // If the cache memory cannot be had, the run still works from the ahead buffer and is only not
    // stored.
    m_nAheadStore = EnsureCache(runLines) ? runLines : 0;
    RunOutput out = AheadOutput(runLines);
    if (IntoCache(index, last, runLines)) {
      // Moves only the value pointers into the cache; the flags still go to the ahead buffer.
      // MarkFromAhead then publishes the bars that succeeded, so a failed bar's leftover value
      // stays hidden.
      for (int k = 0; k < runLines; ++k) out.line[k] = m_pLine[k] + index;
      ComputeRun(index, last, out);
      MarkFromAhead(index, last, m_nAheadMask);
      double v[kLineCount];
      return CopyOut(ReadLines(index, lines, v), v, lines, outs);
    }
    ComputeRun(index, last, out);
  }
  return TakeAhead(index, lines, outs);
}

// A range call's run (from the bar the call is at, so that the call serves
// every bar of it) over bars none of which holds any of the run's lines
// yet: the bars that follow would copy each bar into the cache as it is, so
// the run may go there at once. The run ahead then keeps only its flags,
// which tell the bars that failed; every bar that succeeded is cached.
bool CIndicator::IntoCache(int first, int last, int lines) const {
  // The run must start at the bar the range call stands at, end within that call, have its cache
  // lines ready and fit the sized cache.
  if (first != m_nRangeBar || m_nRangeLast < last || m_nAheadStore != lines || last >= m_nCount)
    return false;
  // Without an early way out, so that the bytes are tested many at a time.
  const unsigned char* const flags = m_pFlags;
  unsigned char any = 0;
  for (int i = first; i <= last; ++i) any |= flags[i];
  return (any & ((1u << lines) - 1)) == 0;
}

// Sets the bits only when a bar has all lines of the mask: with mask 3 a flag of 1 adds nothing
// and a flag of 3 adds both bits. Bits already set are kept.
void CIndicator::MarkFromAhead(int first, int last, unsigned mask) {
  // Local pointers: a byte stored may not be taken for one of them.
  const unsigned char* const from = m_aheadFlags.data();
  unsigned char* const to = m_pFlags + first;
  const unsigned char m = static_cast<unsigned char>(mask);
  for (int i = 0; i <= last - first; ++i) to[i] |= (from[i] & m) == m ? m : 0;
}

// Computes a single bar into local memory rather than the ahead buffer, because ReadAverages calls
// it while a run is being built there. Successful values are stored for later walks.
BOOL CIndicator::Line1At(int index, double* value) {
  if (IsCachedMask(index, 1)) {
    *value = m_pLine[0][index];
    return TRUE;
  }
  double v[kLineCount] = {};
  unsigned char flag = 0;
  RunOutput out;
  for (int k = 0; k < kLineCount; ++k) out.line[k] = &v[k];
  out.flags = &flag;
  out.base = index;
  ComputeRun(index, index, out);
  if (!flag) return FALSE;
  StoreLines(index, GetRunLines(), v);
  *value = v[0];
  return TRUE;
}

BOOL CIndicator::ReadAverages(int index, const int* days, int averages, int need, bool summed,
                              double* const* outs) {
  if (GetRunLines() != 1 || averages < 1 || averages > kLineCount - 1 || need < 1) return FALSE;
  const int width = 1 + averages;
  const unsigned mask = (1u << width) - 1;
  if (IsCachedMask(index, mask)) {
    for (int k = 0; k < width; ++k)
      if (outs[k]) *outs[k] = m_pLine[k][index];
    return TRUE;
  }
  // Averages stay below 8, so the first length and their number can be told apart: 5 days with 2
  // averages give 42. Calls that agree in both share a run.
  const int tag = days[0] * 8 + averages;
  if (!InAhead(kAheadAverages, tag, index)) {
    SelfHeal();
    const int first = index;
    const int last = RunLast(index);
    PrepareAhead(kAheadAverages, tag, first, last, width);
    m_nAheadStore = EnsureCache(width) ? width : 0;
    // Line 1 over the run, the cached bars as they are.
    RunOutput out = AheadOutput(width);
    const bool direct = IntoCache(first, last, width);
    if (direct)
      for (int k = 0; k < width; ++k) out.line[k] = m_pLine[k] + first;
    ComputeRun(first, last, out);
    for (int i = first; !direct && i <= last && i < m_nCount; ++i) {
      if (!IsCachedMask(i, 1)) continue;
      m_ahead[i - first] = m_pLine[0][i];
      m_aheadFlags[i - first] |= 1;
    }
    // The successful values before the run that its first bar averages, the
    // walk back that the first bar would make, caching what it computes.
    m_history.clear();
    // The first bar supplies one value itself, so need - 1 earlier ones suffice: with need 5 at
    // most four are collected. Failing bars are passed over, and the walk may end early at bar 0.
    for (int i = first - 1; i >= 0 && static_cast<int>(m_history.size()) < need - 1; --i) {
      double v;
      if (Line1At(i, &v)) m_history.push_back(v);
    }
    // The successful values in order, oldest first, and the bars that average
    // with the number of values up to each.
    const int kept = static_cast<int>(m_history.size());
    // Makes room for every bar of the run behind the history before the pointer is taken, since a
    // resize could move the data.
    m_history.resize(static_cast<size_t>(kept + m_nAheadWidth));
    double* seq = m_history.data();
    // The walk collected the newest value first, while the windows below need the oldest first.
    std::reverse(seq, seq + kept);
    m_averagedSlot.resize(static_cast<size_t>(m_nAheadWidth));
    m_averagedCount.resize(static_cast<size_t>(m_nAheadWidth));
    int* slots = m_averagedSlot.data();
    int* counts = m_averagedCount.data();
    int values = kept;
    size_t count = 0;
    const double* run = out.line[0];
    unsigned char* const ok = m_aheadFlags.data();
    const int runWidth = m_nAheadWidth;
    unsigned char all = 1;
    for (int slot = 0; slot < runWidth; ++slot) all &= ok[slot] & 1;
    if (all) {
      // Every bar of the run succeeded: the slots that average follow from
      // the count of values before the run.
      std::memcpy(seq + values, run, static_cast<size_t>(runWidth) * sizeof(double));
      // With need 5 and 2 values kept, start is 2: slots 0 and 1 have only 3 and 4 values, and
      // slot 2 is the first with 5, so its count is 2 + 2 + 1 = 5.
      const int start = need - kept - 1 > 0 ? need - kept - 1 : 0;
      for (int slot = start; slot < runWidth; ++slot) {
        slots[count] = slot;
        counts[count++] = kept + slot + 1;
      }
      values += runWidth;
    } else {
      for (int slot = 0; slot < runWidth; ++slot) {
        // A failed bar adds no value and gets no average, so later windows reach further back past
        // it.
        if (!(ok[slot] & 1)) continue;
        seq[values++] = run[slot];
        if (values < need) continue;
        // The count includes the bar's own value, so the newest element of its window is seq[count
        // - 1].
        slots[count] = slot;
        counts[count++] = values;
      }
    }
    // Bars that each add the next value: their windows move by one.
    const bool steady = count > 0 && counts[count - 1] - counts[0] ==
                                         static_cast<int>(count) - 1 &&
                        slots[count - 1] - slots[0] == static_cast<int>(count) - 1;
    // Each average is computed from the same sequence of values; only the window length differs.
    for (int k = 0; k < averages; ++k) {
      const int n = days[k];
      double* line = out.line[1 + k];
      if (summed && steady) {
        // Each window newest first, as the walk back adds them; sixteen
        // neighbouring windows at a time, each in its own order, so that
        // their additions overlap (in vector registers where there are).
        double* sums = line + slots[0];
        const double* newest = seq + counts[0] - 1;
        constexpr size_t kWide = 16;
        size_t e = 0;
        for (; e + kWide <= count; e += kWide) {
          const double* p = newest + e;
          double s[kWide];
          // Each sum starts with its newest value and the inner loop goes one value further back
          // each time. For n = 3 and a newest value at seq[6] the order is seq[6], seq[5], seq[4];
          // another order could change the rounding.
          for (size_t q = 0; q < kWide; ++q) s[q] = p[q];
          for (int j = 1; j < n; ++j) {
            const double* t = p - j;
            for (size_t q = 0; q < kWide; ++q) s[q] += t[q];
          }
          for (size_t q = 0; q < kWide; ++q) sums[e + q] = s[q] / n;
        }
        // The windows left over after the last group of sixteen are added singly in the same
        // order, so a result does not depend on the group it fell in.
        for (; e < count; ++e) {
          const double* p = newest + e;
          double sum = p[0];
          for (int j = 1; j < n; ++j) sum += p[-j];
          sums[e] = sum / n;
        }
      } else if (summed) {
        // Each window newest first, as the walk back adds them; four windows
        // at a time, each in its own order, so that their additions overlap.
        size_t e = 0;
        // Here the slots have gaps, so each window finds its end through its own count and its
        // result through its own slot.
        for (; e + 4 <= count; e += 4) {
          const double* p0 = &seq[counts[e] - 1];
          const double* p1 = &seq[counts[e + 1] - 1];
          const double* p2 = &seq[counts[e + 2] - 1];
          const double* p3 = &seq[counts[e + 3] - 1];
          double s0 = p0[0], s1 = p1[0], s2 = p2[0], s3 = p3[0];
          for (int j = 1; j < n; ++j) {
            s0 += p0[-j];
            s1 += p1[-j];
            s2 += p2[-j];
            s3 += p3[-j];
          }
          line[slots[e]] = s0 / n;
          line[slots[e + 1]] = s1 / n;
          line[slots[e + 2]] = s2 / n;
          line[slots[e + 3]] = s3 / n;
        }
        for (; e < count; ++e) {
          const double* p = &seq[counts[e] - 1];
          double sum = p[0];
          for (int j = 1; j < n; ++j) sum += p[-j];
          line[slots[e]] = sum / n;
        }
      } else {
        // Moved along by running sums, taken from the window again now and then.
        double sum = 0;
        size_t moved = 0;
        auto moveTo = [&](size_t e) {
          const int c = counts[e];
          // The first window is always summed in full, and so is one after every 64 + n steps,
          // which limits the rounding error a moving sum gathers. For n = 5 the 69th step after a
          // full sum is summed anew.
          if (e == 0 || ++moved >= static_cast<size_t>(64 + n) || counts[e - 1] != c - 1) {
            sum = 0;
            for (int j = c - 1; j >= c - n; --j) sum += seq[j];
            moved = 0;
          } else {
            // For n = 3 and c = 8 the window moves to seq[5] through seq[7]: seq[7] enters and
            // seq[4] leaves. The previous window already held n values, so the index of the one
            // leaving cannot be negative.
            sum += seq[c - 1] - seq[c - 1 - n];
          }
        };
        size_t e = 0;
#if defined(__SSE2__)
        // Two bars' averages in one division, each rounded as alone.
        for (; e + 1 < count; e += 2) {
          // The calls must go in ascending order because each moves the shared sum on; the first
          // sum is saved before the second call changes it.
          moveTo(e);
          const double older = sum;
          moveTo(e + 1);
          // _mm_set_pd takes the high element first, so the older bar is in the low half and is
          // read out first.
          const __m128d a = _mm_div_pd(_mm_set_pd(sum, older), _mm_set1_pd(n));
          line[slots[e]] = _mm_cvtsd_f64(a);
          line[slots[e + 1]] = _mm_cvtsd_f64(_mm_unpackhi_pd(a, a));
        }
#endif
        for (; e < count; ++e) {
          moveTo(e);
          line[slots[e]] = sum / n;
        }
      }
    }
    // Bars with a value but too little history keep their first bit alone and so fail the
    // full-mask test. Steady slots are marked in one consecutive stretch.
    if (steady) {
      unsigned char* const averaged = ok + slots[0];
      for (size_t e = 0; e < count; ++e) averaged[e] |= static_cast<unsigned char>(mask);
    } else
      for (size_t e = 0; e < count; ++e) ok[slots[e]] |= static_cast<unsigned char>(mask);
    if (direct) {
      // Published only now, when value and averages are all in the cache lines; marking earlier
      // would expose unfinished averages.
      MarkFromAhead(first, last, mask);
      double v[kLineCount];
      return CopyOut(ReadLines(index, width, v), v, width, outs);
    }
  }
  return TakeAhead(index, width, outs);
}

// Null when no entry matches. ReadDaysMiss adds an entry only after a failed search, so a pair of
// days and key is not entered twice.
CIndicator::DaysEntry* CIndicator::FindDays(int days, int key) {
  DaysEntry* e = nullptr;
  for (int k = 0; k < m_nDaysEntries; ++k)
    if (m_days[k].days == days && m_days[k].key == key) e = &m_days[k];
  return e;
}

// Answers one bar for one length and key: from the kept entry, else from the run ahead, else from
// a new run. When all entries are in use, further pairs are still computed, but their results are
// not kept.
BOOL CIndicator::ReadDaysMiss(int index, int days, int key, double* value) {
  if (!IsIndexInSeries(index)) return FALSE;
  // The first request after the cache was emptied fixes how many bars the kept results cover;
  // newer bars are computed but not kept.
  if (m_nDaysCount <= 0) m_nDaysCount = GetBarCount();
  DaysEntry* e = FindDays(days, key);
  if (e && index < m_nDaysCount && e->known[index]) {
    m_pLastDays = e;
    if (value) *value = e->values[index];
    return TRUE;
  }
  if (!e && m_nDaysEntries < kDaysEntries) {
    DaysEntry& fresh = m_days[m_nDaysEntries];
    // An entry retired by EmptyCache still owns its arrays, which are used again if they are long
    // enough.
    if (fresh.capacity < m_nDaysCount) {
      delete[] fresh.values;
      delete[] fresh.known;
      fresh.values = new (std::nothrow) double[m_nDaysCount];
      fresh.known = new (std::nothrow) unsigned char[m_nDaysCount];
      fresh.capacity = m_nDaysCount;
      // If either allocation fails both are released and the slot stays unused, so the request
      // goes on without keeping results.
      if (!fresh.values || !fresh.known) {
        delete[] fresh.values;
        delete[] fresh.known;
        fresh = DaysEntry{};
      }
    }
    if (fresh.values) {
      // Has to come before the entry is used, since reused arrays may carry flags from another
      // length.
      std::memset(fresh.known, 0, static_cast<size_t>(m_nDaysCount));
      fresh.days = days;
      fresh.key = key;
      e = &fresh;
      ++m_nDaysEntries;
    }
  }
  const int tag = e ? static_cast<int>(e - m_days) : -1;
  if (!InAhead(kAheadDays, tag, index)) {
    SelfHeal();
    const int last = RunLast(index);
    int bulkKey;
    if (e && index == m_nRangeBar && last <= m_nRangeLast && last < m_nDaysCount &&
        GetDaysSource(&bulkKey) && bulkKey == key &&
        std::find(e->known + index, e->known + last + 1, 1) == e->known + last + 1) {
      // A range call's run whose every bar the call serves and none of which
      // is kept yet: its results go where they are kept, as the bars that
      // follow would put them, without a copy in between.
      m_nAheadKind = kAheadNone;
      ComputeDaysRun(days, key, index, last, e->values + index, e->known + index, e->values,
                     e->known, m_nDaysCount);
      if (!e->known[index]) return FALSE;
      m_pLastDays = e;
      if (value) *value = e->values[index];
      return TRUE;
    }
    PrepareAhead(kAheadDays, tag, index, last, 1);
    // The kept values and flags are handed over as input, with a count of 0 when there is no
    // entry.
    ComputeDaysRun(days, key, index, last, m_ahead.data(), m_aheadFlags.data(), e ? e->values : nullptr,
                   e ? e->known : nullptr, e ? m_nDaysCount : 0);
  }
  const int slot = index - m_nAheadFirst;
  if (!m_aheadFlags[slot]) return FALSE;
  const double v = m_ahead[slot];
  if (e) m_pLastDays = e;
  // Only the requested bar moves from the run to the entry here; ServeDays or later requests take
  // over the others.
  if (e && index < m_nDaysCount) {
    e->values[index] = v;
    e->known[index] = 1;
  }
  if (value) *value = v;
  return TRUE;
}

void CIndicator::Serialize(CArchive&) {}

// All or nothing: every wanted line is checked before any output is written, so a missing line
// leaves all outputs untouched. Null outputs are not required to be cached.
BOOL CIndicator::GetCached(int index, double* v1, double* v2, double* v3, double* v4,
                           double* v5) const {
  if (m_nCount <= 0 || m_nFirstIndex < 0 || index < m_nFirstIndex ||
      index - m_nFirstIndex >= m_nCount)
    return FALSE;
  double* outs[kLineCount] = {v1, v2, v3, v4, v5};
  const int slot = index - m_nFirstIndex;
  for (int k = 0; k < kLineCount; ++k) {
    if (outs[k] && (!m_pLine[k] || !(m_pFlags[slot] & (1u << k)))) return FALSE;
  }
  for (int k = 0; k < kLineCount; ++k) {
    if (outs[k]) *outs[k] = m_pLine[k][slot];
  }
  return TRUE;
}

// Stores the lines whose pointers are given and sets their bits; the bar's other lines keep their
// state.
BOOL CIndicator::SetCached(int index, const double* v1, const double* v2, const double* v3,
                           const double* v4, const double* v5) {
  if (!IsIndexInSeries(index)) return FALSE;
  SelfHeal();
  // Zero lines, because only the flags and the bar count are needed here; the lines wanted are
  // allocated one by one below.
  if (!EnsureCache(0)) return FALSE;
  const double* ins[kLineCount] = {v1, v2, v3, v4, v5};
  for (int k = 0; k < kLineCount; ++k) {
    if (!ins[k]) continue;
    if (!m_pLine[k]) {
      m_pLine[k] = new (std::nothrow) double[m_nCount];
      if (!m_pLine[k]) return FALSE;
    }
  }
  // A bar that arrived after the cache was sized is recomputed on every request
  // until the cache is cleared.
  if (index - m_nFirstIndex >= m_nCount) return FALSE;
  const int slot = index - m_nFirstIndex;
  for (int k = 0; k < kLineCount; ++k) {
    if (!ins[k]) continue;
    m_pLine[k][slot] = *ins[k];
    m_pFlags[slot] |= static_cast<unsigned char>(1u << k);
  }
  return TRUE;
}

// Lines are numbered from 1 here but from 0 in m_pLine.
BOOL CIndicator::GetCachedLine(int line, int index, double* value) const {
  if (line < 1 || line > kLineCount) return FALSE;
  double* outs[kLineCount] = {};
  outs[line - 1] = value;
  double dummy = 0;
  if (!value) outs[line - 1] = &dummy;
  return GetCached(index, outs[0], outs[1], outs[2], outs[3], outs[4]);
}

// The range operations walk the bars as a painter does (use previous 0 until
// one bar has succeeded, 1 after; failing bars skipped), which is what one
// range call gives: the bars are computed by it and then scanned.
const CIndicator::RangeScratch& CIndicator::RangeOfBars(int lines, int first, int last, int days) {
  // The scratch is shared and a later call overwrites it, so a result must be scanned before the
  // next request. bars stays 0 for an empty range or when no bar succeeded, and the line pointers
  // are to be read only when it is above 0.
  RangeScratch& r = m_scratch;
  r.bars = 0;
  // Bars past the series fail before anything else is done for them.
  if (last > GetBarCount() - 1) last = GetBarCount() - 1;
  if (first < 0 || last < first) return r;
  const int width = lines == kRangeByDays ? 1 : lines;
  const size_t n = static_cast<size_t>(last - first + 1);
  if (r.values.size() < n * width) r.values.resize(n * width);
  if (r.flags.size() < n) r.flags.resize(n);
  r.ok = r.flags.data();
  double* out[kLineCount] = {};
  // Lines lie one behind the other with n bars each, so the second line of a 50-bar range starts
  // at element 50.
  for (int k = 0; k < width; ++k) out[k] = r.values.data() + k * n;
  if (CalculateRange(lines, first, last, out, r.flags.data(), days) == 0) return r;
  for (int k = 0; k < width; ++k) r.line[k] = out[k];
  r.bars = static_cast<int>(n);
  return r;
}

// Reversed or negative bounds leave the outputs untouched, while a valid range without any
// successful bar writes 0 to both and returns FALSE.
BOOL CIndicator::ScanMinMax(int lines, int first, int last, double* minimum, double* maximum) {
  if (first < 0 || last < 0 || last < first) return FALSE;
  double lo = 0, hi = 0;
  BOOL any = FALSE;
  ScanLines(RangeOfBars(lines, first, last), lines, &any, &lo, &hi);
  if (minimum) *minimum = lo;
  if (maximum) *maximum = hi;
  return any;
}

// Lowers lo and raises hi by every line of every bar that succeeded; the
// first of them sets both from its first line when nothing did before.
void CIndicator::ScanLines(const RangeScratch& r, int lines, BOOL* any, double* lo, double* hi) {
  int i = 0;
  while (i < r.bars && !r.ok[i]) ++i;
  if (i == r.bars) return;
  double low = *lo, high = *hi;
  // any carries over between calls, so several scans can widen one range. Only the first
  // successful bar sets both ends; starting from 0 instead would pull 0 into a range such as 20 to
  // 30.
  if (!*any) low = high = r.line[0][i];
  *any = TRUE;
  for (int k = 0; k < lines; ++k) {
    const double* v = r.line[k];
    for (int j = i; j < r.bars; ++j) {
      if (!r.ok[j]) continue;
      if (v[j] < low) low = v[j];
      if (v[j] > high) high = v[j];
    }
  }
  *lo = low;
  *hi = high;
}

// The number in the name is the count of lines pooled into one common range, as for the four
// operations that follow.
BOOL CIndicator::GetMinMax1(int first, int last, double* minimum, double* maximum) {
  return ScanMinMax(1, first, last, minimum, maximum);
}

BOOL CIndicator::GetMinMax2(int first, int last, double* minimum, double* maximum) {
  return ScanMinMax(2, first, last, minimum, maximum);
}

BOOL CIndicator::GetMinMax3(int first, int last, double* minimum, double* maximum) {
  return ScanMinMax(3, first, last, minimum, maximum);
}

BOOL CIndicator::GetMinMax4(int first, int last, double* minimum, double* maximum) {
  return ScanMinMax(4, first, last, minimum, maximum);
}

BOOL CIndicator::GetMinMax5(int first, int last, double* minimum, double* maximum) {
  return ScanMinMax(5, first, last, minimum, maximum);
}

// One range over all the lengths in the list. Each RangeOfBars result is scanned before the next
// length overwrites the scratch. An empty list or bad bounds write 0 to both outputs.
BOOL CIndicator::GetMinMaxByDays(int first, int last, double* minimum, double* maximum,
                                 const CDWordArray& days) {
  if (first < 0 || last < 0 || last < first || days.GetSize() == 0) {
    if (minimum) *minimum = 0;
    if (maximum) *maximum = 0;
    return FALSE;
  }
  double lo = 0, hi = 0;
  BOOL any = FALSE;
  for (int d = 0; d < days.GetSize(); ++d)
    ScanLines(RangeOfBars(kRangeByDays, first, last, static_cast<int>(days[d])), 1, &any, &lo, &hi);
  if (minimum) *minimum = lo;
  if (maximum) *maximum = hi;
  return any;
}

// An empty list gives 0.
int CIndicator::MaxOfDwordArray(const CDWordArray& days) {
  DWORD best = 0;
  for (int i = 0; i < days.GetSize(); ++i)
    if (days[i] > best) best = days[i];
  return static_cast<int>(best);
}

// Places two levels at fractions of the indicator's own range over the last window bars. With a
// range of 20 to 80, fractions 0.25 and 0.75 give 35 and 65. With 10 minimum bars and a window of
// 20 the first bar answered is 30, using bars 11 to 30.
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

// The same levels taken from the prices of the series instead of the indicator.
BOOL CIndicator::GetPriceRangeLevels(int index, int* reason, int minimumBars, int window,
                                     double* lowLevel, double* highLevel, double lowFraction,
                                     double highFraction) {
  Store(reason, kReasonNone);
  if (index < minimumBars + window || index - window + 1 < 0) return FALSE;
  if (!m_pSeries) return FALSE;
  float lo = 0, hi = 0;
  if (!m_pSeries->GetMinMax(index - window + 1, index, &lo, &hi)) return FALSE;
  // Widened before the arithmetic, so the fractions are applied in double precision.
  const double dlo = lo, dhi = hi;
  if (lowLevel) *lowLevel = dlo + (dhi - dlo) * lowFraction;
  if (highLevel) *highLevel = dlo + (dhi - dlo) * highFraction;
  return TRUE;
}

// Reads only the cache and computes nothing, so every given line must be cached over the whole
// window. TRUE needs each line to be unbeaten at index, ties allowed, and its previous best value
// to lie 5 to 30 bars back. Line numbers outside the valid range mean that the line is not given.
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
    if (!m_pLine[line - 1]) return FALSE;
    for (int i = lowest; i <= index; ++i)
      if (!(m_pFlags[i - m_nFirstIndex] & (1u << (line - 1)))) return FALSE;
  }
  BOOL examined = FALSE;
  for (int line : lines) {
    if (line < 1 || line > kLineCount) continue;
    // Shifted by the first index so that the loop can use bar numbers directly.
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
    // For index 200 the previous extreme has to be within bars 170 to 195; a nearer one or an
    // older one rejects the line.
    if (position < index - 30 || position > index - 5) return FALSE;
  }
  return examined;
}

// TRUE when the price has a low turning point over 115 bars that the indicator lines do not match
// with a new low. IsNewExtreme also answers FALSE for uncached bars, so the lines have to be
// cached over the window first.
BOOL CIndicator::IsBottomDivergence(int index, int lineA, int lineB) {
  if (!IsIndexInSeries(index)) return FALSE;
  SelfHeal();
  return m_pSeries->IsTurningPoint(index, FALSE, 115) &&
         !IsNewExtreme(index, FALSE, 115, lineA, lineB);
}

// The mirror of IsBottomDivergence for highs, with the same need for cached lines.
BOOL CIndicator::IsTopDivergence(int index, int lineA, int lineB) {
  if (!IsIndexInSeries(index)) return FALSE;
  SelfHeal();
  return m_pSeries->IsTurningPoint(index, TRUE, 115) &&
         !IsNewExtreme(index, TRUE, 115, lineA, lineB);
}

// Line A goes from at or below line B to above it while neither line falls. Previous values 10 and
// 11 with current values 13 and 12 are a cross; if B fell to 10.5 they would not be. Both bars
// must be cached, otherwise the answer is FALSE.
BOOL CIndicator::IsCrossUp(int index, int lineA, int lineB) const {
  double ap, bp, a, b;
  if (index - 1 < m_nFirstIndex) return FALSE;
  if (!GetCachedLine(lineA, index - 1, &ap) || !GetCachedLine(lineB, index - 1, &bp) ||
      !GetCachedLine(lineA, index, &a) || !GetCachedLine(lineB, index, &b))
    return FALSE;
  return ap <= bp && a > b && a >= ap && b >= bp;
}

// The mirror test: A goes from at or above B to below it and neither line rises.
BOOL CIndicator::IsCrossDown(int index, int lineA, int lineB) const {
  double ap, bp, a, b;
  if (index - 1 < m_nFirstIndex) return FALSE;
  if (!GetCachedLine(lineA, index - 1, &ap) || !GetCachedLine(lineB, index - 1, &bp) ||
      !GetCachedLine(lineA, index, &a) || !GetCachedLine(lineB, index, &b))
    return FALSE;
  return ap >= bp && a < b && a <= ap && b <= bp;
}

// Applies the tests of IsCrossUp and IsCrossDown to values it calculates itself, so nothing needs
// to be cached beforehand. Bar 0 has no predecessor and gives no signal.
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

// Looks for a cross between neighbouring lengths in list order. With 5, 10 and 20 days, a golden
// cross of 5 over 10 counts only if the 20-day line is not falling, while a cross of the last
// pair, 10 and 20, needs no support. Any value that cannot be computed ends the search with 0.
int CIndicator::GetMultiLineCrossSignal(int index, const CDWordArray& days, int bullish,
                                        int bearish, int* reason) {
  Store(reason, kReasonNone);
  if (index <= 0 || days.GetSize() < 2) return 0;
  const int count = days.GetSize();
  for (int k = 1; k < count; ++k) {
    const int a = static_cast<int>(days[k - 1]), b = static_cast<int>(days[k]);
    // The shorter length takes the fast role whatever the order of the list.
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
      // One agreeing line is enough. If none agrees, the outer loop goes on to the next pair.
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

// Needs every neighbouring pair to agree. In a bullish pair both lines hold or rise, the shorter
// is above the longer and the gap does not shrink: from 10 and 9 to 12 and 10 the gap grows from 1
// to 2. The bearish case mirrors this.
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
    // s > l and s < l exclude each other, so the first pair fixes the direction and a later pair
    // the other way ends with 0.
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

// A fixed scale that needs no bars, for values that lie between 0 and 100.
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

// An empty list is invalid. The comparison is unsigned, so a negative number stored as a DWORD
// turns very large and fails the upper bound.
BOOL CIndicator::IsValidDayList(const CDWordArray& days) {
  if (days.GetSize() < 1) return FALSE;
  for (int i = 0; i < days.GetSize(); ++i)
    if (days[i] < static_cast<DWORD>(kMinPeriod) || days[i] > static_cast<DWORD>(kMaxPeriod))
      return FALSE;
  return TRUE;
}

// The index is checked first, so a request outside the series leaves the cache as it is.
BOOL CIndicator::BeginCalculate(int index) {
  if (!IsIndexInSeries(index)) return FALSE;
  SelfHeal();
  return TRUE;
}

// Tests against the present size of the series, not the cached count, so a newly arrived bar is
// accepted although it has no cache slot yet.
BOOL CIndicator::IsIndexInSeries(int index) const {
  return m_pSeries && index >= 0 && index < m_pSeries->GetSize();
}

int CIndicator::GetBarCount() const { return m_pSeries ? m_pSeries->GetSize() : 0; }

// Neither this nor Bar checks anything: the caller must have an attached series and a valid index,
// which BeginCalculate establishes.
double CIndicator::Price(int i) const { return m_pSeries->GetValue(i, 0); }

const KLineBar& CIndicator::Bar(int i) const { return *m_pSeries->GetAt(i); }

// The largest k for which ratio to the power k is still at least 0.001. For 0.5 the ninth power is
// about 0.00195 and the tenth about 0.00098, so the result is 9. ratio must lie below 1, since
// otherwise the power never drops under the limit and the loop does not end.
int CIndicator::GetWeightSteps(double ratio) {
  int k = 0;
  while (std::pow(ratio, k + 1) >= 0.001) ++k;
  return k;
}
